/*
 * Runs a shot as a small state machine spread over touch, frame and trigger callbacks. A press
 * creates the anchor as a child, so turning the object moves the aim; the release detaches it and
 * sets isFired; Update then carries the object to it step by step. isFired and anchor are the
 * shared state, and arrival or a matching target spot clears both.
 */
#include "level/interactables/target_shooting_object.h"

#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/target_spot_object.h"

namespace Interfaces::Interactable {

void TargetShootingObject::OnEnable() {
  // While isSet is false the current pose is recorded; later enablings put the object back there,
  // wherever a shot left it.
  if (!isSet) {
    startingPosition = transform().position();
    startingQuaternion = transform().rotation();
    isSet = true;
    return;
  }
  transform().SetPosition(startingPosition);
  transform().SetRotation(startingQuaternion);
}

void TargetShootingObject::DestroyAnchor() {
  if (anchor) engine::Destroy(anchor.get());
  anchor.reset();
}

void TargetShootingObject::MouseDown(engine::Vector3 mousePosition) {
  // An anchor made now would be a child of the flying dart and fly away ahead of it.
  ignoringTouch_ = isFired;
  if (ignoringTouch_) return;
  SimpleRotatableObject::MouseDown(mousePosition);
  DestroyAnchor();
  anchor = engine::CreateObject("anchor", &gameObject());
  anchor->transform().SetPosition(anchorPosition);
}

void TargetShootingObject::MouseDrag(engine::Vector3 mousePosition) {
  if (!ignoringTouch_) SimpleRotatableObject::MouseDrag(mousePosition);
}

void TargetShootingObject::MouseUp(engine::Vector3 /*mousePosition*/, bool /*isClick*/) {
  // The exchange clears the flag while reading it, so an ignored touch ends here and the next
  // press is judged afresh.
  if (std::exchange(ignoringTouch_, false)) return;
  if (anchor) anchor->transform().SetParent(nullptr, true);
  isFired = true;
  engine::Debug::Log("Fire");
}

void TargetShootingObject::Update() {
  if (!isFired) return;
  // The anchor can be gone already, for example when a target spot was touched while aiming; the
  // shot then ends without a move.
  if (!anchor) {
    isFired = false;
    return;
  }
  const engine::Vector3 target = anchor->transform().position();
  const engine::Vector3 p =
      engine::Vector3::MoveTowards(transform().position(), target, speed * engine::Time::deltaTime());
  transform().SetPosition(p);
  // A squared distance of 0.05 is about 0.22 units. The object stays at p and is not snapped onto
  // the anchor.
  if ((p - target).sqrMagnitude() < kArrivedSqrDistance) {
    isFired = false;
    DestroyAnchor();
  }
}

void TargetShootingObject::OnEnterTriggerInteractable(InteractableCollection* trigger) {
  if (!trigger) return;
  engine::Debug::Log("OnEnterTriggerInteractable: " + trigger->gameObject().name());
  // Both the marker component and the name must match; other triggers are only logged and the
  // flight goes on.
  if (!trigger->GetComponent<TargetSpotObject>() || trigger->interactableName != targetId) return;
  isFired = false;
  DestroyAnchor();
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::TargetShootingObject) {
  t.Field("anchorPosition", &TargetShootingObject::anchorPosition);
  t.Field("speed", &TargetShootingObject::speed);
  t.Field("gravity", &TargetShootingObject::gravity);
  t.Field("targetId", &TargetShootingObject::targetId);
  t.Field("startingPosition", &TargetShootingObject::startingPosition);
  t.Field("startingQuaternion", &TargetShootingObject::startingQuaternion);
  t.Field("isSet", &TargetShootingObject::isSet);
  t.Field("isFired", &TargetShootingObject::isFired);
  t.Field("anchorDiff", &TargetShootingObject::anchorDiff);
  t.Field("anchor", &TargetShootingObject::anchor);
}
