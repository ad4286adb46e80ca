// The ninth office of the sample game (content/levels/office_01_09), the games room: six
// close-ups holding nine token puzzles, three of the close-ups a chain of two. Played by its
// script (content/scripts/level9.txt) and puzzle by puzzle.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "puzzles/tokens/kv_tokens_order_minigame.h"

namespace {

using namespace sample_office_testing;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;

const char* const kLamps[] = {"Counter lamp", "Flight lamp", "Picture lamp", "Bead lamp", "Rail lamp",
                              "Marble lamp",  "Maze lamp",   "Ring lamp",    "Domino lamp"};

// The right plays of the first puzzles of the chains, from their close-up open.
const char* const kShelfCounters =
    "+30 press 960 459\n+2 release\n+30 press 798 459\n+2 release\n+30 press 798 621\n+2 release\n"
    "+30 press 960 621\n+2 release\n+30 press 960 459\n+2 release\n+30 press 1122 459\n+2 release\n";
const char* const kBeadRing =
    "+30 press 1128 637\n+2 release\n+30 press 1128 443\n+2 release\n+30 press 960 346\n+2 release\n"
    "+30 press 792 443\n+2 release\n+30 press 792 637\n+2 release\n";
const char* const kTiltMarbles =
    "+30 press 960 373\n+2 release\n+30 press 1068 313\n+2 release\n+30 press 960 254\n+2 release\n"
    "+30 press 960 254\n+2 release\n+30 press 1068 313\n+2 release\n+30 press 1068 313\n+2 release\n"
    "+30 press 960 373\n+2 release\n";

class SampleTokensOfficeTest : public SampleOfficeFixture {
 protected:
  // A launch that opens the office with Play and then plays `play`, from the room.
  void PlayFromTheRoom(const std::string& name, const std::string& play) {
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + play + "+120 hold 1\n", name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, "Office_01_09");
  }
  // Goes on playing `play` in the running launch (its frames counted from the next one), then
  // lets 1.5 s pass.
  void Continue(const std::string& play) {
    const uint64_t now = engine().time().frameCount;
    std::string error;
    auto source = engine::ScriptedInputSource::Parse(std::to_string(now + 1) + " hold 1\n" + play, "more", &error);
    ASSERT_TRUE(source) << error;
    const uint64_t last = source->lastFrame();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    RunFrames(int(last - now) + 90, kScriptFrame);
  }
  std::string CurrentMinigame() const {
    const MinigameController* host = MinigameController::instance.get();
    const MinigameObject* current = host ? host->currentMinigame.get() : nullptr;
    if (!current) return "(none)";
    const auto* name = current->GetComponent<Interfaces::Interactable::InteractableCollection>();
    return name ? name->interactableName : "(unnamed)";
  }
};

// The games room is won by its script through the input system: each of the nine puzzles is
// finished once and lights its own lamp, in the order played; the ninth lamp opens the door.
TEST_F(SampleTokensOfficeTest, TheGamesRoomIsWonByItsScriptPuzzleByPuzzle) {
  ReachTheOffice("Office_01_09");
  PlayScript("level9.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_THAT(Preferences::GetString("LevelStateOffice01Office_01_09"), AnyOf(Eq("Completed"), Eq("FinalFinished")));
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The counter lamp lights", kDone, "The flight lamp lights",  //
                                         kDone, "The picture lamp lights", kDone, "The bead lamp lights",   //
                                         kDone, "The rail lamp lights", kDone, "The marble lamp lights",    //
                                         kDone, "The maze lamp lights", kDone, "The ring lamp lights", kDone, "The domino lamp lights",    //
                                         "KV: Finished counter on Token lock", kDone,
                                         "The door swings open"))
      << log.Dump();
  EXPECT_EQ(log.Count(KvTokensOrderMinigame::kFinishedLog), 1) << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// Per puzzle, from the room: a wrong or unfinished attempt wins nothing, and the right play after
