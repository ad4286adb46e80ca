#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A lock whose code is how many times each button is pressed, in any order. A press on anything
// at or below `clickObjectsParentFolder` counts for the button it hits (anything there that is
// no button counts for the first), fires its list and pauses input for its duration. The counts
// are judged at every press of the submit button (right: `completed` and the minigame finishes
// through the marker on this object; wrong: every button's count goes back to 0) and, when
// `resetClickAmmount` is above 0, once when the total number of presses reaches it: right wins
// there too; wrong, with `checkWinAfterClick`, clears the counts and the total and fires
// `onResetEvent` (without it nothing happens and the total passes the threshold for good). A
// wrong submission does not clear the total. `canPlay` starts false: scene wiring opens the lock.
class KvClickSequence : public MiniGameInputController {
  ENGINE_TYPE(KvClickSequence, MiniGameInputController)

 public:
  struct ClickObjects {
    ENGINE_RECORD(ClickObjects)

    engine::Ref<engine::SceneObject> button;
    int correctClickAmount = 0;
    int currentClickAmount = 0;
    KvEventSystem onClickEvenet;     // every press of this button
    float onClickEventDuration = 0;  // the input pause after it
  };

  bool canPlay = false;
  bool checkWinAfterClick = false;
  int resetClickAmmount = 0;  // 0: no automatic check
  KvEventSystem onResetEvent;
  std::vector<ClickObjects> clickObjects;
  engine::Ref<engine::SceneObject> submitButton;
  KvEventSystem submitButtonClickEvent;
  float submitButtonClickEventDuration = 0;
  engine::Ref<engine::SceneObject> clickObjectsParentFolder;
  KvEventSystem completed;

  // ---- run time ----
  bool canClick = true;            // false during an input pause
  int currentAmmountOfClicks = 0;  // presses since the last automatic clear

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The first button whose object is `clickedObject`; 0 when none is.
  int GetButtonIndex(const engine::SceneObject* clickedObject) const;
  void IncreaseClick(int indexx);
  void ChecWinAfterClick();
  void SubmitCheckWin();
  void ResetHandle();
  engine::Routine BlockClickFor(float seconds);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  void ClearBusyLatches() override { canClick = true; }

 private:
  bool CountsRight() const;
  void Win();
};
