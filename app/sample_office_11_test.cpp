// The eleventh office of the sample game (content/levels/office_01_11): close-ups of dials, knobs,
// sliders and levers, some holding a second puzzle shown when the first is solved, played by its
// script (content/scripts/level11.txt) and puzzle by puzzle.

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAreArray;

constexpr const char* kOffice = "Office_01_11";
constexpr const char* kDone = "Minigame condition completed";

const char* const kLamps[] = {"Dials lamp", "Handle lamp", "Knob lamp", "Lever lamp", "Slide lamp", "Reel lamp", "Valve lamp", "Pipe lamp", "Globe lamp", "Mosaic lamp", "Clock lamp", "Colour lamp", "Turntable lamp"};

class SampleDialsOfficeTest : public SampleOfficeFixture {
 protected:
  // A launch that opens the office from the main menu and plays `play` in it.
  void PlayInTheOffice(const std::string& play, const std::string& name) {
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + play + "+60 hold 1\n", name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, kOffice);
  }
};

// The office is won by its script through the input system: each puzzle finished once, in the
// order of the close-ups, each lighting its lamp; the last lamp opens the door.
TEST_F(SampleDialsOfficeTest, TheDialsOfficeIsWonByItsScriptPuzzleByPuzzle) {
  WinByScript(kOffice, "level11.txt");
  std::vector<std::string> lamps;
  for (const char* lamp : {"dials", "handle", "knob", "lever", "slide", "reel", "valve", "pipe", "globe", "mosaic",
                           "clock", "colour", "turntable"})
    lamps.push_back(std::string("The ") + lamp + " lamp lights");
  EXPECT_THAT(OfficeLines(), ElementsAreArray(WinLines(lamps, "Dial lock"))) << log.Dump();
}

