// The fifteenth office of the sample game (content/levels/office_01_15): close-ups holding chains
// of code locks, one lock shown at a time, played by its script (content/scripts/level15.txt) and
// close-up by close-up.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAreArray;

class SampleCodeLockOfficeTest : public SampleOfficeFixture {};

// The close-ups of the office, each with its locks in the order they show and their lamps.
using CloseUp = ChainCloseUp;
const std::vector<CloseUp>& CloseUps() {
  static const std::vector<CloseUp> closeUps = {
      {"Wall safe", {"Safe symbols", "Safe keypad", "Safe wheels"}, {"Symbol lamp", "Keypad lamp", "Wheel lamp"},
       {"The symbol lamp lights", "The keypad lamp lights", "The wheel lamp lights"}},
      {"Filing cabinet", {"Cabinet digits", "Cabinet pattern"}, {"Digit lamp", "Pattern lamp"},
       {"The digit lamp lights", "The pattern lamp lights"}},
      {"Desk drawer", {"Drawer wheels", "Drawer dials"}, {"Receipt lamp", "Dial lamp"},
       {"The receipt lamp lights", "The dial lamp lights"}},
      {"Control box", {"Control slider", "Control buttons", "Control dial"}, {"Slider lamp", "Button lamp", "Symbol dial lamp"},
       {"The slider lamp lights", "The button lamp lights", "The symbol dial lamp lights"}},
      {"Arcade cabinet", {"Arcade marker", "Arcade pad", "Arcade letters"}, {"Marker lamp", "Pad lamp", "Letter lamp"},
       {"The marker lamp lights", "The pad lamp lights", "The letter lamp lights"}},
      {"Fuse board", {"Fuse pairs", "Fuse energy", "Fuse hooks"}, {"Pair lamp", "Energy lamp", "Hook lamp"},
       {"The pair lamp lights", "The energy lamp lights", "The hook lamp lights"}},
  };
  return closeUps;
}

// The code locks office won by its script through the input system: each lock is finished once
// and lights its lamp, in the order of the close-ups and of the locks inside each; the last lamp
// opens the door.
TEST_F(SampleCodeLockOfficeTest, TheCodeLockOfficeIsWonByItsScriptLockByLock) {
  WinByScript("Office_01_15", "level15.txt");
  std::vector<std::string> lamps;
  for (const CloseUp& c : CloseUps()) lamps.insert(lamps.end(), c.lines.begin(), c.lines.end());
  EXPECT_THAT(OfficeLines(), ElementsAreArray(WinLines(lamps, "Code office lock"))) << log.Dump();
}

