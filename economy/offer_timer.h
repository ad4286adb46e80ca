#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// A countdown label of the standard pack: once a second its rich text shows the time left; when
// the pack is no longer active it hides its parent object (which stops it).
class SpecialOfferTimer : public engine::Component {
  ENGINE_TYPE(SpecialOfferTimer, engine::Component)

 public:
  void OnEnable() override;
  void OnDisable() override;

  void TimerTick();
};
