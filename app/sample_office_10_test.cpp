// The tenth office of the sample game (content/levels/office_01_10), the workshop: close-ups
// holding placement and gear puzzles, some of them a short chain of puzzles, played by its script
// (content/scripts/level10.txt) and puzzle by puzzle.

#include <gmock/gmock.h>

#include <functional>
#include <set>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"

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
  std::set<std::string> LitLamps() {
    std::set<std::string> lit;
    for (const char* lamp : kLamps)
      if (LampLit(lamp)) lit.insert(lamp);
    return lit;
  }
  std::string CurrentId() const {
    const MinigameObject* current = Current();
    auto* collection = current ? current->gameObject().GetComponent<Interfaces::Interactable::InteractableCollection>() : nullptr;
    return collection ? collection->interactableName : "(none)";
  }

  static constexpr const char* kLamps[] = {"Tool lamp", "Gear lamp", "Fuse lamp", "Switch lamp", "Mosaic lamp", "Box lamp", "Cocktail lamp", "Record lamp"};
};

// The moves of the script that win the fuses (the main switch shows after them).
const char* const kFusesRight =
    "+60 press 733 486\n+4 move 900 486\n+4 move 1187 486\n+4 release\n"
    "+60 press 1036 486\n+4 move 1100 486\n+4 move 1187 486\n+4 release\n+60 hold 1\n";

// The workshop is won by its script through the input system: each puzzle is finished once and
// lights its lamp, in the order the script plays them; the last lamp opens the door.
TEST_F(SamplePlacementOfficeTest, TheWorkshopIsWonByItsScriptPuzzleByPuzzle) {
  ReachTheOffice("Office_01_10");
  PlayScript("level10.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_THAT(Preferences::GetString("LevelStateOffice01Office_01_10"), AnyOf(Eq("Completed"), Eq("FinalFinished")));
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The tool lamp lights", kDone, "The gear lamp lights",      //
                                         kDone, "The fuse lamp lights", kDone, "The switch lamp lights",    //
                                         kDone, "The mosaic lamp lights", kDone, "The box lamp lights",     //
                                         kDone, "The cocktail lamp lights", kDone, "The record lamp lights",  //
                                         "KV: Finished counter on Workshop lock",                           //
                                         kDone, "The door swings open"))
      << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// A wrong or unfinished attempt at each puzzle wins nothing and leaves it playable: the right
