#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// A scene component without fields or behaviour, kept for authored scenes that carry it.
class TestInput : public engine::Component {
  ENGINE_TYPE(TestInput, engine::Component)
};
