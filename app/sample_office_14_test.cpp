// The fourteenth office of the sample game (content/levels/office_01_14): five close-ups holding
// light and mirror puzzles, played by its script (content/scripts/level14.txt) and puzzle by
// puzzle.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"

namespace {

using namespace sample_office_testing;
using ::testing::ElementsAreArray;

constexpr const char* kOffice = "Office_01_14";

class SampleLightsOfficeTest : public SampleOfficeFixture {
 protected:
  // A launch that presses Play and then plays `play` in the office.
  void PlayInTheOffice(const std::string& play, const std::string& name) {
    RestartEngine();
    log.Clear();
    std::string error;
    Play(engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n" + play + "+60 hold 1\n", name, &error));
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, kOffice);
  }

  static constexpr const char* kLamps[] = {"Mirror lamp", "Bulb lamp", "Pane lamp", "Prism lamp", "Lantern lamp"};
};

// The whole office won by its script through the input system: each puzzle is finished once and
// lights its own lamp, in the order of the close-ups; the fifth lamp opens the door.
TEST_F(SampleLightsOfficeTest, TheLightsOfficeIsWonByItsScriptPuzzleByPuzzle) {
  WinByScript(kOffice, "level14.txt");
  EXPECT_THAT(OfficeLines(), ElementsAreArray(WinLines({"The mirror lamp lights", "The bulb lamp lights",
                                                        "The pane lamp lights", "The prism lamp lights",
                                                        "The lantern lamp lights"},
                                                       "Beam lock")))
      << log.Dump();
}

// A wrong or unfinished attempt at each close-up wins nothing; the close-up plays on, and the
// right moves after it light only its own lamp and close it.
TEST_F(SampleLightsOfficeTest, TheLightsOfficesPuzzlesTakeAnotherAttemptAfterAWrongOne) {
  struct Case {
    const char* name;
    const char* lamp;
    std::string wrong;  // from the room: the close-up opened, a wrong attempt
    std::string right;  // what then wins it
  };
  const Case cases[] = {
      {"the first mirror turned once too few, then once more", "Mirror lamp",
       "+60 press 420 713\n+2 release\n+60 press 830 670\n+2 release\n"
       "+20 press 830 410\n+2 release\n+20 press 830 410\n+2 release\n+20 press 830 410\n+2 release\n"
       "+20 press 1154 410\n+2 release\n+20 press 1154 410\n+2 release\n",
       "+20 press 830 670\n+2 release\n"},
      {"the first and third switches, then the reset and the right three", "Bulb lamp",
       "+60 press 1457 724\n+2 release\n+60 press 701 443\n+2 release\n+20 press 1025 443\n+2 release\n",
       "+20 press 1338 443\n+2 release\n+20 press 701 443\n+2 release\n+20 press 863 443\n+2 release\n"
       "+20 press 1187 443\n+2 release\n"},
      {"the middle pane first, then the four corners", "Pane lamp",
       "+60 press 647 648\n+2 release\n+60 press 960 540\n+2 release\n",
       "+20 press 820 680\n+2 release\n+20 press 1100 680\n+2 release\n+20 press 820 400\n+2 release\n"
       "+20 press 1100 400\n+2 release\n"},
      {"the first prism left askew, then set straight", "Prism lamp",
       "+60 press 398 259\n+2 release\n+60 press 766 540\n+2 release\n+45 press 960 540\n+2 release\n"
       "+45 press 1154 540\n+2 release\n+45 press 1154 540\n+2 release\n",
       "+45 press 766 540\n+2 release\n"},
      {"one tap short on the first lantern, a full round on the third, then right", "Lantern lamp",
       "+60 press 1500 292\n+2 release\n+60 press 722 464\n+2 release\n+20 press 722 464\n+2 release\n"
       "+20 press 960 464\n+2 release\n+20 press 1198 464\n+2 release\n+20 press 1198 464\n+2 release\n"
       "+20 press 1198 464\n+2 release\n+20 press 1198 464\n+2 release\n+20 press 1198 464\n+2 release\n",
       "+20 press 722 464\n+2 release\n+20 press 1198 464\n+2 release\n+20 press 1198 464\n+2 release\n"},
  };
  ReachTheOffice(kOffice);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayInTheOffice(c.wrong, std::string(c.name) + ", wrong");
    EXPECT_EQ(log.Count("Minigame condition completed"), 0) << log.Dump();
    for (const char* lamp : kLamps) EXPECT_FALSE(LampLit(lamp)) << lamp;
    EXPECT_FALSE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up closed after a wrong attempt";

    PlayInTheOffice(c.wrong + c.right, std::string(c.name) + ", right");
    RunFor(2, kScriptFrame);  // the lamp's reaction closes the close-up
    EXPECT_EQ(log.Count("Minigame condition completed"), 1) << log.Dump();
    for (const char* lamp : kLamps) EXPECT_EQ(LampLit(lamp), std::string(lamp) == c.lamp) << lamp;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

// While a close-up is open its puzzle is the current minigame: the help dialog's skip skips that
// puzzle and no other, lights its lamp and counts the lock down by one.
TEST_F(SampleLightsOfficeTest, ASkipInAnOpenCloseUpSkipsThePuzzleItShows) {
  struct Case {
    const char* puzzle;
    const char* entry;  // the tap on the room that opens its close-up
    const char* lamp;
    const char* task;
  };
  const Case cases[] = {
      {"Mirror beams", "press 420 713", "Mirror lamp", "Turn the mirrors"},
      {"Switch bulbs", "press 1457 724", "Bulb lamp", "Flip the switches"},
      {"Pane lights", "press 647 648", "Pane lamp", "Light every pane"},
      {"Prism chain", "press 398 259", "Prism lamp", "Set the prisms"},
      {"Lantern counts", "press 1500 292", "Lantern lamp", "Tap each lantern"},
  };
  ReachTheOffice(kOffice);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.puzzle);
    PlayInTheOffice("+60 " + std::string(c.entry) + "\n+2 release\n", c.puzzle);
    engine::SceneObject* puzzle = Interactable(c.puzzle);
    ASSERT_NE(puzzle, nullptr);
    ASSERT_TRUE(puzzle->activeInHierarchy());
    EXPECT_EQ(MinigameController::instance->currentMinigame.get(), puzzle->GetComponent<MinigameObject>());
    ASSERT_TRUE(MinigameController::instance->IsMiniGameActive());
    HintManager::instance->SkipMiniGameClicked();
    RunFor(2, kScriptFrame);
    for (const Case& other : cases) {
      ASSERT_NE(Task(other.task), nullptr) << other.task;
      EXPECT_EQ(Task(other.task)->isCompleted, &other == &c) << other.task;
    }
    for (const char* lamp : kLamps) EXPECT_EQ(LampLit(lamp), std::string(lamp) == c.lamp) << lamp;
    EXPECT_TRUE(ZoomZoneController::instance->zoomZones.empty()) << "the close-up is still open";
    EXPECT_EQ(Interactable("Beam lock")->GetComponent<KvCounter>()->counter.currentCounterValue, 4);
    EXPECT_FALSE(Interactable("Doorway")->activeSelf());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

}  // namespace
