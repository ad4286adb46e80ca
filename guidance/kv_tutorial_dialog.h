#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"

// The tutorial's speech-bubble screen: one bubble of `tutorials` at a time, the looping tutorial
// hand on named targets and on the help, skip and hint buttons, the saved tutorial keys, and the
// help-button stage that the gameplay screen and the help dialog read.
class KvTutorialDialog : public engine::Component {
  ENGINE_TYPE(KvTutorialDialog, engine::Component)

 public:
  // The completion keys, in the order of `tutorialEvents`.
  static constexpr const char* kTutorialKeys[] = {"firstTutorial", "secondTutorial", "thirdTutorial",
                                                  "fourthTutorial", "fifthTutorial"};

  static inline engine::Ref<KvTutorialDialog> instance;

  // The speech bubbles; a tutorial's first bubble stands at its index (0, 2, 4, 6, 8).
  std::vector<engine::Ref<engine::SceneObject>> tutorials;
  // One entry per tutorial, in key order: what runs when its bubbles end.
  KvEventSystem tutorialEvents;
  // Markers over the help, skip and hint buttons, targets of the hand in interface mode.
  engine::Ref<engine::SceneObject> helpButtonDummy;
  engine::Ref<engine::SceneObject> skipButtonDummy;
  engine::Ref<engine::SceneObject> hintButtonDummy;
  // 0: none; 1: the player is led to the help button and the hint button.
  int32_t tutorialHelpStep = 0;
  // Shown 2 s after bubble 9.
  engine::Ref<engine::SceneObject> level5SkipButton;
  // The hand's last target, shown again when the tutorial is switched back on.
  engine::Ref<engine::SceneObject> temp_go;

  // Becomes the instance; the four first keys are created as 0, the fifth is always 1.
  void Awake() override;
  void OnDestroy() override;

  // ---- bubbles ----
  // After 0.01 s, while the tutorial runs: the screen shows bubble `tutorialIndex` and input is
  // blocked for `blockDuration` seconds.
  void ShowTutorial(int tutorialIndex, float blockDuration);
  void ActivateTutorial(int tutorialIndex);
  void ActivateLevel5Button();
  void ActivateFifthTutorialPartTwo();
  void SetVisibility(bool state);
  // The bubbles end; the screen closes 0.1 s later. Stores nothing.
  void FinishTutorial(std::string tutorialID);

  // Runs the tutorial's end events, then ends its bubbles.
  void EndBubbles(int eventIndex, const std::string& tutorialID);
  // The dialog on `go`, if any.
  static KvTutorialDialog* On(engine::SceneObject* go) { return go ? go->GetComponent<KvTutorialDialog>() : nullptr; }

  // ---- keys ----
  // Stores the key as finished (a key that exists and holds 0); once all five are, the hand's
  // mask is released.
  void CompleteTutorial(std::string tutorial);
  // Every tutorial's key holds 1.
  virtual bool IsTutorialFinished() const;
  void ClearTutorialSave();
  static int GetTutorialIndex(const std::string& tutorial);
  // Runs entry `index` of `tutorialEvents` (nothing past the end).
  virtual void InvokeTutorialEvent(int index);
  // A bubble's button completes its step on the control (matched ignoring case).
  void TutorialStepDoneDialog(std::string step);
  void ZoomInOut();
  void FTUEvent(std::string _event);
  void BlackSkip();

  // ---- the hand ----
  // While the tutorial is on: the camera moves to `go` and the hand taps it again and again.
  void ShowTutorialHand(engine::SceneObject* go, bool ui);
  // The same on the control's dummy of that name.
  void ShowTutorialHand(std::string dummy);
  void SetTempGO(engine::SceneObject* go, bool ui);
  void ShowTutorialHandTempGO();
  // While the tutorial is switched on: the looping hand on the hint button's marker.
  virtual void ShowHintButtonHint();
  void ShowSkipButtonHint();
  // Stores the stage, then the gameplay screen's help button and the help dialog follow it.
  void SetTutorialUiStep(int step);
  void ShowHelpHandLevel_05_02();
  void StopHelpHandLevel_05_02();
  // Stops the hint hand.
  virtual void HideTutorialHand();

 private:
  engine::Routine ILateShowTutorial(int tutorialIndex, float blockDuration);
  engine::Routine CloseAfterFinish(std::string tutorialID);
  void HideBubbles();
  void ShowButtonHint(const engine::Ref<engine::SceneObject>& dummy);
};
