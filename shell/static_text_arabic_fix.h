#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Shapes an authored Arabic rich text before its first frame, whatever the current language.
class StaticTextArabicFix : public engine::Component {
  ENGINE_TYPE(StaticTextArabicFix, engine::Component)

 public:
  void Start() override;
};
