/*
 * Listens to the button on its own object and passes help and hint clicks on to the funnel log, if
 * the started level is the fourth of the play list. ButtonClicked picks the path by the kind set
 * in the type field. The level is looked up at the click, not on enabling, so one button can stay
 * silent on one level and report on another.
 */
#include "guidance/log_main_menu_screen_buttons.h"

#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "guidance/ftu_events_log.h"
#include "shell/level_order.h"

namespace {

// Play list indices start at 0, so the fourth level is 3.
constexpr int kFourthLevel = 3;

// Logs the operation only for that level: with a started index of 2 it returns, with 3 it passes
// the name on. Without a level order or a funnel log the click is dropped quietly.
void OnFourthLevel(const char* operation) {
  const LevelOrder* order = LevelOrder::instance.get();
  if (!order || order->startedLevelIndex != kFourthLevel) return;
  if (FTUEventsLog* funnel = FTUEventsLog::instance.get()) funnel->Log(operation);
}

}  // namespace

void LogMainMenuScreenButtons::OnEnable() {
  if (engine::Button* button = GetComponent<engine::Button>())
    clickListener_ = button->onClick.AddListener([this] { ButtonClicked(); }, this);
}

void LogMainMenuScreenButtons::OnDisable() {
  if (engine::Button* button = GetComponent<engine::Button>()) button->onClick.RemoveListener(clickListener_);
  // Forgets the id, which belongs to the registration just removed; the next enabling stores a new
  // one.
  clickListener_ = 0;
}

void LogMainMenuScreenButtons::ButtonClicked() {
  using B = ButtonType;
  switch (type) {
    case B::Shop_btn_home_scr:
    case B::Levels_home_scr:
    case B::Daily_reward_home_scr:
    case B::Leaderboard_btn:
    case B::Achievements_btn:
    case B::More_games_home_scr:
    case B::Settings_home_scr:
      // These home screen kinds share one call, whose body in the header is empty, so their clicks
      // leave no trace.
      LogClickButton(engine::EnumName(type), MainMenuOrGameplay::MainMenu);
      break;
    case B::Help_btn:
      Level4HelpClick();
      break;
    case B::Hint_btn:
      Level4HintClick();
      break;
    // The settings, skip and default kinds end here.
    default:
      break;
  }
}

void LogMainMenuScreenButtons::Level4HelpClick() { OnFourthLevel("LogT4_01_03_HelpBtnClick"); }
void LogMainMenuScreenButtons::Level4HintClick() { OnFourthLevel("LogT4_01_04_HintBtnClick"); }

using ButtonType = LogMainMenuScreenButtons::ButtonType;
// Pairs each kind with its name as text. A kind added to or renamed in the enum needs the same
// change here.
ENGINE_REGISTER_ENUM(ButtonType, {"Shop_btn_home_scr", ButtonType::Shop_btn_home_scr},
                     {"Levels_home_scr", ButtonType::Levels_home_scr},
                     {"Daily_reward_home_scr", ButtonType::Daily_reward_home_scr},
                     {"Leaderboard_btn", ButtonType::Leaderboard_btn}, {"Achievements_btn", ButtonType::Achievements_btn},
                     {"More_games_home_scr", ButtonType::More_games_home_scr},
                     {"Settings_home_scr", ButtonType::Settings_home_scr},
                     {"Settings_gameplay_btn", ButtonType::Settings_gameplay_btn},
                     {"Exit_btn_settings", ButtonType::Exit_btn_settings},
                     {"Sound_btn_settings", ButtonType::Sound_btn_settings},
                     {"Music_btn_settings", ButtonType::Music_btn_settings},
                     {"Restart_btn_settings", ButtonType::Restart_btn_settings},
                     {"Close_btn_settings", ButtonType::Close_btn_settings}, {"Help_btn", ButtonType::Help_btn},
                     {"Hint_btn", ButtonType::Hint_btn}, {"Skip_level_btn", ButtonType::Skip_level_btn},
                     {"Skip_minigame_btn", ButtonType::Skip_minigame_btn}, {"Default", ButtonType::Default})
using MainMenuOrGameplay = LogMainMenuScreenButtons::MainMenuOrGameplay;
ENGINE_REGISTER_ENUM(MainMenuOrGameplay, {"MainMenu", MainMenuOrGameplay::MainMenu},
                     {"GamePlay", MainMenuOrGameplay::GamePlay})

ENGINE_REGISTER_TYPE(LogMainMenuScreenButtons) {
  t.Field("type", &LogMainMenuScreenButtons::type);
  t.Method("ButtonClicked", &LogMainMenuScreenButtons::ButtonClicked);
  t.Method("Level4HelpClick", &LogMainMenuScreenButtons::Level4HelpClick);
  t.Method("Level4HintClick", &LogMainMenuScreenButtons::Level4HintClick);
}
