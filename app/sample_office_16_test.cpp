// The sixteenth office of the sample game (content/levels/office_01_16): a fairground of five
// close-ups, each holding a chain of two sequence or timing puzzles, played by its script
// (content/scripts/level16.txt) and puzzle by puzzle.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"

namespace {

using namespace sample_office_testing;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;

class SampleFairgroundOfficeTest : public SampleOfficeFixture {
 protected:
  static constexpr const char* kLamps[] = {"Bell lamp",   "Chime lamp", "Pipe lamp", "Drum lamp", "Mole lamp",
                                           "Hammer lamp", "Colour lamp", "Meter lamp", "Maze lamp", "Dart lamp"};

  // A launch of the office from the main menu playing `play` after Play.
  void PlayFromMenu(const std::string& play, const std::string& name) {
    RestartEngine();
    log.Clear();
    std::string error;
    auto source = engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + play + "+1 hold 1\n", name, &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
    RunFor(1, kScriptFrame);  // the attempt is judged
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, "Office_01_16");
  }
  // More touches in the same launch, from the next frame (a script's frame numbers are the
  // engine's frame count).
  void PlayOn(const std::string& play, const std::string& name) {
    std::string error;
    const uint64_t now = engine::Time::frameCount();
    auto source = engine::ScriptedInputSource::Parse(std::to_string(now + 1) + " hold 1\n" + play, name, &error);
    ASSERT_TRUE(source) << error;
    const int frames = int(source->lastFrame() - now) + 2;
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    RunFrames(frames, kScriptFrame);
  }
  std::vector<std::string> LitLamps() {
    std::vector<std::string> lit;
    for (const char* lamp : kLamps)
      if (LampLit(lamp)) lit.push_back(lamp);
    return lit;
  }
  std::string CurrentMinigame() const {
    const MinigameController* host = MinigameController::instance.get();
    if (!host || !host->currentMinigame) return "";
    auto* c = host->currentMinigame->GetComponent<Interfaces::Interactable::InteractableCollection>();
    return c ? c->interactableName : "";
  }
};

