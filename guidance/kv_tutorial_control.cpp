/*
 * Moves one process-wide tutorial step forward as level events report finished steps, and uses
 * that step to choose which hand or hint returns when the player switches tutorials on again.
 * Hints go through HitHintButton or HintForNextTask to the hint manager and are repeated by a
 * single timer, "RepeatHint". A second timer, "DialogCheck", polls until the first bubble can
 * open, and a third keeps the hand's mask in line with the gameplay blocker. The screens, dialog,
 * hand and camera are reached through static instances that may be null, and a call without its
 * instance is skipped.
 */
#include "guidance/kv_tutorial_control.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/physics/collider_2d.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/input_manager.h"
#include "level/reactions/reaction_controller.h"
#include "presentation/blur_renderer.h"
#include "shell/constants.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

using Step = KvTutorialControl::TutorialSteps;
using Reason = HintManager::HintBlockReason;

namespace {

// Seconds between two repeated hint presses, and also the single wait before PaperOpenedHint.
constexpr float kRepeatPeriod = 5;
constexpr float kDialogCheckPeriod = 0.1f;
constexpr float kMaskCheckPeriod = 0.3f;

void SetExitButton(bool state) {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetZoomZoneExitButtonInteractableState(state);
}

void StopHand() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
}

void MoveCamera(engine::Vector3 to, bool zoomIn) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->MoveCameraToPosition(to, zoomIn);
}

void SetCameraSpeed(float speed) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->cameraToHintPointSpeed = speed;
}

// A null object or one without a collider is skipped, so callers pass their pointers on unchecked.
void SetCollider(engine::SceneObject* go, bool on) {
  if (!go) return;
  if (auto* collider = go->GetComponent<engine::Collider2D>()) collider->SetEnabled(on);
}

void Red(const std::string& text) { engine::Debug::Log("<color=red>" + text + "</color>"); }

// These are steps 0, 4, 7 and 11, the first of each tutorial level. DialogCheck opens a bubble
// only at one of them, so a level entered again in the middle of its steps does not get its first
// bubble a second time.
bool IsOpeningStep(Step step) {
  return step == Step::level_01_step_01_dialog_1 || step == Step::level_02_step_01_table ||
         step == Step::level_03_step_01_dialog || step == Step::level_04_step_01_dialog;
}

}  // namespace

void KvTutorialControl::Awake() { instance = this; }

void KvTutorialControl::OnEnable() {
  // Checked once at once, so the mask need not wait 0.3 s for the first timer tick.
  CheckCurrentDialog();
  // OnDisable leaves this timer alone, so it is cancelled here before being armed; otherwise each
  // re-enable would add another one.
  CancelInvoke("CheckCurrentDialog");
  InvokeRepeating("CheckCurrentDialog", kMaskCheckPeriod, kMaskCheckPeriod);
  // The returned id is kept because OnDisable needs it to remove this listener. Without a UI
  // manager at this moment nothing is subscribed until the next enable.
  if (UIManager* ui = UIManager::instance.get())
    toggleListener_ = ui->toggleTutorialEvent.AddListener([this](bool on) { TutorialToggle(on); }, this);
}

void KvTutorialControl::OnDisable() {
  if (HintHandController* hand = HintHandController::instance.get())
    if (engine::SceneObject* mask = hand->spriteMask.get()) mask->SetActive(false);
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->tutorialHelpStep = 0;
  if (UIManager* ui = UIManager::instance.get()) ui->toggleTutorialEvent.RemoveListener(toggleListener_);
  toggleListener_ = 0;
}

void KvTutorialControl::OnDestroy() {
  // A newer control may already have taken the instance in its Awake; the older one must not clear
  // it when it is destroyed later.
  if (instance == this) instance.reset();
}

// ---- tests ----

bool KvTutorialControl::CheckIfTutorialLevel() {
  const LevelManager* loader = LevelManager::instance.get();
  if (!loader || !loader->singleLevel) return false;
  const std::string& name = loader->singleLevel->levelName;
  // The comparison is exact and the names follow no single pattern: T2 and T3 carry one digit, T04
  // two.
  return name == "Office_19_6" || name == "Office_T2_01" || name == "Office_T3_01" || name == "Office_T04_01";
}

