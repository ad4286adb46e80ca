#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

// The in-game settings screen: the sound and music switches and the way home to the main menu.
class SettingsDialog : public engine::Component {
  ENGINE_TYPE(SettingsDialog, engine::Component)

 public:
  engine::Ref<engine::SceneObject> soundOn;
  engine::Ref<engine::SceneObject> soundOff;
  engine::Ref<engine::SceneObject> musicOn;
  engine::Ref<engine::SceneObject> musicOff;
  // The gameplay screen's settings button, hidden while this screen is open.
  engine::Ref<engine::SceneObject> settingsButton;

  void OnEnable() override;
  void OnDisable() override;

  void ToggleSound();
  void ToggleMusic();
  void HomeButtonClicked();

  // The on or off face of each switch, from the sound manager's current switches; shared with
  // the main settings.
  static void ShowSwitchFaces(const engine::Ref<engine::SceneObject>& soundOn, const engine::Ref<engine::SceneObject>& soundOff,
                              const engine::Ref<engine::SceneObject>& musicOn, const engine::Ref<engine::SceneObject>& musicOff);
  // Turn a switch over (the sound manager stores it).
  static void FlipSound();
  static void FlipMusic();

 private:
  void ShowFaces() const { ShowSwitchFaces(soundOn, soundOff, musicOn, musicOff); }
};
