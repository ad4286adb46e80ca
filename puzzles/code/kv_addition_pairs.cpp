/*
 * Judges numbers pressed two at a time against one target sum. Pressed admits a press through
 * canPlay and canClick and hands the object hit to ButtonCheck, which adds its number to results
 * at currentPairRound and moves the pair counters on. When the last pair is full, canClick stays
 * false and CheckWin either finishes the puzzle or starts WaitToReset, which leads to ResetGane.
 * Two private flags mark the wait before a reset and the wait for the glows to fade, so that
 * ClearBusyLatches can tell what an interrupted wait left behind.
 */
#include "puzzles/code/kv_addition_pairs.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/culture.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_sprite_fader.h"

namespace {

// The glow holder of a number: the first child of its object.
engine::SceneObject* GlowHolder(const KvAdditionPairs::NumberButtons& n) { return MinigameHelpers::FirstChild(n.button.get()); }

}  // namespace

void KvAdditionPairs::Start() {
  broken_ = pairsAmount <= 0;
  if (broken_)
    engine::Debug::LogError("KV: " + gameObject().name() + " asks for " + std::to_string(pairsAmount) +
                            " pairs (pairsAmount): it takes no input");
  // A negative amount must not reach the size_t cast, where it would turn into a huge size.
  results.assign(size_t(broken_ ? 0 : pairsAmount), 0.f);
}

// A skip changes nothing here.
void KvAdditionPairs::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvAdditionPairs::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  // Without the broken_ test, ButtonCheck would go on to CheckWin with no pairs to fill, and its
  // loop over an empty results would find no wrong sum and declare a win.
  if (broken_ || !canPlay || !canClick) return;
  canClick = false;
  ButtonCheck(hitObject ? hitObject.gameObject.get() : nullptr);
}

void KvAdditionPairs::ButtonCheck(const engine::SceneObject* button) {
  for (NumberButtons& n : numberButtons) {
    if (!button || n.button.get() != button) continue;
    onClick.InvokeEvents();
    StartRoutine(InputPause(clickBlockDuration));
    // A repeated pick leaves before the counters move, so one number cannot fill both halves of a
    // pair. The return skips the end of the method, so canClick is given back here.
    if (n.isSelected) {
      canClick = true;
      return;
    }
    n.isSelected = true;
    if (engine::SceneObject* glows = GlowHolder(n)) {
      // A pair beyond the holder's last glow child lights nothing, but its number still counts.
      if (currentPairRound < glows->transform().childCount())
        glows->transform().children()[size_t(currentPairRound)]->SetActive(true);
      if (auto* fader = glows->GetComponent<KvSpriteFader>()) fader->FadeIn(false);
    }
    if (currentPairRound < int(results.size())) results[size_t(currentPairRound)] += n.number;
    engine::Debug::Log("Stisnut je broj " + engine::Culture::FloatText(n.number));
    // With two pairs, four picks take (currentPairRound, currentPair) from (0, 0) through (0, 1),
    // (1, 0) and (1, 1) to (2, 0), and round 2 ends the attempt below.
    if (currentPair == 1) {
      ++currentPairRound;
      currentPair = 0;
    } else {
      currentPair = 1;
    }
  }
  if (currentPairRound >= pairsAmount)
    CheckWin();
  else
    canClick = true;
}

void KvAdditionPairs::CheckWin() {
  // The first wrong sum settles it: with target 5, the picks 1, 2, 4, 3 give 3 and 7, and the 3
  // already starts the reset. The comparison is exact, which 1.5 + 3.5 meets.
  for (float sum : results)
    if (sum != float(additionResultNumber)) {
      StartRoutine(WaitToReset());
      return;
    }
  currentPairRound = 0;
  currentPair = 0;
  canClick = false;
  // Stops ClearBusyLatches from opening canClick again on a solved puzzle.
  solved_ = true;
  FinishSolved(&completed);
}

engine::Routine KvAdditionPairs::WaitToReset() {
  resetPending_ = true;
  if (clickBlockDuration > 0) co_await engine::WaitForSeconds(clickBlockDuration);
  resetPending_ = false;
  ResetGane();
}

void KvAdditionPairs::ResetGane() {
  incorrect.InvokeEvents();
  // canClick opens again at the end of this method, so it is this pause that holds presses back
  // after a wrong set.
  StartRoutine(InputPause(incorrectBlockDuration));
  FadeOutAllGlows();
  ClearAttempt();
  canClick = true;
}

void KvAdditionPairs::ClearAttempt() {
  currentPairRound = 0;
  currentPair = 0;
  for (NumberButtons& n : numberButtons) n.isSelected = false;
  results.assign(size_t(pairsAmount > 0 ? pairsAmount : 0), 0.f);
}

void KvAdditionPairs::FadeOutAllGlows() {
  for (const NumberButtons& n : numberButtons)
    if (engine::SceneObject* glows = GlowHolder(n))
      if (auto* fader = glows->GetComponent<KvSpriteFader>()) fader->FadeOut(false);
  StartRoutine(DisableGlowsAfterWait());
}

engine::Routine KvAdditionPairs::DisableGlowsAfterWait() {
  glowsFading_ = true;
  if (clickBlockDuration > 0) co_await engine::WaitForSeconds(clickBlockDuration);
  glowsFading_ = false;
  SwitchGlowsOff();
}

// Goes through every glow child because no record is kept of which pair lit which glow.
void KvAdditionPairs::SwitchGlowsOff() {
  for (const NumberButtons& n : numberButtons)
    if (engine::SceneObject* glows = GlowHolder(n))
      for (engine::SceneObject* glow : glows->transform().children()) glow->SetActive(false);
}

// A half-filled attempt with neither wait running keeps its picks and glows. ClearAttempt is
// needed only for a pending reset, since by the time glows fade ResetGane has already cleared the
// picks.
void KvAdditionPairs::ClearBusyLatches() {
  if (resetPending_ || glowsFading_) SwitchGlowsOff();
  if (resetPending_) ClearAttempt();
  resetPending_ = glowsFading_ = false;
  if (!solved_) canClick = true;
}

ENGINE_REGISTER_TYPE(KvAdditionPairs::NumberButtons) {
  using N = KvAdditionPairs::NumberButtons;
  t.Field("button", &N::button);
  t.Field("number", &N::number);
  t.Field("isSelected", &N::isSelected);
}

ENGINE_REGISTER_TYPE(KvAdditionPairs) {
  t.Field("canPlay", &KvAdditionPairs::canPlay);
  t.Field("additionResultNumber", &KvAdditionPairs::additionResultNumber);
  t.Field("pairsAmount", &KvAdditionPairs::pairsAmount);
  t.Field("numberButtons", &KvAdditionPairs::numberButtons);
  t.Field("onClick", &KvAdditionPairs::onClick);
  t.Field("incorrect", &KvAdditionPairs::incorrect);
  t.Field("completed", &KvAdditionPairs::completed);
  t.Field("clickBlockDuration", &KvAdditionPairs::clickBlockDuration);
  t.Field("incorrectBlockDuration", &KvAdditionPairs::incorrectBlockDuration);
  t.Field("canClick", &KvAdditionPairs::canClick);
  t.Field("results", &KvAdditionPairs::results);
  t.Field("currentPairRound", &KvAdditionPairs::currentPairRound);
  t.Field("currentPair", &KvAdditionPairs::currentPair);
  t.Property("CanPlay", &KvAdditionPairs::CanPlay, &KvAdditionPairs::SetCanPlay);
}
