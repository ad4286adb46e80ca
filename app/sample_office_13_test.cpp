// The thirteenth office of the sample game (content/levels/office_01_13): four close-ups, each a
// rope grid of its own shape and colours, played by its script (content/scripts/level13.txt) and
// board by board.

#include <gmock/gmock.h>

#include <cmath>
#include <utility>
#include <vector>

#include "app/sample_office_fixture.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAre;

class SampleRopeGridOfficeTest : public SampleOfficeFixture {};

// A board of the office as the screen shows it: wheel (row, column) of a rows x columns grid sits
// at (column - (columns - 1) / 2 - 0.6, (rows - 1) / 2 - row) in the close-up, 108 pixels a unit.
struct Board {
  int rows, columns;
  std::string At(int row, int column) const {
    const double x = 960 + 108 * (column - (columns - 1) / 2.0 - 0.6), y = 540 + 108 * ((rows - 1) / 2.0 - row);
    return std::to_string(std::lround(x)) + " " + std::to_string(std::lround(y));
  }
  // A press on the first wheel, a move onto each next one, and (with `release`) the finger lifted.
  std::string Rope(std::initializer_list<std::pair<int, int>> cells, bool release = true) const {
    std::string out;
    for (const auto& [row, column] : cells)
      out += (out.empty() ? "+30 press " : "+4 move ") + At(row, column) + "\n";
    return release ? out + "+6 release\n" : out;
  }
};

TEST_F(SampleRopeGridOfficeTest, TheRopeOfficeIsWonByItsScriptBoardByBoard) {
  WinByScript("Office_01_13", "level13.txt");
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The pulley lamp lights", kDone, "The winch lamp lights",    //
                                         kDone, "The rigging lamp lights", kDone, "The capstan lamp lights",  //
                                         "KV: Finished counter on Rope lock", kDone, "The door swings open"))
      << log.Dump();
}

// Per board: while it is open it is the current minigame; an attempt that leaves a colour
// unjoined wins nothing and leaves the close-up open; playing on from there (a rope kept where
// the finger was lifted and drawn on, a rope cut by another colour's and drawn again, the reset
// button, a rope drawn back over its own wheels) joins every colour, lights only its lamp and
// closes the close-up.
TEST_F(SampleRopeGridOfficeTest, TheRopeBoardsAreWonAfterAnUnfinishedAttempt) {
  const Board rack{3, 3}, winch{4, 4}, rigging{4, 5}, capstan{5, 5};
  struct Case {
    const char* name;
    const char* zone;
    const char* minigame;
    const char* lamp;
    std::string wrong;
    std::string right;
  };
  const Case cases[] = {
      {"the red rope let go half way, then drawn on from its last wheel", "420 713", "Pulley ropes", "Pulley lamp",
       rack.Rope({{0, 0}, {1, 0}}) + rack.Rope({{0, 1}, {0, 2}, {1, 2}, {2, 2}}),
       rack.Rope({{1, 0}, {2, 0}, {2, 1}})},
      {"the red rope the short way, cut by the yellow one, then the long way", "1457 724", "Winch ropes", "Winch lamp",
       winch.Rope({{0, 0}, {1, 0}, {2, 0}, {2, 1}}) + winch.Rope({{0, 3}, {1, 3}, {2, 3}, {3, 3}, {3, 2}}),
       winch.Rope({{1, 1}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}) + winch.Rope({{0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}})},
      {"the red rope round the blue one's way, the reset button, then the right ropes", "398 281", "Rigging ropes",
       "Rigging lamp",
       rigging.Rope({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 4}, {2, 4}, {2, 3}, {2, 2}}) +
           rigging.Rope({{1, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0}}),
       "+30 press 1360 270\n+2 release\n" + rigging.Rope({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {2, 2}}) +
           rigging.Rope({{1, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0}}) +
           rigging.Rope({{0, 4}, {1, 4}, {2, 4}, {3, 4}, {3, 3}, {3, 2}, {3, 1}, {2, 1}})},
      {"the yellow rope drawn back over its last two wheels, then on from where it stands", "1500 292",
       "Capstan ropes", "Capstan lamp", capstan.Rope({{0, 3}, {0, 2}, {0, 1}, {0, 0}, {1, 0}, {0, 0}, {0, 1}}),
       capstan.Rope({{0, 1}, {0, 0}, {1, 0}, {2, 0}, {3, 0}}) + capstan.Rope({{2, 1}, {1, 1}, {1, 2}, {1, 3}, {2, 3}, {3, 3}}) +
           capstan.Rope({{2, 2}, {3, 2}, {3, 1}, {4, 1}, {4, 0}}) +
           capstan.Rope({{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {4, 3}, {4, 2}})},
  };
  const std::vector<std::string> lamps = {"Pulley lamp", "Winch lamp", "Rigging lamp", "Capstan lamp"};
  ReachTheOffice("Office_01_13");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayUnwinningAttempt("Office_01_13", c.zone, c.minigame, c.wrong, c.name);
    PlayOn(c.right + "+120 hold 1\n", c.name);
    ExpectSolvedAlone(c.lamp, lamps);
  }
}

}  // namespace
