/*
 * Drives the menu's spin button through the controller, the menu and the clock of the shared
 * fixture. The first two tests set the controller's fields and raise its events by hand to check
 * how states and seconds map to what the button shows. The other two follow a real spin and the
 * closing and reopening of the menu.
 */
#include "economy/main_spin_button.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "economy/spin_wheel_test_fixture.h"

namespace economy_testing {
namespace {

class MainSpinButtonTest : public SpinWheelFixture {
 protected:
  // The menu has to be open for the button to be enabled and listening.
  MainSpinButtonTest() { ui->showDialog.Invoke(DialogIDs::MainMenu); }
};

TEST_F(MainSpinButtonTest, TheButtonShowsTheWheelsState) {
  struct Case {
    WheelState state;
    bool time, badge, clickable;
  };
  const Case cases[] = {{WheelState::Disabled, false, false, false},
                        {WheelState::FreeSpinAvailable, false, true, true},
                        {WheelState::VideoAvailable, false, false, true},
                        {WheelState::TimeLocked, true, false, false}};
  for (const Case& c : cases) {
    controller->wheelState = c.state;
    controller->wheelStateChanged.Invoke();
    EXPECT_EQ(menuButton->timeObject->activeSelf(), c.time) << engine::EnumName(c.state);
    EXPECT_EQ(menuButton->notifIcon->activeSelf(), c.badge) << engine::EnumName(c.state);
    EXPECT_EQ(spinButton->interactable, c.clickable) << engine::EnumName(c.state);
  }
  // The value 4 matches no case of the handler's switch, so it reaches the throwing default.
  controller->wheelState = WheelState(4);
  EXPECT_THROW(menuButton->WheelStateChanged(), std::out_of_range);
}

TEST_F(MainSpinButtonTest, TheCountdownReadsHoursMinutesAndSeconds) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 61 seconds give one minute and one second, a negative rest shows as zero, and the hours run
  // past two digits at 360000 seconds.
  const Case cases[] = {{43199.9, "11:59:59"}, {3600, "01:00:00"}, {61, "00:01:01"},
                        {0.5, "00:00:00"},     {-2, "00:00:00"},   {360000, "100:00:00"}};
  for (const Case& c : cases) {
    controller->secondsToNewSpin = c.seconds;
    controller->wheelTimeChanged.Invoke();
    EXPECT_EQ(menuTime->GetText(), c.text) << c.seconds;
  }
}

TEST_F(MainSpinButtonTest, AfterAFreeSpinTheButtonCountsDownToTheNextOne) {
  RunFor(3.1);
  ASSERT_TRUE(spinButton->interactable);
  spinButton->Press();
  EXPECT_FALSE(menu->dialogShown);
  ui->showDialog.Invoke(DialogIDs::MainMenu);  // back on the menu at once
  EXPECT_FALSE(spinButton->interactable);
  EXPECT_TRUE(menuButton->timeObject->activeSelf());
  EXPECT_FALSE(menuButton->notifIcon->activeSelf());
  RunFor(2);
  EXPECT_EQ(menuTime->GetText(), "11:59:58");
  spinButton->Press();  // not clickable: nothing
  EXPECT_TRUE(menu->dialogShown);
}

TEST_F(MainSpinButtonTest, ReopeningTheMenuLeavesOneListenerOfEachEvent) {
  // Other objects may listen too, so the counts are compared with this baseline and not with 1.
  const size_t states = controller->wheelStateChanged.listenerCount();
  const size_t times = controller->wheelTimeChanged.listenerCount();
  for (int i = 0; i < 3; ++i) {
    ui->closeDialog.Invoke(DialogIDs::MainMenu);
    // Without the removal in OnDisable, three rounds would leave three listeners too many.
    EXPECT_EQ(controller->wheelStateChanged.listenerCount(), states - 1);
    ui->showDialog.Invoke(DialogIDs::MainMenu);
  }
  EXPECT_EQ(controller->wheelStateChanged.listenerCount(), states);
  EXPECT_EQ(controller->wheelTimeChanged.listenerCount(), times);
}

}  // namespace
}  // namespace economy_testing
