/*
 * Exercises the Latin-square board through simulated touches on a small authored scene and checks
 * grids, scene objects, events and lamps. The fixture writes the scene as JSON, loads it and
 * records the board's events in a journal, which tests empty with TakeJournal before the step they
 * examine. Random layouts are pinned by seeds, and UnsolvedBoard skips seeds whose scatter happens
 * to be solved. Because numbers travel after a release, tests let time run before they look at the
 * settled board.
 */
#include "puzzles/boards/kv_sudoku.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using Grid = std::vector<std::vector<int>>;

// A 3 x 3 board: slot (r, c) at world (c - 1, 1 - r), one unit apart, each with a collider;
// number templates "0", "1", "2" (sprites) in an inactive container; the given, gap and cover
// markers as templates; a lamp object per row ("Row r") and column ("Col c").
class SudokuTest : public MinigameHarness {
 public:
  // Loads the document and hooks the four events to the journal. With `marker` set, the host
  // components are part of the document instead of being added afterwards, which a board needs if
  // it finishes while waking. Returns null when the document cannot be loaded.
  KvSudoku* Board(const std::string& fields = "", bool lamps = true, bool marker = false) {
    if (!Author(Document(fields, lamps, marker))) return nullptr;
    board = scene().Find("Sudoku")->GetComponent<KvSudoku>();
    if (!marker) AddMarker(&board->gameObject(), "Sudoku");
    Note(board->onClick, "onClick");
    Note(board->onBeginDrag, "onBeginDrag");
    Note(board->onEndDrag, "onEndDrag");
    Note(board->onFinish, "onFinish");
    return board;
  }
  // `fields` is spliced in after the other settings of KvSudoku, so it must begin with a comma.
  // Whatever it contains goes into the JSON as it stands.
  static std::string Document(const std::string& fields = "", bool lamps = true, bool marker = false) {
    std::string slotObjects, miniSlots, lampObjects, vertical, horizontal;
    for (int i = 0; i < 9; ++i) {
      // Column and row come from the index: slot 5 lies at x = 5 % 3 - 1 = 1 and y = 1 - 5 / 3 =
      // 0. At() repeats this formula, so the two must change together.
      slotObjects += std::string(i ? "," : "") + R"({"name": "Slot )" + std::to_string(i) + R"(", "position": [)" +
                     std::to_string(i % 3 - 1) + ", " + std::to_string(1 - i / 3) +
                     R"(, 0], "components": [{"type": "BoxCollider2D"}]})";
      // Half the spacing of the main slots, in keeping with the sprite widths of 150 and 300
      // below.
      miniSlots += std::string(i ? "," : "") + R"({"name": "Mini slot )" + std::to_string(i) + R"(", "position": [)" +
                   std::to_string(0.5 * (i % 3)) + ", " + std::to_string(-0.5 * (i / 3)) + ", 0]}";
    }
    for (int k = 0; k < 3; ++k) {
      const std::string s = std::to_string(k);
      for (const char* prefix : {"", "Mini "}) {
        const std::string id = std::string(*prefix ? "m" : "");
        // Lamps start inactive. Since Find returns only active objects, finding one by name later
        // means that the board has lit it.
        lampObjects += R"(, {"id": ")" + id + "row" + s + R"(", "name": ")" + prefix + "Row " + s +
                       R"(", "active": false}, {"id": ")" + id + "col" + s + R"(", "name": ")" + prefix + "Col " + s +
                       R"(", "active": false})";
      }
      vertical += std::string(k ? "," : "") + R"({"lamp1": {"ref": "row)" + s + R"("}})";
      horizontal += std::string(k ? "," : "") + R"({"lamp1": {"ref": "col)" + s + R"("}})";
    }
    // The other numbers are scattered unless the test says otherwise.
    const std::string scatter =
        fields.find("showAllRandomized") == std::string::npos ? R"(, "showAllRandomized": true)" : "";
    // Only the main lamps are wired here; the mini-panel test passes its own lamp fields, using
    // the ids that begin with "m".
    const std::string lampFields =
        lamps ? R"(, "lampsVertical": [)" + vertical + R"(], "lampsHorizontal": [)" + horizontal + "]" : "";
    const std::string markerComponents =
        marker ? R"({"type": "InteractableCollection", "fields": {"interactableName": "Sudoku"}},
                    {"type": "MinigameObject", "fields": {"registerOnEnable": true}},)"
               : "";
    // The numbers container holds four templates for a board that needs three, so the surplus
    // \"3\" is never copied. Both template containers are inactive, which keeps the originals out
    // of sight.
    const std::string json = R"({
      "assets": [{"type": "Sprite", "id": "wide", "fields": {"size": [300, 300]}},
                 {"type": "Sprite", "id": "narrow", "fields": {"size": [150, 150]}}],
      "templates": [{"id": "given", "name": "Given"}, {"id": "gap", "name": "Gap"}, {"id": "cover", "name": "Cover"},
                    {"id": "mpgiven", "name": "Mini given"}],
      "objects": [
        {"name": "Sudoku", "components": [)" + markerComponents + R"({"type": "KvSudoku", "fields": {
           "numbersContainer": {"ref": "numbers"}, "slotsContainer": {"ref": "slots"},
           "inactive": {"ref": "given"}, "add": {"ref": "gap"}, "covered": {"ref": "cover"})" +
                             scatter + lampFields + fields + R"(}}],
         "children": [
           {"id": "numbers", "name": "Numbers", "active": false, "children": [
              {"name": "0", "components": [{"type": "SpriteRenderer"}]},
              {"name": "1", "components": [{"type": "SpriteRenderer"}]},
              {"name": "2", "components": [{"type": "SpriteRenderer"}]},
              {"name": "3", "components": [{"type": "SpriteRenderer"}]}]},
           {"id": "slots", "name": "Slots", "children": [)" + slotObjects + R"(]},
           {"id": "mpnumbers", "name": "Mini numbers", "active": false, "children": [
              {"name": "m0", "components": [{"type": "SpriteRenderer"}]},
              {"name": "m1", "components": [{"type": "SpriteRenderer"}]},
              {"name": "m2", "components": [{"type": "SpriteRenderer"}]}]},
           {"id": "mpslots", "name": "Mini slots", "position": [4, 1, 0], "children": [)" + miniSlots + R"(]},
           {"id": "big", "name": "Big board", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "wide"}}}]},
           {"id": "small", "name": "Small board", "components": [{"type": "SpriteRenderer", "fields": {"sprite": {"ref": "narrow"}}}]})" +
                             lampObjects + R"(]}]})";
    return json;
  }

  // World position of a slot's centre, used to aim touches; it holds only while the board and its
  // slot container stay at the origin.
  static engine::Vector3 At(int i) { return {float(i % 3 - 1), float(1 - i / 3), 0}; }
  engine::SceneObject* Slot(int i) { return board->slots[size_t(i)].get(); }
  // Returns a reference into the live grid, unlike Target, which returns a copy.
  int& Current(int i) { return board->currentNumbersOrder[size_t(i / 3)][size_t(i % 3)]; }
  int Target(int i) { return board->correctNumbersOrder[size_t(i / 3)][size_t(i % 3)]; }
  // Reads the collider because the board keeps no list of givens. A movable preset keeps its
  // collider and so does not count as one.
  bool IsGiven(int i) { return !Slot(i)->GetComponent<engine::Collider2D>()->enabled(); }
  // The number the slot shows: its child copied from a number template.
  std::string Shown(int i) {
    // A number copy is one digit plus the seven characters of "(Clone)", eight in all. Markers
    // such as "Gap(Clone)" are longer and are passed over.
    for (engine::SceneObject* c : Slot(i)->transform().children())
      if (c->name().size() == 8 && c->name().substr(1) == "(Clone)") return c->name().substr(0, 1);
    return "";
  }
  // A scattered board that its scatter did not solve, from the first seed that gives one.
  KvSudoku* UnsolvedBoard(const std::string& fields = "") {
    // Destroys a solved board before trying the next seed, so that Find cannot return the old one.
    // A null result means that a document failed to load or that no seed below 100 gave an
    // unsolved board.
    for (uint64_t seed = 1; seed < 100; ++seed) {
      Seed(seed);
      if (!Board(fields)) return nullptr;
      if (board->currentNumbersOrder != board->correctNumbersOrder) return board;
      scene().DestroyImmediate(&board->gameObject());
    }
    return nullptr;
  }
  // Does not wait for the travel that follows the release; a caller that needs the settled board
  // runs time on itself.
  void DragFromTo(int from, engine::Vector3 to) {
    PressAt(At(from));
    DragTo(to, 3);
    ReleaseTouch();
  }
  // Sorting each line and comparing it with 0, 1, 2 catches repeats and out-of-range numbers,
  // including the -1 of an open cell.
  static bool IsLatin(const Grid& g) {
    for (int k = 0; k < 3; ++k) {
      std::vector<int> row(g[size_t(k)]), col{g[0][size_t(k)], g[1][size_t(k)], g[2][size_t(k)]};
      std::sort(row.begin(), row.end());
      std::sort(col.begin(), col.end());
      if (row != std::vector<int>{0, 1, 2} || col != std::vector<int>{0, 1, 2}) return false;
    }
    return true;
  }

  // Points to the board loaded last. After DestroyImmediate it must not be used until Board has
  // set it again.
  KvSudoku* board = nullptr;
};

