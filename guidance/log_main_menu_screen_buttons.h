#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/registry.h"

// On a menu or gameplay button: tells the funnel log about the help and hint buttons pressed on
// the fourth level of the play list. The other kinds report nowhere.
class LogMainMenuScreenButtons : public engine::Component {
  ENGINE_TYPE(LogMainMenuScreenButtons, engine::Component)

 public:
  enum class ButtonType : int32_t {
    Shop_btn_home_scr = 0,
    Levels_home_scr = 1,
    Daily_reward_home_scr = 2,
    Leaderboard_btn = 3,
    Achievements_btn = 4,
    More_games_home_scr = 5,
    Settings_home_scr = 6,
    Settings_gameplay_btn = 7,
    Exit_btn_settings = 8,
    Sound_btn_settings = 9,
    Music_btn_settings = 10,
    Restart_btn_settings = 11,
    Close_btn_settings = 12,
    Help_btn = 13,
    Hint_btn = 14,
    Skip_level_btn = 15,
    Skip_minigame_btn = 16,
    Default = 17,
  };
  enum class MainMenuOrGameplay : int32_t { MainMenu = 0, GamePlay = 1 };

  ButtonType type = ButtonType::Default;

  // The button's clicks are heard while enabled.
  void OnEnable() override;
  void OnDisable() override;

  void ButtonClicked();
  void LogClickButton(std::string /*log*/, MainMenuOrGameplay /*position*/) {}
  // On the fourth level of the play list (index 3), the funnel's help and hint button steps.
  void Level4HelpClick();
  void Level4HintClick();

 private:
  engine::ListenerId clickListener_ = 0;
};
