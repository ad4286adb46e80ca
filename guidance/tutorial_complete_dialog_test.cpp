/*
 * Plays the end of the tutorial through the dialog hub, level loader, level order and tutorial
 * listener together. A "FinishTutorial" reaction opens the level-done screen, its continue button
 * leads to the tutorial-complete screen, and continuing there loads the next level and pays the
 * reward. The fixture's constructor leaves the tutorial level loaded and the list of dialog events
 * emptied, so each test reads just the events it causes. Results are read from that list, the
 * wallet, the log and the stored preferences.
 */
#include "guidance/tutorial_complete_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "economy/economy_manager.h"
#include "engine/data/preferences.h"
#include "engine/ui/button.h"
#include "guidance/tutorial_listener.h"
#include "level/input/input_manager.h"
#include "level/reactions/reaction_controller.h"
#include "services/game_services_controller.h"
#include "shell/game_details.h"
#include "shell/level_done_dialog.h"
#include "shell/level_manager.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using Economy::EconomyManager;
using Economy::Rewards::RewardableItem;
using engine::Preferences;
using ::testing::ElementsAre;

// The level order over the last tutorial level and the first office, the level-done screen, the
// tutorial-complete screen with its reward of 30 coins, and the tutorial's end listener.
class TutorialCompleteTest : public ShellFixture {
 protected:
  TutorialCompleteTest() {
    Hub();
    reactions = CreateWith<ReactionController>("Reactions");
    loader = CreateWith<LevelManager>("Loader");
    order = OrderOver(loader, {"Office_T04_01", "Office_01_01"});
    economy = CreateWith<EconomyManager>("Economy");
    economy->inventory = &wallet;
    CreateWith<GameServicesController>("Game services");
    CreateWith<TutorialListener>("Tutorial end");
    input = CreateWith<InputManager>("Input");

    levelDone = Screen(DialogIDs::LevelDone);
    levelDone->playOpenSound = levelDone->playCloseSound = false;
    // The screen's component goes on the first child of the first child, the content object, and
    // not on the dialog instance itself.
    engine::SceneObject* doneContent = &levelDone->gameObject().transform().GetChild(0)->GetChild(0)->gameObject();
    auto* doneDialog = doneContent->AddComponent<LevelDoneDialog>();
    levelDoneContinue = CreateWith<engine::Button>("Continue", doneContent);
    doneDialog->continueBtn = levelDoneContinue;
    doneDialog->rewardItem = &levelReward;

    complete = Screen(DialogIDs::TutorialCompleteDialog);
    complete->playOpenSound = complete->playCloseSound = false;
    engine::SceneObject* content = &complete->gameObject().transform().GetChild(0)->GetChild(0)->gameObject();
    dialog = content->AddComponent<TutorialCompleteDialog>();
    amount = CreateWith<engine::RichText>("Amount", content);
    RewardableItem::OneReward coins;
    coins.itemType = RewardableItem::OneReward::ItemType::Coins;
    coins.amount = 30;
    // One entry of 30 coins meets the dialog's need for at least one reward, and gives both the
    // "30" on screen and the later wallet gain.
    tutorialReward.rewards = {coins};
    dialog->tutorialReward = &tutorialReward;
    dialog->gameDetails = &ratings;
    dialog->reward_amount = amount;
    Step();
    RunFor(1.1);  // the tutorial level is wired
    // Set by hand, as the test finishes the level by a reaction without playing it.
    order->isActiveLevelPlaying = true;
    // Drops the events raised during setup, so the exact lists in the tests start from nothing.
    TakeDialogEvents();
  }

  ReactionController* reactions = nullptr;
  InputManager* input = nullptr;
  LevelManager* loader = nullptr;
  LevelOrder* order = nullptr;
  Economy::Inventory::UserInventory wallet;
  EconomyManager* economy = nullptr;
  DialogInstance* levelDone = nullptr;
  engine::Button* levelDoneContinue = nullptr;
  DialogInstance* complete = nullptr;
  TutorialCompleteDialog* dialog = nullptr;
  engine::RichText* amount = nullptr;
  // The dialogs are given pointers to these, so they are fixture members rather than locals of the
  // constructor.
  RewardableItem levelReward, tutorialReward;
  GameDetails ratings;
};

TEST_F(TutorialCompleteTest, TheLastTutorialLevelEndsOnItsScreenAndContinuingLoadsTheNextLevelWithTheReward) {
  ASSERT_EQ(loader->singleLevel->levelName, "Office_T04_01");
  reactions->InvokeReaction("FinishTutorial", ReactionObject::CompletionType::Normal);
  EXPECT_TRUE(ContentShown(levelDone));
  levelDoneContinue->Press();
  // The screen closes the level-done screen again as it opens.
  EXPECT_THAT(TakeDialogEvents(),
              ElementsAre("show LevelDone", "close LevelDone", "show TutorialCompleteDialog", "close LevelDone"));
  ASSERT_TRUE(ContentShown(complete));
  EXPECT_EQ(amount->GetText(), "30");
  EXPECT_EQ(log.Count("GAME CENTER - INITIALIZE"), 1);
  EXPECT_EQ(loader->singleLevel->levelName, "Office_T04_01");  // the next level waits for this screen
  // Read after the level-done screen has closed, so the difference checked below is the tutorial
  // reward alone.
  const int coins = wallet.coinsBalance;

  dialog->ContinueButtonClicked();
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close TutorialCompleteDialog"));
  EXPECT_FALSE(ContentShown(complete));
  EXPECT_EQ(loader->singleLevel->levelName, "Office_01_01");
  EXPECT_EQ(wallet.coinsBalance, coins + 30);
  EXPECT_EQ(log.Count("RATE THE GAME"), 1);
  // The stored key is what keeps a later continue from asking again, as the next test shows.
  EXPECT_EQ(Preferences::GetString("GameRatedGameOver"), "aaa");
}

// Either stored key is enough to suppress the request; with neither, the back key closes the
// screen and asks once.
TEST_F(TutorialCompleteTest, TheBackKeyContinuesAndARatingIsAskedForOnlyOnce) {
  struct Case {
    const char* stored;  // a rating key stored before
    int asked;
  };
  for (const Case& c : {Case{"GameRated", 0}, Case{"GameRatedGameOver", 0}, Case{nullptr, 1}}) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    // Both keys go first, since the continue of an earlier round may have stored one and would
    // change the count of this round.
    Preferences::DeleteKey("GameRated");
    Preferences::DeleteKey("GameRatedGameOver");
    if (c.stored) Preferences::SetString(c.stored, "aaa");
    log.Clear();
    ui->showDialog.Invoke(DialogIDs::TutorialCompleteDialog);
    // Discards the events of opening, so the check below sees what the back key caused.
    TakeDialogEvents();
    input->systemBackButton.Invoke();
    // Just the close is required here; other dialog events may come with it.
    EXPECT_THAT(TakeDialogEvents(), ::testing::Contains("close TutorialCompleteDialog"));
    EXPECT_EQ(log.Count("RATE THE GAME"), c.asked);
  }
}

}  // namespace
}  // namespace shell_testing
