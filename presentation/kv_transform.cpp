/*
 * Drives an object's rotation, scale and position over time and moves it under pointer input. Play
 * reads the settings and starts the motions; a motion hands Steps a function to call each frame,
 * or runs FullCircles for whole turns, and Restart swaps it into the handle for rotation, scale or
 * move. Poses are computed from a start captured when the motion begins, so another write to the
 * same property lasts only until the next step. The pointer methods write the transform directly,
 * and dragging in the box uses the limits that Play has filled in.
 */
#include "presentation/kv_transform.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "level/drag/draggable_object.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// A rotation turned about its own z axis.
Quaternion TurnedAboutZ(Quaternion q, float degrees) { return q * Quaternion::Euler(0, 0, degrees); }

}  // namespace

void KvTransform::Start() {
  // Recorded before PlayOrDelay, because a move with no time changes the position inside Play. The
  // value is in the space chosen at this moment, and ReturnToStartPosition reads it in the space
  // chosen when it runs, so moveToPositionSpace has to stay the same in between.
  originalPosition = MovePosition();
  if (playOnStart) PlayOrDelay();
}

void KvTransform::OnEnable() {
  if (playOnEnable) PlayOrDelay();
}

// The handle of the delayed routine is not kept, so a second call adds another pending Play
// instead of replacing the first. With playOnStart and playOnEnable both set, Play therefore runs
// twice.
void KvTransform::PlayOrDelay() {
  if (delayOnStart != 0)
    StartRoutine(DelayedPlay(delayOnStart));
  else
    Play();
}

engine::Routine KvTransform::DelayedPlay(float delay) {
  co_await engine::WaitForSeconds(delay);
  Play();
}

void KvTransform::Play() {
  // Listeners run before the settings are read, so a flag or target they change already counts for
  // this Play.
  onPlay.InvokeEvents();
  if (rotateOnce)
    RotateOnce();
  else if (rotateToDegree)
    RotateToDegree();
  else if (rotateFullCircle)
    RotateFullCircle();
  // Scale and move have channels of their own, so they run beside the rotation chosen above.
  // Within a group the first set flag wins: with moveToPosition and moveFor both set, only
  // MoveToPosition starts.
  if (scaleTo) Scale();
  if (moveToPosition)
    MoveToPosition();
  else if (moveFor)
    MoveFor();
  // The markers may be any two opposite corners, since min and max sort each axis: (-1, 0) and (2,
  // 1) give xLimits (-1, 2) and yLimits (0, 1), lower bound in x and upper in y. A missing marker
  // is replaced by a default vector. The box is a snapshot, so markers moved later count only
  // after the next Play.
  if (dragg) {
    const Vector3 a = startPosition ? startPosition->transform().position() : Vector3();
    const Vector3 b = endPosition ? endPosition->transform().position() : Vector3();
    xLimits = {std::min(a.x, b.x), std::max(a.x, b.x)};
    yLimits = {std::min(a.y, b.y), std::max(a.y, b.y)};
  }
}

void KvTransform::Restart(engine::RoutineHandle& channel, engine::Routine routine) {
  if (channel) StopRoutine(channel);
  // The handle is emptied before the new routine starts, because StartRoutine can run code at
  // once: an onScaleToFinish listener called from a scale without time sees an empty channel, not
  // the stopped routine.
  channel = {};
  channel = StartRoutine(std::move(routine));
}

engine::Routine KvTransform::Steps(float duration, std::function<void(float)> apply, bool fireScaleFinish) {
  if (duration <= 0) {
    apply(1);
  } else {
    // Time is added before the pose is applied, so the first step is made inside the starting call
    // and already covers one frame. With a duration of 0.25 and frames of 0.1 seconds the
    // fractions are 0.4, 0.8 and 1; the min cuts the last from 1.2.
    float elapsed = 0;
    while (elapsed < duration) {
      elapsed += engine::Time::deltaTime();
      apply(std::min(elapsed / duration, 1.0f));
      co_await engine::WaitForFrame();
    }
  }
  // Reached one frame after the last step, since the loop waits once more after applying 1. A
  // scale that Restart replaces is stopped before this point and does not fire the event.
  if (fireScaleFinish) onScaleToFinish.InvokeEvents();
}

// The end is the start turned by rotateOnceDegree about the object's own z axis: from 20 degrees,
// a turn of 40 ends at 60. A second call during a turn adds the whole angle to wherever the first
// had got.
void KvTransform::RotateOnce() {
  engine::Transform* t = &transform();
  const Quaternion start = t->localRotation();
  const Quaternion end = TurnedAboutZ(start, rotateOnceDegree);
  Restart(rotationCo,
          Steps(rotateOnceTime, [t, start, end](float f) { t->SetLocalRotation(Quaternion::Slerp(start, end, f)); },
                false));
}

