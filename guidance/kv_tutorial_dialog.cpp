/*
 * Shows the tutorial bubbles and the pointing hand, and passes finished bubble steps on to
 * KvTutorialControl. A bubble is opened by a short delayed routine, and finishing hides it at once
 * but closes the dialog a moment later. Progress is kept apart from this, as one stored preference
 * per tutorial holding 0 or 1, which CompleteTutorial sets. The hand methods first move the camera
 * to their target and respect the global enabled flag. The registration at the end lists fields
 * and methods under string names, so a rename has to be made there as well.
 */
#include "guidance/kv_tutorial_dialog.h"

#include <sstream>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/culture.h"
#include "engine/ui/canvas_group.h"
#include "guidance/help_dialog.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/kv_tutorial_control.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/input_manager.h"
#include "presentation/blur_renderer.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"
#include "shell/ui_manager.h"

using Step = KvTutorialControl::TutorialSteps;

namespace {

constexpr int kFifthTutorialPartTwo = 9;

void Red(const std::string& text) { engine::Debug::Log("<color=red>" + text + "</color>"); }

// Stream formatting keeps the log short: 2 is written as "2", where std::to_string would give
// "2.000000".
std::string Number(float f) {
  std::ostringstream out;
  out << f;
  return out.str();
}

// The camera goes to the target's place in the room plane.
void MoveCameraTo(engine::Vector3 p) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->MoveCameraToPosition({p.x, p.y, 0}, false);
}

void LoopingHand(engine::SceneObject* target, bool ui, bool tutorial) {
  if (HintHandController* hand = HintHandController::instance.get())
    hand->ShowPointerClickOnPosition(target, true, ui, tutorial);
}

}  // namespace

// The first four keys are created only when absent, so saved progress survives a restart. The
// fifth is set to 1 every time, so IsTutorialFinished depends on the first four.
void KvTutorialDialog::Awake() {
  instance = this;
  for (int i = 0; i < 4; ++i)
    if (!engine::Preferences::HasKey(kTutorialKeys[i])) engine::Preferences::SetInt(kTutorialKeys[i], 0);
  engine::Preferences::SetInt(kTutorialKeys[4], 1);
}

// Clears the instance only if it is still this one; a dialog that woke later and took its place
// stays registered.
void KvTutorialDialog::OnDestroy() {
  if (instance == this) instance.reset();
}

// ---- bubbles ----

void KvTutorialDialog::ShowTutorial(int tutorialIndex, float blockDuration) {
  StartRoutine(ILateShowTutorial(tutorialIndex, blockDuration));
}

engine::Routine KvTutorialDialog::ILateShowTutorial(int tutorialIndex, float blockDuration) {
  engine::Debug::Log("ILateShowTutorial: " + std::to_string(tutorialIndex));
  engine::Debug::Log("ILateShowTutorial: " + Number(blockDuration));
  co_await engine::WaitForSeconds(0.01);
  // Checked after the wait, so a tutorial finished in the meantime opens nothing. Input is blocked
  // last, once the bubble is up.
  const KvTutorialControl* control = KvTutorialControl::instance.get();
  if (!control || control->IsTutorialFinished()) co_return;
  UIManager::Show(DialogIDs::TutorialDialog);
  ActivateTutorial(tutorialIndex);
  SetVisibility(true);
  if (InputManager* input = InputManager::instance.get()) input->DisableInputsForDuration(blockDuration);
}

void KvTutorialDialog::HideBubbles() {
  for (const auto& bubble : tutorials)
    if (bubble && bubble->activeSelf()) bubble->SetActive(false);
}

