#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "shell/single_level.h"

namespace engine {
class RichText;
}

// The level select (the screen ChooseLevel): one numbered button per level of the play list in
// play order, drawn by the level's saved state; the frontier level is picked and in view. The
// player picks a reached level, sees its number in the caption and plays it.
class ChooseLevelDialog : public engine::Component {
  ENGINE_TYPE(ChooseLevelDialog, engine::Component)

 public:
  static inline engine::Ref<ChooseLevelDialog> instance;
  // Nothing reads it.
  static inline bool testAllLevels = true;
  engine::Ref<engine::SceneObject> buttonsHolder;
  // Carries a ChooseLevelButton.
  engine::Ref<engine::SceneObject> levelButtonTamplate;
  // By level index in the play list.
  std::vector<engine::Ref<engine::SceneObject>> levelButtons;
  // The caption; its bound string holds the code "[x]" for the number.
  engine::Ref<engine::RichText> selectedLevel;
  bool levelsGenerated = false;
  int currentlySelected = 0;
  // The gameplay screen's buttons, shown when a level is started from here.
  engine::Ref<engine::SceneObject> gameplayHelpButton;
  engine::Ref<engine::SceneObject> gameplaySettingsButton;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void PlayButtonClicked();
  void BackButton();
  // The caption's number: with false the active level's fills the code; with true the selected
  // level's replaces the active one's.
  void UpdateLevelNumberText(bool levelClicked);
  void LevelClicked(SingleLevel::LevelState levelState, int index);

  engine::Routine UpdateLevelNumberTextCor();

 private:
  // Draws the button of play-list entry `index`; a frontier level becomes the selected one and
  // is brought into view.
  void SetupEntry(int index, SingleLevel* level);

  engine::ListenerId backListener_ = 0;
};
