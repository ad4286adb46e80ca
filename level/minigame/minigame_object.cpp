/*
 * Connects one minigame's `isActive` flag to the gameplay screen's minigame mode, to the host's
 * current minigame and to a hint that walks through the keypad steps. Enabling the object or
 * calling EnableMiniGame can open the mode, while disabling it or switching off the skip button
 * can close it. ShowHint and SetStepDone share `hintPlaying`: the first sets it, and the second
 * uses it to decide whether the hand has to move. The screen, the host and the hint hand are
 * looked up again on each use, because any of them may be absent.
 */
#include "level/minigame/minigame_object.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"
#include "level/minigame/minigame_controller.h"
#include "shell/gameplay_screen.h"

namespace {

// Without a host the request is dropped, not remembered for later.
void MakeCurrent(MinigameObject* mgo) {
  if (MinigameController* host = MinigameController::instance.get()) host->SetMinigame(mgo);
}

}  // namespace

void MinigameObject::OnEnable() {
  // This branch opens the mode only if the screen already exists; the in-room branch below can
  // wait until the end of the frame.
  if (!isInScene && isActive) {
    engine::Debug::Log("MG nije u sceni i aktivan je: " + gameObject().name());
    if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->MiniGameOpen();
  }
  if (registerOnEnable) MakeCurrent(this);
  if (registerOnEnableIfActive && isActive) MakeCurrent(this);
  if (isInScene && isActive) {
    engine::Debug::Log("MG je u sceni i aktivan je: " + gameObject().name());
    OpenMinigameModeSoon();
  }
}

void MinigameObject::OnDisable() {
  // Once DisableMiniGame has cleared `isActive`, disabling the object leaves the screen's mode
  // alone.
  if (isInScene || !isActive) return;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->MiniGameClose();
}

void MinigameObject::ShowHint() {
  if (!keypadHint) return;
  // Set before the hand is looked up, so the hint counts as running even when there is no hand to
  // show it.
  hintPlaying = true;
  HintHandController* hand = HintHandController::instance.get();
  for (const KeypadSlot& slot : keypadSlots) {
    // With the first two slots done, the hand goes to the third; the return below then leaves
    // `hintPlaying` true.
    if (slot.done) continue;
    if (hand) hand->ShowPointerClickOnPosition(slot.position.get(), true, false, false);
    return;
  }
  // Reached when no slot is left to do, which includes an empty list. Later SetStepDone calls then
  // only mark slots.
  if (hand) hand->StopHint();
  hintPlaying = false;
}

void MinigameObject::SetStepDone(int ID, bool b) {
  // The negative test has to come before the cast to size_t below, which would turn -1 into a huge
  // index.
  if (ID < 0 || ID >= int(keypadSlots.size())) {
    engine::Debug::LogError("SetStepDone: step " + std::to_string(ID) + " is not among the " +
                            std::to_string(keypadSlots.size()) + " keypad slots of " + gameObject().name());
    return;
  }
  keypadSlots[size_t(ID)].done = b;
  // The search restarts at the first slot, so marking an earlier step as not done moves the hand
  // back to it.
  if (hintPlaying) ShowHint();
}

void MinigameObject::EnableMiniGame() {
  // Set before the in-room return, so an in-room minigame becomes active too, but its mode is not
  // opened here.
  isActive = true;
  if (isInScene) return;
  engine::Debug::Log("MG nije u sceni i aktivan je i upavo je enableovan: " + gameObject().name());
  if (GameplayScreen* screen = GameplayScreen::instance.get())
    screen->MiniGameOpen();
  else
    GameplayScreen::skipOnEnable = true;
}

// Only the flag changes; the screen's mode and the host's current minigame stay as they are.
void MinigameObject::DisableMiniGame() { isActive = false; }

// The argument becomes current, not the object the call is made on.
void MinigameObject::SetCurrentMG(MinigameObject* mgo) { MakeCurrent(mgo); }

void MinigameObject::SetAsCurrentMG(MinigameObject* mgo) { MakeCurrent(mgo); }

void MinigameObject::ActivateSkipButton(bool state) {
  if (state) {
    engine::Debug::Log("Aktivira se skip mg dugme " + gameObject().name());
    OpenMinigameModeSoon();
  } else if (GameplayScreen* screen = GameplayScreen::instance.get()) {
    screen->MiniGameClose();
  }
}

void MinigameObject::OpenMinigameModeSoon() {
  if (GameplayScreen* screen = GameplayScreen::instance.get())
    screen->MiniGameOpen();
  else
    StartRoutine(OpenMinigameModeAtEndOfFrame());
}

// Static, so it uses nothing of the object that started it. The screen is looked up again after
// the wait because it was absent when the routine was started.
engine::Routine MinigameObject::OpenMinigameModeAtEndOfFrame() {
  co_await engine::WaitForEndOfFrame();
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->MiniGameOpen();
}

ENGINE_REGISTER_TYPE(MinigameObject::KeypadSlot) {
  t.Field("position", &MinigameObject::KeypadSlot::position);
  t.Field("done", &MinigameObject::KeypadSlot::done);
}

// `isActive` is not in this list because it comes from the base class, not from this one.
ENGINE_REGISTER_TYPE(MinigameObject) {
  t.Field("keypadHint", &MinigameObject::keypadHint);
  t.Field("isInScene", &MinigameObject::isInScene);
  t.Field("keypadSlots", &MinigameObject::keypadSlots);
  t.Field("hintPlaying", &MinigameObject::hintPlaying);
  t.Field("registerOnEnable", &MinigameObject::registerOnEnable);
  t.Field("registerOnEnableIfActive", &MinigameObject::registerOnEnableIfActive);
  t.Method("ShowHint", &MinigameObject::ShowHint);
  t.Method("SetStepDone", &MinigameObject::SetStepDone);
  t.Method("EnableMiniGame", &MinigameObject::EnableMiniGame);
  t.Method("DisableMiniGame", &MinigameObject::DisableMiniGame);
  t.Method("SetCurrentMG", &MinigameObject::SetCurrentMG);
  t.Method("SetAsCurrentMG", &MinigameObject::SetAsCurrentMG);
  t.Method("ActivateSkipButton", &MinigameObject::ActivateSkipButton);
}
