#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "shell/single_level.h"

class KvChoseLevelButtonsActions;

// One numbered button of the level select, drawn by its level's saved state:
//
//   level state             display state  number  text   mark
//   Locked                  0              hidden  white  -
//   Active                  1              shown   black  shown, and picked
//   Skipped, FinalSkipped   2              shown   white  -
//   Completed, FinalFinished 3             shown   white  -
//
// The final level once finished or skipped is still the frontier: it is picked (its mark shows,
// white) but drawn as done.
class ChooseLevelButton : public engine::Component {
  ENGINE_TYPE(ChooseLevelButton, engine::Component)

 public:
  // The level's number: its index + 1.
  int level = 0;
  SingleLevel::LevelState levelState = SingleLevel::LevelState::Locked;
  // One look per display state; only the current one is active.
  std::vector<engine::Ref<engine::SceneObject>> buttonStates;
  // The selection mark (with an image).
  engine::Ref<engine::SceneObject> selectedState;

  void OnDestroy() override;

  // Draws the button for the level at `levelIndex`; a state outside 0 to 5 raises an
  // out-of-range error.
  void SetupLevelButton(int levelIndex, SingleLevel* singleLevel);
  void SetState(int index);
  void Select();
  void Deselect();
  void ClickedOnLevel();

  // The display state of a level state.
  static int DisplayState(SingleLevel::LevelState state);
  // The frontier states: the button is picked.
  static bool IsFrontier(SingleLevel::LevelState state);

 private:
  // The level select's list, when the screen carries one.
  static KvChoseLevelButtonsActions* Actions();

  engine::ListenerId clickListener_ = 0;
};
