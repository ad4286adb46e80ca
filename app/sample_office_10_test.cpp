// The tenth office of the sample game (content/levels/office_01_10), the workshop: close-ups
// holding placement and gear puzzles, played by its script (content/scripts/level10.txt) and
// puzzle by puzzle.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"

namespace {

using namespace sample_office_testing;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;

class SamplePlacementOfficeTest : public SampleOfficeFixture {
 protected:
  // Launches into the workshop and plays `play` after the main menu's Play.
  void PlayFromTheRoom(const std::string& play, const std::string& name) {
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + play + "+120 hold 1\n", name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, "Office_01_10");
  }
  // Goes on in the same launch with `play` (its first "+N" counts from the frame now).
  void Continue(const std::string& play, const std::string& name) {
    std::string error;
    auto source = engine::ScriptedInputSource::Parse(std::to_string(engine::Time::frameCount() + 1) + " hold 1\n" + play + "+60 hold 1\n", name, &error);
    ASSERT_TRUE(source) << error;
    const uint64_t last = source->endFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    RunFrames(int(last - engine::Time::frameCount()), kScriptFrame);
  }
};

const char* const kLamps[] = {"Tool lamp", "Gear lamp", "Fuse lamp", "Mosaic lamp"};

// The workshop is won by its script through the input system: each puzzle is finished once and
// lights its lamp, in the order the script plays them; the last lamp opens the door.
TEST_F(SamplePlacementOfficeTest, TheWorkshopIsWonByItsScriptPuzzleByPuzzle) {
  ReachTheOffice("Office_01_10");
  PlayScript("level10.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_THAT(Preferences::GetString("LevelStateOffice01Office_01_10"), AnyOf(Eq("Completed"), Eq("FinalFinished")));
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The tool lamp lights", kDone, "The gear lamp lights",  //
                                         kDone, "The fuse lamp lights", kDone, "The mosaic lamp lights",  //
                                         "KV: Finished counter on Workshop lock", kDone, "The door swings open"))
      << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// A wrong or unfinished attempt at each close-up wins nothing and leaves the puzzle playable: the
// right moves after it light that close-up's lamp alone and close the close-up.
TEST_F(SamplePlacementOfficeTest, TheWorkshopsPuzzlesTakeAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* name;
    const char* lamp;
    std::string open;   // from the room
    std::string wrong;  // an attempt that wins nothing
    std::string right;  // the moves that win after it
  };
  const Case cases[] = {
      {"the hammer on the wrench's outline, then every tool on its own", "Tool lamp", "+60 press 420 713\n+2 release\n",
       "+60 press 679 400\n+4 move 900 480\n+4 move 1144 540\n+4 release\n",
       "+30 press 679 400\n+4 move 900 540\n+4 move 1144 680\n+4 release\n"
       "+30 press 679 680\n+4 move 900 600\n+4 move 1144 540\n+4 release\n"
       "+30 press 679 540\n+4 move 900 460\n+4 move 1144 400\n+4 release\n"},
      {"the gear on the screw the drive misses, then moved onto the middle one", "Gear lamp", "+60 press 1457 724\n+2 release\n",
       "+60 press 1273 356\n+4 move 1100 360\n+4 move 917 367\n+4 release\n+90 hold 1\n",
       "+30 press 917 367\n+4 move 917 500\n+4 move 917 626\n+4 release\n"},
      {"the first two fuses swapped, then the second and the last", "Fuse lamp", "+60 press 398 259\n+2 release\n",
       "+60 press 733 486\n+4 move 800 486\n+4 move 884 486\n+4 release\n+60 hold 1\n",
       "+30 press 884 486\n+4 move 1036 486\n+4 move 1187 486\n+4 release\n"},
      {"every tile laid in, the blue one unturned, then the blue one turned where it lies", "Mosaic lamp",
       "+60 press 1500 292\n+2 release\n",
       "+60 press 636 680\n+10 move 800 660\n+4 move 1079 616\n+4 release\n"
       "+20 press 830 389\n+2 release\n+20 press 830 389\n+2 release\n"
       "+20 press 830 389\n+10 move 950 420\n+4 move 1079 464\n+4 release\n"
       "+20 press 636 432\n+2 release\n+20 press 636 432\n+2 release\n+20 press 636 432\n+2 release\n"
       "+20 press 636 432\n+10 move 900 450\n+4 move 1230 464\n+4 release\n",
       "+30 press 1079 616\n+2 release\n"},
  };
  ReachTheOffice("Office_01_10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFromTheRoom(c.open + c.wrong, c.name);
    RunFor(2, kScriptFrame);
    EXPECT_EQ(log.Count("Minigame condition completed"), 0) << log.Dump();
    for (const char* lamp : kLamps) EXPECT_FALSE(LampLit(lamp)) << lamp;
    EXPECT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u) << "the close-up closed";
    Continue(c.right, c.name);
    RunFor(2, kScriptFrame);  // the lamp's reaction closes the close-up
    EXPECT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
    for (const char* lamp : kLamps) EXPECT_EQ(LampLit(lamp), std::string(lamp) == c.lamp) << lamp;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

}  // namespace
