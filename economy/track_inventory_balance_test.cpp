/*
 * Drives a balance text through enabling, counting, retargeting, waiting and disabling, and checks
 * the label it writes. The tests change the wallet directly and then invoke the refresh event
 * themselves, since the wallet's own methods do not raise it; frames of a chosen length then move
 * the count.
 */
#include "economy/track_inventory_balance.h"

#include <gtest/gtest.h>

#include <string>

#include "economy/economy_test_fixture.h"
#include "engine/ui/rich_text.h"

namespace economy_testing {
namespace {

class BalanceTextTest : public EconomyFixture {
 protected:
  BalanceTextTest() {
    Step();  // the manager's first frame
    wallet.coinsBalance = 1000;
  }
  // The object stays inactive until its fields are set, because activating it runs OnEnable, which
  // writes the label at once from `itemType`, `prefix` and `sufix`.
  TrackInventoryBalance* Display(ItemType type = ItemType::Coins) {
    engine::SceneObject* object = scene().CreateInactiveObject("Coins text");
    label = object->AddComponent<engine::RichText>();
    display = object->AddComponent<TrackInventoryBalance>();
    display->itemType = type;
    display->prefix = "Coins: ";
    display->sufix = " c";
    object->SetActive(true);
    return display;
  }
  // Frames until the shown value reaches `target`, counting the frames whose text changed.
  int StepsTo(int target, double frame) {
    int steps = 0;
    // The cap makes a count that never arrives fail the test instead of hanging it.
    for (int i = 0; i < 10000 && display->balance != target; ++i) {
      const std::string before = label->GetText();
      Step(frame);
      if (label->GetText() != before) ++steps;
    }
    return steps;
  }

  engine::RichText* label = nullptr;
  TrackInventoryBalance* display = nullptr;
};

TEST_F(BalanceTextTest, EnablingShowsTheBalanceAtOnceAndEveryLaterChangeCounts) {
  Display();
  EXPECT_EQ(label->GetText(), "Coins: 1000 c");
  wallet.AddCoins(3);
  EconomyManager::refreshInventory.Invoke();
  EXPECT_EQ(label->GetText(), "Coins: 1000 c");  // counted, not jumped
  Step();
  EXPECT_EQ(label->GetText(), "Coins: 1001 c");
  RunFrames(5);
  EXPECT_EQ(label->GetText(), "Coins: 1003 c");
  EXPECT_FALSE(display->animateBalance);
}

// From 1000 the gap shrinks by 100 five times to 500, by 10 forty times to 100, by 5 eighteen
// times to 10, then by 1 ten times: 5 + 40 + 18 + 10 = 73.
TEST_F(BalanceTextTest, CountingFrom1000To0TakesSeventyThreeSteps) {
  Display();
  wallet.TryToSpendCoins(1000, "test");
  EconomyManager::refreshInventory.Invoke();
  // Frames longer than refreshTime: one step per frame.
  EXPECT_EQ(StepsTo(0, 1.0 / 30), 73);
  EXPECT_EQ(label->GetText(), "Coins: 0 c");

  // Counting up uses the same steps; frames shorter than refreshTime wait for it to pass.
  wallet.AddCoins(11);
  EconomyManager::refreshInventory.Invoke();
  const double start = now();
  EXPECT_EQ(StepsTo(11, 0.004), 7);              // 5, then one by one to 11
  EXPECT_NEAR(now() - start, 7 * 0.012, 0.002);  // a step every third frame
}

TEST_F(BalanceTextTest, TheStepFollowsTheRemainingGap) {
  struct Case {
    int gap, step;
  };
  // Both sides of each threshold: a gap of 500 still steps by 10, 501 by 100.
  for (const Case c :
       {Case{501, 100}, Case{500, 10}, Case{101, 10}, Case{100, 5}, Case{11, 5}, Case{10, 1}, Case{1, 1}})
    EXPECT_EQ(TrackInventoryBalance::StepFor(c.gap), c.step) << c.gap;
}

TEST_F(BalanceTextTest, AChangeWhileCountingRetargetsTheCount) {
  Display();
  wallet.TryToSpendCoins(1000, "test");
  EconomyManager::refreshInventory.Invoke();
  RunFrames(3, 1.0 / 30);
  EXPECT_EQ(display->balance, 700);
  wallet.AddCoins(690);
  EconomyManager::refreshInventory.Invoke();
  Step(1.0 / 30);
  EXPECT_EQ(display->balance, 699);  // the gap to 690 is 10: one by one, downwards
  EXPECT_EQ(StepsTo(690, 1.0 / 30), 9);
}

TEST_F(BalanceTextTest, ADisplayEnabledBeforeTheManagerWaitsUntilItExists) {
  RestartEngine();
  wallet.hintsBalance = 4;
  Display(ItemType::Hints);
  EXPECT_EQ(label->GetText(), "");
  // Covers several 0.1 s retries, each finding no manager and asking again.
  RunFor(0.35);
  EXPECT_EQ(label->GetText(), "");
  EXPECT_TRUE(display->IsInvoking("SetListener"));
  CreateWith<EconomyManager>("Late economy")->inventory = &wallet;
  // Just over one retry period. `trackInstant` is still set from enabling, so 4 appears without a
  // count.
  RunFor(0.11);
  EXPECT_EQ(label->GetText(), "Coins: 4 c");
  wallet.AddHints(1);
  EconomyManager::refreshInventory.Invoke();
  RunFrames(3);
  EXPECT_EQ(label->GetText(), "Coins: 5 c");
}

TEST_F(BalanceTextTest, ADisabledDisplayStopsListeningAndShowsTheBalanceAgainWhenEnabled) {
  Display();
  display->gameObject().SetActive(false);
  wallet.AddCoins(-400);
  EconomyManager::refreshInventory.Invoke();
  RunFrames(3);
  EXPECT_EQ(label->GetText(), "Coins: 1000 c");
  // Enabling sets `trackInstant` again, so 600 shows at once instead of being counted down from
  // 1000.
  display->gameObject().SetActive(true);
  EXPECT_EQ(label->GetText(), "Coins: 600 c");
}

}  // namespace
}  // namespace economy_testing
