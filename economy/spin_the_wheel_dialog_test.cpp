#include "economy/spin_the_wheel_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "economy/spin_wheel_test_fixture.h"
#include "engine/core/random.h"

namespace economy_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using SpinWheelTest = SpinWheelFixture;

// From every sector the pin may be passing when the wheel is stopped, to every sector drawn: the
// table's deceleration brings the wheel to rest over the drawn one, which is granted and shown.
TEST_F(SpinWheelTest, FromEverySectorTheWheelComesToRestOnTheDrawnOneAndGrantsIt) {
  OpenWheel();
  for (const double dt : {1.0 / 60, 1.0 / 64}) {
    for (int from = 0; from < 8; ++from)
      for (int target = 0; target < 8; ++target) {
        SCOPED_TRACE("frames of " + std::to_string(dt) + " s, from " + std::to_string(from) + " to " +
                     std::to_string(target));
        OnlyDraws(target);
        wheel->StartSpinning();
        for (int i = 0; i < 10; ++i) Step(dt);
        ASSERT_EQ(wheel->GetCurrentSpeed(), 10);
        ASSERT_TRUE(RunUntilSector(from, dt));
        // Stops at varied places inside the sector, the first frame in it included.
        for (int wait = (from * 8 + target) % 12; wait > 0 && wheel->GetRewardField() == from; --wait) Step(dt);
        if (wheel->GetRewardField() != from) {
          ASSERT_TRUE(RunUntilSector(from, dt));
        }
        const std::string before = Balances();
        wheel->StopSpinning();
        ASSERT_TRUE(RunUntilRest(30, dt));
        EXPECT_EQ(wheel->GetRewardField(), target) << "at rest at " << Angle() << " degrees";
        EXPECT_EQ(Balances(), BalancesAfter(before, *bundles[size_t(wheel->GetRewardField())]));
        EXPECT_EQ(Constants::rewardableItemStatic.get(), bundles[size_t(wheel->GetRewardField())].get());
        EXPECT_TRUE(collectScreen->dialogShown);
        collect->CollectButton();
      }
  }
}

// The weights decide where the wheel rests: a seeded run of spins stopped at random moments lands
// on each sector about as often as its share of the total weight, never on one of weight 0.
TEST_F(SpinWheelTest, TheSectorsWeightsAreHowOftenTheWheelRestsOnThem) {
  const std::array<float, 8> weights = {1, 2, 3, 4, 0, 0, 5, 1};
  for (int i = 0; i < 8; ++i) bundles[size_t(i)]->probability = weights[size_t(i)];
  OpenWheel();
  std::array<int, 8> rests{};
  constexpr int kSpins = 320;
  for (int spin = 0; spin < kSpins; ++spin) {
    wheel->StartSpinning();
    RunFrames(10 + engine::Random::Range(0, 100), 1.0 / 60);
    wheel->StopSpinning();
    ASSERT_TRUE(RunUntilRest());
    ++rests[size_t(wheel->GetRewardField())];
    collect->CollectButton();
  }
  for (int i = 0; i < 8; ++i) {
    const double expected = kSpins * weights[size_t(i)] / 16.0;
    EXPECT_NEAR(rests[size_t(i)], expected, 4 * std::sqrt(expected) + 0.5) << "sector " << i;
  }
}

// Many seeded spins, each stopped at a random moment and then, at another random moment while it
// slows down, pressed again (the stop control, the exit button or the back key, as a player does):
// the sectors the wheel rests on follow the weights, by a chi-square bound, also for a sector of
// weight 2 %.
TEST_F(SpinWheelTest, SpinsStoppedAtRandomMomentsRestOnTheSectorsByTheirWeights) {
  const std::array<double, 8> weights = {40, 20, 12, 10, 8, 6, 2, 2};
  for (int i = 0; i < 8; ++i) bundles[size_t(i)]->probability = float(weights[size_t(i)]);
  engine::Random::InitState(2024);
  std::mt19937 moments(7);
  std::uniform_int_distribution<int> speedingFrames(1, 480), slowingFrames(1, 120), press(0, 2);
  OpenWheel();
  std::array<int, 8> rests{};
  constexpr int kSpins = 2400;
  for (int spin = 0; spin < kSpins; ++spin) {
    wheel->StartSpinning();
    RunFrames(speedingFrames(moments), 1.0 / 60);
    wheel->StopSpinning();
    RunFrames(slowingFrames(moments), 1.0 / 60);
    switch (press(moments)) {
      case 0: wheel->StopSpinning(); break;
      case 1: wheel->exitBtn->Press(); break;
      default: input->SystemBackButton(); break;
    }
    ASSERT_TRUE(RunUntilRest());
    ++rests[size_t(wheel->GetRewardField())];
    collect->CollectButton();
  }
  double chiSquare = 0;
  for (int i = 0; i < 8; ++i) {
    const double expected = kSpins * weights[size_t(i)] / 100;
    chiSquare += (rests[size_t(i)] - expected) * (rests[size_t(i)] - expected) / expected;
  }
  // 7 degrees of freedom: above 24.32 in one run of a thousand.
  EXPECT_LT(chiSquare, 24.32) << ::testing::PrintToString(rests);
}

