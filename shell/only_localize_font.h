#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// Gives a plain text the main text system's standard font, leaving its text alone.
class OnlyLocalizeFont : public engine::Component {
  ENGINE_TYPE(OnlyLocalizeFont, engine::Component)

 public:
  std::string nameOfOriginalFont;
  bool didSetNameOfFont = false;

  void OnEnable() override;
};