// it lights only the lamps of the puzzles played. The first puzzle of a chain leaves its close-up
// open on the next puzzle; the last closes it.
TEST_F(SampleTokensOfficeTest, EachPuzzleTakesTheRightPlayAfterAWrongOne) {
  struct Case {
    const char* name;
    std::vector<std::string> lit;  // the lamps lit at the end
    bool closed;                   // the close-up closed at the end
    std::string current;           // the current minigame at the end, while the close-up is open
    std::string play;
  };
  const std::string shelf = std::string("+60 press 420 713\n+2 release\n") + kShelfCounters;
  const std::string abacus = std::string("+60 press 398 259\n+2 release\n") + kBeadRing;
  const std::string tilt = std::string("+60 press 1500 292\n+2 release\n") + kTiltMarbles;
  const Case cases[] = {
      {"counters: a counter with no free place beside it, two slides, the reset, then the right play",
       {"Counter lamp"}, false, "Flying counters",
       "+60 press 420 713\n+2 release\n+30 press 798 621\n+2 release\n+30 press 960 459\n+2 release\n"
       "+30 press 798 459\n+2 release\n+30 press 1306 302\n+2 release\n" + std::string(kShelfCounters) + "+60 hold 1\n"},
      {"flying counters: four flown to the top, back, then the right flights", {"Counter lamp", "Flight lamp"}, true, "",
       shelf + "+120 press 960 713\n+2 release\n+45 press 744 540\n+2 release\n+45 press 960 713\n+2 release\n"
               "+45 press 1176 540\n+2 release\n+45 press 960 367\n+2 release\n+45 press 960 540\n+2 release\n"},
      {"tiles: a drag onto a full cell, the slides, one turn short, then the last turn", {"Picture lamp"}, true, "",
       "+150 press 1457 724\n+2 release\n+60 press 701 691\n+4 move 780 691\n+4 move 852 691\n+20 release\n"
       "+30 press 852 389\n+4 move 780 389\n+4 move 701 389\n+20 release\n+30 press 1003 389\n+4 move 930 389\n"
       "+4 move 852 389\n+20 release\n+30 press 852 691\n+2 release\n+30 press 852 540\n+2 release\n"
       "+90 press 852 540\n+2 release\n"},
      {"bead ring: the last bead the wrong way round and back, then each one place along", {"Bead lamp"}, false, "Bead rail",
       "+60 press 398 259\n+2 release\n+30 press 792 637\n+2 release\n+30 press 960 734\n+2 release\n" +
           std::string(kBeadRing) + "+60 hold 1\n"},
      {"bead rail: a tap on the free middle, a bead there and back, then the right slides", {"Bead lamp", "Rail lamp"}, true, "",
       abacus + "+120 press 960 540\n+2 release\n+40 press 960 734\n+2 release\n+40 press 960 540\n+2 release\n"
                "+40 press 960 734\n+2 release\n+40 press 775 600\n+2 release\n+40 press 846 383\n+2 release\n"
                "+40 press 1074 383\n+2 release\n+40 press 1145 600\n+2 release\n+40 press 960 734\n+2 release\n"
                "+40 press 960 540\n+2 release\n"},
      {"tilt table: up, right, down, then the rest of the tilts", {"Marble lamp"}, false, "Dark maze",
       "+150 press 1500 292\n+2 release\n+60 press 960 373\n+2 release\n+30 press 1068 313\n+2 release\n"
       "+30 press 960 254\n+2 release\n+90 press 960 254\n+2 release\n+30 press 1068 313\n+2 release\n"
       "+30 press 1068 313\n+2 release\n+30 press 960 373\n+2 release\n+60 hold 1\n"},
      {"dark maze: a tile past the start, the way out too soon, a step through a wall, then the way", {"Marble lamp", "Maze lamp"}, true, "",
       tilt + "+120 press 831 346\n+2 release\n+50 press 1349 734\n+2 release\n+50 press 701 346\n+2 release\n"
              "+50 press 701 475\n+2 release\n+50 press 831 346\n+2 release\n+50 press 831 475\n+2 release\n"
              "+50 press 960 475\n+2 release\n+50 press 960 605\n+2 release\n+50 press 1090 605\n+2 release\n"
              "+50 press 1090 734\n+2 release\n+50 press 1219 734\n+2 release\n+50 press 1349 734\n+2 release\n"},
      {"colour wheels: a swap and its undoing, then two turns and the swap", {"Ring lamp"}, true, "",
       "+150 press 647 648\n+2 release\n+60 press 1068 286\n+2 release\n+60 press 1068 286\n+2 release\n"
       "+60 press 852 286\n+2 release\n+60 press 852 286\n+2 release\n+60 press 1068 286\n+2 release\n"},
      {"domino box: a turn with no room, a pawn pushed into a domino, then the slides and the turn", {"Domino lamp"}, true, "",
       "+150 press 1198 648\n+2 release\n+60 press 814 481\n+2 release\n+40 press 695 599\n+4 move 814 599\n+30 release\n"
       "+20 press 814 718\n+4 move 933 718\n+30 release\n+20 press 695 718\n+4 move 814 718\n+30 release\n"
       "+20 press 695 599\n+4 move 695 718\n+30 release\n+20 press 814 481\n+2 release\n"},
  };
  ReachTheOffice("Office_01_09");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFromTheRoom(c.name, c.play);
    RunFor(2, kScriptFrame);  // the last lamp's reaction closes the close-up
    EXPECT_EQ(log.Count("Minigame condition completed"), int(c.lit.size())) << log.Dump();
    for (const char* lamp : kLamps)
      EXPECT_EQ(LampLit(lamp), std::find(c.lit.begin(), c.lit.end(), lamp) != c.lit.end()) << lamp;
    EXPECT_EQ(ZoomZoneController::instance->zoomZones.empty(), c.closed);
    if (!c.closed) EXPECT_EQ(CurrentMinigame(), c.current);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// A wrong play by itself wins nothing: the counters slid about and the bead ring turned the wrong
// way leave every lamp dark and the first puzzle of each close-up current.
TEST_F(SampleTokensOfficeTest, AnUnfinishedPlayLightsNoLamp) {
  ReachTheOffice("Office_01_09");
  PlayFromTheRoom("counters slid about",
                  "+60 press 420 713\n+2 release\n+30 press 960 459\n+2 release\n+30 press 798 459\n+2 release\n"
                  "+30 press 798 621\n+2 release\n+60 hold 1\n");
  EXPECT_EQ(log.Count("Minigame condition completed"), 0) << log.Dump();
  EXPECT_EQ(CurrentMinigame(), "Shelf counters");
  PlayFromTheRoom("beads the wrong way",
                  "+60 press 398 259\n+2 release\n+30 press 792 637\n+2 release\n+30 press 792 443\n+2 release\n+60 hold 1\n");
  EXPECT_EQ(log.Count("Minigame condition completed"), 0) << log.Dump();
  EXPECT_EQ(CurrentMinigame(), "Bead ring");
  for (const char* lamp : kLamps) EXPECT_FALSE(LampLit(lamp)) << lamp;
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// While a close-up of two puzzles is open the puzzle shown is the current minigame, also when the
// close-up is closed after the first and opened again: the help dialog's skip then skips the
// second puzzle and no other.
TEST_F(SampleTokensOfficeTest, TheSkipOfAChainSkipsThePuzzleShown) {
  ReachTheOffice("Office_01_09");
  PlayFromTheRoom("shelf, solved, closed and opened again",
                  "+60 press 420 713\n+2 release\n");
  EXPECT_EQ(CurrentMinigame(), "Shelf counters");
  Continue(kShelfCounters);
  EXPECT_EQ(CurrentMinigame(), "Flying counters");
  EXPECT_TRUE(Interactable("Flying counters")->activeInHierarchy());
  EXPECT_FALSE(Interactable("Shelf counters")->activeInHierarchy());
  Continue("+2 press 120 1005\n+2 release\n+90 press 420 713\n+2 release\n");  // Back, then the shelf again
  ASSERT_FALSE(ZoomZoneController::instance->zoomZones.empty());
  EXPECT_EQ(CurrentMinigame(), "Flying counters");
  EXPECT_TRUE(MinigameController::instance->IsMiniGameActive());

  Continue("+2 press 690 70\n+2 release\n+30 hold 1\n");  // the help button
  engine::Transform* entry = scene().Find("HelpDialog")->transform().Find("Frame/Content/Skip minigame");
  ASSERT_NE(entry, nullptr);
  engine::SceneObject* skip = &entry->gameObject();
  ASSERT_TRUE(skip->activeInHierarchy()) << log.Dump();
  skip->GetComponent<engine::Button>()->Press();
  RunFor(2, kScriptFrame);
  EXPECT_EQ(log.Count("The counter lamp lights"), 1) << log.Dump();
  EXPECT_EQ(log.Count("The flight lamp lights"), 1) << log.Dump();
  EXPECT_TRUE(LampLit("Flight lamp"));
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
