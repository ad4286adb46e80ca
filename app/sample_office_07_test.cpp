// The seventh office of the sample game (content/levels/office_01_07): five close-ups holding
// sequence and timing puzzles, played by its script (content/scripts/level7.txt) and puzzle by
// puzzle.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAre;

class SampleTimingOfficeTest : public SampleOfficeFixture {};

// The timing office (content/levels/office_01_07): five close-ups holding sequence and timing
// puzzles, won by its script through the input system, the timing puzzles by the script's frames.
// Each puzzle is finished once and lights its lamp; the fifth lamp opens the door.
TEST_F(SampleTimingOfficeTest, TheTimingOfficeIsWonByItsScriptPuzzleByPuzzle) {
  WinByScript("Office_01_07", "level7.txt");
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The signal lamp lights", kDone, "The star lamp lights",  //
                                         kDone, "The watch lamp lights", kDone, "The gauge lamp lights",  //
                                         kDone, "The mixer lamp lights", "KV: Finished counter on Lamp lock", kDone, "The door swings open"))
      << log.Dump();
}

// A wrong attempt at each close-up of the timing office wins nothing, and the close-up can be
// played again at once: a right attempt after it lights the lamp.
TEST_F(SampleTimingOfficeTest, TheTimingOfficesPuzzlesTakeAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* name;
    const char* lamp;
    std::string play;  // from the room: a wrong attempt, then a right one
  };
  const Case cases[] = {
      {"keys out of order, then in order", "Signal lamp",
       "+60 press 420 713\n+2 release\n+60 press 884 454\n+2 release\n+20 press 733 454\n+2 release\n"
       "+60 press 884 454\n+2 release\n+20 press 1187 454\n+2 release\n+20 press 733 454\n+2 release\n"
       "+20 press 1036 454\n+2 release\n"},
      {"the stars in a wrong order, then right", "Star lamp",
       "+60 press 1457 724\n+2 release\n+60 press 701 389\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 830 691\n+2 release\n+20 press 1090 691\n+2 release\n+20 press 1219 389\n+2 release\n"
       "+60 press 701 389\n+2 release\n+20 press 830 691\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 1090 691\n+2 release\n+20 press 1219 389\n+2 release\n"},
      {"the stopwatch stopped at 2.3 s, then at 2.55 s", "Watch lamp",
       "+60 press 398 259\n+2 release\n+60 press 960 367\n+2 release\n+136 press 960 367\n+2 release\n"
       "+90 press 960 367\n+2 release\n+151 press 960 367\n+2 release\n"},
      {"the gauge let go at 2 s, then at 3.5 s", "Gauge lamp",
       "+60 press 1500 292\n+2 release\n+60 press 1198 410\n+120 release\n"
       "+150 press 1198 410\n+210 release\n"},
      {"the left slider past its mark, then back, then the right one", "Mixer lamp",
       "+60 press 647 648\n+2 release\n+60 press 744 423\n+3 move 744 550\n+3 move 744 657\n+30 release\n"
       "+30 press 744 657\n+3 move 744 620\n+3 move 744 579\n+30 release\n"
       "+30 press 1176 540\n+3 move 1176 500\n+3 move 1176 462\n+30 release\n"},
  };
  const std::vector<std::string> lamps = {"Signal lamp", "Star lamp", "Watch lamp", "Gauge lamp", "Mixer lamp"};
  ReachTheOffice("Office_01_07");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + c.play + "+120 hold 1\n", c.name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, "Office_01_07");
    ExpectSolvedAlone(c.lamp, lamps);
  }
}

}  // namespace