// Hides the other bubbles first, so one at most is showing afterwards. An index outside the list
// throws, while an empty slot inside it shows nothing.
void KvTutorialDialog::ActivateTutorial(int tutorialIndex) {
  HideBubbles();
  if (tutorialIndex < 0 || size_t(tutorialIndex) >= tutorials.size())
    throw std::out_of_range("ActivateTutorial: no bubble " + std::to_string(tutorialIndex));
  if (engine::SceneObject* bubble = tutorials[size_t(tutorialIndex)].get()) bubble->SetActive(true);
  // The button follows 2 seconds later and is called by name, so the string must change along with
  // the method.
  if (tutorialIndex == kFifthTutorialPartTwo) Invoke("ActivateLevel5Button", 2);
}

void KvTutorialDialog::ActivateLevel5Button() {
  if (level5SkipButton) level5SkipButton->SetActive(true);
}

// Unlike ActivateTutorial, this leaves the other bubbles showing and does not schedule the skip
// button. With fewer than ten bubbles, at() throws.
void KvTutorialDialog::ActivateFifthTutorialPartTwo() {
  if (engine::SceneObject* bubble = tutorials.at(kFifthTutorialPartTwo).get()) bubble->SetActive(true);
}

// The three values change together, so a dialog faded to alpha 0 takes no taps either. The
// bubbles' own active state is untouched.
void KvTutorialDialog::SetVisibility(bool state) {
  engine::CanvasGroup* group = GetComponentInParent<engine::CanvasGroup>();
  if (!group) return;
  group->alpha = state ? 1.0f : 0.0f;
  group->interactable = state;
  group->blocksRaycasts = state;
}

// An empty id is only logged and the dialog stays open. An unknown id gives index -1 and throws
// after the bubbles are hidden. The stored key is not written here; that is CompleteTutorial's
// part.
void KvTutorialDialog::FinishTutorial(std::string tutorialID) {
  Red("TUTORIAL DIALOG FINISH TUTORIAL : " + tutorialID);
  if (tutorialID.empty()) return;
  SetVisibility(false);
  HideBubbles();
  const int index = GetTutorialIndex(tutorialID);
  if (index < 0 || size_t(index) >= tutorialEvents.events.size())
    throw std::out_of_range("FinishTutorial: no tutorial event for " + tutorialID);
  StartRoutine(CloseAfterFinish(tutorialID));
}

// The id is taken by value because the routine outlives the call that started it; a reference
// could dangle after the 0.1 s wait.
engine::Routine KvTutorialDialog::CloseAfterFinish(std::string tutorialID) {
  co_await engine::WaitForSeconds(0.1);
  UIManager::Close(DialogIDs::TutorialDialog);
  if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->HideBlur();
  if (tutorialID == "fourthTutorial")
    if (KvTutorialControl* control = KvTutorialControl::instance.get())
      control->ActivateObjectCollider(control->colliderObject.get());
}

// The event runs first, while the bubble is still up. With an empty id the event is all that
// happens.
void KvTutorialDialog::EndBubbles(int eventIndex, const std::string& tutorialID) {
  InvokeTutorialEvent(eventIndex);
  FinishTutorial(tutorialID);
}

// ---- keys ----

void KvTutorialDialog::CompleteTutorial(std::string tutorial) {
  // Only an existing key that holds 0 becomes 1, so an unknown name creates no key. The hand's
  // masking stops once all five keys hold 1.
  if (engine::Preferences::HasKey(tutorial) && engine::Preferences::GetInt(tutorial) == 0)
    engine::Preferences::SetInt(tutorial, 1);
  if (!IsTutorialFinished()) return;
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopMasking();
}

bool KvTutorialDialog::IsTutorialFinished() const {
  for (const char* key : kTutorialKeys)
    if (engine::Preferences::GetInt(key) != 1) return false;
  return true;
}

void KvTutorialDialog::ClearTutorialSave() {
  for (int i = 0; i < 4; ++i) engine::Preferences::SetInt(kTutorialKeys[i], 0);
  engine::Preferences::SetInt(kTutorialKeys[4], 1);
}

