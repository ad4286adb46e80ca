#include "guidance/kv_tutorial_control.h"

#include "engine/core/registration.h"
#include "guidance/hint_manager.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"

namespace {
void SetExitButton(bool state) {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetZoomZoneExitButtonInteractableState(state);
}
}  // namespace

void KvTutorialControl::Awake() { instance = this; }

void KvTutorialControl::OnDestroy() {
  if (instance == this) instance.reset();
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
  t.Method("OpenedPaperZoomZone", &KvTutorialControl::OpenedPaperZoomZone);
  t.Method("ClosedPaperZoomZone", &KvTutorialControl::ClosedPaperZoomZone);
  t.Method("OpenedKeyPadZoomZone", &KvTutorialControl::OpenedKeyPadZoomZone);
  t.Method("ClosedKeyPadZoomZone", &KvTutorialControl::ClosedKeyPadZoomZone);
}
