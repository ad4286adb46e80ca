#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// The level-side tutorial of the tutorial levels: the step the player has reached (process-wide,
// never saved), the tutorial's completion key, the looping tutorial hint presses, the hint blocks
// it sets and lifts, a scripted camera zoom, the collider and exit-button switches of the fourth
// level's paper and keypad, and the answer to the player switching the tutorial off and on. The
// bubbles and the tutorial hand are the tutorial dialog's side.
class KvTutorialControl : public engine::Component {
  ENGINE_TYPE(KvTutorialControl, engine::Component)

 public:
  enum class TutorialSteps : int32_t {
    level_01_step_01_dialog_1 = 0,
    level_01_step_02_dialog_2 = 1,
    level_01_step_03_lever = 2,
    level_01_step_04_door = 3,
    level_02_step_01_table = 4,
    level_02_step_02_painting = 5,
    level_02_step_03_door = 6,
    level_03_step_01_dialog = 7,
    level_03_step_02_crowbar_pickup = 8,
    level_03_step_03_crowbar_use = 9,
    level_03_step_04_door = 10,
    level_04_step_01_dialog = 11,
    level_04_step_02_help = 12,
    level_04_step_03_pencil_pickup = 13,
    level_04_step_04_paper_pickup = 14,
    level_04_step_05_paper_zoom_zone_open = 15,
    level_04_step_06_paper_straightened = 16,
    level_04_step_07_pencil_use = 17,
    level_04_step_08_close_zoom_zone = 18,
    level_04_step_09_keypad = 19,
    level_04_step_10_door = 20,
    finish = 21,
  };

  // The last one to wake.
  static inline engine::Ref<KvTutorialControl> instance;
  // How far the running tutorial has come; 0 at every launch.
  static inline TutorialSteps currentStep = TutorialSteps::level_01_step_01_dialog_1;

  // Seconds of blocked input after the tutorial's first bubble shows.
  float blockClickDuration = 0;
  // Selects this tutorial's completion key and its first bubble.
  int tutorialIndex = 0;
  // Named targets of the tutorial hand.
  std::vector<engine::Ref<engine::SceneObject>> tutorialDummy;
  // Its collider is switched on when the fourth tutorial's bubbles end.
  engine::Ref<engine::SceneObject> colliderObject;
  // Shown by the zoom sequence; the camera zooms onto it.
  engine::Ref<engine::SceneObject> zoomHand;

  bool pencil_picked = false;
  bool pencil_pickup = false;
  bool paper_pickup = false;
  bool paper_straightened = false;
  bool paper_zoom_zone_finished = false;
  // The fourth level's opening bubble was passed over: the tutorial was off at the third door.
  bool fourth_level_dialog_skipped = false;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // ---- tests ----
  // The loaded level is one of the four tutorial levels (none without a level manager).
  static bool CheckIfTutorialLevel();
  // The preference key that holds 1 once the tutorial of that index is finished; "" for none.
  static std::string GetTutorialString(int index);
  // This tutorial's key holds 1 (the on/off switch is not looked at).
  bool IsTutorialOnLevelFinished() const;
  // Finished, or tutorials are switched off.
  bool IsTutorialFinished() const;
  // A tutorial level whose tutorial is not finished.
  virtual bool IsTutorialActiveOnLevel() const;
  // A control exists and its tutorial is active on this level.
  static bool IsTutorialRunning() { return instance && instance->IsTutorialActiveOnLevel(); }
  bool GetPickedPencil() const { return pencil_picked; }
  // The step after `currentStep`; `finish` stays.
  static TutorialSteps GetNextTutorialStep();

  // ---- steps ----
  // Completes `step`, whatever `currentStep` is, and sets the step that follows it.
  void TutorialStepDone(TutorialSteps step);
  // Numbered from 1 (the editor's form): n completes step n - 1; other numbers do nothing.
  void TutorialStepDone(int step);
  void NextTutorialStep();
  // The player pressed the hint button on a tutorial level.
  virtual void ClickedHintButton();
  // The tutorial was switched on or off (the switch is read from the constants).
  void TutorialToggle(bool arg);

  // ---- showing the tutorial ----
  void ShowFirstTutorial(std::string levelName);
  void ShowSecondTutorial(std::string levelName);
  void ShowThirdTutorial(std::string levelName);
  void ShowFourthTutorial(std::string levelName);
  void ShowFifthTutorial(std::string levelName);
  // Every 0.1 s once a tutorial was asked for: opens its first bubble when the screen allows it.
  void DialogCheck();
  void SetVisiblity(bool state);
  void SetTutorialUiStep(int step);
  // Stores this tutorial as finished and switches the hand's mask object off.
  void CompleteTutorialStep();
  void ActivateFithTutorialSecondPart() {}
  void FTUEvent(std::string _event);

  // ---- hands and hints ----
  void ShowHintHand(engine::SceneObject* go);
  void ShowHintHand(std::string param);
  void ShowHelpButtonHint();
  void ShowSkipButtonHint();
  // While this tutorial's key is not 1: the repeated tutorial hint stops and so does the hand.
  virtual void HideHintHand();
  // The same, when a keypad opens on the tutorial level.
  virtual void KeyPadTutorialEnable();
  // The tutorial's own hint press (free) unless the tutorial is finished; with `repeat` again
  // every 5 s, replacing a running repetition.
  virtual void HitHintButton(bool repeat);
  void HintForNextTask(bool repeat);
  void RepeatHint();
  // Only while tutorials are switched on: after `delay` seconds of real time lifts the hint block
  // `Default` and presses the tutorial hint, then every 5 s; a press still waiting is replaced.
  virtual void HitHintButtonWithDelay(float delay);
  void PaperOpenedHint();
  void DisableHintUntilPencilFinished();
  void PencilPickedUp() { pencil_picked = true; }

  // ---- camera and the fourth level ----
  void ZoomInOut();
  // Ends the tutorial's camera zoom.
  virtual void StopZoom();
  void CrowBarPicked();
  void EventPencilFinished(float delay);
  void SetZoomZoneExitButtonInteractableState(bool state);
  void ActivateObjectCollider(engine::SceneObject* go);
  void DeactivateObjectCollider(engine::SceneObject* go);
  // The paper and keypad zones of the fourth tutorial level. With the tutorial switched off an
  // opened zone holds hints back and lets the player leave it with the exit button; a closed one
  // makes that button not pressable again.
  virtual void OpenedPaperZoomZone();
  virtual void ClosedPaperZoomZone();
  virtual void OpenedKeyPadZoomZone();
  virtual void ClosedKeyPadZoomZone();

  // Every 0.3 s: the hand's mask is on while a blocking screen covers a tutorial level.
  void CheckCurrentDialog();
  engine::Routine ZoomingSequence();

 private:
  void ShowTutorialByKey(const char* key, const std::string& levelName);
  engine::Routine IlateShowTutorial();
  engine::Routine PencilFinished(float delay);
  engine::Routine DelayedHintPress(float delay);
  void PressTutorialHint();
  void StopRepeatingHint();
  // The repeating hint is cancelled and the hand stopped.
  void StopHintAndHand();
  // Both tutorial blocks lifted and hints allowed.
  void LiftBlocksAndAllow();
  void ToggledOn();

  engine::RoutineHandle pencilFinished_;
  engine::RoutineHandle delayedHint_;
  engine::ListenerId toggleListener_ = 0;
};