void KvTransform::RotateToDegree() {
  engine::Transform* t = &transform();
  // The space is fixed for the whole turn here, and start, end and every write use it. The end
  // holds a z angle alone, so any tilt about x or y is gone when the turn finishes.
  const bool world = rotateToDegreeSpace == Space::Global;
  const Quaternion start = world ? t->rotation() : t->localRotation();
  const Quaternion end = Quaternion::Euler(0, 0, rotateToDegreeDegree);
  Restart(rotationCo, Steps(rotateToDegreeTime,
                            [t, world, start, end](float f) {
                              const Quaternion q = Quaternion::Slerp(start, end, f);
                              world ? t->SetRotation(q) : t->SetLocalRotation(q);
                            },
                            false));
}

void KvTransform::RotateFullCircle() {
  const bool endless = rotateFullCircleDontStop;
  // An endless turn without time would step for ever without waiting a frame.
  if (endless && rotateFullCircleTime <= 0) {
    engine::Debug::LogWarning("KvTransform on " + gameObject().name() +
                              ": endless full turns need a positive rotateFullCircleTime; not turning");
    // The running rotation is ended here too, so a refused call leaves the channel as empty as a
    // finished one.
    if (rotationCo) StopRoutine(rotationCo);
    rotationCo = {};
    return;
  }
  // Positive z degrees are used for CW and negative for CCW. FullCircles gets half a turn with its
  // sign, so the direction needs no further case there.
  const float half = fullRotateDir == Direction::CW ? 180.0f : -180.0f;
  Restart(rotationCo, FullCircles(transform().localRotation(), rotateFullCircleTime, half, endless, numberOfRotations));
}

engine::Routine KvTransform::FullCircles(Quaternion start, float turnTime, float halfTurn, bool endless, int turns) {
  const float half = turnTime * 0.5f;
  // Without time a bounded number of turns is counted off at once, turning nothing.
  if (half <= 0) co_return;
  engine::Transform* t = &transform();
  // A count of 0 or less ends without a step; endless is tested first, so the count then has no
  // effect.
  for (int done = 0; endless || done < turns; ++done) {
    // Each half turn goes the way of its sign: the orientation is computed from the angle turned
    // so far, so the direction never depends on which way an interpolation takes 180 degrees.
    float elapsed = 0;
    while (elapsed < half) {
      elapsed += engine::Time::deltaTime();
      t->SetLocalRotation(TurnedAboutZ(start, halfTurn * std::min(elapsed / half, 1.0f)));
      co_await engine::WaitForFrame();
    }
    // Carries the time past the half-way point into the second half: with half at 0.5 and frames
    // of 0.3 seconds, 0.6 leaves 0.1. The remainder is below half even after a very long frame, so
    // the second loop runs at least once and the turn cannot end at 180 degrees.
    elapsed = std::fmod(elapsed, half);
    while (elapsed < half) {
      elapsed += engine::Time::deltaTime();
      // The factor runs on from 1 to 2, so the angle goes from 180 to 360 degrees and the turn
      // closes on the start orientation. Each turn is measured from the same start, so rounding
      // does not add up over many turns.
      t->SetLocalRotation(TurnedAboutZ(start, halfTurn * (1 + std::min(elapsed / half, 1.0f))));
      co_await engine::WaitForFrame();
    }
  }
}

void KvTransform::Scale() {
  engine::Transform* t = &transform();
  const Vector3 start = t->localScale();
  const Vector3 end = scale;
  Restart(scaleCo, Steps(scaleToTime, [t, start, end](float f) { t->SetLocalScale(Vector3::Lerp(start, end, f)); },
                         true));
}

Vector3 KvTransform::MovePosition() const {
  return moveToPositionSpace == Space::Global ? transform().position() : transform().localPosition();
}

// Reads moveToPositionSpace at each step, so changing the field during a move switches the space
// of the steps that are left. MovePosition has to branch the same way, or start and target would
// be in different spaces.
void KvTransform::SetMovePosition(Vector3 p) {
  if (moveToPositionSpace == Space::Global)
    transform().SetPosition(p);
  else
    transform().SetLocalPosition(p);
}

engine::Routine KvTransform::MoveToPositionCo(Vector3 target) {
  const Vector3 start = MovePosition();
  engine::Routine steps =
      Steps(moveToPositionTime, [this, start, target](float f) { SetMovePosition(Vector3::Lerp(start, target, f)); }, false);
  co_await steps;
}

void KvTransform::MoveToPosition() { Restart(moveCo, MoveToPositionCo(newPosition)); }

// Works in local space whatever moveToPositionSpace says. The end is fixed at the call: with an
// offset of 1 in x, a second call at 0.5 ends at 1.5, not at 1 or 2.
void KvTransform::MoveFor() {
  engine::Transform* t = &transform();
  const Vector3 start = t->localPosition();
  const Vector3 end = start + moveForPosition;
  Restart(moveCo, Steps(moveForTime, [t, start, end](float f) { t->SetLocalPosition(Vector3::Lerp(start, end, f)); },
                        false));
}

