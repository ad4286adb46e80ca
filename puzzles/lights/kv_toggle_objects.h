#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A switch board: each button, when tapped, switches its group of objects on or off and changes
// its own selected mark. Solved when every correct button is selected (other selected buttons
// do no harm), or, with checkToggledObjectsInstedOfButtons, when every listed object is on or
// off as it should be. A reset button clears the board. There is no solved state: taps go on,
// and the solve is reported once per play: the host hears the marker on this object, then
// finishEvent fires.
class KvToggleObjects : public MiniGameInputController {
  ENGINE_TYPE(KvToggleObjects, MiniGameInputController)

 public:
  struct ToggleButton {
    ENGINE_RECORD(ToggleButton)

    bool selected = false;
    bool isCorrectButton = false;  // must be selected for the solve (button mode)
    engine::Ref<engine::SceneObject> toggleButton;  // a press hits its collider
    std::vector<engine::Ref<engine::SceneObject>> objectsToToggle;  // switched on every tap
    KvEventSystem selectEvent;  // on selecting (and, without useDeselectEvent, on every tap)
    bool useDeselectEvent = false;  // a tap on a selected button deselects it through deselectEvent
    KvEventSystem deselectEvent;
  };

  struct ToggledObject {
    ENGINE_RECORD(ToggledObject)

    bool isCorrect = false;  // the object must be active
    engine::Ref<engine::SceneObject> toggledObject;
  };

  struct ResetButton {
    ENGINE_RECORD(ResetButton)

    engine::Ref<engine::SceneObject> resetButton;  // a press on its collider resets the board
    KvEventSystem resetEvent;                      // fired after a reset by press
  };

  bool canPlay = false;
  std::vector<ToggleButton> toggleButtons;
  bool checkToggledObjectsInstedOfButtons = false;
  std::vector<ToggledObject> correctObjects;
  ResetButton resetButton;
  KvEventSystem finishEvent;
  KvEventSystem onClick;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void CanPlay(bool state) { canPlay = state; }
  // Every button deselected and every object of the groups switched off; no solve test.
  void ResetMG();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &finishEvent; }

 private:
  void Toggle(ToggleButton& button);
  void WinCheck();
};
