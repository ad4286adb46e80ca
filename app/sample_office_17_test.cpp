// The seventeenth office of the sample game (content/levels/office_01_17): four close-ups, each
// holding two board puzzles, one shown at a time, played by its script
// (content/scripts/level17.txt) and close-up by close-up.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAreArray;

class SampleBoardGamesOfficeTest : public SampleOfficeFixture {};

// The close-ups of the office, each with its puzzles in the order they show and their lamps.
using CloseUp = ChainCloseUp;
const std::vector<CloseUp>& CloseUps() {
  static const std::vector<CloseUp> closeUps = {
      {"Gem cabinet", {"Cabinet gem rings", "Cabinet shape grid"}, {"Cabinet ring lamp", "Cabinet grid lamp"},
       {"The cabinet ring lamp lights", "The cabinet grid lamp lights"}},
      {"Pipe chest", {"Chest fitting pairs", "Chest manhole walk"}, {"Chest pair lamp", "Chest walk lamp"},
       {"The chest pair lamp lights", "The chest walk lamp lights"}},
      {"Game table", {"Table dark maze", "Table domino box"}, {"Table maze lamp", "Table domino lamp"},
       {"The table maze lamp lights", "The table domino lamp lights"}},
      {"Paint wheel", {"Wheel paint tokens", "Wheel turntable"}, {"Wheel token lamp", "Wheel turntable lamp"},
       {"The wheel token lamp lights", "The wheel turntable lamp lights"}},
  };
  return closeUps;
}

// The board games office won by its script through the input system: each puzzle is finished
// once and lights its lamp, in the order of the close-ups and of the puzzles inside each; the last
// lamp opens the door.
TEST_F(SampleBoardGamesOfficeTest, TheBoardGamesOfficeIsWonByItsScriptPuzzleByPuzzle) {
  WinByScript("Office_01_17", "level17.txt");
  std::vector<std::string> lamps;
  for (const CloseUp& c : CloseUps()) lamps.insert(lamps.end(), c.lines.begin(), c.lines.end());
  EXPECT_THAT(OfficeLines(), ElementsAreArray(WinLines(lamps, "Board office lock"))) << log.Dump();
}

// Per close-up, a wrong or incomplete attempt at each puzzle wins nothing and leaves that puzzle
// the current minigame; the right attempt after it lights only that puzzle's lamp and shows the
// next one, which becomes the current minigame (the one a skip skips); after the last the
// close-up closes.
TEST_F(SampleBoardGamesOfficeTest, EachPuzzleTakesAnotherAttemptAfterAWrongOneAndShowsTheNext) {
  struct Case {
    const char* closeUp;
    std::string open;  // from the room
    std::vector<ChainAttempt> puzzles;
  };
  const std::vector<Case> cases = {
      {"Gem cabinet", "+60 press 420 713\n+2 release\n",
       {
        {// Cabinet gem rings: the left ring turned first; then on round to where it was, the right, the left twice
         "+60 press 890 562\n+2 release\n",
         "+50 press 890 562\n+2 release\n+50 press 890 562\n+2 release\n+50 press 890 562\n+2 release\n"
         "+50 press 890 562\n+2 release\n+50 press 890 562\n+2 release\n+50 press 1030 562\n+2 release\n"
         "+50 press 890 562\n+2 release\n+50 press 890 562\n+2 release\n"},
        {// Cabinet shape grid: a piece and a neighbour sharing nothing with it
         "+90 press 1090 670\n+2 release\n+20 press 1090 540\n+2 release\n",
         "+30 press 1090 670\n+2 release\n+20 press 960 670\n+2 release\n+20 press 960 540\n+2 release\n"
         "+20 press 960 410\n+2 release\n+20 press 830 540\n+2 release\n+20 press 830 410\n+2 release\n"}}},
      {"Pipe chest", "+60 press 1457 724\n+2 release\n",
       {
        {// Chest fitting pairs: an elbow and a cross are no pair
         "+60 press 701 637\n+2 release\n+30 press 874 637\n+2 release\n",
         "+60 press 701 637\n+2 release\n+30 press 1219 637\n+2 release\n+30 press 874 637\n+2 release\n"
         "+30 press 874 443\n+2 release\n+30 press 1046 637\n+2 release\n+30 press 701 443\n+2 release\n"
         "+30 press 1046 443\n+2 release\n+30 press 1219 443\n+2 release\n"},
        {// Chest manhole walk: six steps off the route (up first) send the inspector back
         "+90 press 679 362\n+2 release\n+30 press 679 481\n+2 release\n+30 press 679 599\n+2 release\n"
         "+30 press 798 599\n+2 release\n+30 press 917 599\n+2 release\n+30 press 917 718\n+2 release\n"
         "+30 press 1036 718\n+2 release\n+60 hold 1\n",
         "+30 press 679 362\n+2 release\n+30 press 798 362\n+2 release\n+30 press 798 481\n+2 release\n"
         "+30 press 798 599\n+2 release\n+30 press 917 599\n+2 release\n+30 press 917 718\n+2 release\n"
         "+30 press 1036 718\n+2 release\n"}}},
      {"Game table", "+60 press 420 259\n+2 release\n",
       {
        {// Table dark maze: a tile past the start, the way out too soon, a step through a wall
         "+60 press 831 734\n+2 release\n+50 press 1349 346\n+2 release\n+50 press 701 734\n+2 release\n"
         "+50 press 701 605\n+2 release\n",
         "+50 press 831 734\n+2 release\n+50 press 831 605\n+2 release\n+50 press 960 605\n+2 release\n"
         "+50 press 960 475\n+2 release\n+50 press 1090 475\n+2 release\n+50 press 1090 346\n+2 release\n"
         "+50 press 1219 346\n+2 release\n+50 press 1349 346\n+2 release\n"},
        {// Table domino box: a turn with no room, a pawn pushed into a domino
         "+150 hold 1\n+10 press 814 481\n+2 release\n+40 press 695 599\n+4 move 814 599\n+30 release\n",
         "+20 press 814 718\n+4 move 933 718\n+30 release\n+20 press 695 718\n+4 move 814 718\n"
         "+30 release\n+20 press 695 599\n+4 move 695 718\n+30 release\n+20 press 814 481\n+2 release\n"}}},
      {"Paint wheel", "+60 press 1500 292\n+2 release\n",
       {
        {// Wheel paint tokens: the green token into the disc and back
         "+60 press 960 254\n+2 release\n+30 press 960 254\n+2 release\n+60 hold 1\n",
         "+30 press 1316 281\n+2 release\n+30 press 1316 281\n+2 release\n+30 press 960 254\n+2 release\n"
         "+30 press 604 281\n+2 release\n+30 press 960 254\n+2 release\n+30 press 604 281\n+2 release\n"
         "+30 press 960 254\n+2 release\n"},
        {// Wheel turntable: the red arrow off the disc turned only a quarter
         "+150 press 787 562\n+3 move 830 562\n+3 move 874 562\n+3 move 917 562\n+3 move 960 562\n"
         "+20 release\n+30 press 960 664\n+3 move 925 658\n+3 move 894 640\n+3 move 871 613\n"
         "+3 move 859 579\n+20 release\n+30 press 960 562\n+3 move 1003 562\n+3 move 1046 562\n"
         "+3 move 1090 562\n+3 move 1133 562\n+20 release\n+60 hold 1\n",
         "+30 press 960 664\n+3 move 925 658\n+3 move 894 640\n+3 move 871 613\n+3 move 859 579\n"
         "+20 release\n+30 press 636 562\n+3 move 674 562\n+3 move 712 562\n+3 move 749 562\n"
         "+3 move 787 562\n+20 release\n+30 press 960 562\n+3 move 1003 562\n+3 move 1046 562\n"
         "+3 move 1090 562\n+3 move 1133 562\n+20 release\n"}}},
  };
  ReachTheOffice("Office_01_17");
  for (const Case& c : cases) WalkChain("Office_01_17", CloseUps(), c.closeUp, c.open, c.puzzles, "+60 hold 1\n");
}

