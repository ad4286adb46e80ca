/*
 * Turns puzzle parts step by step when they are tapped, each about its own centre or a given
 * pivot, until all show their own correct angle. InitializeGame computes the step and registers
 * the part reactions, which lead to SelectPart and its RotateAnimation routine. CheckWin runs
 * right after a turn starts and again at its end; on a win it starts a closing turn of all parts
 * and finishes the minigame. The closing turn goes through the same routine, with angle and
 * rotationSpeed overwritten first.
 */
#include "puzzles/rotation/kv_rotate_minigame.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_class_state.h"
#include "level/minigame/minigame_helpers.h"

// The block is static and shared by all boards of the class, so it is reset apart from them.
MINIGAME_CLASS_STATE(KvRotateMinigame, [] { KvRotateMinigame::blocking = false; });

namespace {

// The axis from the scene towards the viewer: a positive turn about it lowers the z angle.
constexpr engine::Vector3 kTowardsViewer{0, 0, -1};

}  // namespace

void KvRotateMinigame::Awake() {
  if (enableOnStart) InitializeGame();
}

// A skip changes nothing here.
void KvRotateMinigame::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

std::string KvRotateMinigame::ToString(int index) { return PartReactions::Id(index, kLastPrefixedPart).substr(4); }

void KvRotateMinigame::InitializeGame() {
  angle = MinigameHelpers::SegmentStep(rotationSegments, *this);
  blocking = false;
  if (parts.empty()) return;
  std::vector<engine::SceneObject*> objects;
  // A part without an object keeps its slot, so k still matches the index in parts.
  for (const RotatePart& p : parts) objects.push_back(p.obj ? &p.obj->gameObject() : nullptr);
  reactions_.Register(objects, kLastPrefixedPart, *this, [this](int k) { SelectPart(k); },
                      "KV: Every part of puzzle must have reaction object attached. Please check ");
}

// ---- taps and turns ----

void KvRotateMinigame::SelectPart(int index) {
  if (blocking || index < 0 || index >= int(parts.size())) return;
  // The routine runs up to its first wait within this call, so the check below already sees the
  // first frame's movement.
  StartRoutine(RotateAnimation(index));
  CheckWin();
}

engine::Routine KvRotateMinigame::RotateAnimation(int index) {
  blocking = true;
  engine::Ref<engine::SceneObject> part;
  engine::Ref<engine::SceneObject> pivot;
  if (index >= 0 && index < int(parts.size())) {
    if (parts[size_t(index)].obj) part = &parts[size_t(index)].obj->gameObject();
    pivot = parts[size_t(index)].rotationCenter;
  }
  // Each turn keeps the step and the speed it began with.
  const float step = angle, speed = rotationSpeed;
  auto turnBy = [&](float degrees) {
    if (!part) return;
    // The centre is read again for each movement, so a pivot that moves during the turn is
    // followed.
    const engine::Vector3 centre = pivot ? pivot->transform().position() : part->transform().position();
    part->transform().RotateAround(centre, kTowardsViewer, degrees);
  };
  float turned = 0;
  // A speed that is not above 0 lands on the end at once.
  while (speed > 0 && turned < step) {
    const float dt = engine::Time::deltaTime();
    // About 1 / speed seconds per step. With step 45, speed 4 and a frame of 0.02 s, 3.6 rounds to
    // 4 degrees; twelve frames make 48, and the lines after the loop take back 48 and turn exactly
    // 45.
    float frameStep = engine::mathf::Round(dt * step * speed);
    // A frame shorter than half a degree's worth still moves: the turn always ends.
    if (dt > 0 && frameStep < 1) frameStep = 1;
    turned += frameStep;
    turnBy(frameStep);
    co_await engine::WaitForFrame();
  }
  // Every frame step, overshoot included, undone; then exactly one step.
  turnBy(-turned);
  turnBy(step);
  CheckWin();
  blocking = false;
}

// ---- the win ----

bool KvRotateMinigame::Won() const {
  for (const RotatePart& p : parts) {
    if (!p.obj) return false;
    // The rounded angle is compared as it stands, without a modulo: 359.6 shows as 360 and doesn't
    // match a correctAngle of 0.
    const int shown = std::abs(engine::mathf::RoundToInt(p.obj->transform().localEulerAngles().z));
    if (shown != p.correctAngle) return false;
  }
  return true;
}

void KvRotateMinigame::CheckWin() {
  if (!Won()) return;
  blocking = true;
  FinishAnimation();
  CompleteMinigame();
}

void KvRotateMinigame::FinishAnimation() {
  // A turn still under way is not disturbed by these two, since it works on its own copies; the
  // turns started below pick up the new values.
  angle = kVictoryAngle;
  rotationSpeed = kVictorySpeed;
  for (int k = 0; k < int(parts.size()); ++k) StartRoutine(RotateAnimation(k));
}

void KvRotateMinigame::CompleteMinigame() { FinishCurrent(kFinishedLog); }

ENGINE_REGISTER_TYPE(KvRotateMinigame::RotatePart) {
  t.Field("obj", &KvRotateMinigame::RotatePart::obj);
  t.Field("correctAngle", &KvRotateMinigame::RotatePart::correctAngle);
  t.Field("rotationCenter", &KvRotateMinigame::RotatePart::rotationCenter);
}

// Authored data and wiring use these names, so a renamed member should keep its string here.
ENGINE_REGISTER_TYPE(KvRotateMinigame) {
  t.Field("enableOnStart", &KvRotateMinigame::enableOnStart);
  t.Field("rotationSegments", &KvRotateMinigame::rotationSegments);
  t.Field("rotationSpeed", &KvRotateMinigame::rotationSpeed);
  t.Field("parts", &KvRotateMinigame::parts);
  t.Field("angle", &KvRotateMinigame::angle);
  t.Method("InitializeGame", &KvRotateMinigame::InitializeGame);
  t.Method("EnableMinigame", &KvRotateMinigame::EnableMinigame);
  t.Method("SelectPart", &KvRotateMinigame::SelectPart);
  t.Method("CheckWin", &KvRotateMinigame::CheckWin);
  t.Method("Won", &KvRotateMinigame::Won);
  t.Method("FinishAnimation", &KvRotateMinigame::FinishAnimation);
  t.Method("CompleteMinigame", &KvRotateMinigame::CompleteMinigame);
}
