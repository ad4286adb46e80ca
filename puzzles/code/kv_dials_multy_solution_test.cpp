#include "puzzles/code/kv_dials_multy_solution.h"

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

// The dials as a room lays them out: the puzzle "Dials" takes no touches; dial d's picture
// "Dial<d>" at (2d - 2, 0) is turned by two knobs (simple rotate minigames: a press turns the
// picture and fires the knob's events), "Up<d>" at y 1.5 and "Down<d>" at y -1.5, whose events
// call IncreseSelected(d) and DecreseSelected(d) by name. A knob "Stray knob" at (4, 3) calls
// IncreseSelected(7), a dial that is not there. The reactions "ResetOne" and "ResetAll" call
// ResetSelected(1) and ResetSelected() on the puzzle.
std::string DialsBoard(int steps, const std::vector<int>& start, const std::vector<int>& solutions) {
  Json objects = Json::array();
  auto knob = [&](const std::string& name, engine::Vector3 at, const std::string& dial, const char* method, int arg) {
    objects.push_back(
        {{"name", name},
         {"position", {at.x, at.y, 0}},
         {"components",
          {{{"type", "BoxCollider2D"}},
           {{"type", "KvSimpleRotate"},
            {"fields",
             {{"objectToRotate", dial.empty() ? Json(nullptr) : GridBoard::Ref(dial)},
              {"angle", 36},
              {"eventsToInvoke",
               {{{"eventToTrigger", {{{"target", GridBoard::Ref("dials")}, {"method", method}, {"arg", arg}}}}}}}}}}}}});
  };
  for (size_t d = 0; d < start.size(); ++d) {
    const std::string n = std::to_string(d);
    const float x = 2 * float(d) - 2;
    objects.push_back({{"id", "dial" + n}, {"name", "Dial" + n}, {"position", {x, 0, 0}}});
    knob("Up" + n, {x, 1.5f, 0}, "dial" + n, "IncreseSelected", int(d));
    knob("Down" + n, {x, -1.5f, 0}, "dial" + n, "DecreseSelected", int(d));
  }
  knob("Stray knob", {4, 3, 0}, "", "IncreseSelected", 7);
  Json list = Json::array();
  for (int s : solutions) list.push_back({{"solution", s}});
  auto wiring = [](const char* id, Json call) {
    call["target"] = GridBoard::Ref("dials");
    return Json{{"reactionId", id}, {"reactionType", "KvEvent"}, {"kvEvent", {{"eventToInvoke", {call}}}}};
  };
  objects.push_back(
      {{"id", "dials"},
       {"name", "Dials"},
       {"components",
        {{{"type", "KVDialsMultySolution"}, {"fields", {{"numberOfSteps", steps}, {"combination", start}, {"solutions", list}}}},
         {{"type", "ReactionObject"},
          {"fields",
           {{"reactionEvents",
             {wiring("ResetOne", {{"method", "ResetSelected"}, {"arg", 1}}), wiring("ResetAll", {{"method", "ResetSelected"}})}}}}}}}});
  return Json{{"objects", objects}}.dump();
}

engine::Vector3 DialUp(int d) { return {2 * float(d) - 2, 1.5f, 0}; }
engine::Vector3 DialDown(int d) { return {2 * float(d) - 2, -1.5f, 0}; }

// One dial, one solution: its knob turns it up to 1.
MINIGAME_CONTRACT(KVDialsMultySolution, {.board = DialsBoard(9, {0}, {1}),
                                         .solve = [](MinigameHarness& h, KVDialsMultySolution&) { h.TapAt(DialUp(0)); }});

class DialsMultySolutionTest : public MinigameHarness {
 public:
  KVDialsMultySolution* Board(int steps, const std::vector<int>& start, const std::vector<int>& solutions) {
    roots.clear();
    if (!Author(DialsBoard(steps, start, solutions), &roots)) return nullptr;
    dials = roots.back()->GetComponent<KVDialsMultySolution>();
    AddMarker(&dials->gameObject(), "Dials");
    AddStrayPuzzle();
    for (size_t i = 0; i < dials->solutions.size(); ++i) Note(dials->solutions[i].localFinishEvent, "s" + std::to_string(i));
    Note(dials->globalFinishEvent, "global");
    SubscribeReactions();
    Step();
    return dials;
  }
  std::vector<bool> Solved() const {
    std::vector<bool> solved;
    for (const Solution& s : dials->solutions) solved.push_back(s.isSolved);
    return solved;
  }
  void Clear() {
    for (engine::SceneObject* root : roots) scene().DestroyImmediate(root);
    scene().DestroyImmediate(&stray->gameObject());
  }