// The board as seed 2 scatters it (seed 1 scatters it solved); dragging each wrong slot's number
// onto it solves it.
MINIGAME_CONTRACT(KvSudoku, {.board = SudokuTest::Document(), .solve = [](MinigameHarness& h, KvSudoku& b) {
                               auto current = [&](int i) { return b.currentNumbersOrder[size_t(i / 3)][size_t(i % 3)]; };
                               auto target = [&](int i) { return b.correctNumbersOrder[size_t(i / 3)][size_t(i % 3)]; };
                               auto given = [&](int i) { return !b.slots[size_t(i)]->GetComponent<engine::Collider2D>()->enabled(); };
                               // Each swap puts the right number on slot a and never takes one
                               // from a slot that is already right. With four free slots at most
                               // three swaps are needed, because the last number falls into place,
                               // so the limit of four only guards against an endless loop.
                               for (int swaps = 0; swaps < 4 && b.currentNumbersOrder != b.correctNumbersOrder; ++swaps) {
                                 // The search for `from` ends: the scatter keeps the count of
                                 // every number, so if slot a lacks its number, some wrong slot
                                 // holds it. Givens are right by construction and can be skipped.
                                 int a = 0, from = 0;
                                 while (current(a) == target(a)) ++a;
                                 while (from == a || given(from) || current(from) != target(a) || current(from) == target(from)) ++from;
                                 h.PressAt(SudokuTest::At(from));
                                 h.DragTo(SudokuTest::At(a), 3);
                                 h.ReleaseTouch();
                                 // Travel must end before the next press, as the board refuses
                                 // drags until then. The longest swap crosses the diagonal, about
                                 // 2.83 units, which takes some 0.57 seconds at the default speed
                                 // of 5.
                                 h.RunFor(1.5);
                               }
                             },
                             .seed = 2});

