#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/physics/physics_2d.h"

// Base of every minigame: while enabled it is registered with the input hub and receives every
// touch (press and release with the 2D hit, hold with the position) before the interactables.
class MiniGameInputController : public engine::Component {
  ENGINE_TYPE(MiniGameInputController, engine::Component)

 public:
  // Registration; an override calls the base.
  void OnEnable() override;
  void OnDisable() override;

  // The touch's screen position and the 2D hit at its world point (which may hold no collider).
  virtual void Pressed(engine::Vector3 /*position*/, engine::RaycastHit2D /*hitObject*/) {}
  virtual void Holding(engine::Vector3 /*position*/) {}
  // `isClick` is the input hub's click verdict.
  virtual void Released(engine::Vector3 /*position*/, bool /*isClick*/, engine::RaycastHit2D /*releasedObject*/) {}
  // The id is the interactable name of the minigame that was skipped.
  virtual void MiniGameSkipped(std::string /*miniGameId*/) {}

 protected:
  // The solve's report: the host's SetEndFinish with the minigame marker on this object; nothing
  // when the object has no marker or there is no host.
  void SetEndFinishOwnMarker();
};
