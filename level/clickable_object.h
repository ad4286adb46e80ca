#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactable_object.h"

// Base of the interactables that turn a tap into the clicked event. It decides by itself what
// a tap is (the input hub's click flag is not used): a press that moves too far or lasts too
// long pans the camera instead.
class ClickableObject : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(ClickableObject, Interfaces::Interactable::InteractableObject)

 public:
  // Real time of the last press.
  float timeOfMouseDown = 0;
  // Screen position of the last press, pixels.
  engine::Vector3 positionOfMouseDown;
  // Squared screen distance (pixels squared) beyond which a press is no tap.
  static inline float minMagnitude = 2000;
  // Seconds after which a press is no tap.
  static inline float minSecounds = 0.8f;
  bool clickIsValid = false;

  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  // The tap: raises the bus's clicked event with this object.
  virtual void InteractableClicked();
  // Makes the touch source pan the camera.
  virtual void ActLikePan();
};