TEST_F(SudokuTest, NineSlotsGiveALatinTargetFiveGivensAndFourScatteredNumbers) {
  // Several seeds are used because one layout could satisfy the counts by chance.
  for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE(seed);
    Seed(seed);
    ASSERT_NE(Board(), nullptr);
    EXPECT_EQ(board->row, 3);
    EXPECT_EQ(board->coll, 3);
    EXPECT_TRUE(IsLatin(board->correctNumbersOrder));
    std::vector<int> scatteredTargets, scatteredShown;
    int givens = 0;
    for (int i = 0; i < 9; ++i) {
      EXPECT_EQ(Shown(i), std::to_string(Current(i))) << i;
      if (IsGiven(i)) {
        ++givens;
        EXPECT_EQ(Current(i), Target(i)) << i;
        // The given marker is copied in before the number, which makes it child 0.
        EXPECT_EQ(Slot(i)->transform().GetChild(0)->gameObject().name(), "Given(Clone)");
      } else {
        scatteredTargets.push_back(Target(i));
        scatteredShown.push_back(Current(i));
      }
    }
    EXPECT_EQ(givens, 5);
    std::sort(scatteredTargets.begin(), scatteredTargets.end());
    std::sort(scatteredShown.begin(), scatteredShown.end());
    // Compared after sorting, since the scatter may change the places of the free numbers but not
    // which numbers there are.
    EXPECT_EQ(scatteredShown, scatteredTargets);
    scene().DestroyImmediate(&board->gameObject());
  }
}

