/*
 * Plays a tap as a set of simultaneous turns and tests for the win once the last has ended. A
 * press or a wired call reaches RotateCircle, which closes canRotate, empties the turn lists and
 * starts a coroutine for the tapped circle; that one starts the neighbours' turns. Turns and
 * WinCheck meet through pending_ and rotationCheck, which share slot numbers, and through tap_,
 * which tells a routine that its slot is out of date. ClearBusyLatches lands turns whose routines
 * have stopped.
 */
#include "puzzles/rotation/kv_circle_tap_rotation_wn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/dial_helpers.h"

void KvCircleTapRotationWN::Start() {
  for (CircleAngle& c : circle) {
    // This shortens the travel as well as the angle: 450 becomes 90, 360 becomes 0.
    // neighbourRotation is not reduced, so 360 there keeps the travel time of a whole turn.
    c.tapRotation = std::fmod(c.tapRotation, 360.0f);
    if (c.circle) c.circle->transform().SetLocalEulerAngles({0, 0, c.currentAngle});
  }
}

int KvCircleTapRotationWN::IndexOf(const engine::SceneObject* o) const {
  if (!o) return -1;
  for (size_t i = 0; i < circle.size(); ++i)
    if (circle[i].circle.get() == o) return int(i);
  return -1;
}

// ---- taps ----

void KvCircleTapRotationWN::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!isUsingSelfController || !hitObject) return;
  LockInput();
  RotateCircle(hitObject.gameObject.get());
}

// A skip changes nothing here.
void KvCircleTapRotationWN::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvCircleTapRotationWN::RotateCircle(engine::SceneObject* circleToRotate) {
  if (!canRotate || !canPlay) {
    UnlockInput();
    return;
  }
  // Closed before the events fire, so a handler that calls RotateCircle again starts no second
  // tap.
  canRotate = false;
  rotationCheck.clear();
  pending_.clear();
  // Routines left from an earlier tap compare their copy with this count; their slots refer to the
  // lists just cleared.
  ++tap_;
  const int index = IndexOf(circleToRotate);
  if (index < 0) {
    UnlockInput();
    canRotate = true;
    return;
  }
  parentCircleId = index;
  onClick.InvokeEvents();
  onRotate.InvokeEvents();
  StartTurn(index, false, true);
  StartRoutine(WinCheck());
}

// ---- turns ----

void KvCircleTapRotationWN::StartTurn(int index, bool isNeighbour, bool rotNeighbour) {
  // The routine runs up to its first wait inside StartRoutine and appends its entry at the size
  // read here; neighbours it starts take later slots. If it returns early without a circle to
  // turn, the size is unchanged and the handle is dropped.
  const size_t slot = pending_.size();
  engine::RoutineHandle h = StartRoutine(CircleRotationCo(index, isNeighbour, rotNeighbour));
  if (slot < pending_.size()) pending_[slot].handle = h;
}

engine::Routine KvCircleTapRotationWN::CircleRotationCo(int index, bool isNeighbour, bool rotNeighbour) {
  const int tap = tap_;
  int target = -1;
  float step = 0;
  if (!isNeighbour) {
    if (index >= 0 && index < int(circle.size())) {
      target = index;
      step = circle[size_t(index)].tapRotation;
    }
  } else if (parentCircleId >= 0 && parentCircleId < int(circle.size())) {
    const std::vector<Neighbour>& links = circle[size_t(parentCircleId)].neighbour;
    if (index >= 0 && index < int(links.size())) {
      target = IndexOf(links[size_t(index)].neighbour.get());
      step = links[size_t(index)].neighbourRotation;
      if (target < 0)
        engine::Debug::LogError("KvCircleTapRotationWN " + gameObject().name() +
                                ": a neighbour is not one of the circles; it does not turn");
    }
  }
  if (target < 0 || !circle[size_t(target)].circle) co_return;

  engine::Ref<engine::SceneObject> turning = circle[size_t(target)].circle;
  const engine::Quaternion from = turning->transform().localRotation();
  const size_t slot = pending_.size();
  pending_.push_back({target, from * DialHelpers::AboutZ(step), step});
  rotationCheck.push_back(false);

  // Neighbours start with rotNeighbour false, so the spread stops after one link: two circles that
  // list each other turn once each per tap.
  if (rotNeighbour)
    for (size_t k = 0; k < circle[size_t(target)].neighbour.size(); ++k) StartTurn(int(k), true, false);

  const float duration = MinigameHelpers::TravelTime(std::fabs(step), std::fabs(circle[size_t(target)].degreePerSec));
  const engine::Quaternion to = pending_[slot].end;
  // Time is added before the pose is set, so the first step falls in the starting call. Lerp
  // blends quaternions, not angles: a quarter through a 180 degree turn the circle stands near
  // 36.87 degrees, not 45.
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += engine::Time::deltaTime();
    if (engine::SceneObject* o = turning.get())
      o->transform().SetLocalRotation(engine::Quaternion::Lerp(from, to, MinigameHelpers::Fraction(elapsed, duration)));
    co_await engine::WaitForEndOfFrame();
  }
  if (duration <= 0)
    if (engine::SceneObject* o = turning.get()) o->transform().SetLocalRotation(to);
  // The slot now refers to the later tap's lists, so EndTurn would mark the wrong turn; the angle
  // is updated directly and no event fires.
  if (tap != tap_) {
    // A later tap has begun: this turn still counts for its circle.
    circle[size_t(target)].currentAngle = Tracked(circle[size_t(target)].currentAngle, step);
    co_return;
  }
  EndTurn(slot);
  const CircleAngle& c = circle[size_t(target)];
  (c.currentAngle != c.correctAngle ? c.onWrong : c.onCorrect).InvokeEvents();
}

