// The eighth office of the sample game (content/levels/office_01_08): six close-ups holding nine
// swap and sorting puzzles, played by its script (content/scripts/level8.txt) and puzzle by puzzle.

#include <gmock/gmock.h>

#include <set>

#include "app/sample_office_fixture.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"

namespace {

using namespace sample_office_testing;
using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::Eq;

const char* const kLamps[] = {"Mosaic lamp", "Ring lamp",     "Figure lamp", "Safe lamp", "Card lamp",
                              "Postcard lamp", "Tube lamp", "Gem lamp",    "Grid lamp"};

class SampleSortingOfficeTest : public SampleOfficeFixture {
 protected:
  std::set<std::string> LitLamps() {
    std::set<std::string> lit;
    for (const char* lamp : kLamps)
      if (LampLit(lamp)) lit.insert(lamp);
    return lit;
  }
  std::string CurrentMinigame() const {
    const MinigameController* host = MinigameController::instance.get();
    const MinigameObject* current = host ? host->currentMinigame.get() : nullptr;
    if (!current) return "";
    const auto* c = current->gameObject().GetComponent<Interfaces::Interactable::InteractableCollection>();
    return c ? c->interactableName : "?";
  }
  bool CloseUpOpen() const { return !ZoomZoneController::instance->zoomZones.empty(); }
  // A tap on the help button, then on the help dialog's "Skip this puzzle", where the player sees it.
  void SkipThroughTheHelpDialog(const std::string& name) {
    PlayOn("+10 press 690 70\n+2 release\n+30 hold 1\n", name + ": help");
    engine::SceneObject* dialog = scene().Find("HelpDialog");
    ASSERT_NE(dialog, nullptr);
    engine::Transform* skip = dialog->transform().Find("Frame/Content/Skip minigame");
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(skip->gameObject().activeInHierarchy()) << name << ": the help dialog offers no skip";
    const engine::Vector2 at = engine::RectTransform::Of(skip->gameObject()).worldRect().center();
    PlayOn("+10 press " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)) + "\n+2 release\n+90 hold 1\n", name + ": skip");
  }
};

