#include "guidance/kv_tutorial_dialog.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "guidance/help_dialog.h"
#include "guidance/hint_hand_controller.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"

void KvTutorialDialog::Awake() { instance = this; }

void KvTutorialDialog::OnDestroy() {
  if (instance == this) instance.reset();
}

void KvTutorialDialog::SetTutorialUiStep(int step) {
  tutorialHelpStep = step;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->UpdateHelpButton();
  if (HelpDialog* help = HelpDialog::instance.get()) help->RefreshHelpDialog();
}

void KvTutorialDialog::ShowHintButtonHint() {
  if (!Constants::tutorialEnabled || !hintButtonDummy) return;
  if (HintHandController* hand = HintHandController::instance.get())
    hand->ShowPointerClickOnPosition(hintButtonDummy.get(), true, true, true);
}

bool KvTutorialDialog::IsTutorialFinished() const {
  for (const char* key : {"firstTutorial", "secondTutorial", "thirdTutorial", "fourthTutorial", "fifthTutorial"})
    if (engine::Preferences::GetInt(key) != 1) return false;
  return true;
}

void KvTutorialDialog::InvokeTutorialEvent(int index) { tutorialEvents.InvokeEvents(index); }

void KvTutorialDialog::HideTutorialHand() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
}

ENGINE_REGISTER_TYPE(KvTutorialDialog) {
  t.Field("tutorialHelpStep", &KvTutorialDialog::tutorialHelpStep);
  t.Field("hintButtonDummy", &KvTutorialDialog::hintButtonDummy);
  t.Field("tutorialEvents", &KvTutorialDialog::tutorialEvents);
  t.Method("SetTutorialUiStep", &KvTutorialDialog::SetTutorialUiStep);
  t.Method("ShowHintButtonHint", &KvTutorialDialog::ShowHintButtonHint);
  t.Method("IsTutorialFinished", &KvTutorialDialog::IsTutorialFinished);
  t.Method("InvokeTutorialEvent", &KvTutorialDialog::InvokeTutorialEvent);
  t.Method("HideTutorialHand", &KvTutorialDialog::HideTutorialHand);
}
