/*
 * Turns two slot taps into an exchange of tokens and then tests the sums. Swap stores the first
 * pick in selectedSlotId and on the second hands both indices to Exchange, which starts WaitPaths
 * or Slide; both routines end in CheckWin, which clears the picks. canSwap is the gate between
 * these steps: it closes when a tap is accepted and reopens after a first pick or an unsolved
 * board. A token's place is its parent in the scene, so an exchange leaves the slot and token
 * lists as they are.
 */
#include "puzzles/swap/kv_math_swap.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/placement/placement_helpers.h"

// A skip changes nothing here.
void KvMathSwap::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// The null test sits in the loop condition, so a null object gives -1 even when an entry's
// reference is empty, which would otherwise match it.
int KvMathSwap::GetSlotID(engine::SceneObject* o) const {
  for (size_t i = 0; o && i < slot.size(); ++i)
    if (slot[i].slot.get() == o) return int(i);
  return -1;
}

int KvMathSwap::GetTokenID(engine::SceneObject* o) const {
  for (size_t i = 0; o && i < token.size(); ++i)
    if (token[i].token.get() == o) return int(i);
  return -1;
}

// Direction counts: a path listed from S0 to S2 is not found for S2 to S0. With duplicates the
// first entry wins.
int KvMathSwap::GetBezierID(engine::SceneObject* start, engine::SceneObject* end) const {
  for (size_t i = 0; i < bezier.size(); ++i)
    if (bezier[i].slotStart.get() == start && bezier[i].slotEnd.get() == end) return int(i);
  return -1;
}

// An index outside the list also gives 0, so CheckWin can add up slots without testing them first.
int KvMathSwap::SlotValue(int i) const {
  if (i < 0 || i >= int(slot.size())) return 0;
  const int t = GetTokenID(MinigameHelpers::FirstChild(slot[size_t(i)].slot.get()));
  return t >= 0 ? token[size_t(t)].tokenValue : 0;
}

void KvMathSwap::Swap(engine::SceneObject* slotToSwap) {
  if (!canPlay || !canSwap) return;
  const int s = GetSlotID(slotToSwap);
  if (s < 0) {
    engine::Debug::LogError("KvMathSwap " + gameObject().name() + ": " +
                            (slotToSwap ? slotToSwap->name() : std::string("none")) + " is not a slot of the board");
    return;
  }
  // Closed before the events run, so a Swap called from inside one of them returns at the guard
  // above.
  canSwap = false;
  if (selectedSlotId < 0) {
    selectedSlotId = s;
    onClick.InvokeEvents();
    // An empty slot can be picked too: the id is then -1 and no select event fires.
    selectedTokenId = GetTokenID(MinigameHelpers::FirstChild(slotToSwap));
    if (selectedTokenId >= 0) token[size_t(selectedTokenId)].onSelect.InvokeEvents();
    canSwap = true;
    return;
  }
  onClick.InvokeEvents();
  if (selectedTokenId >= 0) token[size_t(selectedTokenId)].onDeselect.InvokeEvents();
  // canSwap stays false from here; the routine that Exchange starts leads to CheckWin, which
  // decides whether to reopen it.
  Exchange(selectedSlotId, s);
}

void KvMathSwap::Exchange(int a, int b) {
  engine::SceneObject* slotA = slot[size_t(a)].slot.get();
  engine::SceneObject* slotB = slot[size_t(b)].slot.get();
  // Both tokens are looked up before either is reparented, since a move changes what the slots
  // hold.
  engine::SceneObject* first = MinigameHelpers::FirstChild(slotA);
  engine::SceneObject* second = MinigameHelpers::FirstChild(slotB);
  const int ab = GetBezierID(slotA, slotB), ba = GetBezierID(slotB, slotA);
  auto* pathAB = ab >= 0 ? bezier[size_t(ab)].bezier.get() : nullptr;
  auto* pathBA = ba >= 0 ? bezier[size_t(ba)].bezier.get() : nullptr;
  // The raise lasts for the move; the routine started below takes the same amounts off again.
  PlacementHelpers::AddSortingOrderInTree(first, addLayerToFirst);
  PlacementHelpers::AddSortingOrderInTree(second, addLayerToSecond);
  onSwapStart.InvokeEvents();
  if (pathAB && pathBA) {
    pathAB->SetTarget(first);
    pathBA->SetTarget(second);
    pathAB->Play();
    pathBA->Play();
    const auto* segAB = pathAB->activeSegment();
    const auto* segBA = pathBA->activeSegment();
    // A path without an active segment counts as 0 s. With paths of 0.5 s and 0.3 s the wait is
    // 0.3 + 0.1 = 0.4 s.
    const float shorter = std::min(segAB ? segAB->duration() : 0.0f, segBA ? segBA->duration() : 0.0f);
    StartRoutine(WaitPaths(first, second, slotA, slotB, shorter + kPathSettle));
    return;
  }
  // The tokens change parents first, so Slide only has to bring their local positions to zero, the
  // centre of the new slot.
  if (first) MinigameHelpers::Reparent(*first, slotB);
  if (second) MinigameHelpers::Reparent(*second, slotA);
  StartRoutine(Slide(first, second));
}

// References rather than raw pointers cross the wait, so a token destroyed meanwhile reads as null
// and is not reparented.
engine::Routine KvMathSwap::WaitPaths(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second,
                                      engine::Ref<engine::SceneObject> slotA, engine::Ref<engine::SceneObject> slotB,
                                      float wait) {
  co_await engine::WaitForSeconds(wait);
  PlacementHelpers::AddSortingOrderInTree(first.get(), -addLayerToFirst);
  PlacementHelpers::AddSortingOrderInTree(second.get(), -addLayerToSecond);
  if (first) MinigameHelpers::Reparent(*first, slotB.get());
  if (second) MinigameHelpers::Reparent(*second, slotA.get());
  CheckWin();
}