// Per close-up, a wrong or incomplete attempt at each lock wins nothing and leaves that lock the
// current minigame; the right attempt after it lights only that lock's lamp and shows the next
// lock, which becomes the current minigame (the one a skip skips); after the last the close-up
// closes.
TEST_F(SampleCodeLockOfficeTest, EachLockTakesAnotherAttemptAfterAWrongOneAndShowsTheNext) {
  struct Case {
    const char* closeUp;
    std::string open;  // from the room
    std::vector<ChainAttempt> locks;
  };
  const std::vector<Case> cases = {
      {"Wall safe", "+60 press 420 713\n+2 release\n",
       {
        {// Safe symbols: merged before any turn
         "+60 press 960 362\n+2 release\n",
         "+90 press 701 362\n+2 release\n+20 press 701 362\n+2 release\n+20 press 830 362\n+2 release\n"
         "+20 press 830 362\n+2 release\n+20 press 1090 362\n+2 release\n+20 press 1090 362\n+2 release\n"
         "+20 press 1090 362\n+2 release\n+20 press 1219 362\n+2 release\n+20 press 960 362\n+2 release\n"},
        {// Safe keypad: a wrong code
         "+150 press 1084 697\n+2 release\n+20 press 1084 697\n+2 release\n+20 press 1084 697\n+2 release\n"
         "+20 press 1084 697\n+2 release\n",
         "+90 press 1181 697\n+2 release\n+20 press 1084 502\n+2 release\n+20 press 1084 697\n+2 release\n"
         "+20 press 1279 502\n+2 release\n"},
        {// Safe wheels: the wheels turned and back
         "+150 press 798 729\n+2 release\n+20 press 798 729\n+2 release\n+20 press 798 729\n+2 release\n"
         "+20 press 798 729\n+2 release\n+20 press 960 729\n+2 release\n+20 press 960 481\n+2 release\n"
         "+20 press 798 481\n+2 release\n+20 press 798 481\n+2 release\n+20 press 798 481\n+2 release\n"
         "+20 press 798 481\n+2 release\n",
         "+30 press 798 729\n+2 release\n+20 press 798 729\n+2 release\n+20 press 798 729\n+2 release\n"
         "+20 press 798 729\n+2 release\n+20 press 798 729\n+2 release\n+20 press 1122 481\n+2 release\n"
         "+20 press 1122 481\n+2 release\n"}}},
      {"Filing cabinet", "+60 press 1500 292\n+2 release\n",
       {
        {// Cabinet digits: three fours dropped (a fourth drop refused), then reset
         "+60 press 1100 605\n+2 release\n+40 press 1100 605\n+2 release\n+40 press 1100 605\n+2 release\n"
         "+60 press 1100 605\n+2 release\n+40 press 1219 605\n+2 release\n",
         "+40 press 604 605\n+2 release\n+20 press 1100 605\n+2 release\n+40 press 604 605\n+2 release\n"
         "+40 press 604 605\n+2 release\n+20 press 1100 605\n+2 release\n+40 press 722 605\n+2 release\n"
         "+40 press 722 605\n+2 release\n+40 press 722 605\n+2 release\n+40 press 722 605\n+2 release\n"
         "+40 press 722 605\n+2 release\n+20 press 1100 605\n+2 release\n"},
        {// Cabinet pattern: down the left side and along the bottom
         "+150 press 722 691\n+2 release\n+20 press 722 551\n+2 release\n+20 press 722 410\n+2 release\n"
         "+20 press 863 410\n+2 release\n+20 press 1003 410\n+2 release\n",
         "+90 press 722 691\n+2 release\n+20 press 863 691\n+2 release\n+20 press 863 551\n+2 release\n"
         "+20 press 863 410\n+2 release\n+20 press 1003 410\n+2 release\n"}}},
      {"Desk drawer", "+60 press 398 259\n+2 release\n",
       {
        {// Drawer wheels: one digit short, then turned back
         "+60 press 701 697\n+2 release\n+20 press 701 697\n+2 release\n+20 press 701 697\n+2 release\n"
         "+20 press 701 697\n+2 release\n+20 press 820 448\n+2 release\n+20 press 820 448\n+2 release\n"
         "+20 press 820 448\n+2 release\n+20 press 938 697\n+2 release\n+20 press 938 448\n+2 release\n"
         "+20 press 701 448\n+2 release\n+20 press 701 448\n+2 release\n+20 press 701 448\n+2 release\n"
         "+20 press 701 448\n+2 release\n+20 press 820 697\n+2 release\n+20 press 820 697\n+2 release\n"
         "+20 press 820 697\n+2 release\n",
         "+30 press 701 697\n+2 release\n+20 press 701 697\n+2 release\n+20 press 701 697\n+2 release\n"
         "+20 press 701 697\n+2 release\n+20 press 820 448\n+2 release\n+20 press 820 448\n+2 release\n"
         "+20 press 820 448\n+2 release\n+20 press 938 697\n+2 release\n+20 press 938 697\n+2 release\n"},
        {// Drawer dials: the right dial once round
         "+150 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n"
         "+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n"
         "+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n"
         "+25 press 1154 648\n+2 release\n",
         "+25 press 766 648\n+2 release\n+25 press 766 648\n+2 release\n+25 press 960 648\n+2 release\n"
         "+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n"
         "+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n+25 press 1154 648\n+2 release\n"}}},
      {"Control box", "+60 press 1457 724\n+2 release\n",
       {
        {// Control slider: stops 2 and 4: the handle glides back
         "+60 press 636 518\n+3 move 717 518\n+3 move 798 518\n+3 move 879 518\n+3 move 960 518\n+20 release\n"
         "+30 press 960 518\n+3 move 1054 518\n+3 move 1149 518\n+3 move 1244 518\n+3 move 1338 518\n+20 release\n",
         "+90 press 636 518\n+3 move 758 518\n+3 move 879 518\n+3 move 1000 518\n+3 move 1122 518\n+20 release\n"
         "+30 press 1122 518\n+3 move 1041 518\n+3 move 960 518\n+3 move 879 518\n+3 move 798 518\n+20 release\n"},
        {// Control buttons: yellow pressed once too few
         "+150 press 744 572\n+2 release\n+20 press 744 572\n+2 release\n+20 press 1176 572\n+2 release\n"
         "+20 press 1176 572\n+2 release\n+20 press 956 340\n+2 release\n",
         "+40 press 744 572\n+2 release\n+20 press 744 572\n+2 release\n+20 press 1176 572\n+2 release\n"
         "+20 press 1176 572\n+2 release\n+20 press 1176 572\n+2 release\n+20 press 956 340\n+2 release\n"},
        {// Control dial: the circle sent three times
         "+150 press 1176 680\n+2 release\n+25 press 1176 680\n+2 release\n+25 press 1176 680\n+2 release\n",
         "+60 press 798 637\n+2 release\n+25 press 798 637\n+2 release\n+25 press 1176 680\n+2 release\n"
         "+25 press 798 637\n+2 release\n+25 press 798 637\n+2 release\n+25 press 1176 680\n+2 release\n"
         "+25 press 798 637\n+2 release\n+25 press 798 637\n+2 release\n+25 press 798 637\n+2 release\n"
         "+25 press 1176 680\n+2 release\n"}}},
      {"Arcade cabinet", "+60 press 647 648\n+2 release\n",
       {
        {// Arcade marker: the red circle picked, and back
         "+60 press 1122 356\n+2 release\n+25 press 960 356\n+2 release\n+25 press 798 356\n+2 release\n",
         "+40 press 1122 356\n+2 release\n+25 press 1122 356\n+2 release\n+25 press 1122 356\n+2 release\n"
         "+25 press 960 356\n+2 release\n"},
        {// Arcade pad: up and right, then left and down
         "+150 press 722 626\n+2 release\n+25 press 830 518\n+2 release\n+25 press 614 518\n+2 release\n"
         "+25 press 722 410\n+2 release\n",
         "+90 press 722 626\n+2 release\n+25 press 614 518\n+2 release\n+25 press 830 518\n+2 release\n"
         "+25 press 722 410\n+2 release\n"},
        {// Arcade letters: four lamps of the T, then out again
         "+150 press 679 680\n+2 release\n+20 press 798 680\n+2 release\n+20 press 917 680\n+2 release\n"
         "+20 press 798 562\n+2 release\n+20 press 679 680\n+2 release\n+20 press 798 680\n+2 release\n"
         "+20 press 917 680\n+2 release\n+20 press 798 562\n+2 release\n",
         "+30 press 679 680\n+2 release\n+20 press 679 562\n+2 release\n+20 press 679 443\n+2 release\n"
         "+20 press 798 443\n+2 release\n+20 press 917 443\n+2 release\n+40 press 679 680\n+2 release\n"
         "+20 press 798 680\n+2 release\n+20 press 917 680\n+2 release\n+20 press 798 562\n+2 release\n"
         "+20 press 798 443\n+2 release\n"}}},
      {"Fuse board", "+60 press 1241 637\n+2 release\n",
       {
        {// Fuse pairs: two and six, eight and four, three and seven: it fades out
         "+60 press 701 637\n+2 release\n+25 press 874 637\n+2 release\n+25 press 701 464\n+2 release\n"
         "+25 press 1046 464\n+2 release\n+25 press 1046 637\n+2 release\n+25 press 874 464\n+2 release\n",
         "+100 press 701 637\n+2 release\n+25 press 701 464\n+2 release\n+25 press 1046 637\n+2 release\n"
         "+25 press 874 464\n+2 release\n+25 press 874 637\n+2 release\n+25 press 1046 464\n+2 release\n"},
        {// Fuse energy: three pours, then filled again
         "+150 press 679 292\n+2 release\n+30 press 863 292\n+2 release\n+30 press 679 292\n+2 release\n"
         "+30 press 1241 313\n+2 release\n",
         "+60 press 679 292\n+2 release\n+30 press 863 292\n+2 release\n+30 press 1046 292\n+2 release\n"
         "+30 press 863 292\n+2 release\n+30 press 679 292\n+2 release\n+30 press 863 292\n+2 release\n"
         "+30 press 1046 292\n+2 release\n"},
        {// Fuse hooks: the green hook while the blue one holds it: the red one goes back
         "+150 press 852 637\n+2 release\n+30 press 895 497\n+2 release\n",
         "+100 press 852 637\n+2 release\n+30 press 971 572\n+2 release\n+30 press 895 497\n+2 release\n"
         "+30 press 992 432\n+2 release\n"}}},
  };
  ReachTheOffice("Office_01_15");
  for (const Case& c : cases) WalkChain("Office_01_15", CloseUps(), c.closeUp, c.open, c.locks, "");
}

