/*
 * Tests the collect dialog on the spin wheel fixture: what it displays, that it leaves the
 * balances alone, and which dialogs it closes. The dialog is opened through the UI's show event or
 * by a finished spin, so its own enable and disable code runs as part of each test.
 */
#include "economy/dailyor_spin_reward_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "economy/spin_wheel_test_fixture.h"

namespace economy_testing {
namespace {

using ::testing::ElementsAre;

class CollectDialogTest : public SpinWheelFixture {
 protected:
  // Which icons of the collect dialog show, as "010".
  std::string Icons() const {
    std::string s;
    for (int i = 0; i < collect->rewardHolder->transform().childCount(); ++i)
      s += collect->rewardHolder->transform().GetChild(i)->gameObject().activeSelf() ? "1" : "0";
    return s;
  }
};

TEST_F(CollectDialogTest, ItShowsTheGrantedBundleAndGrantsNothingItself) {
  Constants::rewardableItemStatic = bundles[5].get();
  ui->showDialog.Invoke(DialogIDs::SpinCollectRewardDialog);
  EXPECT_TRUE(DailyorSpinRewardDialog::isEnabled);
  // Only child 1, the hints icon, is on, and the amount below makes it five hints.
  EXPECT_EQ(Icons(), "010");
  EXPECT_EQ(collect->rewardAmountText->GetText(), "5");
  collect->CollectButton();
  EXPECT_FALSE(collectScreen->dialogShown);
  EXPECT_FALSE(DailyorSpinRewardDialog::isEnabled);
  EXPECT_EQ(Balances(), "0/0/0");
}

TEST_F(CollectDialogTest, WithoutABundleItClosesAtOnce) {
  // No payload is set, so OnEnable raises the close while this Invoke is still running.
  ui->showDialog.Invoke(DialogIDs::SpinCollectRewardDialog);
  EXPECT_FALSE(collectScreen->dialogShown);
  EXPECT_FALSE(DailyorSpinRewardDialog::isEnabled);
}

TEST_F(CollectDialogTest, CollectingLeavesTheWheelOpenWhileASpinCanStillBeHad) {
  RunFor(3.1);
  OpenWheel();
  wheel->StartSpinning();
  RunFor(1);
  wheel->StopSpinning();
  ASSERT_TRUE(RunUntilRest());
  // The case needs a wheel that is not time-locked, or CollectButton would take its other branch.
  ASSERT_EQ(controller->wheelState, WheelState::FreeSpinAvailable);
  // Drops the events of the spin, so that the next take holds only what the back key caused.
  TakeDialogEvents();
  input->SystemBackButton();  // the wheel leaves the key to the collect dialog
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SpinCollectRewardDialog"));
  EXPECT_TRUE(wheelScreen->dialogShown);
  EXPECT_EQ(log.Count("Daily Spin Reward Dialog ELSE"), 1);
}

}  // namespace
}  // namespace economy_testing