// Takes moveToPositionTime as its duration, so with no time set the object is back inside the
// call.
void KvTransform::ReturnToStartPosition() { StartRoutine(MoveToPositionCo(originalPosition)); }

void KvTransform::FollowCurosr() { MouseDown(engine::Input::mousePosition()); }

void KvTransform::MouseDown(Vector3 mousePosition) {
  // Checked before the base class is called, so an ignored press reaches neither the base nor
  // onMouseDown.
  if (!canFollowCursor) return;
  InteractableObject::MouseDown(mousePosition);
  onMouseDown.InvokeEvents();
  if (dragg) {
    mouseStartPosition = Interfaces::Interactable::DraggableObject::ScenePoint(mousePosition);
    const Vector3 marker = startPosition ? startPosition->transform().position() : Vector3();
    transform().SetLocalPosition({marker.x, marker.y, transform().localPosition().z});
    objectStartPosition = transform().localPosition();
  }
}

void KvTransform::MouseDrag(Vector3 mousePosition) {
  InteractableObject::MouseDrag(mousePosition);
  const Vector3 w = Interfaces::Interactable::DraggableObject::ScenePoint(mousePosition);
  engine::Transform& t = transform();
  // The three modes run in this order and each writes the whole position, so a later one wins: the
  // followed object over the pointer, the pointer over the box. Limits are world coordinates; with
  // xLimits (-1, 2) a pointer at x 5 gives 2.
  if (dragg)
    t.SetPosition({engine::mathf::Clamp(w.x, xLimits.x, xLimits.y), engine::mathf::Clamp(w.y, yLimits.x, yLimits.y),
                   t.position().z});
  if (followCursor) {
    Vector3 p{w.x, w.y, t.position().z};
    // The nearest point is taken in all three axes, so the object can also take over the box's z.
    if (const engine::BoxCollider2D* box = bounds.get()) p = box->bounds().ClosestPoint(p);
    t.SetPosition(p);
  }
  if (followObject && objToFollow) {
    if (copyVisibility) gameObject().SetActive(objToFollow->activeInHierarchy());
    // The position is copied unless followIfObjectIsActive is set and the followed object is
    // inactive in the hierarchy.
    if (!(followIfObjectIsActive && !objToFollow->activeInHierarchy())) t.SetPosition(objToFollow->transform().position());
  }
}

void KvTransform::MouseUp(Vector3 mousePosition, bool isClick) {
  if (!canFollowCursor) return;
  InteractableObject::MouseUp(mousePosition, isClick);
  onMouseUp.InvokeEvents();
  // The marker's local position is copied as plain numbers, so the object lands on the marker when
  // both have the same parent. The reset position is applied second and wins when both modes are
  // on.
  if (dragg && startPosition) transform().SetLocalPosition(startPosition->transform().localPosition());
  if (followCursor && resetPosition) transform().SetLocalPosition(resetPosition->transform().localPosition());
  // Unlike a drag, a release copies the active state for followObject alone, without
  // copyVisibility.
  if ((followObject || copyVisibility) && objToFollow) gameObject().SetActive(objToFollow->activeInHierarchy());
}

// Runs the other way from the followObject flag: here the argument comes to this object.
void KvTransform::FollowObject(engine::SceneObject* obj) {
  if (obj) obj->transform().SetPosition(transform().position());
}

// Leaves a running scale motion alone, whose next step overwrites the value. The same holds for
// SetScaleYAxis.
void KvTransform::SetScaleXAxis(float val) {
  Vector3 s = transform().localScale();
  s.x = val;
  transform().SetLocalScale(s);
}

void KvTransform::SetScaleYAxis(float val) {
  Vector3 s = transform().localScale();
  s.y = val;
  transform().SetLocalScale(s);
}

// The argument is a raw quaternion component, not degrees, and the result depends on the current
// w. From no rotation, 1 gives (0, 0, 1, 1) and so 90 degrees; a second call with 1 starts from w
// 0.707 and gives about 109.
void KvTransform::RotateObjectToAngle(float angle) {
  const Quaternion q = transform().localRotation();
  transform().SetLocalRotation(Quaternion(q.x, q.y, angle, q.w).normalized());
}

ENGINE_REGISTER_ENUM(KvTransform::Space, {"Local", KvTransform::Space::Local}, {"Global", KvTransform::Space::Global})
ENGINE_REGISTER_ENUM(KvTransform::Direction, {"CCW", KvTransform::Direction::CCW}, {"CW", KvTransform::Direction::CW})