// The fairground office (content/levels/office_01_16) won by its script through the input system,
// the timing puzzles by the script's frames. Each puzzle is finished once and lights its lamp; the
// tenth lamp opens the door.
TEST_F(SampleFairgroundOfficeTest, TheFairgroundOfficeIsWonByItsScriptPuzzleByPuzzle) {
  ReachTheOffice("Office_01_16");
  PlayScript("level16.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_THAT(Preferences::GetString("LevelStateOffice01Office_01_16"), AnyOf(Eq("Completed"), Eq("FinalFinished")));
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(),
              ElementsAre(kDone, "The bell lamp lights", kDone, "The chime lamp lights", kDone, "The pipe lamp lights",  //
                          kDone, "The drum lamp lights", kDone, "The mole lamp lights", kDone, "The hammer lamp lights",  //
                          "KV: Finished counter on Colour taps", kDone, "The colour lamp lights", kDone, "The meter lamp lights",  //
                          kDone, "The maze lamp lights", kDone, "The dart lamp lights",  //
                          "KV: Finished counter on Lamp row lock", kDone, "The door swings open"))
      << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// Each puzzle of the fairground office: a wrong or short attempt wins nothing and leaves its
// close-up open on the same puzzle; the right attempt after it lights its lamp only, and then
// shows the next puzzle of the close-up's chain or, after the last, closes the close-up.
TEST_F(SampleFairgroundOfficeTest, EachFairgroundPuzzleTakesAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* name;
    std::vector<std::string> litBefore;  // lamps the prefix lit
    std::string wrong;                    // from the room: the prefix, then a wrong attempt
    std::string right;                    // at once after it
    const char* lamp;
    const char* next;  // the puzzle the close-up shows after the right attempt; "" when it closed
  };
  const std::string bells = "+60 press 420 713\n+2 release\n";
  const std::string bellsSolved = bells +
      "+60 press 960 508\n+2 release\n+20 press 722 508\n+2 release\n+20 press 1198 508\n+2 release\n"
      "+20 press 960 508\n+2 release\n+80 hold 1\n";
  const std::string organ = "+150 press 1457 724\n+2 release\n";
  const std::string pipesSolved = organ +
      "+60 press 960 518\n+2 release\n+20 press 1219 518\n+2 release\n+20 press 701 518\n+2 release\n"
      "+20 press 1090 518\n+2 release\n+20 press 830 518\n+2 release\n+80 hold 1\n";
  const std::string cabinet = "+150 press 398 259\n+2 release\n+60 press 960 292\n+2 release\n";  // opened, started
  const std::string molesSolved = cabinet + "+138 press 960 508\n+2 release\n+31 press 701 508\n+2 release\n+26 press 960 508\n+2 release\n";
  const std::string tester = "+150 press 1500 292\n+2 release\n";
  const std::string coloursSolved = tester + "+230 press 744 594\n+2 release\n+15 press 960 594\n+2 release\n"
                                             "+15 press 1176 594\n+2 release\n+15 press 744 421\n+2 release\n";
  const std::string dartWall = "+150 press 647 637\n+2 release\n";
  const std::string mazeSolved = dartWall + "+60 press 636 756\n+2 release\n+80 press 1284 756\n+2 release\n"
                                            "+130 press 1284 324\n+2 release\n";
  const Case cases[] = {
      {"bells: the left one second, then in order", {},
       bells + "+60 press 960 508\n+2 release\n+20 press 1198 508\n+2 release\n+1 hold 1\n",
       "+10 press 960 508\n+2 release\n+20 press 722 508\n+2 release\n+20 press 1198 508\n+2 release\n+20 press 960 508\n+2 release\n",
       "Bell lamp", "Chime order"},
      {"chimes: the decoy second, then in order", {"Bell lamp"},
       bellsSolved + "+1 press 1046 508\n+2 release\n+20 press 874 508\n+2 release\n+1 hold 1\n",
       "+10 press 1046 508\n+2 release\n+20 press 701 508\n+2 release\n+20 press 1219 508\n+2 release\n",
       "Chime lamp", ""},
      {"pipes: all five out of order, then in order", {},
       organ + "+60 press 701 518\n+2 release\n+20 press 830 518\n+2 release\n+20 press 960 518\n+2 release\n"
               "+20 press 1090 518\n+2 release\n+20 press 1219 518\n+2 release\n+1 hold 1\n",
       "+60 press 960 518\n+2 release\n+20 press 1219 518\n+2 release\n+20 press 701 518\n+2 release\n"
       "+20 press 1090 518\n+2 release\n+20 press 830 518\n+2 release\n",
       "Pipe lamp", "Drum beat"},
      {"drums: the cymbal second, then the beat", {"Pipe lamp"},
       pipesSolved + "+1 press 744 475\n+2 release\n+20 press 960 475\n+2 release\n+1 hold 1\n",
       "+30 press 744 475\n+2 release\n+20 press 1176 475\n+2 release\n+20 press 744 475\n+2 release\n+20 press 744 475\n+2 release\n",
       "Drum lamp", ""},
      {"moles: started and left to rise, then two hits, a miss (one hit taken back) and two more hits", {},
       cabinet,
       "+76 press 960 508\n+2 release\n+31 press 701 508\n+2 release\n+26 press 701 432\n+2 release\n"
       "+61 press 1219 508\n+2 release\n+25 press 701 508\n+2 release\n",
       "Mole lamp", "Hammer bar"},
      {"hammer: pressed with the bar low, then at the top", {"Mole lamp"},
       molesSolved + "+60 press 1176 432\n+2 release\n",
       "+34 press 1176 432\n+2 release\n", "Hammer lamp", ""},
      {"colours: a blue circle, then a red one while the lamp shows blue, then four red ones as it shows red", {},
       tester + "+80 press 960 594\n+2 release\n+15 press 744 594\n+2 release\n",
       "+60 press 744 594\n+2 release\n+15 press 960 594\n+2 release\n+15 press 1176 594\n+2 release\n+15 press 744 421\n+2 release\n",
       "Colour lamp", "Strength meter"},
      {"meter: let go low, then in the red band", {"Colour lamp"},
       coloursSolved + "+80 press 1176 367\n+30 release\n",
       "+90 press 1176 367\n+59 release\n", "Meter lamp", ""},
      {"maze: the far magnet first (the ball hits the wall and starts again), then round the wall", {},
       dartWall + "+60 press 1284 756\n+2 release\n+90 hold 1\n",
       "+10 press 636 756\n+2 release\n+80 press 1284 756\n+2 release\n+130 press 1284 324\n+2 release\n",
       "Maze lamp", "Running light"},
      {"running light: a press on another light starts the stage again, then the three targets", {"Maze lamp"},
       mazeSolved + "+210 press 960 778\n+2 release\n",
       "+70 press 1087 387\n+2 release\n+124 press 1165 628\n+2 release\n+169 press 833 736\n+2 release\n",
       "Dart lamp", ""},
  };
  // The moles and the colours are drawn from the launch's seed (1): the frames above are that
  // draw's. The running light's stage 3 lights a target for three frames: its press is frame-exact.
  ReachTheOffice("Office_01_16");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFromMenu(c.wrong, c.name);
    EXPECT_EQ(LitLamps(), c.litBefore) << log.Dump();
    EXPECT_EQ(log.Count("Minigame condition completed"), int(c.litBefore.size())) << log.Dump();
    ASSERT_FALSE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up closed";
    const std::string puzzle = CurrentMinigame();
    EXPECT_TRUE(Interactable(puzzle)->activeInHierarchy()) << puzzle;
    PlayOn(c.right, c.name);
    RunFor(2, kScriptFrame);  // judged; the lamp's reaction shows the next puzzle or closes the close-up
    std::vector<std::string> lit = c.litBefore;
    lit.push_back(c.lamp);
    EXPECT_EQ(LitLamps(), lit) << log.Dump();
    EXPECT_EQ(log.Count("Minigame condition completed"), int(lit.size())) << log.Dump();
    if (*c.next) {
      EXPECT_EQ(CurrentMinigame(), c.next);
      EXPECT_TRUE(Interactable(c.next)->activeInHierarchy());
      EXPECT_FALSE(Interactable(puzzle)->activeInHierarchy()) << "the solved puzzle still shows";
    } else {
      EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// A close-up holding a chain makes the puzzle it shows the current minigame: the first at first,
// the next once the first is solved, also after the close-up was closed and opened again; the help
// dialog's skip then skips that puzzle and no other.
TEST_F(SampleFairgroundOfficeTest, TheChainsShownPuzzleIsTheOneASkipSkips) {
  ReachTheOffice("Office_01_16");
  PlayFromMenu("+60 press 420 713\n+2 release\n+60 hold 1\n", "bell board");
  EXPECT_EQ(CurrentMinigame(), "Bell ringing");
  PlayOn("+10 press 960 508\n+2 release\n+20 press 722 508\n+2 release\n+20 press 1198 508\n+2 release\n"
         "+20 press 960 508\n+2 release\n+80 back\n+90 press 420 713\n+2 release\n",
         "chain");
  RunFor(1, kScriptFrame);
  EXPECT_EQ(LitLamps(), std::vector<std::string>{"Bell lamp"}) << log.Dump();
  ASSERT_EQ(ZoomZoneController::instance->GetOpenedZoomZoneId(), "Bell board") << log.Dump();
  EXPECT_EQ(log.Count("Close zoom zone!"), 1) << "the back key did not close the close-up";
  EXPECT_EQ(CurrentMinigame(), "Chime order");
  EXPECT_TRUE(Interactable("Chime order")->activeInHierarchy());
  EXPECT_FALSE(Interactable("Bell ringing")->activeInHierarchy());

  HintManager::instance->SkipMiniGameClicked();
  RunFor(2, kScriptFrame);
  EXPECT_EQ(LitLamps(), (std::vector<std::string>{"Bell lamp", "Chime lamp"})) << log.Dump();
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
