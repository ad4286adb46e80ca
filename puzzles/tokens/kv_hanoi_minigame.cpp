/*
 * Moves tokens along slot links, shows each move as a glide, then looks for solved boards. Go
 * re-parents tokens and their mirrors, MoveToLocalZeroCo slides them to their new slots, and
 * WinCheck fires the events and decides whether arrows open again. canMove is the latch across
 * that chain: Go closes it, and only an unfinished puzzle reopens it. When a glide is cut short,
 * ClearBusyLatches lands the tokens and OnEnable runs the outstanding check.
 */
#include "puzzles/tokens/kv_hanoi_minigame.h"

#include <utility>

#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_helpers.h"

// ---- slots ----

engine::SceneObject* KvHanoiMinigame::Slot::Token() const { return MinigameHelpers::FirstChild(slot.get()); }

// Searches through the slot's own scene, so it needs `slot`. A search that finds nothing caches
// nothing and is repeated on the next call.
engine::SceneObject* KvHanoiMinigame::Slot::VaSlot() {
  if (!vaSlot && !vaSlotName.empty() && slot) vaSlot = slot->scene().Find(vaSlotName);
  return vaSlot.get();
}

engine::SceneObject* KvHanoiMinigame::Slot::VaToken() { return MinigameHelpers::FirstChild(VaSlot()); }

// Array order decides: if a board held two tokens, only the one on the earlier slot would move.
int KvHanoiMinigame::SlotContainer::TokenId() const {
  for (size_t i = 0; i < slot.size(); ++i)
    if (slot[i].Token()) return int(i);
  return -1;
}

// ---- the board ----

void KvHanoiMinigame::OnEnable() {
  MiniGameInputController::OnEnable();
  if (!pendingWinCheck_) return;
  pendingWinCheck_ = false;
  // ClearBusyLatches may have reopened the arrows. WinCheck does not close them on a win, so they
  // are closed here first.
  canMove = false;
  WinCheck();
}

void KvHanoiMinigame::Start() { canMove = true; }

// A skip changes nothing here.
void KvHanoiMinigame::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvHanoiMinigame::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  // ClaimFinish comes last, so a call made while the host is absent or inactive does not use up
  // the claim.
  if (finished() || !host || !host->IsMiniGameActive() || !ClaimFinish()) return;
  if (includeEvents) StartEvents(onFinish);
  host->Finish();
}

void KvHanoiMinigame::StartEvents(const std::vector<KvEvent>& events) {
  for (const KvEvent& e : events) StartRoutine(e.InvokeDelayed(nullptr));
}

// Returns -1 for a bad board index, a null neighbor or a slot that is not in that board.
int KvHanoiMinigame::GetNeighborSlotId(int slotContainerId, engine::Ref<engine::SceneObject> neighbor) const {
  if (slotContainerId < 0 || slotContainerId >= int(slotContainer.size()) || !neighbor) return -1;
  const std::vector<Slot>& slots = slotContainer[size_t(slotContainerId)].slot;
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].slot.get() == neighbor.get()) return int(i);
  return -1;
}

void KvHanoiMinigame::Go(Direction d) {
  if (!canMove || !canPlay) return;
  // Closed before the start events, so an event that calls an arrow method during the move is
  // refused.
  canMove = false;
  StartEvents(onMoveStart);
  std::vector<engine::Ref<engine::SceneObject>> moving;
  for (size_t b = 0; b < slotContainer.size(); ++b) {
    SlotContainer& board = slotContainer[b];
    const int id = board.TokenId();
    if (id < 0) continue;
    Slot& from = board.slot[size_t(id)];
    const engine::Ref<engine::SceneObject>& next = d == Direction::Left    ? from.neighborLeft
                                                   : d == Direction::Right ? from.neighborRight
                                                   : d == Direction::Down  ? from.neighborDown
                                                                           : from.neighborUp;
    // A token on any final slot stays there for good, also when that slot is not the one its board
    // is judged by.
    if (from.isFinal || !next) continue;
    engine::SceneObject* token = from.Token();
    engine::SceneObject* vaToken = from.VaToken();
    MinigameHelpers::Reparent(*token, next.get());
    moving.emplace_back(token);
    // The mirror follows by index: the target's place in this board picks the mirror slot. A link
    // to a slot outside the board moves the token but leaves its mirror where it is.
    const int to = GetNeighborSlotId(int(b), next);
    engine::SceneObject* vaTarget = to >= 0 ? board.slot[size_t(to)].VaSlot() : nullptr;
    if (vaToken && vaTarget) {
      MinigameHelpers::Reparent(*vaToken, vaTarget);
      moving.emplace_back(vaToken);
    }
  }
  // No token changed its slot, so the win check is left out; the end events still pair with the
  // start events.
  if (moving.empty()) {
    StartEvents(onMoveEnd);
    canMove = true;
    return;
  }
  StartRoutine(MoveToLocalZeroCo(std::move(moving)));
}