// A close-up left halfway through its chain and opened again shows the puzzle the player got to,
// and that puzzle is the current minigame: the help dialog's "Skip this puzzle" skips it and no
// other, its lamp lights and the close-up closes.
TEST_F(SampleBoardGamesOfficeTest, TheSkipOfAChainSkipsThePuzzleShownAfterTheCloseUpIsOpenedAgain) {
  ReachTheOffice("Office_01_17");
  const CloseUp& cabinet = CloseUps().front();
  Run("240 press 960 420\n+2 release\n" "+60 press 420 713\n+2 release\n" "+60 press 1030 562\n+2 release\n"
      "+50 press 890 562\n+2 release\n+50 press 890 562\n+2 release\n" "+90 press 120 1005\n+2 release\n" "+60 press 420 713\n+2 release\n" "+90 hold 1\n",
      "reopen");
  ASSERT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
  ASSERT_FALSE(ZoomZoneController::instance->zoomZones.empty());
  EXPECT_FALSE(Interactable(cabinet.minigames[0])->activeInHierarchy());
  EXPECT_TRUE(Interactable(cabinet.minigames[1])->activeInHierarchy());
  EXPECT_EQ(Current(), Marker(cabinet.minigames[1]));

  Continue("+10 press 690 70\n+2 release\n+30 hold 1\n");  // Help
  engine::SceneObject* dialog = scene().Find("HelpDialog");
  ASSERT_NE(dialog, nullptr);
  engine::Transform* skip = dialog->transform().Find("Frame/Content/Skip minigame");
  ASSERT_NE(skip, nullptr);
  ASSERT_TRUE(skip->gameObject().activeInHierarchy()) << log.Dump();
  skip->gameObject().GetComponent<engine::Button>()->Press();
  RunFor(1.5, kScriptFrame);
  EXPECT_TRUE(LampLit(cabinet.lamps[1])) << log.Dump();
  EXPECT_EQ(log.Count("Minigame condition completed"), 1) << "the skip finished a puzzle";
  ASSERT_NE(Task("Exchange the shapes"), nullptr);
  EXPECT_TRUE(Task("Exchange the shapes")->isCompleted);
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the cabinet is still open";
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