TEST_F(SpinWheelTest, AnAutomaticStopComesWithinItsTimeAndLandsOnTheDrawnSector) {
  wheel->hasAutoStop = true;
  OpenWheel();
  for (int target : {3, 0, 6}) {
    OnlyDraws(target);
    wheel->StartSpinning();
    RunFor(7.98, 1.0 / 60);
    EXPECT_FALSE(wheel->decelerateWheel);
    RunFor(2.05, 1.0 / 60);
    EXPECT_TRUE(wheel->decelerateWheel);
    ASSERT_TRUE(RunUntilRest());
    EXPECT_EQ(wheel->GetRewardField(), target);
    collect->CollectButton();
  }
}

TEST_F(SpinWheelTest, TheControlSetsFollowTheSpin) {
  // A free spin from the menu.
  controller->wheelState = WheelState::FreeSpinAvailable;
  controller->MainSpinButtonClicked();
  EXPECT_TRUE(wheel->dialogActive);
  EXPECT_EQ(Controls(), 0);
  EXPECT_FALSE(SpinTheWheelDialog::autoStartWheelOnEnable);
  RunFor(0.49);
  EXPECT_FALSE(wheel->wheelIsSpinning);
  RunFor(0.02);
  EXPECT_TRUE(wheel->wheelIsSpinning);
  EXPECT_EQ(Controls(), 4);
  RunFor(1.69);
  EXPECT_EQ(Controls(), 4);
  RunFor(0.02);
  EXPECT_EQ(Controls(), 1);
  wheel->StopSpinning();
  EXPECT_EQ(Controls(), 4);
  ASSERT_TRUE(RunUntilRest());
  EXPECT_EQ(Controls(), 3);
  EXPECT_EQ(animator->speed, 0);
  EXPECT_EQ(sounds->played.back(), SoundItem::Wheel_Of_Fortune_End);

  // An early stop: the stop control does not come up once the wheel slows, and a second stop
  // (the exit button, the back key) changes nothing: the wheel still rests on the drawn sector.
  collect->CollectButton();  // time-locked: back to the menu
  EXPECT_FALSE(wheelScreen->dialogShown);
  OpenWheel();
  OnlyDraws(2);
  wheel->StartSpinning();
  RunFor(0.5);
  wheel->StopSpinning();
  const float deceleration = wheel->wheelDeceleration;
  RunFor(1.25);
  EXPECT_TRUE(wheel->decelerateWheel);
  EXPECT_EQ(Controls(), 4);
  OnlyDraws(5);
  wheel->StopSpinning();
  wheel->BackButton();
  EXPECT_EQ(wheel->wheelDeceleration, deceleration);
  EXPECT_EQ(Controls(), 4);
  ASSERT_TRUE(RunUntilRest());
  EXPECT_EQ(wheel->GetRewardField(), 2);
}

TEST_F(SpinWheelTest, ASpinCannotStartWhileOneRunsNorBeBoughtWithAVideo) {
  OpenWheel();
  wheel->StartSpinning();
  RunFor(1);
  wheel->StartSpinning();
  EXPECT_EQ(wheel->GetCurrentSpeed(), 10);
  wheel->SpinAgain();
  EXPECT_THAT(ads->requests, IsEmpty());
  wheel->StopSpinning();
  ASSERT_TRUE(RunUntilRest());
  wheel->SpinAgain();
  EXPECT_THAT(ads->requests, ElementsAre(std::pair<PurchasableItem*, Location>(nullptr, Location::SpinAgain)));
}

