/*
 * A press closes the board and takes the input lock, then starts a routine that moves things over
 * moveTime and opens both again at its end. Turning changes only positionCounter and the disc's
 * rotation. An exchange swaps the records in `circles` and `emptyCircle` at once, lets the objects
 * travel to their new places, and only then tests the word. A solved board gives back the input
 * lock but leaves canClick false.
 */
#include "puzzles/boards/kv_circle_switch_place.h"

#include <utility>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"

void KvCircleSwitchPlace::Start() {
  // Whole-number division: seven circles give 51, not 51.43. An empty ring gives 0 instead of
  // dividing by zero.
  rotAngle = circles.empty() ? 0 : float(360 / int(circles.size()));
  // The blank is an ordinary record with its own object and letter, so an exchange treats it like
  // any other token.
  emptyCircle.circleTransform = emptyCircleObject;
  emptyCircle.circleLetter = kBlank;
}

void KvCircleSwitchPlace::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvCircleSwitchPlace::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick) return;
  // Closed before the hit is examined; the last branch reopens the board when no button was
  // pressed.
  canClick = false;
  LockInput();
  const engine::SceneObject* hit = hitObject.collider ? hitObject.gameObject.get() : nullptr;
  const int count = int(circles.size());
  // The count check keeps an empty ring away from the indexing in CalculateAngle and
  // SwitchWithHolder.
  if (hit && count > 0 && hit == moveRight.get()) {
    // Right steps backwards through the ring and wraps: with six circles, 0 becomes 5. The index
    // must change before CalculateAngle, which reads it.
    positionCounter = positionCounter == 0 ? count - 1 : positionCounter - 1;
    StartRoutine(RotateInnerCircle(CalculateAngle()));
    rotateRight.InvokeEvents();
  } else if (hit && count > 0 && hit == moveLeft.get()) {
    positionCounter = positionCounter >= count - 1 ? 0 : positionCounter + 1;
    StartRoutine(RotateInnerCircle(CalculateAngle()));
    rotateLeft.InvokeEvents();
  } else if (hit && count > 0 && hit == switcher.get()) {
    SwitchWithHolder();
    onSwap.InvokeEvents();
  } else {
    canClick = true;
    UnlockInput();
  }
}

float KvCircleSwitchPlace::CalculateAngle() const {
  const engine::SceneObject* token = circles[size_t(positionCounter)].circleTransform.get();
  // Without a disc or token the angle is 0.
  if (!middleCircle || !token) return 0;
  const engine::Transform& disc = middleCircle->transform();
  const engine::Vector3 to = (token->transform().position() - disc.position()).normalized();
  // The angle is measured from where the disc points now, so it needs no stored rotation. With six
  // evenly spaced tokens, a neighbour 60 degrees clockwise gives -60.
  return engine::Vector3::SignedAngle(disc.up(), to, {0, 0, 1});
}

engine::Routine KvCircleSwitchPlace::RotateInnerCircle(float angle) {
  engine::Transform& disc = middleCircle->transform();
  // Both ends are fixed before the loop, so each frame is computed from the elapsed share and
  // rounding does not add up.
  const engine::Quaternion from = disc.localRotation();
  const engine::Quaternion to = from * engine::Quaternion::AngleAxis(angle, {0, 0, 1});
  float elapsed = 0;
  while (elapsed < moveTime) {
    elapsed += engine::Time::deltaTime();
    disc.SetLocalRotation(engine::Quaternion::Lerp(from, to, MinigameHelpers::Fraction(elapsed, moveTime)));
    co_await engine::WaitForFrame();
  }
  // Sets the end exactly, and is the only step that turns the disc when moveTime is 0.
  disc.SetLocalRotation(to);
  canClick = true;
  UnlockInput();
}

void KvCircleSwitchPlace::SwitchWithHolder() {
  canClick = false;
  LockInput();
  // A reference into the vector, so assigning to it changes the ring itself. The spare record
  // carries the old token over to the holder and is then emptied.
  Circles& pointed = circles[size_t(positionCounter)];
  safeCircle = pointed;
  pointed = emptyCircle;
  emptyCircle = safeCircle;
  safeCircle = {};
  // The records are already swapped: emptyCircle now names the token leaving the ring, which goes
  // under the disc and turns with it, while the former held token goes under the ring's parent.
  if (engine::SceneObject* held = emptyCircle.circleTransform.get()) MinigameHelpers::Reparent(*held, middleCircle.get());
  if (engine::SceneObject* ring = pointed.circleTransform.get()) MinigameHelpers::Reparent(*ring, mainParentObject.get());
  StartRoutine(MoveCircleFromHolder());
  emptyPositionNumber = positionCounter;
}

