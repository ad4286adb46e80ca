#include "guidance/kv_tutorial_control.h"

#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

namespace {
void SetExitButton(bool state) {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetZoomZoneExitButtonInteractableState(state);
}
}  // namespace

void KvTutorialControl::Awake() { instance = this; }

void KvTutorialControl::OnDestroy() {
  if (instance == this) instance.reset();
}

bool KvTutorialControl::IsTutorialActiveOnLevel() {
  static constexpr const char* kTutorialLevels[] = {"Office_19_6", "Office_T2_01", "Office_T3_01", "Office_T04_01"};
  const LevelManager* loader = LevelManager::instance.get();
  if (!Constants::tutorialEnabled || !loader || !loader->singleLevel) return false;
  for (const char* name : kTutorialLevels)
    if (loader->singleLevel->levelName == name) return true;
  return false;
}

void KvTutorialControl::StopZoom() { StopRoutine("ZoomingSequence"); }

void KvTutorialControl::HideHintHand() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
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
  t.Method("IsTutorialActiveOnLevel", &KvTutorialControl::IsTutorialActiveOnLevel);
  t.Method("StopZoom", &KvTutorialControl::StopZoom);
  t.Method("HideHintHand", &KvTutorialControl::HideHintHand);
  t.Method("OpenedPaperZoomZone", &KvTutorialControl::OpenedPaperZoomZone);
  t.Method("ClosedPaperZoomZone", &KvTutorialControl::ClosedPaperZoomZone);
  t.Method("OpenedKeyPadZoomZone", &KvTutorialControl::OpenedKeyPadZoomZone);
  t.Method("ClosedKeyPadZoomZone", &KvTutorialControl::ClosedKeyPadZoomZone);
}
