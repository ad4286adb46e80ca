#include "puzzles/lights/kv_toggle_objects.h"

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

struct ToggleLayout {
  bool objectMode = false;
  bool correctButtons = true;  // A and B are correct buttons
  bool canPlay = false;
};

// Buttons "A" (-2, 0), "B" (0, 0), "C" (2, 0), 1 x 1 boxes; reset "R" at (0, -2). Groups: A
// switches "A1" and "A2", B "B1" (authored active), C "C1"; the rest start inactive. A selects
// and deselects through its two lists; B has a select list only; C has none and starts selected.
// Object mode: A1 and C1 must be on, B1 off.
std::string ToggleBoard(const ToggleLayout& layout = {}) {
  Json objects = Json::array();
  for (auto [name, x] : {std::pair{"A", -2}, {"B", 0}, {"C", 2}, {"R", 0}})
    objects.push_back({{"id", name},
                       {"name", name},
                       {"position", {x, std::string(name) == "R" ? -2 : 0, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}}});
  for (const char* name : {"A1", "A2", "B1", "C1"})
    objects.push_back({{"id", name}, {"name", name}, {"active", std::string(name) == "B1"}, {"position", {5, 3, 0}}});
  auto group = [](std::initializer_list<const char*> ids) {
    Json g = Json::array();
    for (const char* id : ids) g.push_back(GridBoard::Ref(id));
    return g;
  };
  Json buttons = {{{"toggleButton", GridBoard::Ref("A")},
                   {"isCorrectButton", layout.correctButtons},
                   {"objectsToToggle", group({"A1", "A2"})},
                   {"useDeselectEvent", true}},
                  {{"toggleButton", GridBoard::Ref("B")}, {"isCorrectButton", layout.correctButtons}, {"objectsToToggle", group({"B1"})}},
                  {{"toggleButton", GridBoard::Ref("C")}, {"selected", true}, {"objectsToToggle", group({"C1"})}}};
  Json correct = {{{"isCorrect", true}, {"toggledObject", GridBoard::Ref("A1")}},
                  {{"isCorrect", false}, {"toggledObject", GridBoard::Ref("B1")}},
                  {{"isCorrect", true}, {"toggledObject", GridBoard::Ref("C1")}}};
  objects.push_back({{"id", "board"},
                     {"name", "Board"},
                     {"components",
                      {{{"type", "KvToggleObjects"},
                        {"fields",
                         {{"canPlay", layout.canPlay},
                          {"toggleButtons", buttons},
                          {"checkToggledObjectsInstedOfButtons", layout.objectMode},
                          {"correctObjects", correct},
                          {"resetButton", {{"resetButton", GridBoard::Ref("R")}}}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// The bare layout has no event lists; in object mode one tap on each button solves it.
MINIGAME_CONTRACT(KvToggleObjects, {.board = ToggleBoard({.objectMode = true, .canPlay = true}),
                                    .solve = [](MinigameHarness& h, KvToggleObjects&) {
                                      h.TapAt({-2, 0, 0});
                                      h.TapAt({0, 0, 0});
                                      h.TapAt({2, 0, 0});
                                    }});

class ToggleObjectsTest : public MinigameHarness {
 public:
  KvToggleObjects* Board(const ToggleLayout& layout = {}) {
    if (!Author(ToggleBoard(layout), &roots)) return nullptr;
    board = roots.back()->GetComponent<KvToggleObjects>();
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Toggles");
    AddStrayPuzzle();
    Note(board->onClick, "click");
    Note(board->finishEvent, "finish");
    Note(board->resetButton.resetEvent, "reset");
    Note(board->toggleButtons[0].selectEvent, "A select");
    Note(board->toggleButtons[0].deselectEvent, "A deselect");
    Note(board->toggleButtons[1].selectEvent, "B select");
    Step();
    return board;
  }
  // Which objects of the groups are on, in the order A1, A2, B1, C1.
  std::vector<int> On() {
    std::vector<int> on;
    for (const char* name : {"A1", "A2", "B1", "C1"})
      for (engine::SceneObject* o : roots)
        if (o->name() == name) on.push_back(o->activeSelf() ? 1 : 0);
    return on;
  }
  std::vector<int> Selected() {
    std::vector<int> s;
    for (const auto& b : board->toggleButtons) s.push_back(b.selected ? 1 : 0);
    return s;
  }

  KvToggleObjects* board = nullptr;
  std::vector<engine::SceneObject*> roots;
};

TEST_F(ToggleObjectsTest, ButtonModeWinsWhenEveryCorrectButtonIsSelectedAndSelectAndDeselectAlternate) {
  ASSERT_NE(Board(), nullptr);
  TapAt({-2, 0, 0});  // canPlay is off until wiring turns it on
  EXPECT_EQ(On(), (std::vector<int>{0, 0, 1, 0}));
  EXPECT_THAT(journal, IsEmpty());
  CallByName(*board, "CanPlay", true);
  TapEmpty();

  TapAt({-2, 0, 0});
  EXPECT_EQ(On(), (std::vector<int>{1, 1, 1, 0}));
  TapAt({-2, 0, 0});
  EXPECT_EQ(On(), (std::vector<int>{0, 0, 1, 0}));
  TapAt({-2, 0, 0});
  TapAt({2, 0, 0});  // no lists: only its group switches; it stays selected (no harm)
  EXPECT_EQ(Selected(), (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(On(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "A select", "click", "A deselect", "click", "A select", "click"));

  TapAt({0, 0, 0});  // B selected: every correct button is
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "B select", "complete Toggles", "finish"));
  // No solved state: B, without a deselect list, deselects and still fires its select list.
  TapAt({0, 0, 0});
  EXPECT_EQ(Selected(), (std::vector<int>{1, 0, 1}));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "B select"));
  TapAt({0, 0, 0});  // solved again in the same play: the host heard its finish already
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "B select"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 9);
}

TEST_F(ToggleObjectsTest, ObjectModeWinsWhenEveryListedObjectIsOnOrOffAsItShouldBe) {
  ASSERT_NE(Board({.objectMode = true, .canPlay = true}), nullptr);
  TapEmpty();
  TapAt({-2, 0, 0});
  TapAt({0, 0, 0});  // B selected, though the buttons do not count here
  EXPECT_EQ(Count("complete Toggles"), 0);
  TapAt({2, 0, 0});
  EXPECT_EQ(On(), (std::vector<int>{1, 1, 0, 1}));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "A select", "click", "B select", "click", "complete Toggles", "finish"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(ToggleObjectsTest, TheResetButtonSwitchesEverythingOffWithoutASolveTest) {
  ASSERT_NE(Board({.objectMode = true, .canPlay = true}), nullptr);
  TapAt({-2, 0, 0});
  TapAt({2, 0, 0});
  TapAt({0, -2, 0});
  EXPECT_EQ(On(), (std::vector<int>{0, 0, 0, 0}));  // B1 was authored on
  EXPECT_EQ(Selected(), (std::vector<int>{0, 0, 0}));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "A select", "click", "reset"));
  CallByName(*board, "ResetMG");  // by wiring: no reset event
  EXPECT_THAT(journal, IsEmpty());
  TapAt({-2, 0, 0});
  TapAt({2, 0, 0});  // A1 and C1 on, B1 off: solved from the reset board
  EXPECT_EQ(Count("complete Toggles"), 1);
}

TEST_F(ToggleObjectsTest, ABoardWithoutCorrectButtonsIsWonByTheFirstTapOnAnyButton) {
  ASSERT_NE(Board({.correctButtons = false, .canPlay = true}), nullptr);
  TapAt({0, -2, 0});  // the reset tests nothing
  EXPECT_EQ(Count("complete Toggles"), 0);
  TapAt({2, 0, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("reset", "click", "complete Toggles", "finish"));
}

}  // namespace
}  // namespace minigame_testing