// Follows one swap through its three stages: the state after the press, the grid right after the
// release, and the scene once both numbers have landed.
TEST_F(SudokuTest, PressHoldAndReleaseSwapTwoNumbers) {
  ASSERT_NE(UnsolvedBoard(), nullptr);
  std::vector<int> free;
  for (int i = 0; i < 9; ++i)
    if (!IsGiven(i)) free.push_back(i);
  // Two movable slots with different numbers (a 3 x 3 board has them whenever it is unsolved).
  int a = -1, b = -1;
  // Takes the first pair that differs; the a < 0 condition makes later pairs fail. Equal numbers
  // would leave the grid unchanged, and the swap could not be seen.
  for (int x : free)
    for (int y : free)
      if (a < 0 && x != y && Current(x) != Current(y)) a = x, b = y;
  ASSERT_GE(a, 0);
  const int numberA = Current(a), numberB = Current(b);
  // Free slots carry no given marker, so child 0 is the number itself. The pointer is kept to
  // follow this object into its new slot.
  engine::SceneObject* carried = &Slot(a)->transform().GetChild(0)->gameObject();
  TakeJournal();
  PressAt(At(a));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onBeginDrag"));
  EXPECT_TRUE(board->selected);
  // 50 is the default of addLayerOrder, added to a sprite order that starts at 0.
  EXPECT_EQ(carried->GetComponent<engine::SpriteRenderer>()->sortingOrder, 50);
  // The gap marker comes last in the slot, so the number remains the first child, where the board
  // looks for it.
  EXPECT_EQ(Slot(a)->transform().GetChild(Slot(a)->transform().childCount() - 1)->gameObject().name(), "Gap(Clone)");
  EXPECT_EQ(carried->transform().GetChild(0)->gameObject().name(), "Cover(Clone)");
  // Aiming off centre shows that the number follows the pointer without snapping, and that a drop
  // need not hit the middle of a slot.
  DragTo(At(b) + engine::Vector3(0.25f, 0, 0), 3);
  engine::testing::ExpectNear(carried->transform().position(), At(b) + engine::Vector3(0.25f, 0, 0));
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("onEndDrag"));
  // The grid changes at the release, before either number has arrived, while canSwap stays false
  // until the travel ends.
  EXPECT_EQ(Current(a), numberB);
  EXPECT_EQ(Current(b), numberA);
  EXPECT_FALSE(board->canSwap);
  RunFor(1);
  EXPECT_EQ(Shown(a), std::to_string(numberB));
  EXPECT_EQ(Shown(b), std::to_string(numberA));
  EXPECT_EQ(carried->transform().parent(), &Slot(b)->transform());
  engine::testing::ExpectNear(carried->transform().localPosition(), {0, 0, 0});
  // Back at 0, so the raise at the press and the lowering on arrival cancel out.
  EXPECT_EQ(carried->GetComponent<engine::SpriteRenderer>()->sortingOrder, 0);
  EXPECT_EQ(Slot(a)->transform().childCount(), 1);  // the gap marker went
  EXPECT_EQ(carried->transform().childCount(), 0);  // and the cover
  // An unsolved board unlocks again, but a solved one stays locked, and the chosen pair may happen
  // to complete the target.
  EXPECT_TRUE(board->canSwap || Count("complete Sudoku") == 1);  // unless this swap solved it
}