// moves after it light that puzzle's lamp alone; the last puzzle of a close-up closes it, one
// with a puzzle after it leaves it open on the next.
TEST_F(SamplePlacementOfficeTest, TheWorkshopsPuzzlesTakeAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* name;
    std::set<std::string> before;  // lamps lit by the opening moves
    const char* lamp;
    bool closes;
    std::string open;   // from the room, up to the puzzle
    std::string wrong;  // an attempt that wins nothing
    std::string right;  // the moves that win after it
    std::function<void()> afterWrong = [] {};  // what the wrong attempt leaves
  };
  auto shown = [&](const char* name) { return scene().Find(name) && scene().Find(name)->activeInHierarchy(); };
  auto drawn = [&](const char* name) {
    engine::SceneObject* o = scene().Find(name);
    auto* sprite = o ? o->GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->enabled();
  };
  const Case cases[] = {
      {"the hammer on the wrench's outline, then every tool on its own", {}, "Tool lamp", true, "+60 press 420 713\n+2 release\n",
       "+60 press 679 400\n+4 move 900 480\n+4 move 1144 540\n+4 release\n",
       "+30 press 679 400\n+4 move 900 540\n+4 move 1144 680\n+4 release\n"
       "+30 press 679 680\n+4 move 900 600\n+4 move 1144 540\n+4 release\n"
       "+30 press 679 540\n+4 move 900 460\n+4 move 1144 400\n+4 release\n"},
      {"the gear on the screw the drive misses, then moved onto the middle one", {}, "Gear lamp", true, "+60 press 1457 724\n+2 release\n",
       "+60 press 1273 356\n+4 move 1100 360\n+4 move 917 367\n+4 release\n+90 hold 1\n",
       "+30 press 917 367\n+4 move 917 500\n+4 move 917 626\n+4 release\n"},
      {"the first two fuses swapped, then the second and the last", {}, "Fuse lamp", false, "+60 press 398 259\n+2 release\n",
       "+60 press 733 486\n+4 move 800 486\n+4 move 884 486\n+4 release\n+60 hold 1\n",
       "+30 press 884 486\n+4 move 1036 486\n+4 move 1187 486\n+4 release\n"},
      {"the switch turned to the two pips first, then to the one pip and the two", {"Fuse lamp"}, "Switch lamp", true,
       std::string("+60 press 398 259\n+2 release\n") + kFusesRight,
       "+30 press 951 339\n+4 move 978 337\n+4 move 1001 321\n+4 move 1013 296\n+4 release\n+30 hold 1\n",
       "+30 press 951 339\n+4 move 909 305\n+4 move 919 251\n+4 move 942 235\n+4 move 969 233\n+4 release\n"
       "+30 press 909 305\n+4 move 933 333\n+4 move 969 339\n+4 move 1001 321\n+4 move 1014 286\n+4 move 1011 268\n+4 release\n"},
      {"every tile laid in, the blue one unturned, then the blue one turned where it lies", {}, "Mosaic lamp", true,
       "+60 press 1500 292\n+2 release\n",
       "+60 press 636 680\n+10 move 800 660\n+4 move 1079 616\n+4 release\n"
       "+20 press 830 389\n+2 release\n+20 press 830 389\n+2 release\n"
       "+20 press 830 389\n+10 move 950 420\n+4 move 1079 464\n+4 release\n"
       "+20 press 636 432\n+2 release\n+20 press 636 432\n+2 release\n+20 press 636 432\n+2 release\n"
       "+20 press 636 432\n+10 move 900 450\n+4 move 1230 464\n+4 release\n",
       "+30 press 1079 616\n+2 release\n"},
      {"the moon token dropped on the sun face, then each token with its face in front", {}, "Box lamp", true,
       "+60 press 647 648\n+2 release\n", "+60 press 960 302\n+4 move 960 450\n+4 move 960 616\n+4 release\n+40 hold 1\n",
       "+30 press 787 302\n+4 move 850 450\n+4 move 960 616\n+4 release\n+40 press 604 616\n+2 release\n"
       "+40 press 960 302\n+4 move 960 450\n+4 move 960 616\n+4 release\n+40 press 604 616\n+2 release\n"
       "+40 press 1133 302\n+4 move 1050 450\n+4 move 960 616\n+4 release\n"},
      {"the three bottles poured cherry first, then in the card's order", {}, "Cocktail lamp", false, "+60 press 1241 270\n+2 release\n",
       "+60 press 593 475\n+4 move 900 460\n+4 move 1198 443\n+4 release\n+50 press 712 475\n+4 move 900 460\n+4 move 1198 443\n+4 release\n"
       "+50 press 830 475\n+4 move 1000 460\n+4 move 1198 443\n+4 release\n+60 hold 1\n",
       "+30 press 712 475\n+4 move 900 460\n+4 move 1198 443\n+4 release\n+50 press 830 475\n+4 move 1000 460\n+4 move 1198 443\n+4 release\n"
       "+50 press 593 475\n+4 move 900 460\n+4 move 1198 443\n+4 release\n",
       [&] {
         for (const char* layer : {"Lemon layer", "Mint layer", "Cherry layer"}) EXPECT_FALSE(shown(layer)) << layer << " left in the glass";
       }},
      {"the blue record played, then the teal one of the poster", {"Cocktail lamp"}, "Record lamp", true,
       "+60 press 1241 270\n+2 release\n+60 press 712 475\n+4 move 900 460\n+4 move 1198 443\n+4 release\n"
       "+50 press 830 475\n+4 move 1000 460\n+4 move 1198 443\n+4 release\n+50 press 593 475\n+4 move 900 460\n+4 move 1198 443\n+4 release\n",
       "+90 press 571 437\n+4 move 800 450\n+4 move 1000 470\n+4 move 1176 491\n+4 release\n+60 hold 1\n",
       "+30 press 701 437\n+4 move 800 450\n+4 move 1000 470\n+4 move 1176 491\n+4 release\n",
       [&] { EXPECT_FALSE(drawn("Blue record")) << "the blue record was not taken by the player"; }},
  };
  ReachTheOffice("Office_01_10");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFromTheRoom(c.open + c.wrong, c.name);
    RunFor(2, kScriptFrame);
    EXPECT_EQ(log.Count("Minigame condition completed"), int(c.before.size())) << log.Dump();
    EXPECT_EQ(LitLamps(), c.before);
    EXPECT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u) << "the close-up closed";
    c.afterWrong();
    Continue(c.right, c.name);
    RunFor(2, kScriptFrame);  // the lamp's reaction closes the close-up
    std::set<std::string> lit = c.before;
    lit.insert(c.lamp);
    EXPECT_EQ(log.Count("Minigame condition completed"), int(lit.size())) << log.Dump();
    EXPECT_EQ(LitLamps(), lit);
    EXPECT_EQ(ZoomZoneController::instance->zoomZones.empty(), c.closes);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// The moves that turn the main switch to its two marks in their order.
