#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

// The level-side tutorial of the tutorial levels.
class KvTutorialControl : public engine::Component {
  ENGINE_TYPE(KvTutorialControl, engine::Component)

 public:
  static inline engine::Ref<KvTutorialControl> instance;

  // Selects this tutorial's completion key (GetTutorialString).
  int tutorialIndex = 0;
  // The pencil of the fourth tutorial level has been picked up.
  bool pencil_picked = false;

  void Awake() override;
  void OnDestroy() override;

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
  bool GetPickedPencil() const { return pencil_picked; }
  // The player pressed the hint button on a tutorial level.
  virtual void ClickedHintButton();
  // Ends the tutorial's camera zoom.
  virtual void StopZoom();

  // While this tutorial's key is not 1: the repeated tutorial hint stops and so does the hand.
  virtual void HideHintHand();
  // The same, when a keypad opens on the tutorial level.
  virtual void KeyPadTutorialEnable();
  // Only while tutorials are switched on: after `delay` seconds of real time lifts the hint block
  // `Default` and presses the tutorial hint, then every 5 s; a press still waiting is replaced.
  virtual void HitHintButtonWithDelay(float delay);
  // Presses the tutorial hint once unless the tutorial is finished; with `repeat`, again every 5 s.
  virtual void HitHintButton(bool repeat);
  void RepeatHint();

  // The paper and keypad zones of the fourth tutorial level. With the tutorial switched off an
  // opened zone holds hints back and lets the player leave it with the exit button; a closed one
  // makes that button not pressable again.
  virtual void OpenedPaperZoomZone();
  virtual void ClosedPaperZoomZone();
  virtual void OpenedKeyPadZoomZone();
  virtual void ClosedKeyPadZoomZone();

 private:
  void ZoneOpened();
  void PressTutorialHint();
  engine::Routine DelayedHintPress(float delay);
  engine::RoutineHandle delayedPress_;
};