TEST_F(SpinWheelTest, ASpinBoughtWithAVideoGrantsLikeAFreeOneAndLeavesTheFreeSpinTime) {
  RunFor(3.1);
  ASSERT_EQ(controller->wheelState, WheelState::FreeSpinAvailable);
  controller->wheelState = WheelState::VideoAvailable;
  controller->MainSpinButtonClicked();
  EXPECT_TRUE(wheelScreen->dialogShown);
  EXPECT_EQ(Controls(), 2);
  EXPECT_FALSE(engine::Preferences::HasKey("timeOfLastFreeSpin"));

  ads->allAdsInitialized = true;
  OnlyDraws(4);
  wheel->SpinAgain();
  ads->RewardVideoWatched();  // the ad services hand the watched video to the open wheel
  EXPECT_TRUE(wheel->wheelIsSpinning);
  RunFor(2);
  wheel->StopSpinning();
  ASSERT_TRUE(RunUntilRest());
  EXPECT_EQ(wheel->GetRewardField(), 4);
  EXPECT_EQ(wallet.coinsBalance, 60);
  EXPECT_FALSE(engine::Preferences::HasKey("timeOfLastFreeSpin"));
  EXPECT_EQ(controller->wheelState, WheelState::FreeSpinAvailable);

  // With the dialog closed, a watched spin-again video finds no wheel.
  collect->CollectButton();
  wheel->BackButton();
  ads->currentLocation = Location::SpinAgain;
  ads->RewardVideoWatched();
  EXPECT_FALSE(wheel->wheelIsSpinning);
  EXPECT_EQ(log.Count("Greska: nije aktivan spin ekran"), 1);
}

TEST_F(SpinWheelTest, TheBackKeyAndTheExitButtonStopAnAcceleratingWheelAndCloseAResting) {
  RunFor(3.1);
  controller->MainSpinButtonClicked();  // the free spin: the wheel is time-locked from now on
  TakeDialogEvents();
  RunFor(1);
  ASSERT_TRUE(wheel->wheelIsSpinning);
  input->SystemBackButton();
  EXPECT_TRUE(wheel->decelerateWheel);
  EXPECT_TRUE(wheelScreen->dialogShown);
  const float deceleration = wheel->wheelDeceleration;
  OnlyDraws(wheel->GetRewardField() == 0 ? 1 : 0);
  wheel->exitBtn->Press();  // slowing down: nothing
  input->SystemBackButton();
  EXPECT_EQ(wheel->wheelDeceleration, deceleration);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());

  ASSERT_TRUE(RunUntilRest());
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show SpinCollectRewardDialog"));
  EXPECT_TRUE(DailyorSpinRewardDialog::isEnabled);
  // The collect dialog takes the key: it collects, and the time-locked wheel closes with it.
  input->SystemBackButton();
  EXPECT_THAT(TakeDialogEvents(),
              ElementsAre("close SpinCollectRewardDialog", "close SpinTheWheelDialog", "show MainMenu"));
  EXPECT_FALSE(DailyorSpinRewardDialog::isEnabled);
  EXPECT_EQ(log.Count("Daily Spin Reward Dialog TIME LOCKED"), 1);

  // At rest with no collect dialog the exit button closes the wheel to the menu.
  OpenWheel();
  TakeDialogEvents();
  wheel->exitBtn->Press();
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SpinTheWheelDialog", "show MainMenu"));
  wheel->exitBtn->Press();
  input->SystemBackButton();
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());  // closed: neither reaches it
  // The close button does not ask about the collect dialog.
  OpenWheel();
  DailyorSpinRewardDialog::isEnabled = true;
  wheel->BackButton();
  EXPECT_TRUE(wheelScreen->dialogShown);
  wheel->CloseButton();
  EXPECT_FALSE(wheelScreen->dialogShown);
  DailyorSpinRewardDialog::isEnabled = false;
}

// The exit button and the back key do nothing while the free spin is about to start, and a wheel
// dialog that closes meanwhile (by the dialog hub) takes its pending start with it: no hidden
// wheel turns. The drawn spin stays stored for the next launch.
TEST_F(SpinWheelTest, TheFreeSpinsStartIsNotLeftBehindByAClosedDialog) {
  RunFor(3.1);
  OnlyDraws(6);
  controller->MainSpinButtonClicked();
  TakeDialogEvents();
  EXPECT_EQ(engine::Preferences::GetInt(SpinTheWheelDialog::kPendingSectorKey, -1), 6);
  EXPECT_EQ(engine::Preferences::GetString(SpinTheWheelDialog::kPendingRewardKey), bundles[6]->GetJson());
  wheel->exitBtn->Press();
  input->SystemBackButton();
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
  RunFor(0.6);
  EXPECT_TRUE(wheel->wheelIsSpinning);
  wheel->StopSpinning();
  ASSERT_TRUE(RunUntilRest());
  EXPECT_EQ(wheel->GetRewardField(), 6);
  EXPECT_FALSE(engine::Preferences::HasKey(SpinTheWheelDialog::kPendingSectorKey));
  EXPECT_FALSE(engine::Preferences::HasKey(SpinTheWheelDialog::kPendingRewardKey));
  collect->CollectButton();

  // Closed by the hub before the start.
  controller->timeOfLastFreeSpin = controller->timeOfLastFreeSpin.AddDays(-1);
  controller->CheckSpinState();
  controller->MainSpinButtonClicked();
  ui->closeDialog.Invoke(DialogIDs::SpinTheWheelDialog);
  RunFor(2.5);
  EXPECT_FALSE(wheel->wheelIsSpinning);
  EXPECT_EQ(animator->speed, 0);
  EXPECT_FALSE(wheel->IsInvoking());
  EXPECT_TRUE(engine::Preferences::HasKey(SpinTheWheelDialog::kPendingRewardKey));
}

