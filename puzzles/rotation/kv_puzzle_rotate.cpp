/*
 * Turns puzzle parts by a fixed step when they are tapped and finishes the minigame once all of
 * them stand at zero. InitializeGame works out the step and registers a reaction for each part; a
 * reaction calls SelectPart, which starts Turn as a routine through RotateAnimation. Turn holds
 * the class-wide block while it runs, so taps in the meantime are dropped, and it checks the win
 * before releasing the block. InitializeGame has to come before the first tap, since it sets the
 * step and connects the reactions.
 */
#include "puzzles/rotation/kv_puzzle_rotate.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_class_state.h"
#include "level/minigame/minigame_helpers.h"

// The flag is static and outlives each board, so it needs a reset of its own.
MINIGAME_CLASS_STATE(KvPuzzleRotate, [] { KvPuzzleRotate::blocking = false; });

void KvPuzzleRotate::Awake() {
  if (enableOnStart) InitializeGame();
}

// A skip changes nothing here.
void KvPuzzleRotate::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

std::string KvPuzzleRotate::ToString(int index) { return PartReactions::Id(index, kLastPrefixedPart).substr(4); }

int KvPuzzleRotate::WholeDegrees(float degrees) {
  const int whole = engine::mathf::RoundToInt(std::fmod(degrees, 360.0f));
  // 359.6 has become 360 by now and turns into 0; -90 is still negative, and adding 360 makes it
  // 270.
  return ((whole % 360) + 360) % 360;
}

void KvPuzzleRotate::InitializeGame() {
  angle = MinigameHelpers::SegmentStep(rotationSegments, *this);
  blocking = false;
  std::vector<engine::SceneObject*> objects;
  // A null part keeps its slot, so the k handed to the callback is still an index into parts.
  for (const auto& p : parts) objects.push_back(p ? &p->gameObject() : nullptr);
  reactions_.Register(objects, kLastPrefixedPart, *this, [this](int k) { SelectPart(k); },
                      "KV: Every part of puzzle must have reaction object attached. Please check ");
}

// ---- taps ----

void KvPuzzleRotate::SelectPart(int index) {
  // Logged ahead of the checks, so a tap that is then ignored still leaves its line.
  engine::Debug::Log("1");
  if (blocking || index < 0 || index >= int(parts.size()) || !parts[size_t(index)]) return;
  onSelect.InvokeEvents();
  StartRoutine(RotateAnimation(index));
  // Only when the first frame already made the whole turn; the latch keeps it to one finish.
  if (Won()) CompleteMinigame();
}

void KvPuzzleRotate::SelectPart(engine::SceneObject* obj) {
  if (blocking || !obj) return;
  onSelect.InvokeEvents();
  StartRoutine(RotateAnimation(engine::Ref<engine::SceneObject>(obj)));
  if (Won()) CompleteMinigame();
}

engine::Routine KvPuzzleRotate::RotateAnimation(int index) {
  engine::Ref<engine::SceneObject> part;
  if (index >= 0 && index < int(parts.size()) && parts[size_t(index)]) part = &parts[size_t(index)]->gameObject();
  engine::Routine turn = Turn(part, true);
  co_await turn;
}

engine::Routine KvPuzzleRotate::RotateAnimation(engine::Ref<engine::SceneObject> obj) {
  engine::Routine turn = Turn(std::move(obj), false);
  co_await turn;
}

engine::Routine KvPuzzleRotate::Turn(engine::Ref<engine::SceneObject> obj, bool logStep) {
  if (logStep) engine::Debug::Log("2");
  blocking = true;
  ++turning_;
  const engine::Vector3 start = obj ? obj->transform().eulerAngles() : engine::Vector3();
  // From 315 a step of 45 aims at 360, not 0, so the blend below keeps running forward.
  const engine::Vector3 target{start.x, start.y, start.z + engine::mathf::Round(angle)};
  onSwap.InvokeEvents();
  const float duration = rotationDuration;
  // The first pass runs inside the tap, on that frame's time. A duration of 0 skips the loop and
  // lands on the target at once.
  for (float elapsed = 0; elapsed < duration;) {
    elapsed += engine::Time::deltaTime();
    if (obj) obj->transform().SetEulerAngles(engine::Vector3::Lerp(start, target, elapsed / duration));
    co_await engine::WaitForFrame();
  }
  if (obj) obj->transform().SetEulerAngles(target);
  --turning_;
  if (Won()) CompleteMinigame();
  blocking = false;
}

void KvPuzzleRotate::ClearBusyLatches() {
  // With no turn of this board counted, the block comes from DisableMinigame or another board and
  // has to stay.
  if (turning_ == 0) return;
  turning_ = 0;
  blocking = false;
}

// ---- the win ----

bool KvPuzzleRotate::Won() const {
  for (const auto& p : parts)
    if (!p || WholeDegrees(p->transform().localEulerAngles().z) != 0) return false;
  return true;
}

void KvPuzzleRotate::CompleteMinigame() { FinishCurrent(kFinishedLog); }

ENGINE_REGISTER_TYPE(KvPuzzleRotate) {
  t.Field("enableOnStart", &KvPuzzleRotate::enableOnStart);
  t.Field("rotationSegments", &KvPuzzleRotate::rotationSegments);
  t.Field("rotationDuration", &KvPuzzleRotate::rotationDuration);
  t.Field("parts", &KvPuzzleRotate::parts);
  t.Field("angle", &KvPuzzleRotate::angle);
  t.Field("onSelect", &KvPuzzleRotate::onSelect);
  t.Field("onSwap", &KvPuzzleRotate::onSwap);
  t.Method("InitializeGame", &KvPuzzleRotate::InitializeGame);
  t.Method("EnableMinigame", &KvPuzzleRotate::EnableMinigame);
  t.Method("DisableMinigame", &KvPuzzleRotate::DisableMinigame);
  // SelectPart is overloaded, so the cast picks the version that each entry registers.
  t.Method("SelectPart", static_cast<void (KvPuzzleRotate::*)(int)>(&KvPuzzleRotate::SelectPart));
  t.Method("SelectPart", static_cast<void (KvPuzzleRotate::*)(engine::SceneObject*)>(&KvPuzzleRotate::SelectPart));
  t.Method("Won", &KvPuzzleRotate::Won);
  t.Method("CompleteMinigame", &KvPuzzleRotate::CompleteMinigame);
}
