#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/interactables/simple_rotatable_object.h"

namespace Interfaces::Interactable {

// Aimed by turning it with the finger, fired at the release: it flies to the anchor that the press
// placed at `anchorPosition` (turning with the object while aiming) and stops there, or earlier on
// a target spot named `targetId`. A touch during a flight (press, drag and release) is ignored.
class TargetShootingObject : public SimpleRotatableObject {
  ENGINE_TYPE(TargetShootingObject, SimpleRotatableObject)

 public:
  // Squared distance to the anchor at which a shot ends.
  static constexpr float kArrivedSqrDistance = 0.05f;

  engine::Vector3 anchorPosition;
  // Units per second of game time.
  float speed = 0;
  engine::Vector3 gravity;  // authored, not used
  std::string targetId = "target";
  engine::Vector3 startingPosition;
  engine::Quaternion startingQuaternion;
  bool isSet = false;
  bool isFired = false;
  engine::Vector3 anchorDiff;  // not used
  engine::Ref<engine::SceneObject> anchor;

  void OnEnable() override;
  void Update() override;
  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
  void OnEnterTriggerInteractable(InteractableCollection* trigger) override;

 private:
  void DestroyAnchor();

  // The touch began while the dart was flying.
  bool ignoringTouch_ = false;
};

}  // namespace Interfaces::Interactable