TEST_F(SudokuTest, DropsOutsideOnAGivenOrOnTheOwnSlotSendTheNumberBack) {
  ASSERT_NE(UnsolvedBoard(), nullptr);
  int movable = -1, given = -1;
  // The conditional picks which variable to assign, so each ends up with the last slot of its
  // kind.
  for (int i = 0; i < 9; ++i) (IsGiven(i) ? given : movable) = i;
  const Grid before = board->currentNumbersOrder;
  engine::SceneObject* number = &Slot(movable)->transform().GetChild(0)->gameObject();
  // Three ways to miss: a point beyond the board, a given, whose disabled collider gives no hit,
  // and the number's own slot, entered off centre so that there is some way to travel back.
  for (engine::Vector3 drop : {engine::Vector3(5, 3, 0), At(given), At(movable) + engine::Vector3(0.25f, 0.25f, 0)}) {
    TakeJournal();
    DragFromTo(movable, drop);
    EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onBeginDrag", "onEndDrag"));
    // The longest return is from slot 6 at (-1, -1) to the drop at (5, 3), about 7.2 units or 1.44
    // seconds at speed 5, so a shorter wait could end too early.
    RunFor(1.5);
    EXPECT_EQ(board->currentNumbersOrder, before);
    EXPECT_EQ(number->transform().parent(), &Slot(movable)->transform());
    engine::testing::ExpectNear(number->transform().localPosition(), {0, 0, 0});
    EXPECT_EQ(number->GetComponent<engine::SpriteRenderer>()->sortingOrder, 0);
    EXPECT_EQ(Slot(movable)->transform().childCount(), 1);
    EXPECT_TRUE(board->canSwap);
  }
  TakeJournal();
  PressAt(At(given));  // a given has no collider: no drag
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

// An empty slot still has its collider, so the press does reach the board. BeginDrag gives up for
// want of a number before it raises any event, which is why even onClick is absent.
TEST_F(SudokuTest, EmptySlotsStartNoDragAndTakeNoDrop) {
  // With the scatter off, only the five givens hold numbers and the other four slots stay empty.
  ASSERT_NE(Board(R"(, "showAllRandomized": false)"), nullptr);
  int empty = -1, given = -1;
  for (int i = 0; i < 9; ++i) (IsGiven(i) ? given : empty) = i;
  EXPECT_EQ(Current(empty), -1);
  EXPECT_EQ(Slot(empty)->transform().childCount(), 0);
  TakeJournal();
  DragFromTo(empty, At(given));
  EXPECT_THAT(TakeJournal(), IsEmpty());
  EXPECT_FALSE(board->selected);
}

TEST_F(SudokuTest, ANumberDroppedOnAnEmptySlotGoesBackToItsOwn) {
  // An authored board as the sample content has them (no given marker): a movable 0 top left, a
  // given 1 in the middle, the other slots empty.
  ASSERT_NE(Board(R"(, "inactive": null, "useRandomFixedSlots": false, "showAllRandomized": false, "fixedSlots": {"index": [
      {"canMove": true, "number": 0, "row": 0, "col": 0}, {"canMove": false, "number": 1, "row": 1, "col": 1}]})"),
            nullptr);
  ASSERT_EQ(Shown(0), "0");
  // Slot 1 is empty but can be hit, so the drop below finds a valid target with no number to
  // exchange. That differs from a drop outside, which finds no slot at all.
  ASSERT_EQ(Slot(1)->transform().childCount(), 0);
  const Grid before = board->currentNumbersOrder;
  engine::SceneObject* number = &Slot(0)->transform().GetChild(0)->gameObject();
  TakeJournal();
  DragFromTo(0, At(1));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onBeginDrag", "onEndDrag"));
  RunFor(1.5);
  EXPECT_EQ(board->currentNumbersOrder, before);
  EXPECT_EQ(number->transform().parent(), &Slot(0)->transform());
  engine::testing::ExpectNear(number->transform().localPosition(), {0, 0, 0});
  EXPECT_EQ(Slot(0)->transform().childCount(), 1);  // the gap marker went
  EXPECT_EQ(Slot(1)->transform().childCount(), 0);
  EXPECT_TRUE(board->canSwap);
  // A second drag starts only if the first one released both the selection and canSwap.
  DragFromTo(0, At(2));  // and it can be carried again
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onBeginDrag", "onEndDrag"));
}