TEST_F(SpinWheelTest, TheSectorUnderThePinComesFromTheAngle) {
  struct Case {
    float angle;
    bool bottom;
    int field;
  };
  const Case cases[] = {{0, false, 0},     {10, false, 0},     {44.9f, false, 0},  {45, false, 1},   {200, false, 4},
                        {359.9f, false, 7}, {10, true, 4},      {200, true, 0},     {179.5f, true, 7}, {180, true, 0},
                        {0, true, 4},       {315.5f, true, 3}};
  for (const Case& c : cases) {
    wheel->isPinInTheBottom = c.bottom;
    wheel->wheelPivot->gameObject().transform().SetLocalEulerAngles({0, 0, c.angle});
    EXPECT_EQ(wheel->GetRewardField(), c.field) << c.angle << (c.bottom ? " bottom" : " top");
  }
}

TEST_F(SpinWheelTest, ADecelerationIsNudgedNearTheSectorEdges) {
  struct Case {
    float angle, change;
  };
  const Case cases[] = {{44, -0.1f},  {42.5f, -0.1f}, {42, 0},     {45, 0},    {46, 0.1f},  {47.9f, 0.1f},
                        {48, 0},      {0, 0},         {0.5f, 0.1f}, {359, -0.1f}, {357, 0},   {22.5f, 0},
                        {-44, 0.1f},  {-46, -0.1f},   {314, -0.1f}, {316, 0.1f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(wheel->GetAdjustedDeceleration(3, c.angle), 3 + c.change) << c.angle;
}

TEST_F(SpinWheelTest, TheDrawPicksTheFirstSectorWhoseRunningWeightReachesThePick) {
  std::vector<engine::Ref<RewardableItem>> items(wheel->rewardableItems.begin(), wheel->rewardableItems.end());
  for (auto& b : bundles) b->probability = 0;
  EXPECT_EQ(wheel->GetTargetRewardIndex(items), 0);  // a pick of 0 takes the first, weight 0 or not
  EXPECT_EQ(wheel->GetTargetRewardIndex({}), -1);
  bundles[7]->probability = 2;
  for (int i = 0; i < 20; ++i) EXPECT_EQ(wheel->GetTargetRewardIndex(items), 7);
  // A ninth item counts as the first sector.
  RewardableItem ninth;
  ninth.probability = 5;
  bundles[7]->probability = 0;
  items.emplace_back(&ninth);
  EXPECT_EQ(wheel->GetTargetRewardIndex(items), 0);
}

TEST_F(SpinWheelTest, TheDeceleratingTableEntryFollowsTheDistanceToTheTarget) {
  for (int field = 0; field < 8; ++field)
    for (int target = 0; target < 8; ++target) {
      wheel->wheelPivot->gameObject().transform().SetLocalEulerAngles({0, 0, 45.0f * field + 22.5f});
      OnlyDraws(target);
      wheel->SetupTargetReward();
      const int d = (field - target + 8) % 8;
      EXPECT_FLOAT_EQ(wheel->wheelDeceleration, wheel->referentDeccelerations[size_t((d + 3) % 8)])
          << field << " -> " << target;
    }
}

TEST_F(SpinWheelTest, TheLabelsShowTheirSectorsBundles) {
  OpenWheel();
  const char* texts[] = {"20", "X1", "40", "X3", "60", "X5", "80", "X7"};
  const int icons[] = {0, 1, 0, 2, 0, 1, 0, 2};
  for (int i = 0; i < 8; ++i) {
    const SpinTheWheelReward& label = *wheel->spinTheWheelRewards[size_t(i)];
    EXPECT_EQ(label.amountText->GetText(), texts[i]);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(label.rewards[size_t(k)]->activeSelf(), k == icons[i]) << i << " " << k;
  }
  RewardableItem odd;
  odd.rewards = {Reward(RewardKind(7), 1)};
  EXPECT_THROW(wheel->spinTheWheelRewards[0]->SetReward(&odd), std::out_of_range);
  odd.rewards.clear();
  wheel->spinTheWheelRewards[0]->SetReward(&odd);
  EXPECT_EQ(log.CountContaining("has no entry to show", engine::LogLevel::Error), 1);
  EXPECT_EQ(wheel->spinTheWheelRewards[0]->amountText->GetText(), "20");
}

}  // namespace
}  // namespace economy_testing
