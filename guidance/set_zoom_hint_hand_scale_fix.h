#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// On a hand shown inside zoom zones: larger while a tutorial runs on this level.
class SetZoomHintHandScaleFix : public engine::Component {
  ENGINE_TYPE(SetZoomHintHandScaleFix, engine::Component)

 public:
  void OnEnable() override;
};
