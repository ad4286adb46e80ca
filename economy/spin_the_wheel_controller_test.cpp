/*
 * Drives the wheel controller through simulated frames and a set clock, and checks its state, its
 * events, the stored time of the last spin and the dialogs it raises. Tests of the running state
 * use the fixture's controller. Tests of a launch restart or relaunch the engine, set the clock,
 * write the preferences and only then create a controller, because the stored time is read in
 * Start. The first state check comes 3 seconds after that, which is why so many tests run for 3.1
 * seconds.
 */
#include "economy/spin_the_wheel_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <stdexcept>
#include <string>

#include "economy/economy_ui.h"
#include "economy/spin_wheel_test_fixture.h"
#include "engine/data/preferences.h"

namespace economy_testing {
namespace {

using engine::DateTime;
using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class WheelStateTest : public SpinWheelFixture {
 protected:
  // Counts the state checks, since each one raises the event once, whether or not the state
  // differs from before.
  WheelStateTest() { controller->wheelStateChanged.AddListener([this] { ++stateChanges; }); }
  static DateTime LocalNow() { return DateTime::Now(); }
  // Seconds from `a` to `b`.
  static double Seconds(DateTime a, DateTime b) { return (b - a).TotalSeconds(); }
  int stateChanges = 0;
};

TEST_F(WheelStateTest, OnAFreshInstallTheWheelIsDisabledForThreeSecondsThenHasAFreeSpin) {
  ui->showDialog.Invoke(DialogIDs::MainMenu);
  EXPECT_EQ(controller->GetTimeOfLastFreeSpin(), LocalNow().AddDays(-10));
  // Ten days ago plus the default 43200 seconds, which is 12 hours.
  EXPECT_EQ(controller->GetTimeOfNextAvailableFreeSpin(), LocalNow().AddDays(-10).AddHours(12));
  // Two steps around the 3-second mark: at 2.98 nothing has happened yet, and the last 0.02 brings
  // the check.
  RunFor(2.98);
  EXPECT_EQ(controller->wheelState, WheelState::Disabled);
  EXPECT_EQ(stateChanges, 0);
  EXPECT_FALSE(spinButton->interactable);
  RunFor(0.02);
  EXPECT_EQ(controller->wheelState, WheelState::FreeSpinAvailable);
  EXPECT_EQ(stateChanges, 1);
  EXPECT_TRUE(spinButton->interactable);
  EXPECT_FALSE(controller->IsInvoking("TimerTick"));
}

// Sets the last spin by hand and calls the check directly, so no frame passes and the clock stands
// still between the two.
TEST_F(WheelStateTest, AFreeSpinNeedsStrictlyMoreThanTwelveHoursSinceTheLastOne) {
  struct Case {
    double secondsAgo;
    WheelState state;
  };
  // Exactly 43200 is locked and 0.0001 more is free. A spin 3600 seconds in the future is pulled
  // back to now, and so is locked as well.
  const Case cases[] = {{43200.0001, WheelState::FreeSpinAvailable}, {43200, WheelState::TimeLocked},
                        {43199, WheelState::TimeLocked},            {0, WheelState::TimeLocked},
                        {-3600, WheelState::TimeLocked},            {86400 * 30, WheelState::FreeSpinAvailable}};
  for (const Case& c : cases) {
    controller->timeOfLastFreeSpin = LocalNow().AddSeconds(-c.secondsAgo);
    controller->CheckSpinState();
    EXPECT_EQ(controller->wheelState, c.state) << c.secondsAgo;
    EXPECT_EQ(controller->IsInvoking("TimerTick"), c.state == WheelState::TimeLocked);
  }
  // Six cases, six checks: the ticks of the locked cases wait for a later frame, so they add none.
  EXPECT_EQ(stateChanges, 6);
}

// Follows one countdown from launch to unlock, in frames of 1/64 second, with a tick counter on
// wheelTimeChanged.
TEST_F(WheelStateTest, ATimeLockedWheelCountsDownOnceASecondAndUnlocksWhenTheTimeIsUp) {
  RestartEngine();  // a launch that reads the stored spin: the next one is due in ten seconds
  SetClock(start);
  const DateTime launched = LocalNow();
  // A spin 43190 seconds ago leaves 10 of the 43200 seconds to wait.
  economy_ui::WriteDateTime("timeOfLastFreeSpin", launched.AddSeconds(10 - 43200));
  SpinTheWheelController* c = CreateWith<SpinTheWheelController>("Wheel controller");
  int ticks = 0;
  c->wheelTimeChanged.AddListener([&] { ++ticks; });
  // This frame runs Start, so the check falls due 3 seconds after it, at 3 + 1/64 seconds from
  // launch.
  Step();
  RunFor(3);
  EXPECT_EQ(c->wheelState, WheelState::TimeLocked);
  EXPECT_EQ(c->timeOfNewAvailableSpin, launched.AddSeconds(10));
  EXPECT_EQ(c->timeOfNewAvailableSpin, c->GetTimeOfNextAvailableFreeSpin());
  EXPECT_EQ(ticks, 0);  // the first tick comes with the next frame
  Step();
  EXPECT_EQ(ticks, 1);
  // One frame, 3 seconds and one more frame have passed since launch, which leaves 6.96875 of the
  // 10 seconds.
  EXPECT_DOUBLE_EQ(c->secondsToNewSpin, 10 - 3 - 2.0 / 64);
  RunFor(6);
  // The first tick and six more, due at 4 + 1/64 up to 9 + 1/64 seconds from launch.
  EXPECT_EQ(ticks, 7);
  EXPECT_DOUBLE_EQ(c->secondsToNewSpin, 1 - 1.0 / 64);  // ticks due a second apart from the first due time
  EXPECT_EQ(c->wheelState, WheelState::TimeLocked);
  // The eighth tick comes at 10 + 1/64 seconds, so 1/64 below zero; that is strictly past the
  // lock, and the check it makes frees the wheel.
  RunFor(1);
  EXPECT_EQ(ticks, 8);
  EXPECT_LT(c->secondsToNewSpin, 0);
  EXPECT_EQ(c->wheelState, WheelState::FreeSpinAvailable);
  EXPECT_FALSE(c->IsInvoking("TimerTick"));
  RunFor(3);
  EXPECT_EQ(ticks, 8);
}

TEST_F(WheelStateTest, AMissingOrUnreadableLastSpinReadsAsTenDaysAgo) {
  // The empty string stands for no stored key at all. The last text is 1048576 characters long, to
  // show that the log quotes little of it.
  for (const std::string& stored : {std::string(), std::string("soon"), std::string("12.5"), std::string(1 << 20, '7')}) {
    SCOPED_TRACE(stored.substr(0, 20));
    RestartEngine();
    log.Clear();
    SetClock(start);
    if (!stored.empty()) Preferences::SetString("timeOfLastFreeSpin", stored);
    SpinTheWheelController* c = CreateWith<SpinTheWheelController>("Wheel controller");
    RunFor(3.1);
    EXPECT_EQ(c->wheelState, WheelState::FreeSpinAvailable);
    // Start runs one frame after creation and counts the ten days back from there, so the distance
    // is 1/64 second less than the time run.
    EXPECT_NEAR(Seconds(c->GetTimeOfLastFreeSpin(), LocalNow()), 10 * 86400 + 3.1 - 1.0 / 64, 1e-6);
    // An unreadable text is quoted short and dropped, not read again at every launch.
    EXPECT_FALSE(Preferences::HasKey("timeOfLastFreeSpin"));
    EXPECT_EQ(log.CountContaining("\"timeOfLastFreeSpin\" holds no date-time; read as missing; the key is dropped"),
              stored.empty() ? 0 : 1);
    for (const engine::LogLine& line : log.lines()) EXPECT_LE(line.text.size(), 200u) << line.text.substr(0, 300);
  }
}

// The device clock set back (or a corrupted store): a last spin stored in the future counts as now,
// so the wheel is locked for twelve hours at most, and the stored time is set right.
TEST_F(WheelStateTest, ALastSpinStoredInTheFutureCountsAsNow) {
  // One time a month ahead and one far in the future, to show that the size of the error makes no
  // difference.
  for (const DateTime stored : {start.AddDays(30), DateTime(2100, 1, 1, 0, 0, 0, engine::DateTimeKind::Utc)}) {
    RestartEngine();
    log.Clear();
    SetClock(start);
    const DateTime launched = LocalNow();
    economy_ui::WriteDateTime("timeOfLastFreeSpin", stored.ToLocalTime());
    SpinTheWheelController* c = CreateWith<SpinTheWheelController>("Wheel controller");
    RunFor(3.1);
    EXPECT_EQ(c->wheelState, WheelState::TimeLocked) << stored.ToString();
    // Now is the moment Start ran, a frame after launch, hence the small tolerance.
    EXPECT_NEAR(Seconds(launched, c->GetTimeOfLastFreeSpin()), 0, 0.1);
    // The corrected time must be in the store too, or the next launch would meet the future time
    // again.
    EXPECT_EQ(*DateTime::ParsePacked(Preferences::GetString("timeOfLastFreeSpin")), c->GetTimeOfLastFreeSpin());
    // The value dates from the latest tick, which may be up to a second old.
    EXPECT_NEAR(c->secondsToNewSpin, 43200 - 3.1, 1);
    EXPECT_EQ(log.CountContaining("\"timeOfLastFreeSpin\" holds", engine::LogLevel::Warning), 1);
  }
}

// A wheel whose weights cannot be drawn from is refused, and the menu button keeps the free spin.
TEST_F(WheelStateTest, ARefusedWheelKeepsTheFreeSpin) {
  struct Case {
    const char* name;
    std::array<float, 8> weights;
    const char* why;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One case for each way the weights can fail: a sum of 0, a value below 0 and one that is not
  // finite. The last text stops before the number, because NaN is not printed alike everywhere.
  const Case cases[] = {{"all 0", {0, 0, 0, 0, 0, 0, 0, 0}, "its weights add up to 0"},
                        {"negative", {1, 1, -1, 1, 1, 1, 1, 1}, "sector 2 weighs -1"},
                        {"not a number", {1, 1, 1, 1, 1, nan, 1, 1}, "sector 5 weighs"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    SetClock(start);
    Hub();
    Screen(DialogIDs::MainMenu);
    DialogInstance* screen = Screen(DialogIDs::SpinTheWheelDialog);
    auto* dialog = ContentOf(screen)->AddComponent<SpinTheWheelDialog>();
    // The wheel's verdict is kept from the first time it is asked for, so sectors and weights must
    // be in place before the dialog wakes or the button is pressed.
    for (int i = 0; i < 8; ++i) {
      bundles[size_t(i)]->probability = c.weights[size_t(i)];
      dialog->rewardableItems.emplace_back(bundles[size_t(i)].get());
    }
    auto* wheelController = CreateWith<SpinTheWheelController>("Wheel controller");
    RunFor(3.1);
    ASSERT_EQ(wheelController->wheelState, WheelState::FreeSpinAvailable);
    // Drops what was raised so far, so that the next call returns the click's events alone.
    TakeDialogEvents();
    wheelController->MainSpinButtonClicked();
    EXPECT_THAT(TakeDialogEvents(), IsEmpty());
    EXPECT_FALSE(Preferences::HasKey("timeOfLastFreeSpin"));
    // One line per wheel, however often it is asked, because the verdict is worked out and logged
    // once.
    EXPECT_EQ(log.CountContaining(std::string("the wheel is refused, it never spins: ") + c.why, engine::LogLevel::Error), 1);
  }
}

// Uses the spin 3.1 seconds after `start`, then launches the game twice more with the saves kept.
TEST_F(WheelStateTest, TheMenuButtonUsesTheFreeSpinBeforeTheWheelTurnsAndItStaysUsedAfterARelaunch) {
  KeepSaves();
  SetClock(start);
  Hub();
  Screen(DialogIDs::MainMenu);
  Screen(DialogIDs::SpinTheWheelDialog);
  SpinTheWheelController* c = CreateWith<SpinTheWheelController>("Wheel controller");
  RunFor(3.1);
  ASSERT_EQ(c->wheelState, WheelState::FreeSpinAvailable);
  TakeDialogEvents();
  c->MainSpinButtonClicked();
  // No frame has passed since the click, so the stored time equals the clock exactly.
  EXPECT_EQ(*DateTime::ParsePacked(Preferences::GetString("timeOfLastFreeSpin")), LocalNow());
  EXPECT_EQ(c->wheelState, WheelState::TimeLocked);
  EXPECT_TRUE(SpinTheWheelDialog::autoStartWheelOnEnable);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close MainMenu", "show SpinTheWheelDialog"));
  c->MainSpinButtonClicked();  // time-locked: nothing
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());

  // Eleven hours later the game starts again: still locked, for one more hour.
  Relaunch(start.AddHours(11));
  c = CreateWith<SpinTheWheelController>("Wheel controller");
  RunFor(3.1);
  EXPECT_EQ(c->wheelState, WheelState::TimeLocked);
  // Both the click and this moment lie 3.1 seconds into their run, so 12 hours less 11 leave
  // exactly 3600 seconds.
  EXPECT_NEAR(Seconds(LocalNow(), c->GetTimeOfNextAvailableFreeSpin()), 3600, 1e-6);
  // The check runs about 3 seconds into this launch, some 4 seconds past the twelfth hour from
  // `start`; less the 3.1 seconds before the click, that is about 0.9 seconds past the lock.
  Relaunch(start.AddHours(12).AddSeconds(1));
  c = CreateWith<SpinTheWheelController>("Wheel controller");
  RunFor(3.1);
  EXPECT_EQ(c->wheelState, WheelState::FreeSpinAvailable);
}

TEST_F(WheelStateTest, TheMenuButtonOpensTheWheelOnlyWhenASpinCanBeHad) {
  struct Case {
    WheelState state;
    std::vector<std::string> events;
    bool autoStart, video;
  };
  // The free spin has its own test above. The video case must stay last, because its click leaves
  // the static videoReadyForSpin set and the cases before it expect false.
  const Case cases[] = {
      {WheelState::Disabled, {}, false, false},
      {WheelState::TimeLocked, {}, false, false},
      {WheelState::VideoAvailable, {"close MainMenu", "show SpinTheWheelDialog"}, false, true},
  };
  for (const Case& c : cases) {
    // Set by hand, since CheckSpinState itself chooses between a free spin and the lock.
    controller->wheelState = c.state;
    TakeDialogEvents();
    controller->MainSpinButtonClicked();
    EXPECT_THAT(TakeDialogEvents(), ::testing::ElementsAreArray(c.events)) << engine::EnumName(c.state);
    EXPECT_EQ(SpinTheWheelDialog::autoStartWheelOnEnable, c.autoStart);
    EXPECT_EQ(SpinTheWheelDialog::videoReadyForSpin, c.video);
    // None of these clicks may spend the free spin.
    EXPECT_FALSE(Preferences::HasKey("timeOfLastFreeSpin"));
  }
  controller->wheelState = WheelState(7);
  EXPECT_THROW(controller->MainSpinButtonClicked(), std::out_of_range);
}

TEST_F(WheelStateTest, TheWheelComingToRestChecksTheStateAgain) {
  RunFor(3.1);
  OpenWheel();
  // The last spin is still ten days ago, so any new check must turn this back into a free spin.
  controller->wheelState = WheelState::TimeLocked;  // as if locked, though no spin was used
  stateChanges = 0;
  wheel->StartSpinning();
  RunFor(1);
  wheel->StopSpinning();
  ASSERT_TRUE(RunUntilRest());
  EXPECT_EQ(controller->wheelState, WheelState::FreeSpinAvailable);
  // The counter was cleared after the first check, so this one comes from the wheel stopping.
  EXPECT_EQ(stateChanges, 1);
}

}  // namespace
}  // namespace economy_testing