std::string KvTutorialControl::GetTutorialString(int index) {
  // Only the even indices 0 to 8 have a key. For another index IsTutorialOnLevelFinished answers
  // false without reading the preferences, so only the on/off switch can end such a tutorial.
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

// Used to hold back hands and hints. Methods that must still work while tutorials are switched
// off, such as HideHintHand and ActivateObjectCollider, test IsTutorialOnLevelFinished instead.
bool KvTutorialControl::IsTutorialFinished() const { return IsTutorialOnLevelFinished() || !Constants::tutorialEnabled; }

bool KvTutorialControl::IsTutorialActiveOnLevel() const { return CheckIfTutorialLevel() && !IsTutorialFinished(); }

KvTutorialControl::TutorialSteps KvTutorialControl::GetNextTutorialStep() {
  // Steps 20 and 21 both give 21, so the counter never runs past the last enum value; 10, for
  // example, gives 11.
  if (currentStep >= Step::level_04_step_10_door) return Step::finish;
  return Step(int32_t(currentStep) + 1);
}

// ---- steps ----

void KvTutorialControl::TutorialStepDone(TutorialSteps step) {
  // The next step follows from the argument, not from the counter: reporting the lever (2) sets
  // the door (3) even if the counter stood at 8. The step is static while the flags belong to this
  // control, so a new control starts with its own flags but the old step.
  switch (step) {
    case Step::level_03_step_04_door:
      if (Constants::tutorialEnabled) {
        currentStep = Step::level_04_step_01_dialog;
      } else {
        // With tutorials off the dialog step 11 is passed over and the counter goes to 12. The
        // flag lets ToggledOn return to 11 if the player switches tutorials on while still at 12.
        fourth_level_dialog_skipped = true;
        currentStep = Step::level_04_step_02_help;
      }
      break;
    case Step::level_04_step_03_pencil_pickup:
      // A repeated pickup report changes nothing, so it cannot pull a later step back to 14. The
      // paper's case below works the same way.
      if (pencil_pickup) break;
      pencil_pickup = pencil_picked = true;
      currentStep = Step::level_04_step_04_paper_pickup;
      break;
    case Step::level_04_step_04_paper_pickup:
      if (paper_pickup) break;
      paper_pickup = true;
      currentStep = Step::level_04_step_05_paper_zoom_zone_open;
      break;
    case Step::level_04_step_05_paper_zoom_zone_open:
      // The zone can be closed and opened again. If the paper was straightened on an earlier
      // visit, step 16 is skipped: the old hint stops, the step becomes 17 and a new hint comes
      // after 5 s.
      if (paper_straightened) {
        StopHintAndHand();
        Invoke("PaperOpenedHint", kRepeatPeriod);
        currentStep = Step::level_04_step_07_pencil_use;
      } else {
        currentStep = Step::level_04_step_06_paper_straightened;
      }
      break;
    case Step::level_04_step_06_paper_straightened:
      paper_straightened = true;
      // Only the repetition ends here; a hand already showing is not stopped.
      StopRepeatingHint();
      currentStep = Step::level_04_step_07_pencil_use;
      break;
    case Step::level_04_step_07_pencil_use:
      // Remembered for the closing of the zone, which decides by this flag where to go next.
      paper_zoom_zone_finished = true;
      currentStep = Step::level_04_step_08_close_zoom_zone;
      break;
    case Step::level_04_step_08_close_zoom_zone:
      // Leaving before the pencil was used leads back to opening the zone: open gives 16, close
      // gives 15. After the pencil was used, close gives 19.
      currentStep = paper_zoom_zone_finished ? Step::level_04_step_09_keypad : Step::level_04_step_05_paper_zoom_zone_open;
      break;
    case Step::level_04_step_10_door:
      // Default is set by DisableHintUntilPencilFinished and TutorialDisabled by a zone opened
      // with tutorials off; both are lifted with the last door so that neither keeps blocking
      // hints after it.
      if (HintManager* hints = HintManager::instance.get()) {
        hints->RemoveBlockReason(Reason::Default);
        hints->RemoveBlockReason(Reason::TutorialDisabled);
      }
      currentStep = Step::finish;
      break;
    case Step::finish:
      break;
    default:
      // 0 to 9, 11, 12 and 19: the next step.
      if (step < Step::finish) currentStep = Step(int32_t(step) + 1);
      break;
  }
  // Logged after the switch, so it names the resulting step; an ignored report logs the unchanged
  // one.
  Red("TUTORIAL STEP DONE CURRENT STEP NOW : " + engine::EnumName(currentStep));
}

void KvTutorialControl::TutorialStepDone(int step) {
  // The range ends at 21, so the number 13 completes the help step (12), 21 completes the last
  // door (20), and finish itself cannot be completed this way.
  if (step >= 1 && step <= int(Step::finish)) TutorialStepDone(Step(step - 1));
}

void KvTutorialControl::NextTutorialStep() {
  Red("TUTORIAL NEXT TUTORIAL STEP");
  // Only the counter moves: unlike TutorialStepDone this sets no pickup or paper flag and lifts no
  // hint block.
  currentStep = GetNextTutorialStep();
}

void KvTutorialControl::ClickedHintButton() {
  // A hint press counts as progress only at step 12, where it leads to the pencil pickup (13); at
  // other steps the counter stays.
  if (currentStep == Step::level_04_step_02_help) TutorialStepDone(Step::level_04_step_02_help);
}

void KvTutorialControl::TutorialToggle(bool /*arg*/) {
  // Switching off ends the hand and the repetition but keeps the step, which ToggledOn reads to
  // resume at the same place.
  if (!Constants::tutorialEnabled) {
    Red("TOGGLE TUTORIAL DISABLED");
    StopHintAndHand();
    return;
  }
  Red("TOGGLE TUTORIAL ENABLED currentStep : " + engine::EnumName(currentStep));
  ToggledOn();
}

void KvTutorialControl::ToggledOn() {
  // The number is log text only. Up to step 10 it is the enum value plus one (the lever, 2, logs
  // 3); from the help step on it is the value itself.
  auto said = [](int n) { Red("TOGGLE TUTORIAL ENABLED STEP " + std::to_string(n)); };
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  HintManager* hints = HintManager::instance.get();
  // Steps 0, 1, 7, 11 and 21 fall to the default and show nothing here. For 0, 7 and 11 a
  // DialogCheck poll that is still running can open the bubble, since it keeps ticking while
  // tutorials are off.
  switch (currentStep) {
    case Step::level_01_step_03_lever:
      said(3);
      if (dialog) dialog->ShowTutorialHand("lever_01");
      break;
    case Step::level_01_step_04_door:
    case Step::level_02_step_02_painting:
    case Step::level_02_step_03_door:
    case Step::level_03_step_04_door:
      said(int(currentStep) + 1);
      // Asks for the object that ShowHintHand last handed to the dialog through SetTempGO, which
      // also happens while tutorials are off.
      if (dialog) dialog->ShowTutorialHandTempGO();
      break;
    case Step::level_02_step_01_table:
      said(5);
      if (dialog) dialog->ShowTutorialHand("table_slide");
      break;
    case Step::level_03_step_02_crowbar_pickup:
      said(9);
      HintForNextTask(true);
      break;
    case Step::level_03_step_03_crowbar_use:
      said(10);
      HitHintButton(true);
      break;
    case Step::level_04_step_02_help:
      said(12);
      // Completing the third door again, now with tutorials on, moves the step from 12 back to 11,
      // whose bubble was passed over. The flag is cleared first, so this happens once per skip.
      if (fourth_level_dialog_skipped) {
        fourth_level_dialog_skipped = false;
        TutorialStepDone(Step::level_03_step_04_door);
      } else if (dialog) {
        dialog->SetTutorialUiStep(1);
        dialog->ShowSkipButtonHint();
      }
      break;
    case Step::level_04_step_03_pencil_pickup:
    case Step::level_04_step_04_paper_pickup:
      if (hints) hints->AllowHint();
      said(int(currentStep));
      HitHintButton(true);
      break;
    case Step::level_04_step_05_paper_zoom_zone_open:
      // The old repetition and hand end before the blocks are lifted and the new press starts.
      // This step is also reached by closing the zone early, when blocks from the open zone may
      // still be set.
      StopHintAndHand();
      if (hints) {
        hints->RemoveBlockReason(Reason::Default);
        hints->RemoveBlockReason(Reason::TutorialDisabled);
        hints->AllowHint();
      }
      said(15);
      HitHintButton(true);
      break;
    case Step::level_04_step_06_paper_straightened:
    case Step::level_04_step_07_pencil_use:
    case Step::level_04_step_08_close_zoom_zone:
      said(int(currentStep));
      // Hints become possible again, but none is pressed for the player, unlike at steps 15, 19
      // and 20.
      LiftBlocksAndAllow();
      break;
    case Step::level_04_step_09_keypad:
      Red(hints ? "TOGGLE TUTORIAL ENABLED STEP 19 keypad block reasons : " + hints->GetBlockReasons()
                : "TOGGLE TUTORIAL ENABLED STEP 19 keypad HINT MANAGER = NULL");
      LiftBlocksAndAllow();
      HitHintButton(true);
      break;
    case Step::level_04_step_10_door:
      said(20);
      LiftBlocksAndAllow();
      HitHintButton(true);
      break;
    default:
      break;
  }
}

void KvTutorialControl::LiftBlocksAndAllow() {
  HintManager* hints = HintManager::instance.get();
  if (!hints) return;
  hints->RemoveBlockReason(Reason::Default);
  hints->RemoveBlockReason(Reason::TutorialDisabled);
  hints->AllowHint();
}

// ---- showing the tutorial ----

void KvTutorialControl::ShowTutorialByKey(const char* key, const std::string& levelName) {
  if (engine::Preferences::GetInt(key) == 1) {
    if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->tutorialHelpStep = 0;
    return;
  }
  const LevelManager* loader = LevelManager::instance.get();
  // The switch is not tested here: with tutorials off the poll still starts, and DialogCheck waits
  // until they are on. A name other than the loaded level's starts nothing.
  if (loader && loader->singleLevel && loader->singleLevel->levelName == levelName) StartRoutine(IlateShowTutorial());
}

void KvTutorialControl::ShowFirstTutorial(std::string levelName) { ShowTutorialByKey("firstTutorial", levelName); }
void KvTutorialControl::ShowSecondTutorial(std::string levelName) { ShowTutorialByKey("secondTutorial", levelName); }
void KvTutorialControl::ShowThirdTutorial(std::string levelName) { ShowTutorialByKey("thirdTutorial", levelName); }
void KvTutorialControl::ShowFourthTutorial(std::string levelName) { ShowTutorialByKey("fourthTutorial", levelName); }

void KvTutorialControl::ShowFifthTutorial(std::string /*levelName*/) {
  // The fifth tutorial shows no bubble from here; asking for it stores it as finished at once,
  // whatever the level.
  engine::Preferences::SetInt("fifthTutorial", 1);
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->tutorialHelpStep = 0;
}

engine::Routine KvTutorialControl::IlateShowTutorial() {
  co_await engine::WaitForEndOfFrame();
  // Armed before the direct call because DialogCheck cancels this timer when it succeeds. In the
  // other order a successful first call would leave the poll running.
  InvokeRepeating("DialogCheck", kDialogCheckPeriod, kDialogCheckPeriod);
  DialogCheck();
}

void KvTutorialControl::DialogCheck() {
  // Each early return leaves the timer armed, so the test is repeated 0.1 s later. Only the end of
  // this method cancels it.
  if (IsTutorialFinished() || !IsOpeningStep(currentStep)) return;
  const UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  const DialogIDs opened = ui->lastOpenedDialog;
  const DialogIDs closed = ui->lastClosedDialog;
  const bool overGameplay = opened == DialogIDs::GamePlayMenu || opened == DialogIDs::TutorialDialog;
  // The opening also fits after one of these screens was the last to close, unless the level
  // choice was opened: LevelDone closed with ChooseLevel opened does not count.
  const bool afterLevelScreens =
      (closed == DialogIDs::LevelDone || closed == DialogIDs::SpecialOfferDialog ||
       closed == DialogIDs::UnsuccessfulPurchaseDialog || closed == DialogIDs::SuccessfulPurchaseDialog) &&
      opened != DialogIDs::ChooseLevel;
  if (!overGameplay && !afterLevelScreens) return;
  UIManager::Show(DialogIDs::TutorialDialog);
  if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->HideBlur();
  if (!overGameplay) SetVisiblity(true);
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  // The dialog has already been asked to show; if its instance is still null, the poll stays armed
  // and tries again on the next tick.
  if (!dialog) return;
  dialog->ShowTutorial(tutorialIndex, blockClickDuration);
  CancelInvoke("DialogCheck");
}

void KvTutorialControl::SetVisiblity(bool state) {
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  if (!IsTutorialFinished() && dialog) dialog->SetVisibility(state);
}

void KvTutorialControl::SetTutorialUiStep(int step) {
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  if (!IsTutorialFinished() && dialog) dialog->SetTutorialUiStep(step);
}

void KvTutorialControl::CompleteTutorialStep() {
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->CompleteTutorial(GetTutorialString(tutorialIndex));
  if (HintHandController* hand = HintHandController::instance.get())
    if (engine::SceneObject* mask = hand->spriteMask.get()) mask->SetActive(false);
}

void KvTutorialControl::FTUEvent(std::string _event) {
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->FTUEvent(_event);
}

// ---- hands and hints ----

void KvTutorialControl::ShowHintHand(engine::SceneObject* go) {
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  // Handed over before the finished test, so that the dialog has the object for ToggledOn even if
  // the hand may not show now.
  if (dialog) dialog->SetTempGO(go, false);
  Red("TUTORIAL SHOW HINT HAND : " + (go ? go->name() : std::string()));
  if (!IsTutorialFinished() && dialog) dialog->ShowTutorialHand(go, false);
}

// The target is given by name and is not passed to SetTempGO, so ToggledOn has to name such
// targets itself, as it does for "lever_01" and "table_slide".
void KvTutorialControl::ShowHintHand(std::string param) {
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  if (!IsTutorialFinished() && dialog) dialog->ShowTutorialHand(param);
}

void KvTutorialControl::ShowHelpButtonHint() {
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  if (!IsTutorialFinished() && dialog && dialog->helpButtonDummy) dialog->ShowTutorialHand(dialog->helpButtonDummy.get(), true);
}

void KvTutorialControl::ShowSkipButtonHint() {
  KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  if (!IsTutorialFinished() && dialog && dialog->skipButtonDummy) dialog->ShowTutorialHand(dialog->skipButtonDummy.get(), true);
}

void KvTutorialControl::HideHintHand() {
  // The on/off switch is left out of the test, so a hand still showing can be stopped after
  // tutorials were switched off.
  if (!IsTutorialOnLevelFinished()) StopHintAndHand();
}

// HideHintHand is virtual, so a subclass that overrides it changes this method too.
void KvTutorialControl::KeyPadTutorialEnable() { HideHintHand(); }

// Cancels this one timer only. A waiting PaperOpenedHint or DelayedHintPress stays and can start
// the repetition again.
void KvTutorialControl::StopRepeatingHint() { CancelInvoke("RepeatHint"); }

void KvTutorialControl::StopHintAndHand() {
  StopRepeatingHint();
  StopHand();
}

void KvTutorialControl::PressTutorialHint() {
  if (HintManager* hints = HintManager::instance.get()) hints->TutorialHintButtonClicked();
}

void KvTutorialControl::HitHintButton(bool repeat) {
  // Runs before the finished test, so the reaction schedule is cancelled even when no hint
  // follows.
  if (ReactionController* reactions = ReactionController::instance.get()) reactions->CancelSchedule();
  if (IsTutorialFinished()) return;
  PressTutorialHint();
  if (!repeat) return;
  // The old timer goes before the new one is armed, so two never press side by side. Presses then
  // come at 0, 5, 10 s and so on.
  StopRepeatingHint();
  engine::Debug::Log("<color=white>INVOKE REPEAT HINT HitHintButton</color>");
  InvokeRepeating("RepeatHint", kRepeatPeriod, kRepeatPeriod);
}

void KvTutorialControl::HintForNextTask(bool repeat) {
  if (ReactionController* reactions = ReactionController::instance.get()) reactions->CancelSchedule();
  if (IsTutorialFinished()) return;
  // A single press leaves a running repetition as it is; only the repeating form below replaces
  // it.
  if (!repeat) {
    PressTutorialHint();
    return;
  }
  StopRepeatingHint();
  RepeatHint();
  InvokeRepeating("RepeatHint", kRepeatPeriod, kRepeatPeriod);
}

void KvTutorialControl::RepeatHint() {
  engine::Debug::Log("<color=white>REPEAT HINT</color>");
  // Tested on every tick because storing the completion key does not cancel the timer; the ticks
  // then just press nothing.
  if (!IsTutorialFinished()) PressTutorialHint();
}

void KvTutorialControl::HitHintButtonWithDelay(float delay) {
  if (!Constants::tutorialEnabled) return;
  StopRoutine(delayedHint_);
  delayedHint_ = StartRoutine(DelayedHintPress(delay));
}

engine::Routine KvTutorialControl::DelayedHintPress(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
  // Undoes the block set by DisableHintUntilPencilFinished, and only after the wait. It is lifted
  // even if tutorials were switched off meanwhile, in which case HitHintButton presses nothing.
  if (HintManager* hints = HintManager::instance.get()) hints->RemoveBlockReason(Reason::Default);
  HitHintButton(true);
}

// Gives Invoke, which passes only a name, a method without parameters.
void KvTutorialControl::PaperOpenedHint() { HitHintButton(true); }

void KvTutorialControl::DisableHintUntilPencilFinished() {
  engine::Debug::Log("<color=white>DISABLE HINT UNTIL PENCIL FINISHED</color>");
  StopHintAndHand();
  // The Default block set here stays until a delayed press, the last door or ToggledOn at one of
  // the steps 15 to 20 lifts it.
  if (HintManager* hints = HintManager::instance.get()) hints->StopAndHoldHint(Reason::Default);
}

// ---- camera and the fourth level ----

void KvTutorialControl::ZoomInOut() {
  engine::SceneObject* hand = zoomHand.get();
  if (!hand) return;
  hand->SetActive(true);
  // Input is off for 5 s, which covers both camera moves and the speed reset at 4.65 s; the player
  // can act again before the hint at 6.65 s.
  if (InputManager* input = InputManager::instance.get()) input->DisableInputsForDuration(5);
  SetCameraSpeed(1.5f);
  // Started by name so that StopZoom and CrowBarPicked can stop it by the same name without
  // keeping a handle.
  StartRoutine("ZoomingSequence");
}

// Counted from the start: zoom in at 2 s, back out at 3.25 s, camera speed 0.75 at 4.65 s,
// repeating hint at 6.65 s.
engine::Routine KvTutorialControl::ZoomingSequence() {
  co_await engine::WaitForSeconds(2);
  // Tested again because the object may have gone during the wait; the rest of the sequence runs
  // all the same.
  if (zoomHand) MoveCamera(zoomHand->transform().position(), true);
  co_await engine::WaitForSeconds(1.25);
  MoveCamera({0, 0, 0}, false);
  co_await engine::WaitForSeconds(1.4);
  SetCameraSpeed(0.75f);
  co_await engine::WaitForSeconds(2);
  HintForNextTask(true);
}

void KvTutorialControl::StopZoom() {
  MoveCamera({0, 0, 0}, false);
  // Stopping the sequence also drops the hint that would have come at its end.
  StopRoutine("ZoomingSequence");
}

void KvTutorialControl::CrowBarPicked() {
  // The player was faster than the sequence: its remaining camera moves and final hint are
  // dropped, and a hint is pressed right away instead.
  StopRoutine("ZoomingSequence");
  HitHintButton(true);
}

void KvTutorialControl::EventPencilFinished(float delay) {
  engine::Debug::Log("<color=white>EventPencilFinished </color>");
  // A second event replaces the waiting routine, so the delay counts from the latest one.
  StopRoutine(pencilFinished_);
  pencilFinished_ = StartRoutine(PencilFinished(delay));
}

engine::Routine KvTutorialControl::PencilFinished(float delay) {
  co_await engine::WaitForSecondsRealtime(delay);
  // Takes the first child of this control's own object, so the order of the children in the scene
  // matters; without children the step is skipped.
  if (transform().childCount() > 0) SetCollider(&transform().GetChild(0)->gameObject(), false);
  SetExitButton(true);
}

void KvTutorialControl::SetZoomZoneExitButtonInteractableState(bool state) {
  engine::Debug::Log(std::string("<color=white>SET ZOOM ZONE EXIT BUTTON INTERACTABLE STATE : ") +
                     (state ? "True" : "False") + "</color>");
  // Applies with tutorials off as well, but not on other levels or once the key is stored. Calls
  // inside this class go to SetExitButton directly and skip these tests.
  if (!IsTutorialOnLevelFinished() && CheckIfTutorialLevel()) SetExitButton(state);
}

void KvTutorialControl::ActivateObjectCollider(engine::SceneObject* go) {
  if (!IsTutorialOnLevelFinished()) SetCollider(go, true);
}

void KvTutorialControl::DeactivateObjectCollider(engine::SceneObject* go) {
  // The switch counts here but not in ActivateObjectCollider: with tutorials off, a collider can
  // still be switched on but no longer off.
  if (!IsTutorialFinished()) SetCollider(go, false);
}

namespace {
// With the tutorial switched off an opened zone holds hints back and can be left.
void ZoneOpenedWithTutorialOff() {
  if (Constants::tutorialEnabled) return;
  // A reason of its own keeps this hold apart from Default, so the delayed press, which lifts only
  // Default, does not remove it.
  if (HintManager* hints = HintManager::instance.get()) hints->StopAndHoldHint(Reason::TutorialDisabled);
  SetExitButton(true);
}
}  // namespace

void KvTutorialControl::OpenedPaperZoomZone() {
  // Reported with tutorials on or off, so the step keeps up with the player and ToggledOn finds
  // the right place later.
  TutorialStepDone(Step::level_04_step_05_paper_zoom_zone_open);
  ZoneOpenedWithTutorialOff();
}

void KvTutorialControl::ClosedPaperZoomZone() {
  TutorialStepDone(Step::level_04_step_08_close_zoom_zone);
  SetExitButton(false);
}

// The keypad zone reports no step of its own; step 19 has to be completed by another call to
// TutorialStepDone.
void KvTutorialControl::OpenedKeyPadZoomZone() { ZoneOpenedWithTutorialOff(); }
void KvTutorialControl::ClosedKeyPadZoomZone() { SetExitButton(false); }

void KvTutorialControl::CheckCurrentDialog() {
  const UIManager* ui = UIManager::instance.get();
  engine::SceneObject* blocker = ui ? ui->gameplayBlocker.get() : nullptr;
  // A blocker is found only through a UI manager, so past this line ui is not null and can be read
  // without another test.
  if (!blocker) return;
  HintHandController* hand = HintHandController::instance.get();
  engine::SceneObject* mask = hand ? hand->spriteMask.get() : nullptr;
  if (!blocker->activeSelf()) {
    if (mask) mask->SetActive(false);
    return;
  }
  // When the blocker is active but one of these conditions fails, the mask keeps its state; only
  // an inactive blocker switches it off here.
  if (mask && ui->lastOpenedDialog != DialogIDs::HelpDialog && engine::Preferences::GetInt("firstPlay") == 1 &&
      engine::Preferences::GetInt("spinWheel") == 1 && CheckIfTutorialLevel())
    mask->SetActive(true);
}

// A new step needs an entry here as well as in the enum. The values must stay consecutive, since
// TutorialStepDone and GetNextTutorialStep add one, and inserting a step shifts the numbers that
// the int form takes.
ENGINE_REGISTER_ENUM(
    KvTutorialControl::TutorialSteps, {"level_01_step_01_dialog_1", Step::level_01_step_01_dialog_1},
    {"level_01_step_02_dialog_2", Step::level_01_step_02_dialog_2}, {"level_01_step_03_lever", Step::level_01_step_03_lever},
    {"level_01_step_04_door", Step::level_01_step_04_door}, {"level_02_step_01_table", Step::level_02_step_01_table},
    {"level_02_step_02_painting", Step::level_02_step_02_painting}, {"level_02_step_03_door", Step::level_02_step_03_door},
    {"level_03_step_01_dialog", Step::level_03_step_01_dialog},
    {"level_03_step_02_crowbar_pickup", Step::level_03_step_02_crowbar_pickup},
    {"level_03_step_03_crowbar_use", Step::level_03_step_03_crowbar_use},
    {"level_03_step_04_door", Step::level_03_step_04_door}, {"level_04_step_01_dialog", Step::level_04_step_01_dialog},
    {"level_04_step_02_help", Step::level_04_step_02_help},
    {"level_04_step_03_pencil_pickup", Step::level_04_step_03_pencil_pickup},
    {"level_04_step_04_paper_pickup", Step::level_04_step_04_paper_pickup},
    {"level_04_step_05_paper_zoom_zone_open", Step::level_04_step_05_paper_zoom_zone_open},
    {"level_04_step_06_paper_straightened", Step::level_04_step_06_paper_straightened},
    {"level_04_step_07_pencil_use", Step::level_04_step_07_pencil_use},
    {"level_04_step_08_close_zoom_zone", Step::level_04_step_08_close_zoom_zone},
    {"level_04_step_09_keypad", Step::level_04_step_09_keypad}, {"level_04_step_10_door", Step::level_04_step_10_door},
    {"finish", Step::finish})

ENGINE_REGISTER_TYPE(KvTutorialControl) {
  using C = KvTutorialControl;
  t.Field("blockClickDuration", &C::blockClickDuration);
  t.Field("tutorialIndex", &C::tutorialIndex);
  t.Field("tutorialDummy", &C::tutorialDummy);
  t.Field("colliderObject", &C::colliderObject);
  t.Field("zoomHand", &C::zoomHand);
  t.Field("pencil_picked", &C::pencil_picked);
  t.Field("pencil_pickup", &C::pencil_pickup);
  t.Field("paper_pickup", &C::paper_pickup);
  t.Field("paper_straightened", &C::paper_straightened);
  t.Field("paper_zoom_zone_finished", &C::paper_zoom_zone_finished);
  t.Field("fourth_level_dialog_skipped", &C::fourth_level_dialog_skipped);
  t.Method("IsTutorialOnLevelFinished", &C::IsTutorialOnLevelFinished);
  t.Method("IsTutorialFinished", &C::IsTutorialFinished);
  t.Method("IsTutorialActiveOnLevel", &C::IsTutorialActiveOnLevel);
  t.Method("GetPickedPencil", &C::GetPickedPencil);
  // Only the int form is registered, so a call by name counts steps from 1.
  t.Method("TutorialStepDone", static_cast<void (C::*)(int)>(&C::TutorialStepDone));
  t.Method("NextTutorialStep", &C::NextTutorialStep);
  t.Method("ClickedHintButton", &C::ClickedHintButton);
  t.Method("TutorialToggle", &C::TutorialToggle);
  t.Method("ShowFirstTutorial", &C::ShowFirstTutorial);
  t.Method("ShowSecondTutorial", &C::ShowSecondTutorial);
  t.Method("ShowThirdTutorial", &C::ShowThirdTutorial);
  t.Method("ShowFourthTutorial", &C::ShowFourthTutorial);
  t.Method("ShowFifthTutorial", &C::ShowFifthTutorial);
  // Also the name given to InvokeRepeating and CancelInvoke. This name and those of RepeatHint,
  // PaperOpenedHint, ZoomingSequence and CheckCurrentDialog must change together with the strings
  // in the code above.
  t.Method("DialogCheck", &C::DialogCheck);
  t.Method("SetVisiblity", &C::SetVisiblity);
  t.Method("SetTutorialUiStep", &C::SetTutorialUiStep);
  t.Method("CompleteTutorialStep", &C::CompleteTutorialStep);
  t.Method("ActivateFithTutorialSecondPart", &C::ActivateFithTutorialSecondPart);
  t.Method("FTUEvent", &C::FTUEvent);
  // Both overloads share one name and differ only in parameter type, so the casts are needed to
  // pick each one.
  t.Method("ShowHintHand", static_cast<void (C::*)(engine::SceneObject*)>(&C::ShowHintHand));
  t.Method("ShowHintHand", static_cast<void (C::*)(std::string)>(&C::ShowHintHand));
  t.Method("ShowHelpButtonHint", &C::ShowHelpButtonHint);
  t.Method("ShowSkipButtonHint", &C::ShowSkipButtonHint);
  t.Method("HideHintHand", &C::HideHintHand);
  t.Method("KeyPadTutorialEnable", &C::KeyPadTutorialEnable);
  t.Method("HitHintButton", &C::HitHintButton);
  t.Method("HintForNextTask", &C::HintForNextTask);
  t.Method("RepeatHint", &C::RepeatHint);
  t.Method("HitHintButtonWithDelay", &C::HitHintButtonWithDelay);
  t.Method("PaperOpenedHint", &C::PaperOpenedHint);
  t.Method("DisableHintUntilPencilFinished", &C::DisableHintUntilPencilFinished);
  t.Method("PencilPickedUp", &C::PencilPickedUp);
  t.Method("ZoomInOut", &C::ZoomInOut);
  t.Method("ZoomingSequence", &C::ZoomingSequence);
  t.Method("StopZoom", &C::StopZoom);
  t.Method("CrowBarPicked", &C::CrowBarPicked);
  t.Method("EventPencilFinished", &C::EventPencilFinished);
  t.Method("SetZoomZoneExitButtonInteractableState", &C::SetZoomZoneExitButtonInteractableState);
  t.Method("ActivateObjectCollider", &C::ActivateObjectCollider);
  t.Method("DeactivateObjectCollider", &C::DeactivateObjectCollider);
  t.Method("OpenedPaperZoomZone", &C::OpenedPaperZoomZone);
  t.Method("ClosedPaperZoomZone", &C::ClosedPaperZoomZone);
  t.Method("OpenedKeyPadZoomZone", &C::OpenedKeyPadZoomZone);
  t.Method("ClosedKeyPadZoomZone", &C::ClosedKeyPadZoomZone);
  t.Method("CheckCurrentDialog", &C::CheckCurrentDialog);
}
