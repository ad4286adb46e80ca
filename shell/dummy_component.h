/*
 * Declares two components that hold nothing but strings. No engine callback is overridden, so
 * attaching one to an object adds data and no behaviour.
 */
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Editor-set notes; no behaviour.
class DummyComponent : public engine::Component {
  ENGINE_TYPE(DummyComponent, engine::Component)

 public:
  std::string dummyEditorField1;
  std::string dummyEditorField2;
};

class DummyComponentAttribute : public engine::Component {
  ENGINE_TYPE(DummyComponentAttribute, engine::Component)

 public:
  std::string dummyEditorField3;
  std::string textField;
  std::string dummyEditorField2;
};