// A close-up left halfway through its chain and opened again shows the lock the player got to,
// and that lock is the current minigame: the help dialog's "Skip this puzzle" skips it and no
// other, and the lock after it shows and becomes current.
TEST_F(SampleCodeLockOfficeTest, TheSkipOfAChainSkipsTheLockShownAfterTheCloseUpIsOpenedAgain) {
  ReachTheOffice("Office_01_15");
  const CloseUp& safe = CloseUps().front();
  Run("240 press 960 420\n+2 release\n" "+60 press 420 713\n+2 release\n" "+60 press 701 362\n+2 release\n+20 press 701 362\n+2 release\n+20 press 830 362\n+2 release\n"
         "+20 press 830 362\n+2 release\n+20 press 1090 362\n+2 release\n+20 press 1090 362\n+2 release\n"
         "+20 press 1090 362\n+2 release\n+20 press 1219 362\n+2 release\n+20 press 960 362\n+2 release\n" "+90 press 120 1005\n+2 release\n" "+60 press 420 713\n+2 release\n" "+90 hold 1\n", "reopen");
  ASSERT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
  ASSERT_FALSE(ZoomZoneController::instance->zoomZones.empty());
  EXPECT_FALSE(Interactable(safe.minigames[0])->activeInHierarchy());
  EXPECT_TRUE(Interactable(safe.minigames[1])->activeInHierarchy());
  EXPECT_EQ(Current(), Marker(safe.minigames[1]));

  Continue("+10 press 690 70\n+2 release\n+30 hold 1\n");  // Help
  engine::SceneObject* dialog = scene().Find("HelpDialog");
  ASSERT_NE(dialog, nullptr);
  engine::Transform* skip = dialog->transform().Find("Frame/Content/Skip minigame");
  ASSERT_NE(skip, nullptr);
  ASSERT_TRUE(skip->gameObject().activeInHierarchy()) << log.Dump();
  skip->gameObject().GetComponent<engine::Button>()->Press();
  RunFor(1.5, kScriptFrame);
  EXPECT_TRUE(LampLit(safe.lamps[1])) << log.Dump();
  EXPECT_FALSE(LampLit(safe.lamps[2]));
  EXPECT_EQ(log.Count("Minigame condition completed"), 1) << "the skip finished a lock";
  ASSERT_NE(Task("Key in the code"), nullptr);
  EXPECT_TRUE(Task("Key in the code")->isCompleted);
  EXPECT_FALSE(Task("Set the wheels")->isCompleted);
  EXPECT_TRUE(Interactable(safe.minigames[2])->activeInHierarchy());
  EXPECT_EQ(Current(), Marker(safe.minigames[2]));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
