/*
 * Steps an object through a list of rotations by taps and, on a tap of a submit button, adds the
 * symbol of the current rotation to a code. Pressed picks between the two; a submission runs
 * through SubmitSymbol into CheckWin, which judges the text once the last list of submitEvent has
 * fired. canClick closes on each accepted tap and is opened again by RotateTo, CheckWin or
 * ClearBusyLatches, so a new path out of a tap must reopen it too.
 */
#include "puzzles/code/kv_tap_rotate_submit.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

void KvTapRotateSubmit::Start() {
  if (submitEvent.empty())
    engine::Debug::LogError("KV: " + gameObject().name() + " has no submissions (submitEvent is empty): it takes no input");
  if (symbolsAndRotation.empty())
    engine::Debug::LogError("KV: " + gameObject().name() + " has no symbols (symbolsAndRotation is empty): it takes no input");
  broken_ = submitEvent.empty() || symbolsAndRotation.empty();
}

// A skip changes nothing here.
void KvTapRotateSubmit::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvTapRotateSubmit::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (broken_ || !canClick || !canPlay || !hitObject) return;
  const engine::SceneObject* hit = hitObject.gameObject.get();
  if (rotateObject && hit == rotateObject.get()) {
    canClick = false;
    onClick.InvokeEvents();
    // Wraps after the last entry: with three symbols, 2 goes back to 0. The counter moves before
    // the turn ends, but the closed canClick keeps a submission from reading it early.
    positionCounter = positionCounter + 1 >= int(symbolsAndRotation.size()) ? 0 : positionCounter + 1;
    // Paired with the UnlockInput at the end of RotateTo.
    LockInput();
    StartRoutine(RotateTo(symbolsAndRotation[size_t(positionCounter)].symbolRotationPos));
  } else if (submitButton && hit == submitButton.get()) {
    canClick = false;
    onSubmit.InvokeEvents();
    SubmitSymbol();
    // Advanced only after SubmitSymbol, because CheckWin needs the index of the submission just
    // made. After the last one it wraps to 0, ready for another attempt.
    submitCounter = submitCounter + 1 >= int(submitEvent.size()) ? 0 : submitCounter + 1;
  }
}

engine::Routine KvTapRotateSubmit::RotateTo(float angle) {
  if (rotationMoveTime > 0 && rotateObject) {
    turning_ = true;
    // Kept so that ClearBusyLatches can put an interrupted turn at its final angle, in step with
    // positionCounter.
    turnTarget_ = angle;
    engine::Routine turn = MinigameHelpers::Turn(rotateObject, rotateObject->transform().localRotation(),
                                                 engine::Quaternion::Euler(0, 0, angle), rotationMoveTime);
    co_await turn;
    turning_ = false;
  }
  // Outside the condition, so the tap is released even when no turn is played.
  canClick = true;
  UnlockInput();
}

void KvTapRotateSubmit::SubmitSymbol() {
  if (positionCounter >= 0 && positionCounter < int(symbolsAndRotation.size()))
    currentCode += symbolsAndRotation[size_t(positionCounter)].symbol;
  if (submitCounter >= 0 && submitCounter < int(submitEvent.size())) submitEvent[size_t(submitCounter)].InvokeEvents();
  CheckWin();
}

void KvTapRotateSubmit::CheckWin() {
  // With three submissions, indexes 0 and 1 only pause input and return; index 2 goes on to the
  // verdict.
  if (submitCounter < int(submitEvent.size()) - 1) {
    canClick = true;
    StartRoutine(InputPause(submitBlockClickDuration));
    return;
  }
  engine::Debug::Log("Ima ih 4");
  if (currentCode == correctSymbolCode) {
    canClick = false;
    canPlay = false;
    // Stops ClearBusyLatches from reopening clicks on a solved lock.
    solved_ = true;
    engine::Debug::Log("Tacan je");
    FinishSolved(&completed);
    return;
  }
  // Only the text is cleared; the object keeps its rotation, so the next attempt continues from
  // the symbol now showing.
  currentCode.clear();
  engine::Debug::Log("Netacan je");
  incorrect.InvokeEvents();
  StartRoutine(InputPause(incorrectBlockClickDuration));
  canClick = true;
}

void KvTapRotateSubmit::ClearBusyLatches() {
  if (turning_ && rotateObject) rotateObject->transform().SetLocalEulerAngles({0, 0, turnTarget_});
  turning_ = false;
  if (!solved_) canClick = true;
}

ENGINE_REGISTER_TYPE(KvTapRotateSubmit::SymbolsAndRotation) {
  using S = KvTapRotateSubmit::SymbolsAndRotation;
  t.Field("symbol", &S::symbol);
  t.Field("symbolRotationPos", &S::symbolRotationPos);
}

ENGINE_REGISTER_TYPE(KvTapRotateSubmit) {
  t.Field("canPlay", &KvTapRotateSubmit::canPlay);
  t.Field("rotateObject", &KvTapRotateSubmit::rotateObject);
  t.Field("submitButton", &KvTapRotateSubmit::submitButton);
  t.Field("positionCounter", &KvTapRotateSubmit::positionCounter);
  t.Field("rotationMoveTime", &KvTapRotateSubmit::rotationMoveTime);
  t.Field("submitBlockClickDuration", &KvTapRotateSubmit::submitBlockClickDuration);
  t.Field("incorrectBlockClickDuration", &KvTapRotateSubmit::incorrectBlockClickDuration);
  t.Field("symbolsAndRotation", &KvTapRotateSubmit::symbolsAndRotation);
  t.Field("correctSymbolCode", &KvTapRotateSubmit::correctSymbolCode);
  t.Field("submitEvent", &KvTapRotateSubmit::submitEvent);
  t.Field("completed", &KvTapRotateSubmit::completed);
  t.Field("incorrect", &KvTapRotateSubmit::incorrect);
  t.Field("onClick", &KvTapRotateSubmit::onClick);
  t.Field("onSubmit", &KvTapRotateSubmit::onSubmit);
  t.Field("canClick", &KvTapRotateSubmit::canClick);
  t.Field("currentCode", &KvTapRotateSubmit::currentCode);
  t.Field("submitCounter", &KvTapRotateSubmit::submitCounter);
  // Exposes canPlay a second time, through its accessors, beside the plain field of the same
  // value.
  t.Property("CanPlay", &KvTapRotateSubmit::CanPlay, &KvTapRotateSubmit::SetCanPlay);
}
