/*
 * Swaps two parts of a board per move and finishes the minigame when the order is right. Taps
 * reach SelectPart through the reactions that InitializeGame registers; a second tap on another
 * part runs SwapCor, then Swap, then SwapAnimation, which checks Won once the glide has ended. A
 * part number indexes `values` and stays fixed, while a place indexes `startPosition` and changes
 * with each swap; GetIndex turns the first into the second. The static `selected` and `blocking`
 * carry the state between these steps.
 */
#include "puzzles/swap/kv_swap_minigame.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_class_state.h"

MINIGAME_CLASS_STATE(KvSwapMinigame, [] {
  KvSwapMinigame::blocking = false;
  KvSwapMinigame::selected = -1;
});

namespace {

// Ends in a space because the name of the offending part follows it.
constexpr const char* kSwapMissingReaction = "KV: Every part of minigame must have reaction object attached. Please check ";

}  // namespace

void KvSwapMinigame::Awake() {
  if (enableOnStart) InitializeGame();
}

// A skip changes nothing here.
void KvSwapMinigame::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

engine::SceneObject* KvSwapMinigame::PartObject(int k) const {
  if (k < 0 || k >= int(values.size())) return nullptr;
  const Interfaces::Interactable::ClickEventObject* part = values[size_t(k)].get();
  return part ? &part->gameObject() : nullptr;
}

// Empty entries stay in the list as null, so position k remains part number k.
std::vector<engine::SceneObject*> KvSwapMinigame::PartObjects() const {
  std::vector<engine::SceneObject*> parts;
  for (int k = 0; k < int(values.size()); ++k) parts.push_back(PartObject(k));
  return parts;
}

// Cuts the four letters of "part" off the id: number 0 gives "part01" and so "01", number 9 gives
// "part010" and so "010", number 10 gives "part11" and so "11".
std::string KvSwapMinigame::ToString(int index) {
  return PartReactions::Id(index, kLastPrefixedPart).substr(4);
}

// ---- set-up ----

void KvSwapMinigame::InitializeGame() {
  blocking = false;
  selected = -1;
  // Won walks both lists with one index, so they must be equally long. The class-wide state is
  // already reset at this point, even when the board is refused.
  if (startPosition.size() != finalPosition.size()) {
    engine::Debug::LogError("KV: Please assign parts for both start and final positions");
    return;
  }
  reactions_.Register(PartObjects(), kLastPrefixedPart, *this, [this](int k) { SelectPart(k); }, kSwapMissingReaction);
}

void KvSwapMinigame::CreateEventSelected(int index) {
  reactions_.RegisterPart(PartObject(index), index, kLastPrefixedPart, *this, [this](int k) { SelectPart(k); },
                          kSwapMissingReaction);
}

// ---- taps ----

void KvSwapMinigame::SelectPart(int index) {
  // Set only while a swap glides; during the delay before it, taps still get through.
  if (blocking) return;
  // Fires on each accepted tap, so also on a deselecting one and on the second tap of a swap.
  onSelect.InvokeEvents();
  const int place = GetIndex(index);
  if (place < 0) return;  // not on the board: it cannot be selected
  engine::SceneObject* tapped = &startPosition[size_t(place)]->gameObject();
  // The selection and swap traces are the play's own course, written at the info level: a
  // played board leaves no error line.
  if (selected == -1) {
    engine::Debug::Log("KV: SELECTED " + std::to_string(index));
    selected = index;
    StartRoutine(SelectAnimation(tapped));
  } else if (index == selected) {
    // The pulse restarts itself without end, so it has to be stopped here, and the scale is then
    // reset because the pulse can stop at any size.
    StopAllRoutines();
    tapped->transform().SetLocalScale({1, 1, 1});
    selected = -1;
  } else {
    engine::Debug::Log("KV: SWAP " + std::to_string(index));
    StartRoutine(SelectAnimation(tapped));
    StartRoutine(SwapCor(index));
  }
}

engine::Routine KvSwapMinigame::SwapCor(int index) {
  co_await engine::WaitForSeconds(kSwapDelay);
  Swap(index);
}

// Expects `selected` to hold the first part of the pair.
void KvSwapMinigame::Swap(int index) {
  const int first = selected;
  // Ends the pulses of both parts. It must come before the glide is started, or the glide would be
  // stopped with them.
  StopAllRoutines();
  StartRoutine(SwapAnimation(first, index));
  selected = -1;
  onSwap.InvokeEvents();
}

// ---- motion ----

