/*
 * Runs a token board whose moves have two phases: OnTokenClick hands the token to the chosen
 * neighbour slot at once, then the GoToNewPos routine animates it into place and ends in WinCheck.
 * InitStart has to record the slots' children before the first move, because ResetTokens rebuilds
 * the board from that record. Two flags gate input: canClick is down while a slide runs, and
 * canSwitch is down from an accepted tap until WinCheck finds the board unsolved, so a win leaves
 * it down until a reset. Mirror tokens are paired with main ones by child index.
 */
#include "puzzles/tokens/kv_swap_tokens.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/tokens/slot_tokens.h"

void KvSwapTokens::OnEnable() {
  MiniGameInputController::OnEnable();
  localPosition = {};
  minidisplayLocalPosition = {};
  canSwitch = true;
}

void KvSwapTokens::Start() {
  // A board that is not yet playable records nothing here; InitStart is registered, so wiring can
  // run it later.
  if (!canPlay) return;
  InitStart();
  canSwitch = true;
  localPosition = {};
  minidisplayLocalPosition = {};
}

// A skip changes nothing here.
void KvSwapTokens::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSwapTokens::InitStart() {
  // A second run after tokens have moved would record the moved arrangement as the start.
  if (started) return;
  started = true;
  for (Slot& s : slots) {
    const engine::SceneObject* slot = s.slot.get();
    const int n = slot ? slot->transform().childCount() : 0;
    s.startingTokens.clear();
    s.minidisplayStartingTokens.clear();
    if (n == 0) {
      s.localPos = {};
      continue;
    }
    s.startingTokens.resize(size_t(n));
    // Sized by the main slot's child count, so one index names the same token in both lists.
    s.minidisplayStartingTokens.resize(size_t(n));
    engine::SceneObject* first = SlotTokens::ChildAt(slot, 0);
    s.startingTokens[0] = first;
    // ResetTokens puts the slot's tokens back at this offset, and a slide that leaves this slot
    // takes it as its target.
    s.localPos = first->transform().localPosition();
    const engine::SceneObject* mini = s.minidisplaySlot.get();
    s.minidisplayStartingTokens[0] = SlotTokens::ChildAt(mini, 0);
    if (n == 2) {
      s.startingTokens[1] = SlotTokens::ChildAt(slot, 1);
      s.minidisplayStartingTokens[1] = SlotTokens::ChildAt(mini, 1);
    }
  }
}

int KvSwapTokens::GetSlotIndex(engine::Ref<engine::SceneObject> slot) const {
  // Without this check a null argument would match an entry whose slot link is unset.
  if (!slot) return -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].slot.get() == slot.get()) return int(i);
  return -1;
}

void KvSwapTokens::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !canPlay || !hitObject.gameObject) return;
  engine::SceneObject* hit = hitObject.gameObject.get();
  engine::Debug::Log("Clicked object is " + hit->name());
  // Tested after the canClick gate, so the button is dead during a slide, yet works after a win
  // because only canSwitch stays down then.
  if (hit == resetButton.get()) {
    ResetTokens();
    return;
  }
  slotIndex = GetSlotIndex(hit);
  if (slotIndex != -1) OnTokenClick(slotIndex);
}

void KvSwapTokens::OnTokenClick(int index) {
  if (!canSwitch || index < 0 || index >= int(slots.size())) return;
  // Taken before any work; the two early exits below must give it back, while an accepted move
  // keeps it until WinCheck.
  canSwitch = false;
  Slot& tapped = slots[size_t(index)];
  if (SlotTokens::IsEmpty(tapped.slot.get())) {
    canSwitch = true;
    return;
  }
  const int target = SlotTokens::FreeNeighbour(tapped.neighbor);
  if (target < 0) {
    canSwitch = true;
    return;
  }
  const Neighbor& to = tapped.neighbor[size_t(target)];
  localPosition = tapped.localPos;
  // Read before the token leaves, since the mirror token is looked up by the same index
  // afterwards.
  const int tokenIndex = SlotTokens::TokenIndex(tapped.slot.get());
  MinigameHelpers::Reparent(*SlotTokens::ChildAt(tapped.slot.get(), tokenIndex), to.neighborSlot.get());
  if (engine::SceneObject* mirror = SlotTokens::ChildAt(tapped.minidisplaySlot.get(), tokenIndex))
    MinigameHelpers::Reparent(*mirror, to.minidisplayNeighborSlot.get());
  tapped.onTokenExit.InvokeEvents();
  StartRoutine(GoToNewPos(index, target));
}

