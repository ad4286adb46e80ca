/*
 * Turns a dial by fixed steps as the finger drags and checks the directions against a required
 * sequence. Pressed stores the reference point; Holding measures from it, picks a direction and
 * starts the turn's coroutine, which ends in WinCheck. There a wrong turn starts ResetCircle and
 * the last right one leads to CompleteMinigame. current must index the newest entry of
 * currSequence when WinCheck runs, and blocking keeps drags from starting another turn while the
 * dial moves.
 */
#include "puzzles/rotation/kv_drag_rotation.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"
#include "level/minigame/minigame_object.h"
#include "puzzles/common/dial_helpers.h"

void KvDragRotation::Start() {
  tapRotation = std::fmod(tapRotation, 360.0f);
  if (circle) circle->transform().SetLocalEulerAngles({0, 0, currentAngle});
  currSequence.clear();
  blocking = false;
  current = -1;
  if (tapRotation == 0) engine::Debug::LogWarning("KvDragRotation " + gameObject().name() + kNoTurnLog);
}

engine::Vector3 KvDragRotation::WorldPoint(engine::Vector3 screen) { return DialHelpers::WorldPoint(nullptr, 0, screen); }

// ---- touches ----

void KvDragRotation::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  if (!canPlay) return;
  MiniGameInputController::Pressed(position, hitObject);
  pressed = WorldPoint(position);
}

void KvDragRotation::Holding(engine::Vector3 position) {
  if (!canPlay) return;
  MiniGameInputController::Holding(position);
  const engine::Vector3 finger = WorldPoint(position);
  const engine::Vector2 moved{finger.x - pressed.x, finger.y - pressed.y};
  // A distance of exactly 0.5 already counts. blocking keeps a finger held past the threshold from
  // starting a second turn during the first.
  if (moved.magnitude() < DRAG_TRESHOLD || blocking) return;
  if (tapRotation == 0) return;  // no turn to make (warned when the board started)
  CheckDragDirection(finger);
  // Raised after Turn has recorded the direction: the first turn makes it 0 beside one entry. The
  // turn's routine waits at least once before WinCheck, so the check sees both changes.
  ++current;
}

// A skip of any minigame finishes the current one as a completion.
void KvDragRotation::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
  MinigameController* host = MinigameController::instance.get();
  if (!host) return;
  // Our own marker finishes once per play.
  const MinigameObject* own = GetComponent<MinigameObject>();
  if (own && host->currentMinigame.get() == own && !ClaimFinish()) return;
  host->Finish();
}

// ---- turns ----

KvDragRotation::Direction KvDragRotation::DragDirection(engine::Vector3 p, engine::Vector3 o, engine::Vector3 q) {
  // With the centre at (0, 0) and a press at (1, 1), a finger at (0.5, 1.5) gives Right and one at
  // (1.5, 1.5) Left. A press level with the centre on an axis counts as left of it or below it. In
  // the lower right quadrant either test alone gives Right; the others need both.
  bool right;
  if (p.x > o.x && p.y > o.y)
    right = q.x <= p.x && q.y >= p.y;
  else if (p.x > o.x)
    right = q.x > p.x || q.y > p.y;
  else if (p.y > o.y)
    right = q.x <= p.x && q.y <= p.y;
  else
    right = q.x >= p.x && q.y <= p.y;
  return right ? Direction::Right : Direction::Left;
}

void KvDragRotation::CheckDragDirection(engine::Vector3 position) {
  const engine::Vector3 centre = circle ? circle->transform().position() : transform().position();
  if (DragDirection(pressed, centre, position) == Direction::Right)
    RotateRight();
  else
    RotateLeft();
}

void KvDragRotation::RotateRight() { Turn(Direction::Right); }
void KvDragRotation::RotateLeft() { Turn(Direction::Left); }

void KvDragRotation::Turn(Direction d) {
  LockInput();
  RotateCircle(&gameObject(), d == Direction::Left);
  currSequence.push_back(d);
}

void KvDragRotation::RotateCircle(engine::Ref<engine::SceneObject> /*circleToRotate*/, bool left) {
  if (!canPlay) {
    // No turn will give the lock back.
    if (holdsInputLock()) UnlockInput();
    return;
  }
  StartRoutine(CircleRotationCo(left));
}