float KvCircleTapRotationWN::Tracked(float angle, float step) {
  // fmod keeps the sign: 0 - 90 stays -90 and gains 360 to give 270, while 270 + 90 gives 0. A
  // turned circle therefore does not meet a correctAngle of 360.
  const float tracked = std::fmod(angle + step, 360.0f);
  return tracked < 0 ? tracked + 360.0f : tracked;
}

void KvCircleTapRotationWN::EndTurn(size_t slot) {
  PendingTurn& p = pending_[slot];
  CircleAngle& c = circle[size_t(p.target)];
  c.currentAngle = Tracked(c.currentAngle, p.step);
  p.done = true;
  rotationCheck[slot] = true;
}

// ---- the win ----

bool KvCircleTapRotationWN::AllAtTarget() const {
  // Entries without a circle object count too; they never turn, so their authored angles must
  // already match.
  return std::all_of(circle.begin(), circle.end(), [](const CircleAngle& c) { return c.currentAngle == c.correctAngle; });
}

engine::Routine KvCircleTapRotationWN::WinCheck() {
  const int tap = tap_;
  co_await engine::WaitForEndOfFrame();
  co_await engine::WaitForEndOfFrame();
  while (std::find(rotationCheck.begin(), rotationCheck.end(), false) != rotationCheck.end()) {
    co_await engine::WaitForEndOfFrame();
    if (tap != tap_) co_return;
  }
  // Repeated for a tap that began during the first two waits, when the loop may not run: an old
  // check must not release the newer tap's lock.
  if (tap != tap_) co_return;
  UnlockInput();
  if (!AllAtTarget()) {
    canRotate = true;
    co_return;
  }
  FinishSolved(&onCompleted);
}

void KvCircleTapRotationWN::ClearBusyLatches() {
  // Routines end when the object goes inactive; a board merely disabled plays its turns out.
  const bool stopping = !gameObject().activeInHierarchy();
  for (size_t slot = 0; slot < pending_.size(); ++slot) {
    PendingTurn& p = pending_[slot];
    // Finished turns are skipped so that their step is not added twice. A 90 degree turn stopped
    // halfway from 0 lands at 90, in pose and in tracked angle.
    if (p.done || (p.handle.running() && !stopping)) continue;
    if (engine::SceneObject* o = circle[size_t(p.target)].circle.get()) o->transform().SetLocalRotation(p.end);
    EndTurn(slot);
  }
  if (!finished()) canRotate = true;
}

ENGINE_REGISTER_TYPE(KvCircleTapRotationWN::Neighbour) {
  t.Field("neighbourRotation", &KvCircleTapRotationWN::Neighbour::neighbourRotation);
  t.Field("neighbour", &KvCircleTapRotationWN::Neighbour::neighbour);
}

ENGINE_REGISTER_TYPE(KvCircleTapRotationWN::CircleAngle) {
  t.Field("circle", &KvCircleTapRotationWN::CircleAngle::circle);
  t.Field("tapRotation", &KvCircleTapRotationWN::CircleAngle::tapRotation);
  t.Field("correctAngle", &KvCircleTapRotationWN::CircleAngle::correctAngle);
  t.Field("currentAngle", &KvCircleTapRotationWN::CircleAngle::currentAngle);
  t.Field("degreePerSec", &KvCircleTapRotationWN::CircleAngle::degreePerSec);
  t.Field("neighbour", &KvCircleTapRotationWN::CircleAngle::neighbour);
  t.Field("onCorrect", &KvCircleTapRotationWN::CircleAngle::onCorrect);
  t.Field("onWrong", &KvCircleTapRotationWN::CircleAngle::onWrong);
}

ENGINE_REGISTER_TYPE(KvCircleTapRotationWN) {
  t.Field("isUsingSelfController", &KvCircleTapRotationWN::isUsingSelfController);
  t.Field("canPlay", &KvCircleTapRotationWN::canPlay);
  t.Field("circle", &KvCircleTapRotationWN::circle);
  t.Field("onCompleted", &KvCircleTapRotationWN::onCompleted);
  t.Field("onClick", &KvCircleTapRotationWN::onClick);
  t.Field("onRotate", &KvCircleTapRotationWN::onRotate);
  t.Field("canRotate", &KvCircleTapRotationWN::canRotate);
  t.Field("parentCircleId", &KvCircleTapRotationWN::parentCircleId);
  t.Property("CanPlay", &KvCircleTapRotationWN::CanPlay, &KvCircleTapRotationWN::SetCanPlay);
  // Wiring looks the method up by this string and passes the tapped object.
  t.Method("RotateCircle", &KvCircleTapRotationWN::RotateCircle);
}
