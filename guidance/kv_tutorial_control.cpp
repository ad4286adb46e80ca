#include "guidance/kv_tutorial_control.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

namespace {

constexpr float kRepeatHintPeriod = 5;

void SetExitButton(bool state) {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetZoomZoneExitButtonInteractableState(state);
}

}  // namespace

void KvTutorialControl::Awake() { instance = this; }

void KvTutorialControl::OnDestroy() {
  if (instance == this) instance.reset();
}

bool KvTutorialControl::CheckIfTutorialLevel() {
  const LevelManager* loader = LevelManager::instance.get();
  if (!loader || !loader->singleLevel) return false;
  const std::string& name = loader->singleLevel->levelName;
  return name == "Office_19_6" || name == "Office_T2_01" || name == "Office_T3_01" || name == "Office_T04_01";
}

std::string KvTutorialControl::GetTutorialString(int index) {
  switch (index) {
    case 0: return "firstTutorial";
    case 2: return "secondTutorial";
    case 4: return "thirdTutorial";
    case 6: return "fourthTutorial";
    case 8: return "fifthTutorial";
    default: return "";
  }
}

bool KvTutorialControl::IsTutorialOnLevelFinished() const {
  const std::string key = GetTutorialString(tutorialIndex);
  return !key.empty() && engine::Preferences::GetInt(key) == 1;
}

bool KvTutorialControl::IsTutorialFinished() const { return IsTutorialOnLevelFinished() || !Constants::tutorialEnabled; }

bool KvTutorialControl::IsTutorialActiveOnLevel() const { return CheckIfTutorialLevel() && !IsTutorialFinished(); }

void KvTutorialControl::ClickedHintButton() {}

void KvTutorialControl::StopZoom() { StopRoutine("ZoomingSequence"); }

void KvTutorialControl::HideHintHand() {
  if (IsTutorialOnLevelFinished()) return;
  CancelInvoke("RepeatHint");
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
}

void KvTutorialControl::KeyPadTutorialEnable() { HideHintHand(); }

void KvTutorialControl::HitHintButtonWithDelay(float delay) {
  if (!Constants::tutorialEnabled) return;
  StopRoutine(delayedPress_);
  delayedPress_ = StartRoutine(DelayedHintPress(delay));
}

engine::Routine KvTutorialControl::DelayedHintPress(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
  if (HintManager* hints = HintManager::instance.get()) hints->RemoveBlockReason(HintManager::HintBlockReason::Default);
  HitHintButton(true);
}

void KvTutorialControl::HitHintButton(bool repeat) {
  if (IsTutorialFinished()) return;
  PressTutorialHint();
  if (!repeat) return;
  CancelInvoke("RepeatHint");
  engine::Debug::Log("<color=white>INVOKE REPEAT HINT HitHintButton</color>");
  InvokeRepeating("RepeatHint", kRepeatHintPeriod, kRepeatHintPeriod);
}

void KvTutorialControl::RepeatHint() {
  engine::Debug::Log("<color=white>REPEAT HINT</color>");
  if (!IsTutorialFinished()) PressTutorialHint();
}

void KvTutorialControl::PressTutorialHint() {
  if (HintManager* hints = HintManager::instance.get()) hints->TutorialHintButtonClicked();
}

void KvTutorialControl::ZoneOpened() {
  if (Constants::tutorialEnabled) return;
  if (HintManager* hints = HintManager::instance.get()) hints->hintEnabled = false;
  SetExitButton(true);
}

void KvTutorialControl::OpenedPaperZoomZone() { ZoneOpened(); }
void KvTutorialControl::ClosedPaperZoomZone() { SetExitButton(false); }
void KvTutorialControl::OpenedKeyPadZoomZone() { ZoneOpened(); }
void KvTutorialControl::ClosedKeyPadZoomZone() { SetExitButton(false); }

ENGINE_REGISTER_TYPE(KvTutorialControl) {
  t.Field("tutorialIndex", &KvTutorialControl::tutorialIndex);
  t.Field("pencil_picked", &KvTutorialControl::pencil_picked);
  t.Method("IsTutorialOnLevelFinished", &KvTutorialControl::IsTutorialOnLevelFinished);
  t.Method("IsTutorialFinished", &KvTutorialControl::IsTutorialFinished);
  t.Method("IsTutorialActiveOnLevel", &KvTutorialControl::IsTutorialActiveOnLevel);
  t.Method("GetPickedPencil", &KvTutorialControl::GetPickedPencil);
  t.Method("ClickedHintButton", &KvTutorialControl::ClickedHintButton);
  t.Method("StopZoom", &KvTutorialControl::StopZoom);
  t.Method("HideHintHand", &KvTutorialControl::HideHintHand);
  t.Method("KeyPadTutorialEnable", &KvTutorialControl::KeyPadTutorialEnable);
  t.Method("HitHintButtonWithDelay", &KvTutorialControl::HitHintButtonWithDelay);
  t.Method("HitHintButton", &KvTutorialControl::HitHintButton);
  t.Method("RepeatHint", &KvTutorialControl::RepeatHint);
  t.Method("OpenedPaperZoomZone", &KvTutorialControl::OpenedPaperZoomZone);
  t.Method("ClosedPaperZoomZone", &KvTutorialControl::ClosedPaperZoomZone);
  t.Method("OpenedKeyPadZoomZone", &KvTutorialControl::OpenedKeyPadZoomZone);
  t.Method("ClosedKeyPadZoomZone", &KvTutorialControl::ClosedKeyPadZoomZone);
}