engine::Routine KvHanoiMinigame::MoveToLocalZeroCo(std::vector<engine::Ref<engine::SceneObject>> token) {
  // Kept for ClearBusyLatches, which has to know the tokens in flight if this routine never gets
  // to its end.
  gliding_ = token;
  std::vector<engine::Vector3> from;
  // Positions are relative to the new parent. A token moved right between slots 1 apart starts at
  // (-1, 0, 0), is drawn at (-0.5, 0, 0) for t 0.5 and ends at zero.
  for (const auto& t : token) from.push_back(t ? t->transform().localPosition() : engine::Vector3());
  // A move without length lands at once: the tokens are never left drawn at their old place.
  engine::Routine glide = MinigameHelpers::Blend(moveDuration, [token, from](float t) {
    for (size_t i = 0; i < token.size(); ++i)
      if (token[i]) token[i]->transform().SetLocalPosition(t >= 1 ? engine::Vector3() : engine::Vector3::Lerp(from[i], {}, t));
  });
  co_await glide;
  // Emptied before the check, so an end event that closes the zone is not taken for a cut glide,
  // which would run the check twice.
  gliding_.clear();
  WinCheck();
}

void KvHanoiMinigame::WinCheck() {
  StartEvents(onMoveEnd);
  bool all = true;
  for (SlotContainer& board : slotContainer) {
    // Only the first final slot in array order counts. A board without one is passed over and does
    // not hold up the win.
    const Slot* final = nullptr;
    for (const Slot& s : board.slot)
      if (s.isFinal) {
        final = &s;
        break;
      }
    if (!final) continue;
    if (!final->Token()) {
      all = false;
    } else if (!board.isCorrect) {
      // The flag makes the board's events and reactions fire once, though later moves check the
      // board again.
      board.isCorrect = true;
      StartEvents(board.onCorrect);
      AnnounceReactions(board.onCorrectReactionID);
    }
  }
  if (all) {
    // canMove is left alone here, so it stays false from the move that won.
    won_ = true;
    StartEvents(onFinish);
  } else {
    canMove = true;
  }
}

void KvHanoiMinigame::ClearBusyLatches() {
  if (!won_) canMove = true;
  // With no glide in flight, or with the object still active, there is nothing to land.
  if (gliding_.empty() || gameObject().activeInHierarchy()) return;
  for (const auto& t : gliding_)
    if (t) t->transform().SetLocalPosition({});
  gliding_.clear();
  pendingWinCheck_ = true;
}

// These strings are the keys of the authored board data, so renaming one cuts existing boards off
// from the field. A slot names its mirror by `vaSlot` or by `vaSlotName`.
ENGINE_REGISTER_TYPE(KvHanoiMinigame::Slot) {
  t.Field("name", &KvHanoiMinigame::Slot::name);
  t.Field("slot", &KvHanoiMinigame::Slot::slot);
  t.Field("vaSlotName", &KvHanoiMinigame::Slot::vaSlotName);
  t.Field("isFinal", &KvHanoiMinigame::Slot::isFinal);
  t.Field("neighborLeft", &KvHanoiMinigame::Slot::neighborLeft);
  t.Field("neighborRight", &KvHanoiMinigame::Slot::neighborRight);
  t.Field("neighborDown", &KvHanoiMinigame::Slot::neighborDown);
  t.Field("neighborUp", &KvHanoiMinigame::Slot::neighborUp);
  t.Field("vaSlot", &KvHanoiMinigame::Slot::vaSlot);
}

ENGINE_REGISTER_TYPE(KvHanoiMinigame::SlotContainer) {
  t.Field("slotName", &KvHanoiMinigame::SlotContainer::slotName);
  t.Field("slot", &KvHanoiMinigame::SlotContainer::slot);
  t.Field("onCorrect", &KvHanoiMinigame::SlotContainer::onCorrect);
  t.Field("onCorrectReactionID", &KvHanoiMinigame::SlotContainer::onCorrectReactionID);
  t.Field("isCorrect", &KvHanoiMinigame::SlotContainer::isCorrect);
}

ENGINE_REGISTER_TYPE(KvHanoiMinigame) {
  t.Field("canPlay", &KvHanoiMinigame::canPlay);
  t.Field("moveDuration", &KvHanoiMinigame::moveDuration);
  t.Field("slotContainer", &KvHanoiMinigame::slotContainer);
  t.Field("onMoveStart", &KvHanoiMinigame::onMoveStart);
  t.Field("onMoveEnd", &KvHanoiMinigame::onMoveEnd);
  t.Field("onFinish", &KvHanoiMinigame::onFinish);
  t.Field("canMove", &KvHanoiMinigame::canMove);
  t.Property("CanPlay", &KvHanoiMinigame::CanPlay, &KvHanoiMinigame::SetCanPlay);
  // Scene wiring calls these by name. The arrows are registered one by one; Go, which takes the
  // direction, is not.
  t.Method("GoLeft", &KvHanoiMinigame::GoLeft);
  t.Method("GoRight", &KvHanoiMinigame::GoRight);
  t.Method("GoUp", &KvHanoiMinigame::GoUp);
  t.Method("GoDown", &KvHanoiMinigame::GoDown);
  t.Method("GetNeighborSlotId", &KvHanoiMinigame::GetNeighborSlotId);
  t.Method("WinCheck", &KvHanoiMinigame::WinCheck);
  t.Method("FinishMinigame", &KvHanoiMinigame::FinishMinigame);
}