// Plays a whole board to its end and then confirms that neither more touches nor another win check
// can finish it again.
TEST_F(SudokuTest, TheLastSwapFinishesOnceWithTheHostBeforeOnFinish) {
  ASSERT_NE(UnsolvedBoard(), nullptr);
  int swaps = 0;
  // The limit of four swaps makes a board that fails to progress end in a failed comparison
  // instead of a hang.
  while (board->currentNumbersOrder != board->correctNumbersOrder && swaps < 4) {
    int a = 0;
    while (Current(a) == Target(a)) ++a;
    // Looks for the number slot a needs, in a slot where it is wrong, so that no finished slot is
    // broken up again.
    int b = 0;
    while (b == a || IsGiven(b) || Current(b) != Target(a) || Current(b) == Target(b)) ++b;
    EXPECT_EQ(Count("complete Sudoku"), 0);
    DragFromTo(b, At(a));
    RunFor(1.5);
    ++swaps;
  }
  EXPECT_EQ(board->currentNumbersOrder, board->correctNumbersOrder);
  std::vector<std::string> ends;
  // The journal also holds the drag events, so only the two finishing entries are kept to compare
  // their order.
  for (const std::string& line : journal)
    if (line == "complete Sudoku" || line == "onFinish") ends.push_back(line);
  EXPECT_THAT(ends, ElementsAre("complete Sudoku", "onFinish"));
  EXPECT_FALSE(board->canSwap);
  for (const char* lamp : {"Row 0", "Row 1", "Row 2", "Col 0", "Col 1", "Col 2"})
    EXPECT_NE(scene().Find(lamp), nullptr) << lamp;  // lit (only active objects are found)
  TakeJournal();
  DragFromTo(0, At(8));  // solved: no more drags
  // Calling the check directly reaches Solved a second time; the empty journal shows that the
  // finish is not claimed twice.
  board->WinCheck();
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

// Writes prepared grids straight into the board and runs each mode's check, which avoids having to
// reach these states by dragging.
TEST_F(SudokuTest, TheTwoModesTellATargetFromAnyLatinSquare) {
  struct Case {
    const char* what;
    int transform;  // 0 the target, 1 the digits 0 and 1 exchanged, 2 a row repeat, 3 a column repeat
    bool exactSolves, anySolves;
  };
  const Case cases[] = {
      {"the target", 0, true, true},
      {"another Latin square", 1, false, true},
      {"a repeat in a row", 2, false, false},
      {"a repeat in a column", 3, false, false},
  };
  // Without lamp objects, the multiple-solution check must rely on the line states the board
  // stores, so every case runs both ways.
  for (bool lamps : {true, false}) {
    for (const Case& c : cases) {
      for (bool any : {false, true}) {
        SCOPED_TRACE(std::string(c.what) + (any ? ", any Latin" : ", exact") + (lamps ? "" : ", no lamp objects"));
        // Nothing scattered: the board cannot be solved before the table's state is set.
        ASSERT_NE(Board(std::string(R"(, "showAllRandomized": false)") + (any ? R"(, "multipleSolutions": true)" : ""), lamps),
                  nullptr);
        TakeJournal();
        Grid g = board->correctNumbersOrder;
        // Exchanging two digits throughout keeps every line free of repeats but no longer matches
        // the target, which is the one case where the modes disagree.
        if (c.transform == 1)
          for (auto& line : g)
            for (int& d : line) d = d == 0 ? 1 : (d == 1 ? 0 : d);
        // Swapping within a column leaves that column whole but spoils two rows: {0, 1, 2} and {1,
        // 2, 0} become {1, 1, 2} and {0, 2, 0}.
        if (c.transform == 2) std::swap(g[0][0], g[1][0]);  // rows 0 and 1 now repeat
        // The mirror case: row 0 still holds each number once, so only the column test can reject
        // the grid.
        if (c.transform == 3) std::swap(g[0][0], g[0][1]);  // columns 0 and 1 now repeat
        board->currentNumbersOrder = g;
        // Every slot as if just moved, as the board does when it wakes.
        board->newIndex = -1;
        // The loop visits all nine slots so that every row and column is evaluated again and no
        // lamp keeps its state from waking.
        for (int i = 0; i < 9; ++i) {
          board->selectedIndex = i;
          any ? board->WinCheckMulti() : board->WinCheck();
        }
        // A solved grid passes the check repeatedly during the loop, yet the count must still be
        // one.
        EXPECT_EQ(Count("complete Sudoku"), (any ? c.anySolves : c.exactSolves) ? 1 : 0);
        scene().DestroyImmediate(&board->gameObject());
      }
    }
  }
}

TEST_F(SudokuTest, ABoardSolvedWhenItWakesFinishesOnce) {
  // Every slot an authored given: the lamp pass finds the board solved at each of the nine.
  std::string entries;
  // Each row is the previous one shifted by one place, so no row or column repeats. canMove is
  // omitted from the entries, and its default of false makes every slot a given.
  const int square[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  for (int i = 0; i < 9; ++i)
    entries += std::string(i ? "," : "") + R"({"number": )" + std::to_string(square[i / 3][i % 3]) +
               R"(, "row": )" + std::to_string(i / 3) + R"(, "col": )" + std::to_string(i % 3) + "}";
  ASSERT_NE(Board(R"(, "useRandomFixedSlots": false, "fixedSlots": {"index": [)" + entries + "]}", true, true),
            nullptr);
  EXPECT_EQ(Count("complete Sudoku"), 1);
  EXPECT_FALSE(board->canSwap);
  EXPECT_EQ(Shown(4), "2");
  EXPECT_TRUE(IsGiven(4));
}

// Row 0 already holds 0 and 1, so its last cell needs 2, but column 2 has a 2 in row 1. That cell
// is the first one searched, so the build stops with nothing to step back to.
TEST_F(SudokuTest, PresetsWithoutALatinSquareStopTheBuild) {
  ASSERT_NE(Board(R"(, "useRandomFixedSlots": false, "fixedSlots": {"index": [
      {"number": 0, "row": 0, "col": 0}, {"number": 1, "row": 0, "col": 1}, {"number": 2, "row": 1, "col": 2}]})"),
            nullptr);
  EXPECT_EQ(log.Count("KV: Can't find solution."), 1);
  // The build returns before it makes any copies, so even the preset slots have no children.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(Slot(i)->transform().childCount(), 0) << i;
  // Presets enter the current grid before the search, so they remain there after it fails, while
  // searched cells such as 4 stay at -1.
  EXPECT_EQ(Current(0), 0);
  EXPECT_EQ(Current(4), -1);
}