int KvTutorialDialog::GetTutorialIndex(const std::string& tutorial) {
  for (int i = 0; i < 5; ++i)
    if (tutorial == kTutorialKeys[i]) return i;
  return -1;
}

void KvTutorialDialog::InvokeTutorialEvent(int index) { tutorialEvents.InvokeEvents(index); }

void KvTutorialDialog::TutorialStepDoneDialog(std::string step) {
  KvTutorialControl* control = KvTutorialControl::instance.get();
  if (!control) {
    engine::Debug::Log("KVTUTORIALCONTOL JE NULL");
    return;
  }
  // Only these bubble steps can be reported from here. The name is matched without regard to case,
  // and any other name is dropped without a log line.
  for (Step s : {Step::level_01_step_01_dialog_1, Step::level_01_step_02_dialog_2, Step::level_03_step_01_dialog,
                 Step::level_04_step_01_dialog}) {
    const std::string name = engine::EnumName(s);
    if (!engine::Culture::EqualsIgnoreCase(step, name)) continue;
    Red("TUTORIAL STEP DONE DIALOG " + name);
    control->TutorialStepDone(s);
    return;
  }
}

void KvTutorialDialog::ZoomInOut() {
  if (KvTutorialControl* control = KvTutorialControl::instance.get()) control->ZoomInOut();
}

void KvTutorialDialog::FTUEvent(std::string /*_event*/) {
  // The funnel names "ftu1_step_7_tut_1_click", "ftu1_step_8_tut_1_pointer_click" and
  // "ftu1_step_9_tut_1_door_click" arrive here and are not reported anywhere.
}

void KvTutorialDialog::BlackSkip() {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetBlackPanelSkipMini(true);
}

// ---- the hand ----

void KvTutorialDialog::ShowTutorialHand(engine::SceneObject* go, bool ui) {
  if (!go) {
    Red("TUTORIAL SHOW TUTORIAL HAND MAIN METHOD GO JE NULL");
    return;
  }
  Red("TUTORIAL SHOW TUTORIAL HAND MAIN METHOD" + go->name());
  if (!Constants::tutorialEnabled) return;
  MoveCameraTo(go->transform().position());
  LoopingHand(go, ui, true);
}

void KvTutorialDialog::ShowTutorialHand(std::string dummy) {
  Red("TUTORIAL SHOW TUTORIAL HAND string : " + dummy);
  if (!Constants::tutorialEnabled) return;
  const KvTutorialControl* control = KvTutorialControl::instance.get();
  // The table's hint makes sense only during its own step. At level_02_step_02_painting, for
  // example, the call ends here and neither camera nor hand moves.
  if (dummy == "table_slide" && control && KvTutorialControl::currentStep != Step::level_02_step_01_table) return;
  engine::SceneObject* target = nullptr;
  if (control)
    for (const auto& candidate : control->tutorialDummy)
      if (candidate && candidate->name() == dummy) {
        target = candidate.get();
        break;
      }
  // The first dummy with the name wins. Without a match the camera gets a default position and the
  // hand a null target.
  MoveCameraTo(target ? target->transform().position() : engine::Vector3{});
  LoopingHand(target, false, true);
}

// Keeps the target for ShowTutorialHandTempGO, which takes no arguments. It is not cleared after
// use, so the hand can be shown on it again.
void KvTutorialDialog::SetTempGO(engine::SceneObject* go, bool /*ui*/) { temp_go = go; }

void KvTutorialDialog::ShowTutorialHandTempGO() {
  engine::SceneObject* target = temp_go.get();
  if (!target) {
    Red("TUTORIAL SHOW TUTORIAL HAND TEMP GO JE NULL");
    return;
  }
  Red("TUTORIAL SHOW TUTORIAL HAND TEMP GO : " + target->name());
  ShowTutorialHand(target, false);
}

// Checks the flag before calling, so nothing is logged while tutorials are off.
void KvTutorialDialog::ShowButtonHint(const engine::Ref<engine::SceneObject>& dummy) {
  if (Constants::tutorialEnabled && dummy) ShowTutorialHand(dummy.get(), true);
}