// Signs are dropped, so 90 degrees at 360 a second take 0.25 s either way. ResetCircle uses the
// same time whatever angle it undoes.
float KvDragRotation::TurnTime() const { return MinigameHelpers::TravelTime(std::fabs(tapRotation), std::fabs(degreePerSec)); }

engine::Routine KvDragRotation::CircleRotationCo(bool left) {
  blocking = true;
  const float duration = TurnTime();
  engine::Ref<engine::SceneObject> dial = circle;
  const engine::Quaternion from = dial ? dial->transform().localRotation() : engine::Quaternion();
  const engine::Quaternion to = from * DialHelpers::AboutZ(left ? -tapRotation : tapRotation);
  auto set = [&](float t) {
    if (engine::SceneObject* o = dial.get()) o->transform().SetLocalRotation(t >= 1 ? to : engine::Quaternion::Lerp(from, to, t));
  };
  if (duration <= 0) {
    // At once; the check still comes after the drag has recorded the turn.
    set(1);
    co_await engine::WaitForEndOfFrame();
  }
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += engine::Time::deltaTime();
    set(MinigameHelpers::Fraction(elapsed, duration));
    co_await engine::WaitForEndOfFrame();
  }
  // Cleared before WinCheck, which may start ResetCircle; that sets blocking again, and clearing
  // it afterwards would let drags in during the turn back.
  blocking = false;
  WinCheck();
}

engine::Routine KvDragRotation::ResetCircle() {
  blocking = true;
  const float duration = TurnTime();
  engine::Ref<engine::SceneObject> dial = circle;
  if (dial) {
    const engine::Quaternion from = dial->transform().localRotation();
    // Undoes the dial's present z angle, so it ends at 0 even when the board started at another
    // currentAngle: from 270, a turn by -270 gives 0.
    const engine::Quaternion to = from * DialHelpers::AboutZ(-dial->transform().localEulerAngles().z);
    engine::Routine back = MinigameHelpers::Turn(dial, from, to, duration);
    co_await back;
  }
  blocking = false;
}

// ---- the sequence ----

void KvDragRotation::WinCheck() {
  UnlockInput();
  // With a sequence of Right, Left, a Right passes at index 0 and a Left at index 1 completes it,
  // as 2 equals 1 + 1. With an empty sequence the first turn is already beyond the end.
  const bool inSequence = current >= 0 && size_t(current) < currSequence.size() && size_t(current) < sequence.size();
  if (!inSequence || currSequence[size_t(current)] != sequence[size_t(current)]) {
    // A wrong turn, or one beyond the sequence: start again from the first entry.
    current = -1;
    currSequence.clear();
    StartRoutine(ResetCircle());
  } else if (sequence.size() == size_t(current) + 1) {
    CompleteMinigame();
  }
}

void KvDragRotation::CompleteMinigame() {
  // Nothing here clears canPlay, so the sequence can be met again; the claim lets only the first
  // time through. It is taken before the marker is looked up, so a missing marker uses it too.
  if (!ClaimFinish()) return;
  MinigameObject* marker = GetComponent<MinigameObject>();
  if (!marker) {
    engine::Debug::LogError(MinigameController::kNoCurrentMinigame);
    return;
  }
  if (MinigameController* host = MinigameController::instance.get()) host->SetEndFinish(marker);
}

ENGINE_REGISTER_ENUM(KvDragRotation::Direction, {"Left", KvDragRotation::Direction::Left},
                     {"Right", KvDragRotation::Direction::Right})

ENGINE_REGISTER_TYPE(KvDragRotation) {
  t.Field("canPlay", &KvDragRotation::canPlay);
  t.Field("circle", &KvDragRotation::circle);
  t.Field("tapRotation", &KvDragRotation::tapRotation);
  t.Field("currentAngle", &KvDragRotation::currentAngle);
  t.Field("degreePerSec", &KvDragRotation::degreePerSec);
  t.Field("sequence", &KvDragRotation::sequence);
  t.Field("currSequence", &KvDragRotation::currSequence);
  t.Field("current", &KvDragRotation::current);
  t.Field("blocking", &KvDragRotation::blocking);
  // This takes the new state as its argument: it sets the flag and returns nothing.
  t.Method("CanPlay", &KvDragRotation::CanPlay);
}