engine::Routine KvCircleSwitchPlace::MoveCircleFromHolder() {
  engine::Ref<engine::SceneObject> held = emptyCircle.circleTransform;
  engine::Ref<engine::SceneObject> ring = circles[size_t(positionCounter)].circleTransform;
  // The objects have not travelled yet, so the newly held token still stands in the ring and the
  // new ring token still stands in the holder. Their current places are therefore each other's
  // targets.
  const engine::Vector3 ringPlace = held ? held->transform().position() : engine::Vector3();
  const engine::Quaternion ringTurn = held ? held->transform().rotation() : engine::Quaternion::identity();
  const engine::Vector3 holderPlace = ring ? ring->transform().position() : engine::Vector3();
  const engine::Quaternion holderTurn = ring ? ring->transform().rotation() : engine::Quaternion::identity();
  float elapsed = 0;
  auto place = [&](float t) {
    // Each object is tested on every call, so a missing one is passed over while the other still
    // moves.
    if (ring) {
      ring->transform().SetPosition(engine::Vector3::Lerp(holderPlace, ringPlace, t));
      ring->transform().SetRotation(engine::Quaternion::Lerp(holderTurn, ringTurn, t));
    }
    if (held) {
      held->transform().SetPosition(engine::Vector3::Lerp(ringPlace, holderPlace, t));
      held->transform().SetRotation(engine::Quaternion::Lerp(ringTurn, holderTurn, t));
    }
  };
  while (elapsed < moveTime) {
    elapsed += engine::Time::deltaTime();
    place(MinigameHelpers::Fraction(elapsed, moveTime));
    co_await engine::WaitForFrame();
  }
  place(1);
  // The word is tested once both objects have arrived; the input stays locked until then.
  CheckIfWin();
}

void KvCircleSwitchPlace::CheckIfWin() {
  // Letters are joined whole, so "Ch", "_" and "T" give "Ch_T". The text is cleared after the
  // comparison, or the next test would append to it.
  for (const Circles& c : circles) solution += c.circleLetter;
  const bool won = solution == finalWord;
  solution.clear();
  if (won) {
    GameWon();
    return;
  }
  canClick = true;
  UnlockInput();
}

void KvCircleSwitchPlace::GameWon() {
  // The win path returns before the unlock in CheckIfWin, so the lock is given back here.
  UnlockInput();
  FinishSolved(&completed);
}

ENGINE_REGISTER_TYPE(KvCircleSwitchPlace::Circles) {
  t.Field("circleTransform", &KvCircleSwitchPlace::Circles::circleTransform);
  t.Field("circleLetter", &KvCircleSwitchPlace::Circles::circleLetter);
}

// Content files set the fields by these names, so renaming one here breaks boards that use it.
// Running state such as canClick and positionCounter is not registered.
ENGINE_REGISTER_TYPE(KvCircleSwitchPlace) {
  t.Field("canPlay", &KvCircleSwitchPlace::canPlay);
  t.Field("moveTime", &KvCircleSwitchPlace::moveTime);
  t.Field("finalWord", &KvCircleSwitchPlace::finalWord);
  t.Field("mainParentObject", &KvCircleSwitchPlace::mainParentObject);
  t.Field("emptyCircleObject", &KvCircleSwitchPlace::emptyCircleObject);
  t.Field("middleCircle", &KvCircleSwitchPlace::middleCircle);
  t.Field("switcher", &KvCircleSwitchPlace::switcher);
  t.Field("moveLeft", &KvCircleSwitchPlace::moveLeft);
  t.Field("moveRight", &KvCircleSwitchPlace::moveRight);
  t.Field("circles", &KvCircleSwitchPlace::circles);
  t.Field("completed", &KvCircleSwitchPlace::completed);
  t.Field("rotateLeft", &KvCircleSwitchPlace::rotateLeft);
  t.Field("rotateRight", &KvCircleSwitchPlace::rotateRight);
  t.Field("onSwap", &KvCircleSwitchPlace::onSwap);
  t.Property("CanPlay", &KvCircleSwitchPlace::CanPlay, &KvCircleSwitchPlace::SetCanPlay);
}
