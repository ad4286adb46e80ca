/*
 * Turns taps into steps and judges the finished walk. Pressed either selects the token or takes
 * the input lock and starts MoveToken, which slides the token and then calls WinCheck; that
 * reopens the board, resets it or finishes the game. clickAmount ties these together: it is the
 * index in winSequence of the latest step and is -1 before the first. The lock taken by an
 * accepted step is held across the routine until WinCheck gives its result.
 */
#include "puzzles/boards/kv_world_directions.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "level/minigame/minigame_helpers.h"

void KvWorldDirections::Start() {
  // The start slot is not authored separately; it is whichever slot the token is a child of. It is
  // kept in tokenOriginalIndex for ResetMg.
  const engine::Transform* parent = token ? token->transform().parent() : nullptr;
  const std::optional<Index> start = parent ? GetIndexOfSlot(&parent->gameObject()) : std::nullopt;
  if (start) {
    tokenIndex = tokenOriginalIndex = *start;
  } else {
    engine::Debug::LogError("KvWorldDirections " + gameObject().name() + ": the token stands on no slot");
  }
  if (winSequence.empty())
    engine::Debug::LogError("KvWorldDirections " + gameObject().name() + ": the route is empty; no walk is judged");
}

void KvWorldDirections::MiniGameSkipped(std::string miniGameId) {
  MiniGameInputController::MiniGameSkipped(miniGameId);
}

void KvWorldDirections::CanClick(bool state) {
  canClick = state;
  state ? UnlockInput() : LockInput();
}

std::optional<KvWorldDirections::Index> KvWorldDirections::GetIndexOfSlot(const engine::SceneObject* t) const {
  // Without this test a null object would match the first slot whose reference is unset.
  if (!t) return std::nullopt;
  for (size_t r = 0; r < slot.size(); ++r)
    for (size_t c = 0; c < slot[r].slot.size(); ++c)
      if (slot[r].slot[c].slot.get() == t) return Index{int(r), int(c)};
  return std::nullopt;
}

// There is no bounds check, so i must name an existing cell. The result can be null when that
// cell's reference is unset.
engine::SceneObject* KvWorldDirections::SlotAt(Index i) const {
  return slot[size_t(i.row)].slot[size_t(i.coll)].slot.get();
}

// Switching on lights just the slots at distance 1 and leaves the others as they are, so the old
// glow must be put out before tokenIndex changes. Switching off covers the whole grid.
void KvWorldDirections::SlotsGlow(bool on) {
  for (size_t r = 0; r < slot.size(); ++r)
    for (size_t c = 0; c < slot[r].slot.size(); ++c) {
      KvSpriteFader* glow = slot[r].slot[c].glow.get();
      if (!glow) continue;
      if (!on) {
        glow->FadeOut(true);
      } else if (tokenIndex.Distance(int(r), int(c)) == 1) {
        glow->FadeIn(true);
      }
    }
}

void KvWorldDirections::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canClick || !canPlay || !hit) return;
  // Locked before the tap is sorted out, so every path that starts no step has to call
  // CanClick(true) before it returns.
  CanClick(false);
  if (!isTokenSelected) {
    CanClick(true);
    if (hit != token.get()) return;
    onClick.InvokeEvents();
    isTokenSelected = true;
    SlotsGlow(true);
    return;
  }
  const std::optional<Index> target = GetIndexOfSlot(hit);
  // Distance 0 is the token's own slot and 2 includes the diagonals; a hit on the token itself is
  // no slot at all.
  if (!target || target->Distance(tokenIndex) != 1) {
    CanClick(true);
    return;
  }
  onClick.InvokeEvents();
  // The first step moves this from -1 to 0, the index of the first route entry.
  ++clickAmount;
  SlotsGlow(false);
  onTokenMove.InvokeEvents();
  StartRoutine(MoveToken(*target));
}

engine::Routine KvWorldDirections::MoveToken(Index target) {
  engine::SceneObject* to = SlotAt(target);
  engine::Ref<engine::SceneObject> mover = token;
  if (mover && to) MinigameHelpers::Reparent(*mover, to);
  // Set before the slide, so the token already counts as standing on the target while it is still
  // moving.
  tokenIndex = target;
  // Read after the change of parent, so the slide runs in the new slot's space and ends at its
  // centre with the depth kept.
  const engine::Vector3 start = mover ? mover->transform().localPosition() : engine::Vector3();
  const engine::Vector3 end(0, 0, start.z);
  float elapsed = 0;
  while (elapsed < moveTime) {
    elapsed += engine::Time::deltaTime();
    if (mover) mover->transform().SetLocalPosition(engine::Vector3::Lerp(start, end, MinigameHelpers::Fraction(elapsed, moveTime)));
    co_await engine::WaitForFrame();
  }
  // Lands exactly on the end whatever the frame times were; with a moveTime of 0 the loop is
  // skipped and this does the whole move.
  if (mover) mover->transform().SetLocalPosition(end);
  WinCheck(target);
}

void KvWorldDirections::WinCheck(Index target) {
  const int length = int(winSequence.size());
  // isWrong stays set until ResetMg, so one wrong step spoils the walk even if later ones match.
  if (clickAmount < length && winSequence[size_t(clickAmount)].get() != SlotAt(target)) isWrong = true;
  // With a route of 3, steps 0 and 1 reopen the board and step 2 is judged. An empty route needs
  // its own test, since 0 < -1 is false and the first step would otherwise count as solved.
  if (clickAmount < length - 1 || length == 0) {
    SlotsGlow(true);
    CanClick(true);
    return;
  }
  if (isWrong) {
    ResetMg();
    return;
  }
  // Releases only the global lock; canClick stays false, so the solved board takes no more taps.
  UnlockInput();
  FinishSolved(&onFinish);
}

void KvWorldDirections::ResetMg() {
  isTokenSelected = false;
  isWrong = false;
  clickAmount = -1;
  tokenIndex = tokenOriginalIndex;
  if (engine::SceneObject* mover = token.get()) {
    mover->transform().SetParent(&SlotAt(tokenIndex)->transform(), true);
    // Clears the depth as well, unlike MoveToken, which keeps it.
    mover->transform().SetLocalPosition({});
  }
  // Opened before the event, so listeners to onReset find the board ready for input.
  CanClick(true);
  onReset.InvokeEvents();
}

ENGINE_REGISTER_TYPE(KvWorldDirections::Slot) {
  t.Field("slot", &KvWorldDirections::Slot::slot);
  t.Field("glow", &KvWorldDirections::Slot::glow);
}

ENGINE_REGISTER_TYPE(KvWorldDirections::Slots) { t.Field("slot", &KvWorldDirections::Slots::slot); }

// The names given here are the keys that authored boards use, so renaming one breaks their data.
// Run-time state such as clickAmount is not registered.
ENGINE_REGISTER_TYPE(KvWorldDirections) {
  t.Field("canPlay", &KvWorldDirections::canPlay);
  t.Field("token", &KvWorldDirections::token);
  t.Field("moveTime", &KvWorldDirections::moveTime);
  t.Field("resetEventDuration", &KvWorldDirections::resetEventDuration);
  t.Field("slot", &KvWorldDirections::slot);
  t.Field("winSequence", &KvWorldDirections::winSequence);
  t.Field("onClick", &KvWorldDirections::onClick);
  t.Field("onTokenMove", &KvWorldDirections::onTokenMove);
  t.Field("onFinish", &KvWorldDirections::onFinish);
  t.Field("onReset", &KvWorldDirections::onReset);
  t.Property("CanPlay", &KvWorldDirections::CanPlay, &KvWorldDirections::SetCanPlay);
}
