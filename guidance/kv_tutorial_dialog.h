#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"

// The tutorial's speech-bubble screen and its help-button stage.
class KvTutorialDialog : public engine::Component {
  ENGINE_TYPE(KvTutorialDialog, engine::Component)

 public:
  static inline engine::Ref<KvTutorialDialog> instance;

  // 0: none; 1: the player is led to the help button and the hint button.
  int32_t tutorialHelpStep = 0;
  // The marker on the help dialog's hint button.
  engine::Ref<engine::SceneObject> hintButtonDummy;
  // One entry per tutorial, in key order: what runs when its bubbles end.
  KvEventSystem tutorialEvents;

  void Awake() override;
  void OnDestroy() override;

  // Stores the stage, then the gameplay screen's help button and the help dialog follow it.
  void SetTutorialUiStep(int step);
  // While the tutorial is switched on: the looping hand on the hint button's marker.
  virtual void ShowHintButtonHint();
  // Every tutorial's key holds 1.
  virtual bool IsTutorialFinished() const;
  // Runs entry `index` of `tutorialEvents` (nothing past the end).
  virtual void InvokeTutorialEvent(int index);
  // Stops the hint hand.
  virtual void HideTutorialHand();
};
