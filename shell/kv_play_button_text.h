#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "shell/dialog_ids.h"
#include "shell/gameplay_screen.h"

namespace engine {
class Button;
class RichText;
}  // namespace engine
namespace Economy::Rewards {
class RewardableItem;
}
class GameDetails;

// The main menu: the play button, the label with the active level's number, the first-play
// pointer that taps the play button until the player first presses it, the rewards of a
// notification that opened the game and the buttons to the outside services.
class KvPlayButtonText : public engine::Component {
  ENGINE_TYPE(KvPlayButtonText, engine::Component)

 public:
  // The gameplay screen's test selector; nothing reads it.
  using ClickedNotifTestValue = GameplayScreen::ClickedNotifTestValue;

  static constexpr const char* kFirstPlayKey = "firstPlay";
  static constexpr const char* kSpinWheelKey = "spinWheel";
  static constexpr float kFirstPlayHelpDelay = 3;
  static constexpr float kFirstPlayHelpPeriod = 4;

  // Its authored text holds the placeholder "[x]".
  engine::Ref<engine::RichText> selectedLelvel;
  engine::Ref<engine::Button> playButton;
  engine::Ref<engine::SceneObject> coinsAmmount;
  // What the first-play pointer taps.
  engine::Ref<engine::SceneObject> playHintDummy;
  engine::Ref<engine::Button> leaderboardButton;
  engine::Ref<engine::Button> achievementsButton;
  engine::Ref<engine::Button> moreGamesButton;
  engine::Ref<engine::Button> specialOfferButton;
  // The gameplay screen's buttons, shown when play starts.
  engine::Ref<engine::SceneObject> gameplayHelpButton;
  engine::Ref<engine::SceneObject> gameplaySettingsButton;
  engine::Ref<GameDetails> gameDetails;
  ClickedNotifTestValue clickedNotifTest = ClickedNotifTestValue::default_val;
  engine::Ref<Economy::Rewards::RewardableItem> churnReward1;
  engine::Ref<Economy::Rewards::RewardableItem> churnReward2;
  engine::Ref<Economy::Rewards::RewardableItem> freeCoinsReward1;
  engine::Ref<Economy::Rewards::RewardableItem> motivationReward1;
  engine::Ref<Economy::Rewards::RewardableItem> freeHintsReward1;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  void PlayButtonClick();
  void SpecialOfferButtonClick();
  void LeaderboardButtonClick();
  void AchievementsButtonClick();
  void MoreGamesButtonClick();
  void UpdateLevelNumberText();
  void FirstPlayHelp();
  void CheckRewardedNotification();
  void RewardedNotificationClicked(std::string type);
  void ShowDialog(DialogIDs id);
  void CloseDialog(DialogIDs id);
  void CheckSpecialOffer();

  // `text` with every "[x]" (in Arabic also "x[]" and then "[]x", the placeholder as shaping
  // leaves it) replaced by `number`.
  static std::string FillLevelNumber(std::string text, int number);

 private:
  // Another screen than the menu is shown (over it).
  static bool DialogOverMenu();

  // The first-play pointer is up (shown by FirstPlayHelp, not stopped since).
  bool pointerShown_ = false;
  engine::ListenerId showListener_ = 0;
  engine::ListenerId closeListener_ = 0;
};
