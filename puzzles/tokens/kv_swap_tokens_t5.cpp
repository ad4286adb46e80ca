/*
 * Plays a token board in which a press passes through two routines: DelayedPress waits, then calls
 * OnTokenClick, which reparents the token and starts GoToNewPos for the slide and the final
 * WinCheck. The start arrangement is recorded once by InitStart and is what ResetTokens restores.
 * canSwitch allows one move at a time, while canClick gates new presses; a win lowers canClick and
 * a reset raises only canSwitch, which is why a solved board stays shut.
 */
#include "puzzles/tokens/kv_swap_tokens_t5.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/tokens/slot_tokens.h"

void KvSwapTokensT5::OnEnable() {
  MiniGameInputController::OnEnable();
  localPosition = {};
  canSwitch = true;
}

void KvSwapTokensT5::Start() {
  // Depends on canStart, not canPlay, so the arrangement is recorded even if play is enabled later
  // through CanPlay.
  if (!canStart) return;
  engine::Debug::Log("Pokrenuta");
  InitStart();
}

// A skip changes nothing here.
void KvSwapTokensT5::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvSwapTokensT5::InitStart() {
  // Guards the record against a later call, when tokens may already have moved; the log line below
  // therefore appears once per board.
  if (started) return;
  started = true;
  engine::Debug::Log("Inicijalizovana");
  for (Slot& s : slots) {
    const engine::SceneObject* slot = s.slot.get();
    const int n = slot ? slot->transform().childCount() : 0;
    s.startingTokens.clear();
    if (n == 0) {
      s.localPos = {};
      continue;
    }
    s.startingTokens.resize(size_t(n));
    s.startingTokens[0] = SlotTokens::ChildAt(slot, 0);
    s.localPos = s.startingTokens[0]->transform().localPosition();
    if (n == 2) s.startingTokens[1] = SlotTokens::ChildAt(slot, 1);
  }
}

int KvSwapTokensT5::GetSlotIndex(engine::Ref<engine::SceneObject> slot) const {
  // A null argument must not match an entry whose slot link is unset.
  if (!slot) return -1;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].slot.get() == slot.get()) return int(i);
  return -1;
}

void KvSwapTokensT5::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  engine::Debug::Log(std::string("Object clicked ") + (hit ? hit->name() : ""));
  // A press on nothing is a press on none of the board's pieces: it changes nothing.
  if (!hit || !canClick || !canPlay) return;
  engine::Debug::Log("Click allowed");
  // Each accepted press starts its own wait, so two quick presses can both be pending; canSwitch
  // then lets just one of them move a token.
  StartRoutine(DelayedPress(hit));
}

engine::Routine KvSwapTokensT5::DelayedPress(engine::Ref<engine::SceneObject> pressed) {
  co_await engine::WaitForSeconds(kPressDelay);
  if (!canClick && !canPlay) co_return;
  slotIndex = GetSlotIndex(pressed);
  // Fires before the slot lookup has any effect, so a press on an object that is no slot, or one
  // that moves nothing, still selects.
  onSelect.InvokeEvents();
  if (slotIndex != -1) OnTokenClick(slotIndex);
}

void KvSwapTokensT5::Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) {
  MiniGameInputController::Released(position, isClick, releasedObject);
  if (const engine::SceneObject* hit = releasedObject.gameObject.get()) engine::Debug::Log("Object released " + hit->name());
}

void KvSwapTokensT5::OnTokenClick(int index) {
  if (!canSwitch || index < 0 || index >= int(slots.size())) return;
  canSwitch = false;
  Slot& tapped = slots[size_t(index)];
  if (SlotTokens::IsEmpty(tapped.slot.get())) {
    canSwitch = true;
    return;
  }
  // The list order decides: with links A [B, C] and both empty the result is 0, so the token goes
  // to B. A negative result means no neighbour is free.
  const int target = SlotTokens::FreeNeighbour(tapped.neighbor);
  if (target < 0) {
    canSwitch = true;
    return;
  }
  localPosition = tapped.localPos;
  // Has to happen before the routine starts, because GoToNewPos looks for the token under the
  // destination slot.
  MinigameHelpers::Reparent(*SlotTokens::Token(tapped.slot.get()), tapped.neighbor[size_t(target)].neighborSlot.get());
  tapped.onTokenExit.InvokeEvents();
  StartRoutine(GoToNewPos(index, target));
}