// The random passes stop at nine givens for twelve requested. A board made only of givens equals
// its target, so it also finishes while waking, which is why the marker is authored.
TEST_F(SudokuTest, MoreGivensThanCellsStopOnceEveryCellIsAGiven) {
  ASSERT_NE(Board(R"(, "numOfFixed": 12)", true, /*marker*/ true), nullptr);
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(IsGiven(i)) << i;
  EXPECT_EQ(log.CountContaining("only 9 of 12 givens", engine::LogLevel::Warning), 1);
  EXPECT_EQ(Count("complete Sudoku"), 1);
}

TEST_F(SudokuTest, TheMiniPanelMirrorsGivensNumbersSwapsAndLamps) {
  std::string lamps;
  for (const char* line : {"row", "col"}) {
    // Rows go to the vertical list and columns to the horizontal one, as on the main board; the
    // ids are "mrow0", "mcol0" and so on.
    lamps += std::string(R"(, "mpLamps)") + (line[0] == 'r' ? "Vertical" : "Horizontal") + R"(": [)";
    for (int k = 0; k < 3; ++k) lamps += std::string(k ? "," : "") + R"({"lamp1": {"ref": "m)" + line + std::to_string(k) + R"("}})";
    lamps += "]";
  }
  ASSERT_NE(UnsolvedBoard(R"(, "haveMinipanel": true, "mpNumbersContainer": {"ref": "mpnumbers"},
      "mpSlotsContainer": {"ref": "mpslots"}, "mpInactive": {"ref": "mpgiven"},
      "bigBoard": {"ref": "big"}, "minipanelBoard": {"ref": "small"})" + lamps),
            nullptr);
  // 150 / 300, the widths of the narrow and wide sprites.
  EXPECT_FLOAT_EQ(board->aspect, 0.5f);
  auto mini = [&](int i) { return board->mpSlots[size_t(i)].get(); };
  auto twinOf = [&](int i) -> std::string {
    // Mini numbers are named "m" plus a digit, so the digit is the second character. The mini
    // given marker starts with a capital M and does not match.
    for (engine::SceneObject* c : mini(i)->transform().children())
      if (c->name()[0] == 'm') return c->name().substr(1, 1);
    return "";
  };
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(twinOf(i), std::to_string(Current(i))) << i;
    const std::string first = mini(i)->transform().GetChild(0)->gameObject().name();
    EXPECT_EQ(first, IsGiven(i) ? "Mini given(Clone)" : "m" + twinOf(i) + "(Clone)") << i;
  }
  int a = -1, b = -1;
  for (int x = 0; x < 9; ++x)
    for (int y = 0; y < 9; ++y)
      if (a < 0 && x != y && !IsGiven(x) && !IsGiven(y) && Current(x) != Current(y)) a = x, b = y;
  ASSERT_GE(a, 0);
  // Taken before the drag, so that the later checks follow this very object to the other mini
  // slot.
  engine::SceneObject* twin = &mini(a)->transform().GetChild(0)->gameObject();
  engine::SceneObject* carried = &Slot(a)->transform().GetChild(0)->gameObject();
  PressAt(At(a));
  DragTo(At(a) + engine::Vector3(0.5f, -0.25f, 0));
  // The number is half a unit right and a quarter down from its slot, so its twin should be at
  // (0.25, -0.125). The next check rules out a match that holds only because both offsets are
  // zero.
  ExpectNear(twin->transform().localPosition(), carried->transform().localPosition() * 0.5f);
  EXPECT_GT(carried->transform().localPosition().magnitude(), 0.1f);
  DragTo(At(b));
  ReleaseTouch();
  RunFor(1.5);
  EXPECT_EQ(twin->transform().parent(), &mini(b)->transform());
  engine::testing::ExpectNear(twin->transform().localPosition(), {0, 0, 0});
  EXPECT_EQ(twinOf(a), std::to_string(Current(a)));
  EXPECT_EQ(twinOf(b), std::to_string(Current(b)));
  for (const char* line : {"Row ", "Col "})
    for (int k = 0; k < 3; ++k) {
      const std::string big = line + std::to_string(k);
      // Compares lit with lit without demanding either state, because which lines are right
      // depends on the seed.
      EXPECT_EQ(scene().Find(big) != nullptr, scene().Find("Mini " + big) != nullptr) << big;
    }
}

// Speed 0 gives a travel without duration. The number is home right after the release, but the win
// check waits for one more end of frame, hence the single Step before canSwap is tested.
TEST_F(SudokuTest, WithoutTravelSpeedANumberLandsAtOnce) {
  ASSERT_NE(UnsolvedBoard(), nullptr);
  board->travelBackSpeed = 0;
  int movable = -1;
  for (int i = 0; i < 9; ++i)
    if (!IsGiven(i)) movable = i;
  engine::SceneObject* number = &Slot(movable)->transform().GetChild(0)->gameObject();
  DragFromTo(movable, {5, 3, 0});
  engine::testing::ExpectNear(number->transform().localPosition(), {0, 0, 0});
  Step();
  EXPECT_TRUE(board->canSwap);
}

}  // namespace
}  // namespace minigame_testing