  KVDialsMultySolution* dials = nullptr;
  std::vector<engine::SceneObject*> roots;
};

TEST_F(DialsMultySolutionTest, AnIncreaseSolvesEverySolutionTheReadingEquals) {
  struct Case {
    const char* what;
    int steps;
    std::vector<int> start;
    bool increase;
    int dial;
    std::vector<int> solutions;
    std::vector<bool> solved;
    std::vector<std::string> heard;
  };
  std::vector<int> leadingZeros(20, 0), nines(20, 9);
  leadingZeros[18] = 4;
  leadingZeros[19] = 1;
  nines[19] = 8;
  const Case cases[] = {
      {"leading zeros drop out", 9, {0, 4, 1}, true, 2, {420, 42, 4}, {false, true, false}, {"s1"}},
      {"two unsolved equal solutions", 9, {0, 4, 1}, true, 2, {42, 42, 7}, {true, true, false}, {"s0", "s1"}},
      {"a two-digit dial", 10, {1, 9}, true, 1, {110, 11, 20}, {true, false, false}, {"s0"}},
      {"ten wraps to zero", 10, {1, 10}, true, 1, {10, 110}, {true, false}, {"s0"}},
      {"a decrease reads but solves nothing", 9, {0, 4, 3}, false, 2, {42}, {false}, {}},
      {"twenty dials, leading zeros", 9, leadingZeros, true, 19, {42}, {true}, {"s0", "global", "complete Dials"}},
      {"2^32 + 42 is not 42", 9, {4, 2, 9, 4, 9, 6, 7, 3, 3, 7}, true, 9, {42}, {false}, {}},
      {"twenty nines: past 64 bits", 9, nines, true, 19, {-1, 0, 1410065407}, {false, false, false}, {}},
      {"no solutions: every increase finishes", 9, {5}, true, 0, {}, {}, {"global", "complete Dials"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.steps, c.start, c.solutions), nullptr) << c.what;
    TapEmpty();
    if (c.start.size() <= 3)
      TapAt(c.increase ? DialUp(c.dial) : DialDown(c.dial));  // the room's knobs
    else
      CallByName(*dials, c.increase ? "IncreseSelected" : "DecreseSelected", engine::Value(c.dial));  // too many to lay out
    EXPECT_EQ(Solved(), c.solved) << c.what << ", reading " << dials->ReadingText();
    EXPECT_EQ(TakeJournal(), c.heard) << c.what;
    EXPECT_TRUE(InputUnlocked());
    Clear();
  }
}

TEST_F(DialsMultySolutionTest, TheRoomsKnobsSolveInAnyOrderResetsSolveNothingAndTheLastRefiresTheGlobalList) {
  ASSERT_NE(Board(9, {0, 4, 1}, {42, 0, 7}), nullptr);
  TapEmpty();
  TapAt(DialUp(2));
  EXPECT_THAT(dials->combination, ElementsAre(0, 4, 2));
  EXPECT_THAT(TakeJournal(), ElementsAre("s0"));
  EXPECT_EQ(scene().Find("Dial2")->transform().localEulerAngles().z, 36);  // the knob shows the turn
  TapAt(DialDown(2));
  TapAt(DialUp(2));  // 42 again: solved already
  EXPECT_THAT(journal, IsEmpty());

  Broadcast("ResetOne");
  EXPECT_THAT(dials->combination, ElementsAre(0, 0, 2));
  Broadcast("ResetAll");  // reads 0, a solution, but a reset tests nothing
  EXPECT_THAT(dials->combination, ElementsAre(0, 0, 0));
  EXPECT_THAT(Solved(), ElementsAre(true, false, false));

  for (int k = 0; k < 3; ++k) TapAt(DialDown(2));  // 9, 8, 7: decreases solve nothing
  EXPECT_THAT(dials->combination, ElementsAre(0, 0, 7));
  EXPECT_THAT(journal, IsEmpty());
  TapAt({4, 3, 0});  // a knob of a dial that is not there: nothing turns, but the reading is tested
  EXPECT_THAT(TakeJournal(), ElementsAre("s2"));
  for (int k = 0; k < 3; ++k) TapAt(DialUp(2));  // 8, 9, 0
  EXPECT_THAT(TakeJournal(), ElementsAre("s1", "global", "complete Dials"));
  TapAt(DialUp(0));  // every later increase fires the global list again; the host heard once
  EXPECT_THAT(TakeJournal(), ElementsAre("global"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 12);
}

}  // namespace
}  // namespace minigame_testing