ENGINE_REGISTER_TYPE(KvTransform) {
  // The strings are separate from the C++ names, so renaming a member does not change the name it
  // is registered under. The three routine handles are left out, being state of a running motion.
  t.Field("playOnStart", &KvTransform::playOnStart);
  t.Field("playOnEnable", &KvTransform::playOnEnable);
  t.Field("delayOnStart", &KvTransform::delayOnStart);
  t.Field("onPlay", &KvTransform::onPlay);
  t.Field("onMouseDown", &KvTransform::onMouseDown);
  t.Field("onMouseUp", &KvTransform::onMouseUp);
  t.Field("rotateOnce", &KvTransform::rotateOnce);
  t.Field("rotateOnceDegree", &KvTransform::rotateOnceDegree);
  t.Field("rotateOnceTime", &KvTransform::rotateOnceTime);
  t.Field("rotateToDegree", &KvTransform::rotateToDegree);
  t.Field("rotateToDegreeSpace", &KvTransform::rotateToDegreeSpace);
  t.Field("rotateToDegreeDegree", &KvTransform::rotateToDegreeDegree);
  t.Field("rotateToDegreeTime", &KvTransform::rotateToDegreeTime);
  t.Field("rotateFullCircle", &KvTransform::rotateFullCircle);
  t.Field("fullRotateDir", &KvTransform::fullRotateDir);
  t.Field("rotateFullCircleDontStop", &KvTransform::rotateFullCircleDontStop);
  t.Field("numberOfRotations", &KvTransform::numberOfRotations);
  t.Field("rotateFullCircleTime", &KvTransform::rotateFullCircleTime);
  t.Field("scaleTo", &KvTransform::scaleTo);
  t.Field("scale", &KvTransform::scale);
  t.Field("scaleToTime", &KvTransform::scaleToTime);
  t.Field("onScaleToFinish", &KvTransform::onScaleToFinish);
  t.Field("moveToPosition", &KvTransform::moveToPosition);
  t.Field("moveToPositionSpace", &KvTransform::moveToPositionSpace);
  t.Field("newPosition", &KvTransform::newPosition);
  t.Field("moveToPositionTime", &KvTransform::moveToPositionTime);
  t.Field("moveFor", &KvTransform::moveFor);
  t.Field("moveForPosition", &KvTransform::moveForPosition);
  t.Field("moveForTime", &KvTransform::moveForTime);
  t.Field("dragg", &KvTransform::dragg);
  t.Field("startPosition", &KvTransform::startPosition);
  t.Field("endPosition", &KvTransform::endPosition);
  // Some registered fields are written at run time: MouseDown sets the two start positions, Play
  // the limits when dragg is set, and Start originalPosition.
  t.Field("mouseStartPosition", &KvTransform::mouseStartPosition);
  t.Field("objectStartPosition", &KvTransform::objectStartPosition);
  t.Field("xLimits", &KvTransform::xLimits);
  t.Field("yLimits", &KvTransform::yLimits);
  t.Field("followCursor", &KvTransform::followCursor);
  t.Field("resetPosition", &KvTransform::resetPosition);
  t.Field("bounds", &KvTransform::bounds);
  t.Field("followObject", &KvTransform::followObject);
  t.Field("followIfObjectIsActive", &KvTransform::followIfObjectIsActive);
  t.Field("copyVisibility", &KvTransform::copyVisibility);
  t.Field("objToFollow", &KvTransform::objToFollow);
  t.Field("originalPosition", &KvTransform::originalPosition);
  t.Field("canFollowCursor", &KvTransform::canFollowCursor);
  t.Method("Play", &KvTransform::Play);
  t.Method("RotateOnce", &KvTransform::RotateOnce);
  t.Method("RotateToDegree", &KvTransform::RotateToDegree);
  t.Method("RotateFullCircle", &KvTransform::RotateFullCircle);
  t.Method("Scale", &KvTransform::Scale);
  t.Method("MoveToPosition", &KvTransform::MoveToPosition);
  t.Method("MoveFor", &KvTransform::MoveFor);
  t.Method("ReturnToStartPosition", &KvTransform::ReturnToStartPosition);
  t.Method("FollowCurosr", &KvTransform::FollowCurosr);
  // Differs from the field canFollowCursor only in the case of its first letter, so lookups by
  // name must keep the case.
  t.Method("CanFollowCursor", &KvTransform::CanFollowCursor);
  t.Method("MouseDown", &KvTransform::MouseDown);
  t.Method("MouseDrag", &KvTransform::MouseDrag);
  t.Method("MouseUp", &KvTransform::MouseUp);
  t.Method("FollowObject", &KvTransform::FollowObject);
  t.Method("SetScaleXAxis", &KvTransform::SetScaleXAxis);
  t.Method("SetScaleYAxis", &KvTransform::SetScaleYAxis);
  t.Method("RotateObjectToAngle", &KvTransform::RotateObjectToAngle);
}