const char* const kSwitchRight =
    "+30 press 951 339\n+4 move 925 328\n+4 move 909 305\n+4 move 907 277\n+4 release\n"
    "+30 press 909 305\n+4 move 933 333\n+4 move 969 339\n+4 move 1001 321\n+4 move 1014 286\n+4 move 1011 268\n+4 release\n";

// In a close-up holding a chain, the puzzle on show is the current minigame: the help dialog's
// skip before the fuses are won skips the fuses alone (the switch shows, the close-up stays open
// and plays the switch); reopened after the fuses were won, the close-up makes the switch current.
TEST_F(SamplePlacementOfficeTest, TheSkipOfAChainedCloseUpSkipsThePuzzleOnShow) {
  ReachTheOffice("Office_01_10");
  PlayFromTheRoom("+60 press 398 259\n+2 release\n+60 hold 1\n", "open the fuse box");
  EXPECT_EQ(CurrentId(), "Fuse sums");
  Continue("+30 press 690 70\n+2 release\n+30 hold 1\n", "help");
  engine::Transform* skip = scene().Find("HelpDialog")->transform().Find("Frame/Content/Skip minigame");
  ASSERT_NE(skip, nullptr);
  ASSERT_TRUE(skip->gameObject().activeSelf());
  skip->gameObject().GetComponent<engine::Button>()->Press();
  RunFor(2, kScriptFrame);
  EXPECT_EQ(LitLamps(), std::set<std::string>{"Fuse lamp"}) << log.Dump();
  EXPECT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u) << "the close-up closed after its first puzzle";
  EXPECT_TRUE(scene().Find("Main switch")->activeInHierarchy());
  EXPECT_EQ(CurrentId(), "Main switch");
  Continue(kSwitchRight, "the switch after the skip");
  RunFor(2, kScriptFrame);
  EXPECT_EQ(LitLamps(), (std::set<std::string>{"Fuse lamp", "Switch lamp"})) << log.Dump();
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty());
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  // Won by touch instead, and the close-up closed before the switch: reopened, it plays the switch.
  PlayFromTheRoom(std::string("+60 press 398 259\n+2 release\n") + kFusesRight + "+30 key Escape\n+60 hold 1\n", "fuses, then out");
  EXPECT_EQ(LitLamps(), std::set<std::string>{"Fuse lamp"}) << log.Dump();
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "Escape left the close-up open";
  Continue("+30 press 398 259\n+2 release\n+60 hold 1\n", "reopen");
  EXPECT_EQ(CurrentId(), "Main switch");
  Continue(kSwitchRight, "the switch");
  RunFor(2, kScriptFrame);
  EXPECT_EQ(LitLamps(), (std::set<std::string>{"Fuse lamp", "Switch lamp"})) << log.Dump();
  EXPECT_EQ(log.Count("Minigame condition completed"), 2) << log.Dump();
  EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty());
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