void KvTutorialDialog::ShowHintButtonHint() { ShowButtonHint(hintButtonDummy); }
void KvTutorialDialog::ShowSkipButtonHint() { ShowButtonHint(skipButtonDummy); }

// The step is stored before the button and the help dialog are refreshed, so both can work from
// the new value.
void KvTutorialDialog::SetTutorialUiStep(int step) {
  tutorialHelpStep = step;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->UpdateHelpButton();
  if (HelpDialog* help = HelpDialog::instance.get()) help->RefreshHelpDialog();
}

// Goes straight to the hand, so the camera stays where it is for this button.
void KvTutorialDialog::ShowHelpHandLevel_05_02() {
  if (Constants::tutorialEnabled) LoopingHand(helpButtonDummy.get(), true, false);
}

void KvTutorialDialog::StopHelpHandLevel_05_02() { HideTutorialHand(); }

// Does not ask whether tutorials are enabled, so a hand shown before they were switched off can
// still be removed.
void KvTutorialDialog::HideTutorialHand() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
}

ENGINE_REGISTER_TYPE(KvTutorialDialog) {
  using D = KvTutorialDialog;
  t.Field("tutorials", &D::tutorials);
  t.Field("tutorialEvents", &D::tutorialEvents);
  t.Field("helpButtonDummy", &D::helpButtonDummy);
  t.Field("skipButtonDummy", &D::skipButtonDummy);
  t.Field("hintButtonDummy", &D::hintButtonDummy);
  t.Field("tutorialHelpStep", &D::tutorialHelpStep);
  t.Field("level5SkipButton", &D::level5SkipButton);
  t.Field("temp_go", &D::temp_go);
  t.Method("ShowTutorial", &D::ShowTutorial);
  t.Method("ActivateTutorial", &D::ActivateTutorial);
  t.Method("ActivateLevel5Button", &D::ActivateLevel5Button);
  t.Method("ActivateFifthTutorialPartTwo", &D::ActivateFifthTutorialPartTwo);
  t.Method("SetVisibility", &D::SetVisibility);
  t.Method("FinishTutorial", &D::FinishTutorial);
  t.Method("CompleteTutorial", &D::CompleteTutorial);
  t.Method("IsTutorialFinished", &D::IsTutorialFinished);
  t.Method("ClearTutorialSave", &D::ClearTutorialSave);
  t.Method("InvokeTutorialEvent", &D::InvokeTutorialEvent);
  t.Method("TutorialStepDoneDialog", &D::TutorialStepDoneDialog);
  t.Method("ZoomInOut", &D::ZoomInOut);
  t.Method("FTUEvent", &D::FTUEvent);
  t.Method("BlackSkip", &D::BlackSkip);
  // Both overloads share one name, and the casts are needed because the address of an overloaded
  // method is ambiguous.
  t.Method("ShowTutorialHand", static_cast<void (D::*)(engine::SceneObject*, bool)>(&D::ShowTutorialHand));
  t.Method("ShowTutorialHand", static_cast<void (D::*)(std::string)>(&D::ShowTutorialHand));
  t.Method("SetTempGO", &D::SetTempGO);
  t.Method("ShowTutorialHandTempGO", &D::ShowTutorialHandTempGO);
  t.Method("ShowHintButtonHint", &D::ShowHintButtonHint);
  t.Method("ShowSkipButtonHint", &D::ShowSkipButtonHint);
  t.Method("SetTutorialUiStep", &D::SetTutorialUiStep);
  t.Method("ShowHelpHandLevel_05_02", &D::ShowHelpHandLevel_05_02);
  t.Method("StopHelpHandLevel_05_02", &D::StopHelpHandLevel_05_02);
  t.Method("HideTutorialHand", &D::HideTutorialHand);
}
