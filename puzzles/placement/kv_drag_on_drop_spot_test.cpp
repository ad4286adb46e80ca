/*
 * Plays scripted touches against a small board of draggable pieces and drop spots and checks which
 * drops count, what is heard and how the board is left. Each test builds the scene with Board(),
 * which authors the JSON of DropSpotBoard, hooks listeners that write names into the journal and
 * steps once. The touches then run through the harness, and the assertions read the component's
 * fields, the order of the journal and the scene objects. A stray puzzle stands beside the board:
 * its press count shows that touches still reach others, and InputUnlocked() that no lock was left
 * behind.
 */
#include "puzzles/placement/kv_drag_on_drop_spot.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Piece A at (-3, 0) has the spots SA1 (2, 1) and SA2 (2, -1); piece B at (-1, 0) has SB (4, 0).
// The pieces lie under "Pieces" (at (0, 1)), nearer the camera than the spots, with a sprite of
// order 3 each; the carried piece's order goes up by 10. With `spotless` no piece has a spot.
std::string DropSpotBoard(bool spotless = false) {
  Json spotsA = Json::array(), spotsB = Json::array();
  if (!spotless) {
    spotsA = Json::array({{{"dropSpot", GridBoard::Ref("sa1")}}, {{"dropSpot", GridBoard::Ref("sa2")}}});
    spotsB = Json::array({{{"dropSpot", GridBoard::Ref("sb")}}});
  }
  // The local y of -1 cancels the parent's y of 1, so the pieces stand at world y 0. Their z of -1
  // is what puts them in front of the spots, which are at z 0.
  auto piece = [](const char* id, const char* name, float x) {
    return Json{{"id", id},
                {"name", name},
                {"position", {x, -1, -1}},
                {"components", Json::array({{{"type", "BoxCollider2D"}},
                                            {{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 3}}}}})}};
  };
  // A spot has a collider but no sprite, so a touch can hit it while Order() cannot be asked about
  // it.
  auto spot = [](const char* id, const char* name, float x, float y) {
    return Json{{"id", id}, {"name", name}, {"position", {x, y, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}};
  };
  Json objects = Json::array();
  objects.push_back({{"name", "Pieces"}, {"position", {0, 1, 0}}, {"children", {piece("a", "A", -3), piece("b", "B", -1)}}});
  objects.push_back({{"name", "Spots"},
                     {"children", {spot("sa1", "SA1", 2, 1), spot("sa2", "SA2", 2, -1), spot("sb", "SB", 4, 0)}}});
  // A's record comes first and B's second, and the tests rely on that order when they read
  // draggableObject[0] and draggableObject[1] or expect a dragId of 0 for A. Inside a record,
  // "dropSpot" is a list whose entries each have a "dropSpot" reference of their own.
  objects.push_back({{"name", "Board"},
                     {"components", Json::array({{{"type", "KvDragOnDropSpot"},
                                                  {"fields", {{"addLayerOrderOnDrag", 10},
                                                              {"draggableObject",
                                                               {{{"objToDrag", GridBoard::Ref("a")}, {"dropSpot", spotsA}},
                                                                {{"objToDrag", GridBoard::Ref("b")}, {"dropSpot", spotsB}}}}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// World points for the touches. A's is its local (-3, -1) plus the parent's (0, 1), which gives
// (-3, 0); the assertions on localPosition() use the local values instead.
const engine::Vector3 kSpotPieceA{-3, 0, 0}, kSpotPieceB{-1, 0, 0}, kSpotA1{2, 1, 0}, kSpotA2{2, -1, 0}, kSpotB{4, 0, 0};

// A onto both its spots and B onto its own win; nothing takes the input lock.
MINIGAME_CONTRACT(KvDragOnDropSpot, {.board = DropSpotBoard(), .solve = [](MinigameHarness& h, KvDragOnDropSpot&) {
                                       CarryTo(h, kSpotPieceA, kSpotA1);
                                       // The second carry starts from the same point as the first,
                                       // because A has gone home after its drop on SA1.
                                       CarryTo(h, kSpotPieceA, kSpotA2);
                                       CarryTo(h, kSpotPieceB, kSpotB);
                                     }});

class DragOnDropSpotTest : public MinigameHarness {
 public:
  // Builds the board anew and returns null when the component could not be authored, which is why
  // each test asserts on the result before touching anything.
  KvDragOnDropSpot* Board(bool spotless = false) {
    board = AuthorComponent<KvDragOnDropSpot>(DropSpotBoard(spotless));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Drag");
    AddStrayPuzzle();
    Note(board->onComplete, "onComplete");
    for (auto& piece : board->draggableObject) {
      const std::string name = piece.objToDrag->name();
      Note(piece.onDrag, name + " onDrag");
      Note(piece.onRelease, name + " onRelease");
      Note(piece.onComplete, name + " onComplete");
      // A spot's onDrop is a list of events, so the journal entry is appended to it instead of
      // being hooked with Note().
      for (auto& spot : piece.dropSpot) spot.onDrop.push_back(JournalEvent(*this, spot.dropSpot->name() + " onDrop"));
    }
    // The listeners are in place before this step, so an event fired during it would show up in
    // the journal as well.
    Step();
    return board;
  }
  engine::SceneObject* Obj(const char* name) { return scene().Find(name); }
  // Neither the object nor its sprite is checked for null here: pass only the name of a piece on a
  // board that is still alive.
  int Order(const char* name) { return Obj(name)->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
  // Removes the root objects so that a loop can author the same names again for its next case. The
  // journal is emptied last, which also drops anything noted during the teardown. `board` keeps
  // its old address until the next Board() call and must not be used in between.
  void Clear() {
    for (const char* name : {"Pieces", "Spots", "Board", "Stray puzzle"}) scene().DestroyImmediate(Obj(name));
    journal.clear();
  }

  KvDragOnDropSpot* board = nullptr;
};

TEST_F(DragOnDropSpotTest, ADropCountsOnlyOnAnOpenSpotOfItsOwnAndThePieceAlwaysGoesHome) {
  struct Case {
    const char* what;
    std::vector<engine::Vector3> drops;
    int counted;
    std::vector<std::string> heard;  // of the last drop
  };
  // The second case drops twice on SA1 and still expects a count of 1: dropAmount tells how many
  // spots are filled, not how many drops were made.
  const std::vector<Case> cases = {
      {"its own open spot", {kSpotA1}, 1, {"A onDrag", "A onRelease", "SA1 onDrop"}},
      {"its own done spot", {kSpotA1, kSpotA1}, 1, {"A onDrag", "A onRelease"}},
      {"the other piece's spot", {kSpotB}, 0, {"A onDrag", "A onRelease"}},
      {"nothing", {{0, 3, 0}}, 0, {"A onDrag", "A onRelease"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr);
    TapEmpty();
    for (const engine::Vector3& to : c.drops) {
      // Cleared before each carry, so `heard` is compared with the last drop alone.
      journal.clear();
      CarryTo(*this, kSpotPieceA, to);
    }
    EXPECT_EQ(board->draggableObject[0].dropAmount, c.counted) << c.what;
    // The case that counts nothing never touches SA1, and the cases that count one all fill it, so
    // the flag of the first spot follows from the count.
    EXPECT_EQ(board->draggableObject[0].dropSpot[0].IsCompleted, c.counted == 1) << c.what;
    EXPECT_EQ(board->draggableObject[1].dropAmount, 0) << c.what;
    EXPECT_EQ(journal, c.heard) << c.what;
    // Home is checked in the parent's space: local (-3, -1, -1) is world (-3, 0, -1).
    EXPECT_EQ(Obj("A")->transform().localPosition(), engine::Vector3(-3, -1, -1)) << c.what;
    EXPECT_EQ(Order("A"), 3) << c.what;
    EXPECT_TRUE(Obj("A")->GetComponent<engine::Collider2D>()->enabled()) << c.what;
    EXPECT_TRUE(board->canClick) << c.what;
    EXPECT_FALSE(board->isDragging) << c.what;
    EXPECT_TRUE(InputUnlocked());
    // One press for the empty tap and one for each carry: two drops give 3.
    EXPECT_EQ(stray->presses, int(c.drops.size()) + 1);
    Clear();
  }
}

TEST_F(DragOnDropSpotTest, TheCarriedPieceFollowsTheFingerAboveTheRestWithItsColliderOff) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(kSpotPieceA);
  EXPECT_TRUE(board->isDragging);
  EXPECT_EQ(board->dragId, 0);
  // The authored order 3 plus addLayerOrderOnDrag 10.
  EXPECT_EQ(Order("A"), 13);
  // The piece is nearer the camera than the spots, so with its collider on it would cover a spot
  // from a ray cast at the finger.
  EXPECT_FALSE(Obj("A")->GetComponent<engine::Collider2D>()->enabled());
  DragTo({0.5f, 2.5f, 0}, 3);
  // This is the world position; under the parent at y 1 the local y would be 1.5.
  EXPECT_EQ(Obj("A")->transform().position(), engine::Vector3(0.5f, 2.5f, -1));  // its own z kept
  // Closing the board does not stop a drag under way; the gate is the press's.
  board->SetCanPlay(false);
  DragTo(kSpotA1, 3);
  ReleaseTouch();
  EXPECT_EQ(board->draggableObject[0].dropAmount, 1);
  // Now closed: a press on a piece is not taken.
  journal.clear();
  TapAt(kSpotPieceB);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_FALSE(board->isDragging);
  EXPECT_TRUE(InputUnlocked());
  // The empty tap, the drag and the refused tap on B: the stray puzzle hears a press even when the
  // board takes none.
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(DragOnDropSpotTest, APressOnSomethingElseLeavesTheBoardReady) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  // Unlike the empty tap, this one does hit a collider, so it covers the case of a hit object that
  // is in no piece record.
  TapAt(kSpotA1);  // a spot, not a piece
  // -1 stands for no piece picked.
  EXPECT_EQ(board->dragId, -1);
  EXPECT_TRUE(board->canClick);
  EXPECT_THAT(journal, IsEmpty());
  CarryTo(*this, kSpotPieceB, kSpotB);
  EXPECT_EQ(board->draggableObject[1].dropAmount, 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(DragOnDropSpotTest, TheLastSpotWinsOnceAndTheBoardTakesNoFurtherPress) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CarryTo(*this, kSpotPieceA, kSpotA1);
  CarryTo(*this, kSpotPieceA, kSpotA2);
  // The piece's release is heard before the spot's drop, and the piece's own completion comes
  // after its last spot. The board stays silent here because SB is still open.
  EXPECT_THAT(TakeJournal(), ElementsAre("A onDrag", "A onRelease", "SA1 onDrop", "A onDrag", "A onRelease",
                                         "SA2 onDrop", "A onComplete"));
  EXPECT_TRUE(board->canClick);
  CarryTo(*this, kSpotPieceB, kSpotB);
  // The last drop runs from the inside out: spot, piece, board, then the marker on the board's
  // object.
  EXPECT_THAT(TakeJournal(),
              ElementsAre("B onDrag", "B onRelease", "SB onDrop", "B onComplete", "onComplete", "complete Drag"));
  EXPECT_FALSE(board->canClick);
  // The winning drop sends its piece home like the others.
  EXPECT_EQ(Obj("B")->transform().localPosition(), engine::Vector3(-1, -1, -1));
  // A finished board: a piece can no longer be picked up.
  CarryTo(*this, kSpotPieceA, kSpotA1);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(Obj("A")->transform().localPosition(), engine::Vector3(-3, -1, -1));
  EXPECT_TRUE(InputUnlocked());
  // The empty tap, three carries that counted and one that the finished board refused.
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(DragOnDropSpotTest, PiecesWithoutSpotsAreCompleteAndTheFirstReleaseWins) {
  ASSERT_NE(Board(true), nullptr);
  TapEmpty();
  // With no spots to fill, none is open, so the piece counts as complete from the start.
  EXPECT_TRUE(board->draggableObject[0].IsCompleted());
  EXPECT_THAT(journal, IsEmpty());  // the win test runs after a release only
  CarryTo(*this, kSpotPieceB, {0, 3, 0});
  // B's own onComplete is not heard: B had no spot that a drop could fill, although the board wins
  // on this release.
  EXPECT_THAT(journal, ElementsAre("B onDrag", "B onRelease", "onComplete", "complete Drag"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(DragOnDropSpotTest, AZoneClosedUnderTheFingerSendsThePieceHomeAndTheBoardPlaysOn) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  PressAt(kSpotPieceA);
  DragTo({0, 3, 0}, 3);
  // Switched off while the finger is still down: the checks below run before the release, so the
  // piece must be restored by the deactivation itself.
  board->gameObject().SetActive(false);
  EXPECT_EQ(Obj("A")->transform().localPosition(), engine::Vector3(-3, -1, -1));
  EXPECT_EQ(Order("A"), 13 - 10);
  EXPECT_TRUE(Obj("A")->GetComponent<engine::Collider2D>()->enabled());
  // The old touch ends while the board is inactive, so the carry below begins with a new press.
  ReleaseTouch();
  board->gameObject().SetActive(true);
  Step();
  CarryTo(*this, kSpotPieceA, kSpotA1);
  EXPECT_EQ(board->draggableObject[0].dropAmount, 1);
  EXPECT_TRUE(InputUnlocked());
  // The empty tap, the drag that was cut short and the carry after reopening.
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
