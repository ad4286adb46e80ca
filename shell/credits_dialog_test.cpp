/*
 * Checks the tester sequence against a wallet that starts with 5 coins and no hints or skips. The
 * switch-off test runs in both build types, while the preprocessor picks one of the other two to
 * match the build.
 */
#include "shell/credits_dialog.h"

#include <gtest/gtest.h>

#include "economy/user_inventory.h"
#include "shell/constants.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using Press = CreditsDialog::ButtonType;

class CreditsDialogTest : public ShellFixture {
 protected:
  CreditsDialogTest() {
    wallet.coinsBalance = 5;
    wallet.hintsBalance = 0;
    wallet.skipsBalance = 0;
    // Created inactive so that the wallet is assigned before the component is first enabled.
    engine::SceneObject* o = scene().CreateInactiveObject("Credits");
    credits = o->AddComponent<CreditsDialog>();
    credits->inventory = &wallet;
    o->SetActive(true);
  }
  // The switch is static and outlives the fixture, so it is put back for the next test.
  ~CreditsDialogTest() override { Constants::cheatEnabled = false; }

  void PressSequence() {
    for (Press p : CreditsDialog::kSequence) credits->ClickedButton(p);
  }

  Economy::Inventory::UserInventory wallet;
  CreditsDialog* credits = nullptr;
};

TEST_F(CreditsDialogTest, TheTesterSequenceGrantsNothingWhileTheCheatSwitchIsOff) {
  PressSequence();
  // The direct call covers the payout's own check, apart from the button path.
  credits->Reward();
  EXPECT_EQ(wallet.coinsBalance, 5);
  EXPECT_EQ(wallet.hintsBalance, 0);
}

#ifndef NDEBUG
TEST_F(CreditsDialogTest, InADebugBuildTheWholeSequenceGrantsTheTesterStockWhileTheSwitchIsOn) {
  Constants::cheatEnabled = true;
  // A wrong press starts over (a first-press button counts as the new start).
  credits->ClickedButton(Press::Button1);
  credits->ClickedButton(Press::Button2);
  // Two presses have matched and Button3 is due; Button2 is not the first button either, so the
  // count falls from 2 to 0.
  credits->ClickedButton(Press::Button2);
  EXPECT_EQ(credits->code, 0);
  credits->ClickedButton(Press::Button1);
  credits->ClickedButton(Press::Button2);
  credits->gameObject().SetActive(false);
  credits->gameObject().SetActive(true);  // reopening clears the progress
  EXPECT_EQ(credits->code, 0);
  PressSequence();
  // The wallet goes from 5 to 10005 coins, which also shows that the stock was paid once.
  EXPECT_EQ(wallet.coinsBalance, 5 + CreditsDialog::kRewardCoins);
  EXPECT_EQ(wallet.hintsBalance, CreditsDialog::kRewardHints);
  EXPECT_EQ(wallet.skipsBalance, CreditsDialog::kRewardSkips);
  EXPECT_EQ(credits->code, 0);
}
#else
TEST_F(CreditsDialogTest, AReleaseBuildHasNoTesterSequenceEvenWithTheSwitchOn) {
  Constants::cheatEnabled = true;
  PressSequence();
  credits->Reward();
  EXPECT_EQ(wallet.coinsBalance, 5);
  EXPECT_EQ(credits->code, 0);
}
#endif

}  // namespace
}  // namespace shell_testing
