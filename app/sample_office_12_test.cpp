// The twelfth office of the sample game (content/levels/office_01_12): four close-ups holding
// walk, stroke and pipe puzzles, played by its script (content/scripts/level12.txt) and puzzle by
// puzzle.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/ui/button.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAre;

class SampleWalksAndPipesOfficeTest : public SampleOfficeFixture {};

// The pipe office, won by its script through the input system: each puzzle is finished once and
// lights its lamp; the sixth lamp opens the door.
TEST_F(SampleWalksAndPipesOfficeTest, ThePipeOfficeIsWonByItsScriptPuzzleByPuzzle) {
  WinByScript("Office_01_12", "level12.txt");
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The map lamp lights", kDone, "The boiler lamp lights",      //
                                         kDone, "The switchboard lamp lights", kDone, "The window lamp lights",  //
                                         kDone, "The fitting lamp lights", kDone, "The inspection lamp lights",  //
                                         "KV: Finished counter on Valve lock", kDone, "The door swings open"))
      << log.Dump();
}

// Per close-up: while it is open its puzzle is the current minigame; a wrong or unfinished
// attempt wins nothing and leaves the close-up open; the right attempt after it (a restart first
// where the puzzle needs one) lights only its lamp and closes the close-up.
TEST_F(SampleWalksAndPipesOfficeTest, ThePipeOfficesPuzzlesTakeAnotherAttemptAfterAWrongOne) {
  // Drags of the boiler: a pile to a cell.
  auto drag = [](const char* from, const char* to) {
    return std::string("+40 press ") + from + "\n+3 move 1050 540\n+3 move 900 540\n+3 move " + to + "\n+5 release\n";
  };
  const char* straight = "1165 670";
  const char* bendDown = "1165 540";
  const char* bendUp = "1165 410";
  // Strokes of the switchboard: a press, a move over the plug between, a release on the last.
  auto stroke = [](const char* from, const char* over, const char* to) {
    return std::string("+20 press ") + from + "\n+3 move " + over + "\n+3 move " + to + "\n+10 release\n";
  };
  auto taps = [](std::initializer_list<const char*> points) {
    std::string out;
    for (const char* p : points) out += std::string("+30 press ") + p + "\n+2 release\n";
    return out;
  };
  struct Case {
    const char* name;
    const char* zone;      // the room object that opens it
    const char* minigame;  // its puzzle's interactable name
    const char* lamp;
    std::string wrong;
    std::string right;
  };
  const Case cases[] = {
      {"a walk that gets stuck on the bottom right stop, then every road once", "420 713", "Map walk", "Map lamp",
       taps({"1133 378", "1133 605", "787 378", "787 605", "1133 378"}),
       taps({"1133 378", "787 605", "787 378", "1133 605", "787 605", "960 756", "1133 605", "1133 378"})},
      {"a bend in the hot row and a pipe dropped off the grid, a restart, then the right pipes", "398 281",
       "Boiler pipes", "Boiler lamp",
       drag(bendUp, "733 670") + drag(straight, "852 670") + drag(straight, "1300 560"),
       "+20 press 1316 281\n+2 release\n" + drag(straight, "733 670") + drag(straight, "852 670") +
           drag(straight, "733 551") + drag(bendDown, "852 551") + drag(bendUp, "852 432")},
      {"the red row before the yellow column, a short red cord, a restart, then every plug", "1500 292",
       "Switchboard plugs", "Switchboard lamp",
       stroke("717 718", "955 718", "1073 718") + stroke("836 362", "836 599", "836 718") +
           stroke("955 718", "1010 718", "1073 718"),
       "+20 press 1273 302\n+2 release\n" + stroke("836 362", "836 599", "836 718") +
           stroke("717 718", "955 718", "1073 718") + stroke("717 362", "955 362", "1073 362") +
           stroke("717 481", "717 540", "717 599") + stroke("955 481", "1010 540", "1073 599") +
           stroke("955 599", "1010 540", "1073 481")},
      {"a walk that draws a pane's side too many, a reset, then the right walk", "1457 724", "Glass panes",
       "Window lamp", taps({"895 400", "1025 680", "1284 680", "1154 400"}),
       "+30 press 1360 270\n+2 release\n+30 hold 1\n" + taps({"766 680", "1025 680", "895 400", "1154 400", "1284 680"})},
  };
  const std::vector<std::string> lamps = {"Map lamp",    "Boiler lamp",  "Switchboard lamp",
                                          "Window lamp", "Fitting lamp", "Inspection lamp"};
  ReachTheOffice("Office_01_12");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayUnwinningAttempt("Office_01_12", c.zone, c.minigame, c.wrong, c.name);
    PlayOn(c.right + "+120 hold 1\n", c.name);
    ExpectSolvedAlone(c.lamp, lamps);
  }
}

