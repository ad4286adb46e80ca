/*
 * Counts presses per button and compares the counts with the wanted ones. Pressed drops hits while
 * the lock is closed or paused, then sends the rest to IncreaseClick, SubmitCheckWin or both. Each
 * of those two fires its events and starts an input pause before any judgment. CountsRight is the
 * one test behind both judgments, and Win closes the lock through `canPlay`.
 */
#include "puzzles/code/kv_click_sequence.h"

#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

// A skip changes nothing here.
void KvClickSequence::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvClickSequence::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canPlay || !canClick || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (clickObjectsParentFolder && MinigameHelpers::IsAtOrBelow(hit, clickObjectsParentFolder.get()))
    IncreaseClick(GetButtonIndex(hit));
  // Not an else: a submit button below the parent first counts as a press, then submits. The pause
  // begun by that press does not stop the submit, as `canClick` is not read again.
  if (submitButton && hit == submitButton.get()) SubmitCheckWin();
}

int KvClickSequence::GetButtonIndex(const engine::SceneObject* clickedObject) const {
  for (size_t i = 0; i < clickObjects.size(); ++i)
    if (clickObjects[i].button.get() == clickedObject) return int(i);
  return 0;
}

// Overlapping pauses are not counted: whichever ends first sets `canClick` back to true.
engine::Routine KvClickSequence::BlockClickFor(float seconds) {
  canClick = false;
  engine::Routine pause = InputPause(seconds);
  co_await pause;
  canClick = true;
}

void KvClickSequence::IncreaseClick(int indexx) {
  // GetButtonIndex returns 0 even for an empty list, so this check guards the indexing below.
  if (indexx < 0 || indexx >= int(clickObjects.size())) return;
  ClickObjects& button = clickObjects[size_t(indexx)];
  ++button.currentClickAmount;
  button.onClickEvenet.InvokeEvents();
  StartRoutine(BlockClickFor(button.onClickEventDuration));
  ++currentAmmountOfClicks;
  ChecWinAfterClick();
}

bool KvClickSequence::CountsRight() const {
  // Counts must match exactly, so one press of a button that wants 0 spoils the code.
  for (const ClickObjects& button : clickObjects)
    if (button.currentClickAmount != button.correctClickAmount) return false;
  return true;
}

void KvClickSequence::ChecWinAfterClick() {
  // The total was raised just before, so counting from 0 it is at least 1 here and a threshold of
  // 0 is not met.
  if (currentAmmountOfClicks != resetClickAmmount) return;
  if (CountsRight()) {
    Win();
    return;
  }
  if (!checkWinAfterClick) return;
  // ResetHandle leaves the total alone, so it is cleared here, before `onResetEvent` runs.
  currentAmmountOfClicks = 0;
  ResetHandle();
}

void KvClickSequence::SubmitCheckWin() {
  submitButtonClickEvent.InvokeEvents();
  StartRoutine(BlockClickFor(submitButtonClickEventDuration));
  if (CountsRight()) {
    Win();
    return;
  }
  // Unlike ResetHandle, this clears without firing `onResetEvent`.
  for (ClickObjects& button : clickObjects) button.currentClickAmount = 0;
}

void KvClickSequence::ResetHandle() {
  for (ClickObjects& button : clickObjects) button.currentClickAmount = 0;
  onResetEvent.InvokeEvents();
}

void KvClickSequence::Win() {
  canPlay = false;
  FinishSolved(&completed);
}

ENGINE_REGISTER_TYPE(KvClickSequence::ClickObjects) {
  using C = KvClickSequence::ClickObjects;
  t.Field("button", &C::button);
  t.Field("correctClickAmount", &C::correctClickAmount);
  t.Field("currentClickAmount", &C::currentClickAmount);
  t.Field("onClickEvenet", &C::onClickEvenet);
  t.Field("onClickEventDuration", &C::onClickEventDuration);
}

// Authored boards set these fields by the quoted names, so the spelling must stay as it is.
ENGINE_REGISTER_TYPE(KvClickSequence) {
  t.Field("canPlay", &KvClickSequence::canPlay);
  t.Field("checkWinAfterClick", &KvClickSequence::checkWinAfterClick);
  t.Field("resetClickAmmount", &KvClickSequence::resetClickAmmount);
  t.Field("onResetEvent", &KvClickSequence::onResetEvent);
  t.Field("clickObjects", &KvClickSequence::clickObjects);
  t.Field("submitButton", &KvClickSequence::submitButton);
  t.Field("submitButtonClickEvent", &KvClickSequence::submitButtonClickEvent);
  t.Field("submitButtonClickEventDuration", &KvClickSequence::submitButtonClickEventDuration);
  t.Field("clickObjectsParentFolder", &KvClickSequence::clickObjectsParentFolder);
  t.Field("completed", &KvClickSequence::completed);
  t.Field("canClick", &KvClickSequence::canClick);
  t.Field("currentAmmountOfClicks", &KvClickSequence::currentAmmountOfClicks);
  t.Property("CanPlay", &KvClickSequence::CanPlay, &KvClickSequence::SetCanPlay);
}