engine::Routine KvSwapTokensT5::GoToNewPos(int slotIndex, int neighbourIndex) {
  if (slotIndex < 0 || slotIndex >= int(slots.size())) co_return;
  const std::vector<Neighbor>& links = slots[size_t(slotIndex)].neighbor;
  if (neighbourIndex < 0 || neighbourIndex >= int(links.size())) co_return;
  // Held by value, since it is needed again after the co_await, when a reference into slots might
  // no longer be valid.
  engine::Ref<engine::SceneObject> destination = links[size_t(neighbourIndex)].neighborSlot;
  sliding_ = true;
  canClick = false;
  LockInput();
  engine::Ref<engine::SceneObject> token = SlotTokens::Token(destination.get());
  const engine::Vector3 from = token ? token->transform().localPosition() : engine::Vector3();
  const engine::Vector3 target = localPosition;
  // No speed or no distance: the slide lands at once.
  const float duration = MinigameHelpers::TravelTime(engine::Vector3::Distance(from, target), speed);
  onSlide.InvokeEvents();
  engine::Routine glide = MinigameHelpers::Glide(token, from, target, duration);
  co_await glide;
  const int d = GetSlotIndex(destination);
  // Fires for any token that arrives on a slot with a correct kind, without comparing names: a
  // "Red" landing where "Blue" belongs fires it too, and WinCheck then finds no win.
  if (d >= 0 && slots[size_t(d)].correctToken) slots[size_t(d)].onTokenCorrectEnter.InvokeEvents();
  sliding_ = false;
  UnlockInput();
  // Raised before WinCheck, which lowers it again on a win; the other order would reopen a solved
  // board.
  canClick = true;
  WinCheck();
}

void KvSwapTokensT5::WinCheck() {
  if (!SlotTokens::AllHold(slots)) {
    canSwitch = true;
    return;
  }
  // The claim guards the report and onFinish, whereas canClick drops below whether or not it
  // succeeds.
  if (ClaimFinish()) {
    SetEndFinishOwnMarker();
    onFinish.InvokeEvents();
  }
  canClick = false;
}

void KvSwapTokensT5::ResetTokens() {
  onReset.InvokeEvents();
  canSwitch = false;
  // Ends a glide that would keep moving the token, and also drops presses still waiting in
  // DelayedPress.
  StopAllRoutines();
  for (const Slot& s : slots)
    if (!s.startingTokens.empty()) SlotTokens::PutBack(s.slot.get(), s.startingTokens, s.localPos);
  canSwitch = true;
}

void KvSwapTokensT5::ClearBusyLatches() {
  // sliding_ is already down when WinCheck runs, so a call after the win cannot raise canClick
  // again.
  if (!sliding_) return;
  sliding_ = false;
  canClick = true;
  canSwitch = true;
}

ENGINE_REGISTER_TYPE(KvSwapTokensT5::Neighbor) { t.Field("neighborSlot", &KvSwapTokensT5::Neighbor::neighborSlot); }

ENGINE_REGISTER_TYPE(KvSwapTokensT5::Slot) {
  t.Field("slot", &KvSwapTokensT5::Slot::slot);
  t.Field("correctToken", &KvSwapTokensT5::Slot::correctToken);
  t.Field("startingTokens", &KvSwapTokensT5::Slot::startingTokens);
  t.Field("localPos", &KvSwapTokensT5::Slot::localPos);
  t.Field("neighbor", &KvSwapTokensT5::Slot::neighbor);
  t.Field("onTokenCorrectEnter", &KvSwapTokensT5::Slot::onTokenCorrectEnter);
  t.Field("onTokenExit", &KvSwapTokensT5::Slot::onTokenExit);
}

// Boards are authored by these field names and wiring calls the methods by name, as in
// SendMessage("ResetTokens"), so the strings must stay stable.
ENGINE_REGISTER_TYPE(KvSwapTokensT5) {
  t.Field("canPlay", &KvSwapTokensT5::canPlay);
  t.Field("canClick", &KvSwapTokensT5::canClick);
  t.Field("speed", &KvSwapTokensT5::speed);
  t.Field("slots", &KvSwapTokensT5::slots);
  t.Field("onReset", &KvSwapTokensT5::onReset);
  t.Field("onFinish", &KvSwapTokensT5::onFinish);
  t.Field("started", &KvSwapTokensT5::started);
  t.Field("canSwitch", &KvSwapTokensT5::canSwitch);
  t.Field("localPosition", &KvSwapTokensT5::localPosition);
  t.Field("slotIndex", &KvSwapTokensT5::slotIndex);
  t.Field("canStart", &KvSwapTokensT5::canStart);
  t.Field("onSelect", &KvSwapTokensT5::onSelect);
  t.Field("onSlide", &KvSwapTokensT5::onSlide);
  // A method that takes the new state, unlike the CanPlay property of KvSwapTokens.
  t.Method("CanPlay", &KvSwapTokensT5::CanPlay);
  t.Method("InitStart", &KvSwapTokensT5::InitStart);
  t.Method("GetSlotIndex", &KvSwapTokensT5::GetSlotIndex);
  t.Method("OnTokenClick", &KvSwapTokensT5::OnTokenClick);
  t.Method("WinCheck", &KvSwapTokensT5::WinCheck);
  t.Method("ResetTokens", &KvSwapTokensT5::ResetTokens);
}