// The sorting office, won by its script through the input system: each of the nine puzzles is
// finished once and lights its lamp, in the order of the close-ups; the ninth lamp opens the door.
TEST_F(SampleSortingOfficeTest, TheSortingOfficeIsWonByItsScriptPuzzleByPuzzle) {
  ReachTheOffice("Office_01_08");
  PlayScript("level8.txt");
  EXPECT_EQ(Finished(), 1) << log.Dump();
  EXPECT_THAT(Preferences::GetString("LevelStateOffice01Office_01_08"), AnyOf(Eq("Completed"), Eq("FinalFinished")));
  const char* kDone = "Minigame condition completed";
  EXPECT_THAT(OfficeLines(), ElementsAre(kDone, "The mosaic lamp lights", kDone, "The ring lamp lights",     //
                                         kDone, "The figure lamp lights", kDone, "The safe lamp lights",     //
                                         kDone, "The card lamp lights", kDone, "The postcard lamp lights",  //
                                         kDone, "The tube lamp lights", kDone, "The gem lamp lights",       //
                                         kDone, "The grid lamp lights", "KV: Finished counter on Sorting lock", kDone,
                                         "The door swings open"))
      << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

// While a close-up is open, the puzzle the player sees is the current minigame: the help dialog's
// skip skips the mosaic tiles and shows the gem ring, and a second skip skips the ring, each
// lighting its own lamp alone; a skipped puzzle counts down the door's lock as a solved one does.
TEST_F(SampleSortingOfficeTest, TheHelpDialogSkipsThePuzzleOnShowInATwoPuzzleCloseUp) {
  ReachTheOffice("Office_01_08");
  // A wallet with a skip for each of the two puzzles.
  Preferences::SetString("LocalUserInventory",
                         R"({"coinsBalance":100,"hintsBalance":1,"skipsBalance":2,"adsAreRemoved":false,"freeHintsBalance":2})");
  std::string error;
  Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n+60 press 420 713\n+2 release\n+60 hold 1\n", "skips", &error));
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(CurrentMinigame(), "Sun mosaic");
  SkipThroughTheHelpDialog("the tiles");
  EXPECT_EQ(LitLamps(), std::set<std::string>{"Mosaic lamp"}) << log.Dump();
  EXPECT_TRUE(CloseUpOpen());
  EXPECT_EQ(CurrentMinigame(), "Mosaic ring");
  // The mosaic stays in view and takes no more taps; the hatch over the ring has opened.
  ASSERT_NE(Interactable("Sun mosaic"), nullptr);
  EXPECT_TRUE(Interactable("Sun mosaic")->activeInHierarchy());
  for (const char* tap : {"Mosaic tile A tap", "Mosaic tile B tap", "Mosaic tile C tap", "Mosaic tile D tap"}) {
    ASSERT_NE(Interactable(tap), nullptr) << tap;
    EXPECT_FALSE(Interactable(tap)->activeSelf()) << tap;
  }
  EXPECT_EQ(scene().Find("Ring cover"), nullptr);  // hidden
  ASSERT_NE(Interactable("Mosaic ring"), nullptr);
  EXPECT_TRUE(Interactable("Mosaic ring")->activeInHierarchy());
  SkipThroughTheHelpDialog("the ring");
  EXPECT_EQ(LitLamps(), (std::set<std::string>{"Mosaic lamp", "Ring lamp"})) << log.Dump();
  EXPECT_FALSE(CloseUpOpen());
  ASSERT_NE(Interactable("Sorting lock"), nullptr);
  EXPECT_EQ(Interactable("Sorting lock")->GetComponent<KvCounter>()->counter.currentCounterValue, 7);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// An open close-up keeps the room's other close-up objects shut, also where they show beside it:
// taps on the parts of the number safe, the figure shelf and the card table outside the mosaic
// panel's close-up open nothing, and the close-up stays the only one.
TEST_F(SampleSortingOfficeTest, AnOpenCloseUpKeepsTheRoomObjectsBesideItShut) {
  ReachTheOffice("Office_01_08");
  std::string error;
  Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n+60 press 420 713\n+2 release\n+60 hold 1\n", "beside", &error));
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u);
  PlayOn("+10 press 355 259\n+2 release\n+60 press 1550 724\n+2 release\n+60 press 1600 270\n+2 release\n+60 hold 1\n", "beside");
  EXPECT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u);
  EXPECT_EQ(CurrentMinigame(), "Sun mosaic");
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// Each close-up, played step by step in one launch: a wrong or unfinished attempt wins nothing and
// leaves the close-up open on the same puzzle; the right moves after it light that puzzle's lamp
// alone. A close-up with two puzzles shows the second when the first is solved (the second is then
// the current minigame, the one a skip would skip), and closes after the second.
TEST_F(SampleSortingOfficeTest, EachPuzzleTakesAnotherAttemptAfterAWrongOneAndLightsOnlyItsLamp) {
  struct Step {
    const char* what;
    std::string play;
    std::set<std::string> lit;  // the lamps lit after it
    const char* current;        // the current minigame after it; "" once the close-up has closed
  };
  struct Case {
    const char* name;
    std::string open;  // the tap on the room object
    const char* first;  // the close-up's first puzzle
    std::vector<Step> steps;
  };
  const Case cases[] = {
      {"the mosaic panel", "+60 press 420 713\n+2 release\n", "Sun mosaic",
       {{"two tiles that do not belong in each other's places", "+60 press 631 632\n+2 release\n+20 press 631 448\n+2 release\n", {}, "Sun mosaic"},
        {"a tile tapped twice is let go", "+60 press 814 632\n+2 release\n+20 press 814 632\n+2 release\n", {}, "Sun mosaic"},
        {"back, then the two right swaps",
         "+60 press 631 632\n+2 release\n+20 press 631 448\n+2 release\n+50 press 631 632\n+2 release\n+20 press 814 632\n+2 release\n"
         "+50 press 631 448\n+2 release\n+20 press 814 448\n+2 release\n",
         {"Mosaic lamp"}, "Mosaic ring"},
        {"the ring's swap button alone", "+90 press 1187 292\n+2 release\n", {"Mosaic lamp"}, "Mosaic ring"},
        {"the turn button twice", "+40 press 1187 524\n+2 release\n+40 press 1187 524\n+2 release\n", {"Mosaic lamp", "Ring lamp"}, ""}}},
      {"the figure shelf", "+60 press 1457 724\n+2 release\n", "Shelf figures",
       {{"the cube and the ball exchanged", "+60 press 960 578\n+2 release\n+20 press 1198 578\n+2 release\n", {}, "Shelf figures"},
        {"back, then the pyramid with the cube and with the ball",
         "+60 press 960 578\n+2 release\n+20 press 1198 578\n+2 release\n+60 press 722 578\n+2 release\n+20 press 960 578\n+2 release\n"
         "+60 press 960 578\n+2 release\n+20 press 1198 578\n+2 release\n",
         {"Figure lamp"}, ""}}},
      {"the number safe", "+60 press 398 259\n+2 release\n", "Safe square",
       {{"one right swap of two", "+60 press 960 670\n+2 release\n+20 press 960 410\n+2 release\n", {}, "Safe square"},
        {"a wrong swap", "+40 press 830 670\n+2 release\n+20 press 1090 410\n+2 release\n", {}, "Safe square"},
        {"the wrong swap undone, then the other right one",
         "+40 press 830 670\n+2 release\n+20 press 1090 410\n+2 release\n+40 press 830 540\n+2 release\n+20 press 1090 540\n+2 release\n",
         {"Safe lamp"}, ""}}},
      {"the card table", "+60 press 1500 270\n+2 release\n", "Card pairs",
       {{"a sun and a moon", "+60 press 701 637\n+2 release\n+20 press 1219 421\n+2 release\n", {}, "Card pairs"},
        {"two pairs of three", "+40 press 701 637\n+2 release\n+20 press 960 421\n+2 release\n+40 press 960 637\n+2 release\n+20 press 1219 421\n+2 release\n",
         {}, "Card pairs"},
        {"the last pair", "+40 press 1219 637\n+2 release\n+20 press 701 421\n+2 release\n", {"Card lamp"}, "Postcard pieces"},
        {"the strips at both ends exchanged", "+90 press 798 562\n+2 release\n+20 press 1122 562\n+2 release\n", {"Card lamp"}, "Postcard pieces"},
        {"the middle strip into the middle", "+60 press 798 562\n+2 release\n+20 press 960 562\n+2 release\n", {"Card lamp", "Postcard lamp"}, ""}}},
      {"the tube rack", "+60 press 1241 605\n+2 release\n", "Tube sorting",
       {{"a ball lifted and put back, a red one onto the blue ones",
         "+60 press 744 497\n+2 release\n+40 press 744 497\n+2 release\n+80 press 960 497\n+2 release\n+40 press 1176 497\n+2 release\n"
         "+80 press 744 497\n+2 release\n+40 press 1176 497\n+2 release\n",
         {}, "Tube sorting"},
        {"the red ball onto the reds, the blue one onto the blues",
         "+80 press 1176 497\n+2 release\n+40 press 960 497\n+2 release\n+80 press 1176 497\n+2 release\n+40 press 744 497\n+2 release\n",
         {"Tube lamp"}, ""}}},
      {"the jewel case", "+60 press 647 637\n+2 release\n", "Gem ring",
       {{"the right ring turned first", "+60 press 1030 562\n+2 release\n", {}, "Gem ring"},
        {"the right ring turned on round to where it was, then the left one and the right one",
         "+50 press 1030 562\n+2 release\n+50 press 1030 562\n+2 release\n+50 press 1030 562\n+2 release\n"
         "+50 press 1030 562\n+2 release\n+50 press 1030 562\n+2 release\n"
         "+50 press 890 562\n+2 release\n+50 press 1030 562\n+2 release\n",
         {"Gem lamp"}, "Colour grid"},
        {"a piece and a neighbour that shares nothing with it", "+90 press 830 670\n+2 release\n+20 press 830 540\n+2 release\n", {"Gem lamp"},
         "Colour grid"},
        {"two squares on a diagonal exchanged, and back", "+30 press 830 670\n+2 release\n+20 press 960 540\n+2 release\n"
         "+30 press 830 670\n+2 release\n+20 press 960 540\n+2 release\n", {"Gem lamp"}, "Colour grid"},
        {"the three right exchanges",
         "+30 press 830 670\n+2 release\n+20 press 960 670\n+2 release\n+30 press 960 540\n+2 release\n+20 press 960 410\n+2 release\n"
         "+30 press 1090 540\n+2 release\n+20 press 1090 410\n+2 release\n",
         {"Gem lamp", "Grid lamp"}, ""}}},
  };
  ReachTheOffice("Office_01_08");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + c.open + "+60 hold 1\n", c.name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, "Office_01_08");
    ASSERT_TRUE(CloseUpOpen());
    EXPECT_EQ(CurrentMinigame(), c.first);
    int solved = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE(step.what);
      PlayOn(step.play + "+90 hold 1\n", step.what);
      RunFor(1, kScriptFrame);  // a solve's lamp, its next puzzle or the close-up's closing
      solved = int(step.lit.size());
      EXPECT_EQ(LitLamps(), step.lit) << log.Dump();
      EXPECT_EQ(log.Count("Minigame condition completed"), solved);
      EXPECT_EQ(CloseUpOpen(), *step.current != '\0');
      if (*step.current) {
        EXPECT_EQ(CurrentMinigame(), step.current);
      }
    }
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

}  // namespace