engine::Routine KvSwapTokens::GoToNewPos(int slotIndex, int neighbourIndex) {
  if (slotIndex < 0 || slotIndex >= int(slots.size())) co_return;
  const std::vector<Neighbor>& links = slots[size_t(slotIndex)].neighbor;
  if (neighbourIndex < 0 || neighbourIndex >= int(links.size())) co_return;
  // A copy, because a reference into slots held across the co_await would dangle if the vector
  // changed meanwhile.
  const Neighbor to = links[size_t(neighbourIndex)];
  sliding_ = true;
  canClick = false;
  LockInput();
  // The token already hangs under the destination, so it is found there and its local position
  // below is in that slot's frame.
  const int index = SlotTokens::TokenIndex(to.neighborSlot.get());
  engine::Ref<engine::SceneObject> token = SlotTokens::ChildAt(to.neighborSlot.get(), index);
  engine::Ref<engine::SceneObject> mirror = SlotTokens::ChildAt(to.minidisplayNeighborSlot.get(), index);
  const engine::Vector3 from = token ? token->transform().localPosition() : engine::Vector3();
  const engine::Vector3 mirrorFrom = mirror ? mirror->transform().localPosition() : engine::Vector3();
  const engine::Vector3 target = localPosition, mirrorTarget = minidisplayLocalPosition;
  // No speed or no distance: the slide lands at once.
  const float duration = MinigameHelpers::TravelTime(engine::Vector3::Distance(from, target), speed);
  // Both tokens share the main token's duration, so they arrive together. At t >= 1 the target
  // itself is written, which keeps Lerp rounding out of the resting position.
  engine::Routine glide = MinigameHelpers::Blend(duration, [=](float t) {
    if (token) token->transform().SetLocalPosition(t >= 1 ? target : engine::Vector3::Lerp(from, target, t));
    if (mirror) mirror->transform().SetLocalPosition(t >= 1 ? mirrorTarget : engine::Vector3::Lerp(mirrorFrom, mirrorTarget, t));
  });
  co_await glide;
  const int destination = GetSlotIndex(to.neighborSlot);
  if (destination >= 0) {
    const Slot& d = slots[size_t(destination)];
    const engine::SceneObject* first = SlotTokens::ChildAt(d.slot.get(), 0);
    // Compares names, so any token of the right kind counts, not just the linked object.
    if (d.correctToken && first && first->name() == d.correctToken->name()) d.onTokenCorrectEnter.InvokeEvents();
  }
  sliding_ = false;
  UnlockInput();
  canClick = true;
  WinCheck();
}

void KvSwapTokens::WinCheck() {
  // Unsolved is the only outcome that accepts moves again.
  if (!SlotTokens::AllHold(slots)) {
    canSwitch = true;
    return;
  }
  FinishSolved(&onFinish);
}

void KvSwapTokens::ResetTokens() {
  onReset.InvokeEvents();
  canSwitch = false;
  // Stopped before the tokens are put back, or a running glide would go on overwriting their
  // positions.
  StopAllRoutines();
  for (const Slot& s : slots) {
    // A slot that began empty has nothing to restore; a token standing there now is reclaimed by
    // the slot that recorded it.
    if (s.startingTokens.empty()) continue;
    SlotTokens::PutBack(s.slot.get(), s.startingTokens, s.localPos);
    if (s.minidisplaySlot) SlotTokens::PutBack(s.minidisplaySlot.get(), s.minidisplayStartingTokens, s.localPos);
  }
  canSwitch = true;
}

void KvSwapTokens::ClearBusyLatches() {
  // Without a slide to cancel nothing changes, so a solved board keeps canSwitch down.
  if (!sliding_) return;
  sliding_ = false;
  canClick = true;
  canSwitch = true;
}

ENGINE_REGISTER_TYPE(KvSwapTokens::Neighbor) {
  t.Field("neighborSlot", &KvSwapTokens::Neighbor::neighborSlot);
  t.Field("minidisplayNeighborSlot", &KvSwapTokens::Neighbor::minidisplayNeighborSlot);
}

ENGINE_REGISTER_TYPE(KvSwapTokens::Slot) {
  t.Field("slot", &KvSwapTokens::Slot::slot);
  t.Field("correctToken", &KvSwapTokens::Slot::correctToken);
  t.Field("minidisplaySlot", &KvSwapTokens::Slot::minidisplaySlot);
  t.Field("startingTokens", &KvSwapTokens::Slot::startingTokens);
  t.Field("minidisplayStartingTokens", &KvSwapTokens::Slot::minidisplayStartingTokens);
  t.Field("localPos", &KvSwapTokens::Slot::localPos);
  t.Field("neighbor", &KvSwapTokens::Slot::neighbor);
  t.Field("onTokenCorrectEnter", &KvSwapTokens::Slot::onTokenCorrectEnter);
  t.Field("onTokenExit", &KvSwapTokens::Slot::onTokenExit);
}

// These strings are the names by which authored data and wiring reach the members; renaming one
// breaks boards that use it.
ENGINE_REGISTER_TYPE(KvSwapTokens) {
  t.Field("canPlay", &KvSwapTokens::canPlay);
  t.Field("canClick", &KvSwapTokens::canClick);
  t.Field("speed", &KvSwapTokens::speed);
  t.Field("slots", &KvSwapTokens::slots);
  t.Field("onReset", &KvSwapTokens::onReset);
  t.Field("onFinish", &KvSwapTokens::onFinish);
  t.Field("started", &KvSwapTokens::started);
  t.Field("canSwitch", &KvSwapTokens::canSwitch);
  t.Field("localPosition", &KvSwapTokens::localPosition);
  t.Field("minidisplayLocalPosition", &KvSwapTokens::minidisplayLocalPosition);
  t.Field("resetButton", &KvSwapTokens::resetButton);
  t.Field("slotIndex", &KvSwapTokens::slotIndex);
  t.Property("CanPlay", &KvSwapTokens::CanPlay, &KvSwapTokens::SetCanPlay);
  t.Method("InitStart", &KvSwapTokens::InitStart);
  t.Method("GetSlotIndex", &KvSwapTokens::GetSlotIndex);
  t.Method("OnTokenClick", &KvSwapTokens::OnTokenClick);
  t.Method("WinCheck", &KvSwapTokens::WinCheck);
  t.Method("ResetTokens", &KvSwapTokens::ResetTokens);
}
