#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

class GameDetails;

// The main settings screen (over the main menu): the sound and music switches, rating, privacy,
// more games, sharing and the intro. "spinWheel" is 0 while it is open.
class MainSettingsDialog : public engine::Component {
  ENGINE_TYPE(MainSettingsDialog, engine::Component)

 public:
  static constexpr const char* kGameRatedKey = "GameRated";

  engine::Ref<GameDetails> gameDetails;
  engine::Ref<engine::SceneObject> soundOn;
  engine::Ref<engine::SceneObject> soundOff;
  engine::Ref<engine::SceneObject> musicOn;
  engine::Ref<engine::SceneObject> musicOff;
  engine::Ref<engine::SceneObject> rateButton;
  engine::Ref<engine::SceneObject> unlockButton;

  void OnEnable() override;
  void OnDisable() override;

  void ToggleSound();
  void ToggleMusic();
  // Rates the game; the rate button never shows again.
  void RateGame();
  void PrivacyPolicy();
  void MoreGames();
  void ShareGame();
  void ShowIntro();
  // No effect.
  void Credits() {}
  void SaveProgress() {}
  void LoadProgress() {}
  void UnlockAllLevels() {}

 private:
  void ShowFaces() const;
};