engine::Routine KvSwapMinigame::SelectAnimation(engine::Ref<engine::SceneObject> obj) {
  const engine::Vector3 halves[2][2] = {{{1, 1, 1}, {1.2f, 1.2f, 1.2f}}, {{1.2f, 1.2f, 1.2f}, {1, 1, 1}}};
  for (const auto& half : halves) {
    const float duration = swapAnimationDuration;
    if (duration <= 0) {
      // No length: the half lands at once, and the pulse goes on in the next frame.
      if (obj) obj->transform().SetLocalScale(half[1]);
      // Without this wait a zero duration would restart the pulse again and again with no frame in
      // between.
      co_await engine::WaitForFrame();
      continue;
    }
    // The scale is set before the time advances, so t stays below 1; the next half starts exactly
    // at the size this one was heading for.
    for (float elapsed = 0; elapsed < duration;) {
      if (obj) obj->transform().SetLocalScale(engine::Vector3::Lerp(half[0], half[1], elapsed / duration));
      elapsed += engine::Time::deltaTime();
      co_await engine::WaitForFrame();
    }
  }
  StartRoutine(SelectAnimation(obj));
}

engine::Routine KvSwapMinigame::SwapAnimation(int a, int b) {
  blocking = true;
  // The list changes before anything moves, so GetIndex already gives the new places during the
  // glide.
  SwapPositions(a, b);
  engine::Ref<engine::SceneObject> partA = PartObject(a), partB = PartObject(b);
  for (const auto& p : {partA, partB})
    if (p) p->transform().SetLocalScale({1, 1, 1});
  // Both ends are read once, before the first step, because the parts' own positions change along
  // the way.
  const engine::Vector3 p1 = partA ? partA->transform().position() : engine::Vector3();
  const engine::Vector3 p2 = partB ? partB->transform().position() : engine::Vector3();
  const float duration = swapAnimationDuration;
  for (float elapsed = 0; elapsed < duration;) {
    const float t = elapsed / duration;
    if (partA) partA->transform().SetPosition(engine::Vector3::Lerp(p1, p2, t));
    if (partB) partB->transform().SetPosition(engine::Vector3::Lerp(p2, p1, t));
    elapsed += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  // The loop stops short of t = 1, so the exact ends are set here. With a duration of 0 the loop
  // is skipped and the parts land at once.
  if (partA) partA->transform().SetPosition(p2);
  if (partB) partB->transform().SetPosition(p1);
  if (Won()) CompleteMinigame();
  blocking = false;
}

// ---- the board ----

int KvSwapMinigame::GetIndex(int index) const {
  const engine::SceneObject* part = PartObject(index);
  if (!part) return -1;
  for (size_t i = 0; i < startPosition.size(); ++i)
    if (startPosition[i] && &startPosition[i]->gameObject() == part) return int(i);
  return -1;
}

// Reorders the list only and leaves the transforms alone. If either part is not on the board,
// nothing changes.
void KvSwapMinigame::SwapPositions(int a, int b) {
  const int ia = GetIndex(a), ib = GetIndex(b);
  if (ia < 0 || ib < 0) return;
  std::swap(startPosition[size_t(ia)], startPosition[size_t(ib)]);
}

bool KvSwapMinigame::Won() const {
  for (size_t i = 0; i < startPosition.size(); ++i)
    if (startPosition[i].get() != finalPosition[i].get()) return false;
  return true;
}

void KvSwapMinigame::CompleteMinigame() { FinishCurrent(kFinishedLog); }

// These strings are the keys and method names that board documents use, so renaming one breaks the
// documents that carry it.
ENGINE_REGISTER_TYPE(KvSwapMinigame) {
  t.Field("enableOnStart", &KvSwapMinigame::enableOnStart);
  t.Field("swapAnimationDuration", &KvSwapMinigame::swapAnimationDuration);
  t.Field("startPosition", &KvSwapMinigame::startPosition);
  t.Field("finalPosition", &KvSwapMinigame::finalPosition);
  t.Field("values", &KvSwapMinigame::values);
  t.Field("onSelect", &KvSwapMinigame::onSelect);
  t.Field("onSwap", &KvSwapMinigame::onSwap);
  t.Method("InitializeGame", &KvSwapMinigame::InitializeGame);
  t.Method("EnableMinigame", &KvSwapMinigame::EnableMinigame);
  t.Method("SelectPart", &KvSwapMinigame::SelectPart);
  t.Method("SwapCor", &KvSwapMinigame::SwapCor);
  t.Method("Swap", &KvSwapMinigame::Swap);
  t.Method("SwapAnimation", &KvSwapMinigame::SwapAnimation);
  t.Method("GetIndex", &KvSwapMinigame::GetIndex);
  t.Method("SwapPositions", &KvSwapMinigame::SwapPositions);
  t.Method("Won", &KvSwapMinigame::Won);
  t.Method("CompleteMinigame", &KvSwapMinigame::CompleteMinigame);
  t.Method("CreateEventSelected", &KvSwapMinigame::CreateEventSelected);
}
