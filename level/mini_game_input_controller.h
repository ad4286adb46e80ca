#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

// Base of every minigame: while enabled it is registered with the input hub and receives every
// touch (press and release with the 2D hit, hold with the position) before the interactables.
class MiniGameInputController : public engine::Component {
  ENGINE_TYPE(MiniGameInputController, engine::Component)

 public:
  // Registration; an override calls the base.
  void OnEnable() override;
  void OnDisable() override;

  virtual void Holding(engine::Vector3 /*position*/) {}
  // The id is the interactable name of the minigame that was skipped.
  virtual void MiniGameSkipped(std::string /*miniGameId*/) {}
};