// Per puzzle, a wrong or incomplete attempt wins nothing and the right one after it lights only
// its lamp (with those of the puzzles before it in the close-up, played first). A puzzle followed
// by another in its close-up hands over to it: the next one shows and is the current minigame;
// after the last the close-up closes.
TEST_F(SampleDialsOfficeTest, EachPuzzleTakesAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* puzzle;
    const char* entry;              // the tap in the room that opens the close-up
    std::set<std::string> lit;      // the lamps lit afterwards
    const char* next;               // the puzzle shown after it in the close-up, if any
    std::string play;               // the close-up's puzzles before it, then a wrong and a right attempt
  };
  const Case cases[] = {
      {"Safe dials", "+60 press 420 713", {"Dials lamp"}, "Safe handle",
       "+60 press 722 497\n+2 release\n+20 press 722 497\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 960 497\n+2 release\n+20 press 960 497\n+2 release\n+20 press 1198 497\n+2 release\n"
       "+60 hold 1\n+20 press 960 497\n+2 release\n"},
      {"Safe handle", "+60 press 420 713", {"Dials lamp", "Handle lamp"}, nullptr,
       "+60 press 722 497\n+2 release\n+20 press 722 497\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 960 497\n+2 release\n+20 press 960 497\n+2 release\n+20 press 960 497\n+2 release\n"
       "+20 press 1198 497\n+2 release\n+90 press 1068 616\n+3 move 1036 648\n+3 move 1003 680\n+1 release\n"
       "+30 press 1068 616\n+3 move 1100 583\n+3 move 1133 551\n+1 release\n+60 hold 1\n+30 press 1068 616\n"
       "+3 move 1036 648\n+3 move 1003 680\n+1 release\n+30 press 1068 616\n+3 move 1036 648\n+3 move 1003 680\n"
       "+1 release\n+30 press 1068 616\n+3 move 1100 583\n+3 move 1133 551\n+1 release\n"},
      {"Cabinet sliders", "+60 press 1478 713", {"Knob lamp"}, "Cabinet levers",
       "+60 press 744 540\n+2 release\n+20 press 744 540\n+2 release\n+20 press 744 540\n+2 release\n"
       "+20 press 960 540\n+2 release\n+20 press 1176 540\n+2 release\n+20 press 1176 540\n+2 release\n"
       "+20 press 1176 540\n+2 release\n+60 hold 1\n+20 press 744 540\n+2 release\n+20 press 744 540\n"
       "+2 release\n+20 press 744 540\n+2 release\n"},
      {"Cabinet levers", "+60 press 1478 713", {"Knob lamp", "Lever lamp"}, nullptr,
       "+60 press 744 540\n+2 release\n+20 press 744 540\n+2 release\n+20 press 960 540\n+2 release\n"
       "+20 press 1176 540\n+2 release\n+20 press 1176 540\n+2 release\n+20 press 1176 540\n+2 release\n"
       "+90 press 960 540\n+2 release\n+20 press 960 540\n+2 release\n+60 hold 1\n+20 press 744 540\n"
       "+2 release\n+20 press 744 540\n+2 release\n+20 press 1176 540\n+2 release\n"},
      {"Lens slots", "+60 press 420 248", {"Slide lamp"}, "Projector reels",
       "+60 press 960 648\n+3 move 960 578\n+3 move 960 508\n+3 move 960 437\n+3 move 960 367\n+20 release\n"
       "+60 hold 1\n+30 press 701 648\n+3 move 766 578\n+3 move 830 508\n+3 move 895 437\n+3 move 960 367\n"
       "+20 release\n+30 press 1284 356\n+2 release\n+30 press 1219 648\n+3 move 1154 578\n+3 move 1090 508\n"
       "+3 move 1025 437\n+3 move 960 367\n+20 release\n+30 press 636 356\n+2 release\n+30 press 636 356\n"
       "+2 release\n+30 press 960 648\n+3 move 960 578\n+3 move 960 508\n+3 move 960 437\n+3 move 960 367\n"
       "+20 release\n"},
      {"Projector reels", "+60 press 420 248", {"Slide lamp", "Reel lamp"}, nullptr,
       "+60 press 701 648\n+3 move 766 578\n+3 move 830 508\n+3 move 895 437\n+3 move 960 367\n+20 release\n"
       "+30 press 1284 356\n+2 release\n+30 press 1219 648\n+3 move 1154 578\n+3 move 1090 508\n+3 move 1025 437\n"
       "+3 move 960 367\n+20 release\n+30 press 636 356\n+2 release\n+30 press 636 356\n+2 release\n"
       "+30 press 960 648\n+3 move 960 578\n+3 move 960 508\n+3 move 960 437\n+3 move 960 367\n+20 release\n"
       "+90 press 701 637\n+2 move 688 636\n+2 move 675 633\n+2 move 663 627\n+2 move 652 620\n+10 release\n"
       "+60 hold 1\n+30 press 701 637\n+2 move 714 636\n+2 move 727 633\n+2 move 739 627\n+2 move 749 620\n"
       "+2 move 759 610\n+2 move 766 599\n+2 move 772 587\n+2 move 775 575\n+10 release\n+30 press 1219 637\n"
       "+2 move 1206 636\n+2 move 1193 633\n+2 move 1181 627\n+2 move 1171 620\n+10 release\n"},
      {"Boiler valve", "+60 press 1500 281", {"Valve lamp"}, "Pipe rings",
       "+60 press 960 605\n+3 move 923 598\n+3 move 891 580\n+3 move 866 551\n+3 move 854 516\n+20 release\n"
       "+30 press 960 605\n+3 move 997 598\n+3 move 1029 580\n+3 move 1054 551\n+20 release\n+60 hold 1\n"
       "+30 press 1054 551\n+3 move 1066 516\n+3 move 1066 478\n+3 move 1054 443\n+3 move 1029 414\n"
       "+3 move 997 395\n+3 move 960 389\n+3 move 923 395\n+20 release\n"},
      {"Pipe rings", "+60 press 1500 281", {"Valve lamp", "Pipe lamp"}, nullptr,
       "+60 press 960 605\n+3 move 997 598\n+3 move 1029 580\n+3 move 1054 551\n+3 move 1066 516\n+3 move 1066 478\n"
       "+3 move 1054 443\n+3 move 1029 414\n+3 move 997 395\n+3 move 960 389\n+3 move 923 395\n+20 release\n"
       "+90 press 960 551\n+2 release\n+60 hold 1\n+30 press 722 551\n+2 release\n+30 press 722 551\n"
       "+2 release\n+30 press 1198 551\n+2 release\n"},
      {"Bulb row", "+60 press 647 605", {"Globe lamp"}, "Mosaic tiles",
       "+60 press 722 486\n+2 release\n+20 press 722 486\n+2 release\n+20 press 722 486\n+2 release\n"
       "+20 press 960 486\n+2 release\n+20 press 960 486\n+2 release\n+20 press 1198 486\n+2 release\n"
       "+20 press 1198 486\n+2 release\n+60 hold 1\n+20 press 722 486\n+2 release\n+20 press 722 486\n"
       "+2 release\n+20 press 722 486\n+2 release\n"},
      {"Mosaic tiles", "+60 press 647 605", {"Globe lamp", "Mosaic lamp"}, "Clock hands",
       "+60 press 722 486\n+2 release\n+20 press 722 486\n+2 release\n+20 press 960 486\n+2 release\n"
       "+20 press 960 486\n+2 release\n+20 press 1198 486\n+2 release\n+20 press 1198 486\n+2 release\n"
       "+90 press 879 599\n+2 release\n+30 press 879 599\n+2 release\n+30 press 879 599\n+2 release\n"
       "+30 press 1041 599\n+2 release\n+30 press 1041 599\n+2 release\n+30 press 1041 437\n+2 release\n"
       "+60 hold 1\n+30 press 1041 437\n+2 release\n+30 press 1041 437\n+2 release\n+30 press 879 437\n"
       "+2 release\n+30 press 1041 437\n+2 release\n"},
      {"Clock hands", "+60 press 647 605", {"Globe lamp", "Mosaic lamp", "Clock lamp"}, nullptr,
       "+60 press 722 486\n+2 release\n+20 press 722 486\n+2 release\n+20 press 960 486\n+2 release\n"
       "+20 press 960 486\n+2 release\n+20 press 1198 486\n+2 release\n+20 press 1198 486\n+2 release\n"
       "+90 press 879 599\n+2 release\n+30 press 879 599\n+2 release\n+30 press 879 599\n+2 release\n"
       "+30 press 1041 599\n+2 release\n+30 press 1041 599\n+2 release\n+30 press 879 437\n+2 release\n"
       "+90 press 874 497\n+2 release\n+30 press 960 556\n+2 release\n+30 press 1002 539\n+2 release\n"
       "+60 hold 1\n+30 press 899 558\n+2 release\n"},
      {"Colour ring", "+60 press 1273 605", {"Colour lamp"}, "Turntable",
       "+60 press 960 254\n+2 release\n+30 press 1316 281\n+2 release\n+30 press 1316 281\n+2 release\n"
       "+30 press 960 254\n+2 release\n+60 hold 1\n+30 press 960 254\n+2 release\n+30 press 604 281\n"
       "+2 release\n+30 press 960 254\n+2 release\n+30 press 604 281\n+2 release\n+30 press 960 254\n"
       "+2 release\n+30 press 1316 281\n+2 release\n+30 press 1316 281\n+2 release\n+30 press 960 254\n"
       "+2 release\n"},
      {"Turntable", "+60 press 1273 605", {"Colour lamp", "Turntable lamp"}, nullptr,
       "+60 press 960 254\n+2 release\n+30 press 1316 281\n+2 release\n+30 press 960 254\n+2 release\n"
       "+30 press 604 281\n+2 release\n+30 press 960 254\n+2 release\n+30 press 1316 281\n+2 release\n"
       "+30 press 1316 281\n+2 release\n+30 press 960 254\n+2 release\n+90 press 787 562\n+3 move 830 562\n"
       "+3 move 874 562\n+3 move 917 562\n+3 move 960 562\n+20 release\n+30 press 960 664\n+3 move 925 658\n"
       "+3 move 894 640\n+3 move 871 613\n+3 move 859 579\n+20 release\n+30 press 960 562\n+3 move 1003 562\n"
       "+3 move 1046 562\n+3 move 1090 562\n+3 move 1133 562\n+20 release\n+60 hold 1\n+30 press 960 664\n"
       "+3 move 925 658\n+3 move 894 640\n+3 move 871 613\n+3 move 859 579\n+20 release\n+30 press 636 562\n"
       "+3 move 674 562\n+3 move 712 562\n+3 move 749 562\n+3 move 787 562\n+20 release\n+30 press 960 562\n"
       "+3 move 1003 562\n+3 move 1046 562\n+3 move 1090 562\n+3 move 1133 562\n+20 release\n"},
  };
  ReachTheOffice(kOffice);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.puzzle);
    PlayInTheOffice(std::string(c.entry) + "\n+2 release\n" + c.play, c.puzzle);
    RunFor(2, kScriptFrame);  // the lamp's reaction hands over or closes the close-up
    EXPECT_EQ(log.Count(kDone), int(c.lit.size())) << log.Dump();
    for (const char* lamp : kLamps) EXPECT_EQ(LampLit(lamp), c.lit.count(lamp) == 1) << lamp;
    engine::SceneObject* solved = Interactable(c.puzzle);
    ASSERT_NE(solved, nullptr);
    if (c.next) {
      EXPECT_FALSE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up closed before its last puzzle";
      EXPECT_FALSE(solved->activeInHierarchy());
      engine::SceneObject* next = Interactable(c.next);
      ASSERT_NE(next, nullptr);
      EXPECT_TRUE(next->activeInHierarchy());
      EXPECT_EQ(Current(), Marker(c.next));
    } else {
      EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// While a close-up is open the puzzle the player sees is the current minigame: the help dialog's
// skip skips that one and no other, the next puzzle of the close-up takes its place (also after
// the close-up is closed and opened again), and the skip of the last closes the close-up.
TEST_F(SampleDialsOfficeTest, TheSkipSkipsThePuzzleShownAndTheNextOneTakesItsPlace) {
  struct Case {
    const char* entry;
    struct Step {
      const char* puzzle;
      const char* lamp;
    };
    std::vector<Step> puzzles;  // in the order the close-up shows them
  };
  const Case cases[] = {
      {"press 420 713", {{"Safe dials", "Dials lamp"}, {"Safe handle", "Handle lamp"}}},
      {"press 1478 713", {{"Cabinet sliders", "Knob lamp"}, {"Cabinet levers", "Lever lamp"}}},
      {"press 420 248", {{"Lens slots", "Slide lamp"}, {"Projector reels", "Reel lamp"}}},
      {"press 1500 281", {{"Boiler valve", "Valve lamp"}, {"Pipe rings", "Pipe lamp"}}},
      {"press 647 605", {{"Bulb row", "Globe lamp"}, {"Mosaic tiles", "Mosaic lamp"}, {"Clock hands", "Clock lamp"}}},
      {"press 1273 605", {{"Colour ring", "Colour lamp"}, {"Turntable", "Turntable lamp"}}},
  };
  ReachTheOffice(kOffice);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.puzzles.front().puzzle);
    PlayInTheOffice("+60 " + std::string(c.entry) + "\n+2 release\n+60 hold 1\n", c.puzzles.front().puzzle);
    for (size_t k = 0; k < c.puzzles.size(); ++k) {
      SCOPED_TRACE(c.puzzles[k].puzzle);
      engine::SceneObject* shown = Interactable(c.puzzles[k].puzzle);
      ASSERT_NE(shown, nullptr);
      ASSERT_TRUE(shown->activeInHierarchy());
      for (size_t other = k + 1; other < c.puzzles.size(); ++other) EXPECT_FALSE(Interactable(c.puzzles[other].puzzle)->activeInHierarchy());
      ASSERT_EQ(Current(), Marker(c.puzzles[k].puzzle));
      ASSERT_TRUE(MinigameController::instance->IsMiniGameActive());
      HintManager::instance->SkipMiniGameClicked();
      RunFor(2, kScriptFrame);
      for (size_t lamp = 0; lamp < c.puzzles.size(); ++lamp) EXPECT_EQ(LampLit(c.puzzles[lamp].lamp), lamp <= k) << c.puzzles[lamp].lamp;
      if (k + 1 == c.puzzles.size()) {
        EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
      } else if (k == 0) {
        // Closed and opened again, the close-up shows the next puzzle, and it is current.
        std::string error;
        const std::string now = std::to_string(engine::Time::frameCount() + 1);
        auto again = engine::ScriptedInputSource::Parse(now + " back\n+90 " + std::string(c.entry) + "\n+2 release\n+60 hold 1\n", "again", &error);
        ASSERT_TRUE(again) << error;
        engine().GetSystem<engine::InputSystem>().SetSource(std::move(again));
        RunFrames(160, kScriptFrame);
        EXPECT_FALSE(ZoomZoneController::instance->zoomZones.empty());
      }
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// While a close-up is open the room behind it takes no tap, also where a room object shows beside
// the close-up: no second close-up opens over the first.
TEST_F(SampleDialsOfficeTest, AnOpenCloseUpKeepsTheRoomObjectsBesideItFromOpening) {
  ReachTheOffice(kOffice);
  PlayInTheOffice("+60 press 420 713\n+2 release\n"                   // the wall safe
                  "+90 press 1532 713\n+2 release\n"                  // the fuse cabinet's right edge
                  "+90 press 1543 281\n+2 release\n"                  // the boiler's right edge
                  "+90 press 366 248\n+2 release\n"                   // the projector's left edge
                  "+90 press 647 605\n+2 release\n+60 hold 1\n",     // where the bulb board hangs, under the close-up
                  "beside");
  ASSERT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u);
  EXPECT_EQ(ZoomZoneController::instance->GetOpenedZoomZoneId(), "Wall safe");
  EXPECT_EQ(Current(), Marker("Safe dials"));
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
