/*
 * Tests the idle help hand with simulated touches, a minigame opened by setting the host's field,
 * and dialogs announced through the UI manager's event. The hand's trail shows whether it tapped,
 * and the stored key whether the help has ended.
 */
#include "guidance/level_05_02_helper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "guidance/tutorial_test_fixture.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "shell/ui_manager.h"

namespace guidance_testing {
namespace {

using engine::InputEvent;
using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HelpHandTest : public TutorialFixture {
 protected:
  // The step lets the helper start listening for dialogs; emptying the trail drops whatever the
  // setup left there.
  HelpHandTest() : TutorialFixture("Office_05_02", 8) {
    host = CreateWith<MinigameController>("Minigames");
    minigame = CreateWith<MinigameObject>("Minigame");
    helper = CreateWith<Level_05_02_Helper>("Helper");
    Step();
    TakeTrail();
  }
  void Finger(InputEvent::Type type) {
    InputEvent e;
    e.type = type;
    e.position = {100, 100};
    engine().GetSystem<engine::InputSystem>().Push(e);
    Step();
  }
  void OpenMinigame() {
    host->currentMinigame = minigame;
    Step();
  }
  MinigameController* host = nullptr;
  MinigameObject* minigame = nullptr;
  Level_05_02_Helper* helper = nullptr;
};

// The press at 3 s cancels the timer, so 6 s of holding bring nothing. The release starts a full 5
// s again: nothing at 4.9 s, a tap by 5.1 s.
TEST_F(HelpHandTest, TheHandTapsTheHelpButtonAfterFiveIdleSecondsAndAPressHoldsItOff) {
  OpenMinigame();
  RunFor(3);
  Finger(InputEvent::Type::FingerDown);
  RunFor(6);  // held down: no hand
  EXPECT_THAT(TakeTrail(), IsEmpty());
  Finger(InputEvent::Type::FingerUp);
  RunFor(4.9);
  EXPECT_THAT(TakeTrail(), IsEmpty());
  RunFor(0.2);
  EXPECT_THAT(TakeTrail(), ElementsAre("tap Help dummy, ui, loop"));
  EXPECT_TRUE(helper->didjustshowhand);

  ui->showDialog.Invoke(DialogIDs::HelpDialog);  // after the hand: the help is over for good
  EXPECT_THAT(TakeTrail(), ElementsAre("stop"));
  EXPECT_EQ(Preferences::GetString(Level_05_02_Helper::kShownKey), "asd");
  Finger(InputEvent::Type::FingerDown);
  Finger(InputEvent::Type::FingerUp);
  RunFor(6);
  EXPECT_THAT(TakeTrail(), IsEmpty());
}

TEST_F(HelpHandTest, OnlyTheLevelsEndOrTheHelpOpenedAfterTheHandEndTheHelp) {
  ui->showDialog.Invoke(DialogIDs::HelpDialog);  // before the hand showed
  EXPECT_FALSE(Preferences::HasKey(Level_05_02_Helper::kShownKey));
  OpenMinigame();
  RunFor(2);
  host->currentMinigame = nullptr;  // closed before the 5 s
  // Now 6 s after the opening, past the 5 s, so a timer left running would have shown the hand.
  RunFor(4);
  EXPECT_THAT(TakeTrail(), IsEmpty());
  ui->showDialog.Invoke(DialogIDs::LevelDone);
  EXPECT_EQ(Preferences::GetString(Level_05_02_Helper::kShownKey), "asd");
  EXPECT_TRUE(helper->didshowhand);

  // A later visit of the level: the marker keeps the help away.
  auto* again = CreateWith<Level_05_02_Helper>("Helper again");
  // Checked without a step in between: the stored key is read on enabling, before Update could arm
  // a timer.
  EXPECT_TRUE(again->didshowhand);
}

// The helper sets its flag before asking the dialog, and the dialog refuses while the tutorial is
// off. Opening the help dialog afterwards would therefore still end the help.
TEST_F(HelpHandTest, WithTheTutorialOffTheHelpHandIsMarkedShownButNotShown) {
  Constants::tutorialEnabled = false;
  helper->ShowHelpHand();
  EXPECT_TRUE(helper->didjustshowhand);
  EXPECT_THAT(TakeTrail(), IsEmpty());
}

}  // namespace
}  // namespace guidance_testing
