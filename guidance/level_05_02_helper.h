#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"
#include "shell/dialog_ids.h"

// The idle help of one level: while a minigame is open and the screen has not been touched for
// 5 s, the hand taps the help button, until the player opens the help dialog after seeing it or
// the level ends; the end of the help is remembered in the preferences store.
class Level_05_02_Helper : public engine::Component {
  ENGINE_TYPE(Level_05_02_Helper, engine::Component)

 public:
  static constexpr const char* kShownKey = "level_05_02_help_hand_shown";
  static constexpr float kIdleSeconds = 5;

  bool didshowminigame = false;
  bool didshowhand = false;
  bool didjustshowhand = false;

  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Listener of the dialog hub's show event.
  void ShownDialog(DialogIDs id);
  void ShowHelpHand();

 private:
  engine::ListenerId showListener_ = 0;
};
