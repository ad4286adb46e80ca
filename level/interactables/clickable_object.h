#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// Base of the interactables that turn a tap into the clicked event. It decides by itself what
// a tap is (the input hub's click flag is not used): a press that moves too far or lasts too
// long pans the camera instead.
class ClickableObject : public InteractableObject {
  ENGINE_TYPE(ClickableObject, InteractableObject)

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
  // The tap: raises the bus's clicked event with this object, unless the tap is taken as a drop
  // of the selected bar item on a drop spot of this object.
  virtual void InteractableClicked();
  // Makes the touch source pan the camera.
  virtual void ActLikePan();
  // True (and the spot's conflict flag cleared) when a drop spot on this object has just taken
  // a tap-to-drop, or when dropping the selected bar item on it would complete an open drop
  // condition.
  bool CheckDropClickConflict();
};

}  // namespace Interfaces::Interactable
