#include "puzzles/lights/kv_light_reflection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Two mirrors, each a 1 x 1 box:
//   "M0" at (-2, 0): targets up (-2, 2), left (-4, 0), down (-2, -2); correct: left.
//   "M1" at (2, 0): targets up-right (3, 1), up (2, 2); correct: up; its light depends on M0.
// M0's correct placement waits half a second; every other placement event fires at once.
// `onRotate` is the board's authored onRotate hook (wiring that calls the board's own methods).
std::string LightReflectionBoard(Json onRotate = Json::object()) {
  auto target = [](const char* id, float x, float y) {
    return Json{{"id", id}, {"name", id}, {"position", {x, y, 0}}};
  };
  auto mirror = [](const char* id, const char* name, float x) {
    return Json{{"id", id}, {"name", name}, {"position", {x, 0, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}};
  };
  Json mirrors = Json::array();
  mirrors.push_back({{"rotatableObject", GridBoard::Ref("m0")},
                     {"lookAtPositions", {GridBoard::Ref("t0up"), GridBoard::Ref("t0left"), GridBoard::Ref("t0down")}},
                     {"correctLookAt", GridBoard::Ref("t0left")},
                     {"onCorrectPlacement", {{"delayTime", 0.5}}},
                     {"onWronfPlacement", {{"delayTime", 0}}}});
  mirrors.push_back({{"rotatableObject", GridBoard::Ref("m1")},
                     {"lookAtPositions", {GridBoard::Ref("t1diag"), GridBoard::Ref("t1up")}},
                     {"correctLookAt", GridBoard::Ref("t1up")},
                     {"dependants", {GridBoard::Ref("m0")}}});
  return Json{{"objects",
               {mirror("m0", "M0", -2), mirror("m1", "M1", 2), target("t0up", -2, 2), target("t0left", -4, 0),
                target("t0down", -2, -2), target("t1diag", 3, 1), target("t1up", 2, 2),
                {{"id", "board"},
                 {"name", "Board"},
                 {"components",
                  {{{"type", "KvLightReflection"},
                    {"fields",
                     {{"objectsToRotate", mirrors},
                      {"finishEvents", {{{"delayTime", 0.25}}}},
                      {"onRotate", onRotate}}}}}}}}}}
      .dump();
}

MINIGAME_CONTRACT(KvLightReflection, {.board = LightReflectionBoard(), .solve = [](MinigameHarness& h, KvLightReflection&) {
                                        h.TapAt({-2, 0, 0});
                                        h.TapAt({2, 0, 0});
                                      }});

class LightReflectionTest : public MinigameHarness {
 public:
  KvLightReflection* Board(Json onRotate = Json::object()) {
    board = AuthorComponent<KvLightReflection>(LightReflectionBoard(std::move(onRotate)));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Mirrors");
    AddStrayPuzzle();
    Note(board->onClick, "click");
    Note(board->onRotate, "rotate");
    const char* names[2] = {"M0", "M1"};
    for (size_t i = 0; i < 2; ++i) {
      auto& r = board->objectsToRotate[i];
      r.onCorrectPlacement.eventToTrigger.AddListener([this, n = std::string(names[i])] { journal.push_back(n + " correct"); });
      r.onWronfPlacement.eventToTrigger.AddListener([this, n = std::string(names[i])] { journal.push_back(n + " wrong"); });
    }
    board->finishEvents[0].eventToTrigger.AddListener([this] { journal.push_back("finish events"); });
    Step();  // Start
    return board;
  }
  float Z(const char* name) { return scene().Find(name)->transform().eulerAngles().z; }

  KvLightReflection* board = nullptr;
};

TEST_F(LightReflectionTest, SetUpFacesTheFirstTargetsAndCountsOncePerMirror) {
  ASSERT_NE(Board(), nullptr);
  EXPECT_EQ(Z("M0"), 0);    // up
  EXPECT_EQ(Z("M1"), 315);  // up-right: atan2 45 - 90
  // The count runs once per mirror (two mirrors): M1's wrong placement starts twice, M0 (no
  // dependants) starts nothing.
  EXPECT_THAT(journal, ElementsAre("M1 wrong", "M1 wrong"));
  EXPECT_EQ(board->objectsToRotate[0].lookAtCount, 0);
  EXPECT_EQ(board->objectsToRotate[1].correctDepenencies, 0);
}

TEST_F(LightReflectionTest, TapsCycleTheTargetsAndTurnTheMirrorToFaceEach) {
  ASSERT_NE(Board(), nullptr);
  TakeJournal();
  TapEmpty();
  EXPECT_THAT(journal, IsEmpty());
  std::vector<float> seen;
  std::vector<int> counts;
  for (int tap = 0; tap < 4; ++tap) {
    TapAt({-2, 0, 0});
    seen.push_back(Z("M0"));
    counts.push_back(board->objectsToRotate[0].lookAtCount);
  }
  EXPECT_EQ(seen, (std::vector<float>{90, 180, 0, 90}));  // left, down, up (wrapped), left
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 0, 1}));
  EXPECT_EQ(board->objectsToRotate[0].currentlyLookingAt.get(), scene().Find("t0left"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(LightReflectionTest, PlacementEventsRunAfterTheirDelaysAndTheLastCorrectMirrorFinishesOnce) {
  ASSERT_NE(Board(), nullptr);
  TakeJournal();
  TapAt({-2, 0, 0});  // M0 left: correct
  // Its own check starts M0's correct event (half a second); the count lights M1's dependency.
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "rotate", "M1 correct"));
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("M0 correct"));
  EXPECT_EQ(board->objectsToRotate[1].correctDepenencies, 1);

  TapAt({2, 0, 0});  // M1 up: every mirror correct
  EXPECT_EQ(Z("M1"), 0);
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "rotate", "M1 correct", "M1 correct", "complete Mirrors"));
  RunFor(0.25);
  EXPECT_THAT(TakeJournal(), ElementsAre("finish events"));

  // Taps still work after the solve. M1 turned away: its own check says wrong, while the count
  // (its dependency still correct) says correct in the same tap.
  TapAt({2, 0, 0});
  EXPECT_EQ(Z("M1"), 315);
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "rotate", "M1 wrong", "M1 correct"));
  // Solved again in the same play: the host heard its finish already.
  TapAt({2, 0, 0});
  RunFor(0.5);
  EXPECT_EQ(Count("complete Mirrors"), 0);
  EXPECT_EQ(Count("finish events"), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(LightReflectionTest, WiredChecksRunThePlacementOfTheNamedOrOtherMirrors) {
  // onRotate calls CheckOtherObjectPosition(M1) and CheckAllOtherObjectsPositions(M1) (= M0).
  Json wiring = {{"events",
                  {{{"eventToInvoke",
                     {{{"target", GridBoard::Ref("board")}, {"method", "CheckOtherObjectPosition"}, {"arg", GridBoard::Ref("m1")}},
                      {{"target", GridBoard::Ref("board")},
                       {"method", "CheckAllOtherObjectsPositions"},
                       {"arg", GridBoard::Ref("m1")}}}}}}}};
  ASSERT_NE(Board(wiring), nullptr);
  TakeJournal();
  TapAt({-2, 0, 0});
  // The wired checks run before the turn: M1 and M0 both face wrong targets. Then the turn: M0's
  // own check (correct, half a second) and the count.
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "M1 wrong", "M0 wrong", "rotate", "M1 correct"));
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("M0 correct"));
}

TEST_F(LightReflectionTest, FinishMinigameStartsTheFinishEventsOnlyWhenAsked) {
  ASSERT_NE(Board(), nullptr);
  TakeJournal();
  board->FinishMinigame(false);
  EXPECT_THAT(TakeJournal(), ElementsAre("complete Mirrors"));
  RunFor(0.5);
  EXPECT_THAT(journal, IsEmpty());
  board->FinishMinigame(true);  // the play has finished
  TapAt({-2, 0, 0});
  TapAt({2, 0, 0});  // solved afterwards: nothing more is reported
  RunFor(0.5);
  EXPECT_EQ(Count("complete Mirrors"), 0);
  EXPECT_EQ(Count("finish events"), 0);
}

}  // namespace
}  // namespace minigame_testing