engine::Routine KvMathSwap::Slide(engine::Ref<engine::SceneObject> first, engine::Ref<engine::SceneObject> second) {
  const engine::Vector3 fromFirst = first ? first->transform().localPosition() : engine::Vector3();
  const engine::Vector3 fromSecond = second ? second->transform().localPosition() : engine::Vector3();
  // Capturing by reference works because the locals live in this coroutine's frame, which stays
  // suspended until the blend is done. At t = 1 the position is set to exact zero instead of
  // relying on Lerp's rounding.
  engine::Routine blend = MinigameHelpers::Blend(linearMovementTime, [&](float t) {
    if (first) first->transform().SetLocalPosition(t >= 1 ? engine::Vector3() : engine::Vector3::Lerp(fromFirst, {}, t));
    if (second) second->transform().SetLocalPosition(t >= 1 ? engine::Vector3() : engine::Vector3::Lerp(fromSecond, {}, t));
  });
  co_await blend;
  PlacementHelpers::AddSortingOrderInTree(first.get(), -addLayerToFirst);
  PlacementHelpers::AddSortingOrderInTree(second.get(), -addLayerToSecond);
  CheckWin();
}

void KvMathSwap::CheckWin() {
  // Fires while the pick fields still hold the first pick and canSwap is still false.
  onSwapEnd.InvokeEvents();
  selectedSlotId = -1;
  selectedTokenId = -1;
  const int cols = coll;
  const int n = int(slot.size());
  // One wrong total is enough to reopen taps and end the test. When no total is wrong, canSwap
  // stays false and the solved board ignores taps.
  auto fails = [&](int total) {
    if (total == sum) return false;
    canSwap = true;
    return true;
  };
  // Must come before the row loop, which would never advance with a step of 0.
  if (cols <= 0) {
    engine::Debug::LogError("KvMathSwap " + gameObject().name() + ": coll must be above 0; the board cannot be solved");
    canSwap = true;
    return;
  }
  // Full rows only: 9 slots in 3 columns start rows at 0, 3 and 6, and a shorter last row is left
  // out.
  for (int r = 0; r + cols <= n; r += cols) {
    int total = 0;
    for (int c = 0; c < cols; ++c) total += SlotValue(r + c);
    if (fails(total)) return;
  }
  // Steps down by one row at a time, so column 1 of 3 adds slots 1, 4 and 7.
  for (int c = 0; c < cols; ++c) {
    int total = 0;
    for (int i = c; i < n; i += cols) total += SlotValue(i);
    if (fails(total)) return;
  }
  if (!ClaimFinish()) return;
  if (MinigameController* host = MinigameController::instance.get()) host->Finish();
}

ENGINE_REGISTER_TYPE(KvMathSwap::Token) {
  t.Field("token", &KvMathSwap::Token::token);
  t.Field("tokenValue", &KvMathSwap::Token::tokenValue);
  t.Field("onSelect", &KvMathSwap::Token::onSelect);
  t.Field("onDeselect", &KvMathSwap::Token::onDeselect);
}

ENGINE_REGISTER_TYPE(KvMathSwap::Index) {
  t.Field("row", &KvMathSwap::Index::row);
  t.Field("col", &KvMathSwap::Index::col);
}

ENGINE_REGISTER_TYPE(KvMathSwap::Slot) {
  t.Field("slot", &KvMathSwap::Slot::slot);
  t.Field("index", &KvMathSwap::Slot::index);
}

ENGINE_REGISTER_TYPE(KvMathSwap::Bezier) {
  t.Field("slotStart", &KvMathSwap::Bezier::slotStart);
  t.Field("slotEnd", &KvMathSwap::Bezier::slotEnd);
  t.Field("bezier", &KvMathSwap::Bezier::bezier);
}

// Authored boards refer to these text names, and a button calls Swap by its name, so changing a
// string here cuts that link.
ENGINE_REGISTER_TYPE(KvMathSwap) {
  t.Field("canPlay", &KvMathSwap::canPlay);
  t.Field("sum", &KvMathSwap::sum);
  t.Field("coll", &KvMathSwap::coll);
  t.Field("linearMovementTime", &KvMathSwap::linearMovementTime);
  t.Field("addLayerToFirst", &KvMathSwap::addLayerToFirst);
  t.Field("addLayerToSecond", &KvMathSwap::addLayerToSecond);
  t.Field("slot", &KvMathSwap::slot);
  t.Field("token", &KvMathSwap::token);
  t.Field("bezier", &KvMathSwap::bezier);
  t.Field("onClick", &KvMathSwap::onClick);
  t.Field("onSwapStart", &KvMathSwap::onSwapStart);
  t.Field("onSwapEnd", &KvMathSwap::onSwapEnd);
  t.Field("canSwap", &KvMathSwap::canSwap);
  t.Field("selectedSlotId", &KvMathSwap::selectedSlotId);
  t.Field("selectedTokenId", &KvMathSwap::selectedTokenId);
  t.Property("CanPlay", &KvMathSwap::CanPlay, &KvMathSwap::SetCanPlay);
  t.Method("Swap", &KvMathSwap::Swap);
  t.Method("GetSlotID", &KvMathSwap::GetSlotID);
  t.Method("GetTokenID", &KvMathSwap::GetTokenID);
  t.Method("GetBezierID", &KvMathSwap::GetBezierID);
}