// The valve cabinet holds two puzzles one after the other: the fittings first, then the walk that
// takes their place. The puzzle shown is the current minigame all along, also when the cabinet is
// closed and opened again, so the help dialog's skip skips the walk and nothing else.
TEST_F(SampleWalksAndPipesOfficeTest, TheValveCabinetShowsItsTwoPuzzlesOneAfterTheOther) {
  const std::vector<std::string> lamps = {"Map lamp",    "Boiler lamp",  "Switchboard lamp",
                                          "Window lamp", "Fitting lamp", "Inspection lamp"};
  ReachTheOffice("Office_01_12");
  // An elbow and a tee are no pair; the two elbows are.
  PlayUnwinningAttempt("Office_01_12", "647 648", "Fitting pairs",
                       "+30 press 701 637\n+2 release\n+30 press 874 637\n+2 release\n"
                       "+30 press 701 637\n+2 release\n+30 press 874 443\n+2 release\n",
                       "fittings");
  EXPECT_TRUE(scene().Find("Fitting 1")->transform().Find("Tag")->gameObject().activeSelf());
  EXPECT_FALSE(Interactable("Inspection walk")->activeInHierarchy());
  PlayOn("+30 press 874 637\n+2 release\n+30 press 1219 443\n+2 release\n+30 press 1046 637\n+2 release\n"
         "+30 press 701 443\n+2 release\n+30 press 1219 637\n+2 release\n+30 press 1046 443\n+2 release\n+90 hold 1\n",
         "the other fittings");
  EXPECT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
  EXPECT_TRUE(LampLit("Fitting lamp"));
  EXPECT_FALSE(LampLit("Inspection lamp"));
  EXPECT_FALSE(ZoomZoneController::instance->zoomZones.empty()) << "the cabinet closed after its first puzzle";
  EXPECT_FALSE(Interactable("Fitting pairs")->activeInHierarchy());
  EXPECT_TRUE(Interactable("Inspection walk")->activeInHierarchy());
  EXPECT_TRUE(IsCurrentMinigame("Inspection walk"));

  // Closed with the back key and opened again: the walk is still the one played.
  PlayOn("+10 back\n+90 press 647 648\n+2 release\n+60 hold 1\n", "reopened");
  EXPECT_FALSE(ZoomZoneController::instance->zoomZones.empty()) << log.Dump();
  EXPECT_TRUE(IsCurrentMinigame("Inspection walk"));
  // A walk off the route: after its six steps the inspector is back on his manhole, nothing won.
  PlayOn("+30 press 679 362\n+2 release\n+30 press 798 362\n+2 release\n+30 press 798 481\n+2 release\n"
         "+30 press 798 599\n+2 release\n+30 press 917 599\n+2 release\n+30 press 917 718\n+2 release\n"
         "+30 press 1036 718\n+2 release\n+60 hold 1\n",
         "off the route");
  EXPECT_NE(Interactable("Inspection walk")->transform().Find("Manhole 3 0/Inspector"), nullptr);
  EXPECT_FALSE(Task("Walk the inspector")->isCompleted);

  // The help dialog's skip: the walk is skipped, its lamp lights and the cabinet closes.
  PlayOn("+10 press 690 70\n+2 release\n+30 hold 1\n", "help");
  engine::SceneObject* skip = &scene().Find("HelpDialog")->transform().Find("Frame/Content/Skip minigame")->gameObject();
  ASSERT_TRUE(skip->activeInHierarchy()) << log.Dump();
  skip->GetComponent<engine::Button>()->Press();
  RunFor(2, kScriptFrame);
  EXPECT_TRUE(Task("Walk the inspector")->isCompleted);
  EXPECT_TRUE(Task("Pair the fittings")->isCompleted);
  for (const std::string& lamp : lamps) EXPECT_EQ(LampLit(lamp), lamp == "Fitting lamp" || lamp == "Inspection lamp") << lamp;
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the cabinet is still open";
  EXPECT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
