/*
 * Tests the triangle walk on a small board built as JSON, with taps sent through the harness and
 * time advanced by hand. TriangleColorBoard writes the objects and the puzzle's fields, the
 * contract block supplies a solving walk and a tap that locks input, and TriangleColorTest loads
 * the board and records its events. The tests then check edge counters, layer opacity, marker
 * position, lock state and event counts. Moves and fades last 0.25 s by default, which is why a
 * walk waits 0.5 s before the results are read.
 */
#include "puzzles/paths/kv_visit_once_triangle_color.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "presentation/kv_sprite_fader.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

// A square of points P0 (bottom left), P1, P2, P3 (anticlockwise) cut by the diagonal P0-P2 into
// the triangles T0 (P0 P1 P2, target 2 edges, three colour layers) and T1 (P0 P2 P3, target 1,
// one layer only). Paths fade in over 0.25 s; the marker starts on P0.
const engine::Vector3 kTrianglePointAt[] = {{-2, -1.5f, 0}, {2, -1.5f, 0}, {2, 1.5f, 0}, {-2, 1.5f, 0}};
// The order inside a pair is part of the path's id: {3, 0} becomes Path30, so a reference has to
// name the ends in this same order.
const std::vector<std::pair<int, int>> kTrianglePaths = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}};
constexpr engine::Vector3 kTriangleReset{6, 3, 0};

std::string TrianglePath(int a, int b) { return "Path" + std::to_string(a) + std::to_string(b); }

std::string TriangleColorBoard(float moveDuration = 0.25f) {
  // Alpha starts at 0, so a stroke or layer stays unseen until its fader runs, and LitLayers can
  // tell the two states apart.
  auto faded = [](std::string name) {
    return Json{{"name", name},
                {"components",
                 {{{"type", "SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, 0}}}}},
                  {{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", 0.25}, {"fadeOutDuration", 0.25}}}}}}};
  };
  Json objects = Json::array(), points = Json::array();
  for (int n = 0; n < 4; ++n) {
    const std::string id = "p" + std::to_string(n);
    objects.push_back({{"id", id},
                       {"name", "P" + std::to_string(n)},
                       {"position", {kTrianglePointAt[n].x, kTrianglePointAt[n].y, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}}});
    // Each path is entered at both ends with the same path object: P0 lists P1, P3 and P2, and P1
    // lists P0 again through Path01.
    Json entries = Json::array();
    for (auto [a, b] : kTrianglePaths)
      if (a == n || b == n)
        entries.push_back({{"neighbourPointObject", GridBoard::Ref("p" + std::to_string(a == n ? b : a))},
                           {"neighbourPointPath", GridBoard::Ref(TrianglePath(a, b))}});
    points.push_back({{"pointObject", GridBoard::Ref(id)}, {"neightbourPoints", entries}});
  }
  // The stroke has to be the first child, as that is the one the puzzle fades.
  for (auto [a, b] : kTrianglePaths)
    objects.push_back({{"id", TrianglePath(a, b)}, {"name", TrianglePath(a, b)}, {"children", {faded("Stroke")}}});
  // T0 has a layer for each of its edges, so going past its target of 2 still lights a third. T1
  // has fewer layers than edges, which lets a test reach the warning for a missing layer.
  objects.push_back({{"id", "t0"}, {"name", "T0"}, {"children", {faded("Layer0"), faded("Layer1"), faded("Layer2")}}});
  objects.push_back({{"id", "t1"}, {"name", "T1"}, {"children", {faded("Layer0")}}});
  // Exactly the position of P0, so a reset on an untouched board finds the marker already home.
  objects.push_back({{"id", "marker"}, {"name", "Marker"}, {"position", {-2, -1.5f, 0}}});
  objects.push_back({{"id", "reset"},
                     {"name", "Reset"},
                     {"position", {kTriangleReset.x, kTriangleReset.y, 0}},
                     {"components", {{{"type", "BoxCollider2D"}}}}});
  auto refs = [](std::vector<std::pair<int, int>> paths) {
    Json out = Json::array();
    for (auto [a, b] : paths) out.push_back(GridBoard::Ref(TrianglePath(a, b)));
    return out;
  };
  objects.push_back(
      {{"name", "Board"},
       {"components",
        {{{"type", "KvVisitOnceTriangleColor"},
          {"fields",
           {{"canPlay", true},
            {"points", points},
            {"triangles",
             {{{"triangleObject", GridBoard::Ref("t0")}, {"edgePaths", refs({{0, 1}, {1, 2}, {0, 2}})}, {"activeEdgesAmountWin", 2}},
              {{"triangleObject", GridBoard::Ref("t1")}, {"edgePaths", refs({{2, 3}, {3, 0}, {0, 2}})}, {"activeEdgesAmountWin", 1}}}},
            {"startPoint", GridBoard::Ref("p0")},
            {"resetButton", GridBoard::Ref("reset")},
            {"moveObject", GridBoard::Ref("marker")},
            {"objectMoveDuration", moveDuration}}}}}}});
  return Json{{"objects", objects}}.dump();
}

MINIGAME_CONTRACT(KvVisitOnceTriangleColor,
                  {.board = TriangleColorBoard(),
                   .solve =
                       [](MinigameHarness& h, KvVisitOnceTriangleColor&) {
                         // P0-P1 and P1-P2 bring T0 to 2, then P2-P3 brings T1 to 1. The diagonal
                         // is left out because it would raise both counters.
                         for (int n : {1, 2, 3}) {
                           h.TapAt(kTrianglePointAt[n]);
                           h.RunFor(0.5);
                         }
                       },
                   .lock = [](MinigameHarness& h, KvVisitOnceTriangleColor& board) {
                     // Taps the first neighbour whose path is undrawn, so the tap starts a move,
                     // and with it the lock, from whichever point is active. On a fresh board that
                     // neighbour is P1.
                     for (const auto& entry : board.points[size_t(board.activePointIndex)].neightbourPoints)
                       if (!entry.pathTaken) {
                         h.TapAt(entry.neighbourPointObject->transform().position());
                         return;
                       }
                   }});

class TriangleColorTest : public MinigameHarness {
 public:
  // Gives null if the component could not be authored, so each test asserts on the result before
  // going on. The noted events are later counted by the names given here.
  KvVisitOnceTriangleColor* Board(float moveDuration = 0.25f) {
    board = AuthorComponent<KvVisitOnceTriangleColor>(TriangleColorBoard(moveDuration));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Triangles");
    AddStrayPuzzle();
    Note(board->completed, "completed");
    Note(board->restart, "restart");
    Note(board->objectMoving, "moving");
    Step();
    return board;
  }
  // The wait outlasts the default move and fade, so the next check sees a settled board. A tap
  // that leads to no move just lets the time pass.
  void Walk(int n) {
    TapAt(kTrianglePointAt[n]);
    RunFor(0.5);
  }
  std::vector<int> Counters() const { return {board->triangles[0].colorCounter, board->triangles[1].colorCounter}; }
  // Colour layers of triangle t that are shown (faded in).
  int LitLayers(int t) {
    int lit = 0;
    // Each layer adds 0 or 1; the limit just below 1 leaves room for rounding in the fade.
    for (engine::SceneObject* layer : board->triangles[size_t(t)].triangleObject->transform().children())
      lit += layer->GetComponent<engine::SpriteRenderer>()->alpha() > 0.99f;
    return lit;
  }
  engine::Vector3 MarkerAt() { return board->moveObject->transform().position(); }

  KvVisitOnceTriangleColor* board = nullptr;
};

TEST_F(TriangleColorTest, EachDrawnEdgeAddsALayerToEveryTriangleItBorders) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  // The walk goes round T0: the first two edges give it 1 and 2, then the way back to P0 along the
  // diagonal gives T0 its third edge and T1 its first.
  struct Step {
    int to;
    std::vector<int> counters;
    int lit0, lit1;
  } steps[] = {{1, {1, 0}, 1, 0}, {2, {2, 0}, 2, 0}, {0, {3, 1}, 3, 1}};  // the diagonal borders both
  for (const Step& s : steps) {
    TapAt(kTrianglePointAt[s.to]);
    EXPECT_TRUE(InputLocked());
    RunFor(0.5);
    EXPECT_EQ(Counters(), s.counters) << "to P" << s.to;
    EXPECT_EQ(LitLayers(0), s.lit0) << "to P" << s.to;
    EXPECT_EQ(LitLayers(1), s.lit1) << "to P" << s.to;
    EXPECT_EQ(board->activePointIndex, s.to);
    EXPECT_EQ(MarkerAt(), kTrianglePointAt[s.to]);
    EXPECT_TRUE(InputUnlocked());
  }
  EXPECT_EQ(Count("moving"), 3);
  // T0 ends on 3 against a target of 2, so T1 reaching its own target does not solve the board.
  EXPECT_EQ(Count("completed"), 0);
  // One tap on empty space and three on points make 4, so the stray puzzle received each of them
  // and no lock was left over in between.
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(TriangleColorTest, APathIsDrawnOnceFromEitherEndAndTapsThatMoveNothingStillLog) {
  ASSERT_NE(Board(), nullptr);
  Walk(1);
  Walk(0);  // back along P0-P1: drawn
  EXPECT_EQ(board->activePointIndex, 1);
  // The tap is logged although nothing moves, since the log depends on hitting a point and not on
  // finding a path.
  EXPECT_EQ(log.Count("Clicked point with index 0"), 1);
  Walk(1);  // the current point
  Walk(3);  // not adjacent
  EXPECT_EQ(log.Count("Clicked point with index 3"), 1);
  TapAt(kTrianglePointAt[0] + engine::Vector3{1, 1, 0});  // empty space
  EXPECT_EQ(Count("moving"), 1);
  EXPECT_EQ(Counters(), (std::vector<int>{1, 0}));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(TriangleColorTest, AnOverdrawnTriangleBlocksTheWinUntilTheResetBringsTheMarkerBack) {
  ASSERT_NE(Board(), nullptr);
  // The edges are P0-P1, P1-P2, the diagonal and P3-P0. With the diagonal counted twice the totals
  // are 3 and 2, against targets of 2 and 1.
  for (int n : {1, 2, 0, 3}) Walk(n);  // T0 gets three edges, T1 two (its second layer is missing)
  EXPECT_EQ(Counters(), (std::vector<int>{3, 2}));
  // The number is the counter before it is raised: T1 has one edge drawn, so layer 1 is wanted
  // where just layer 0 exists.
  EXPECT_EQ(log.CountContaining("T1 has no colour layer 1"), 1);
  EXPECT_TRUE(InputUnlocked());  // the missing layer did not stop the move
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(Count("completed"), 0);
  Walk(0);  // P3-P0 is drawn
  EXPECT_EQ(Count("moving"), 4);

  TapAt(kTriangleReset);
  EXPECT_EQ(Count("restart"), 1);
  EXPECT_EQ(Counters(), (std::vector<int>{0, 0}));
  // The active point is back on P0 at once, ahead of the marker.
  EXPECT_EQ(board->activePointIndex, 0);
  EXPECT_TRUE(InputLocked());  // the marker travels back
  // Half of the 0.25 s move, so the marker is between P3 and P0.
  RunFor(0.125);
  EXPECT_NE(MarkerAt(), kTrianglePointAt[3]);
  EXPECT_NE(MarkerAt(), kTrianglePointAt[0]);
  // Brings the total to 0.375 s, past the end of both the move and the fade out.
  RunFor(0.25);
  EXPECT_EQ(MarkerAt(), kTrianglePointAt[0]);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(LitLayers(0) + LitLayers(1), 0);
  for (const auto& p : board->points)
    for (const auto& entry : p.neightbourPoints) EXPECT_FALSE(entry.pathTaken);

  // The right walk now wins, once.
  for (int n : {1, 2, 3}) Walk(n);
  EXPECT_EQ(Counters(), (std::vector<int>{2, 1}));
  // Reading the last two entries checks the order, the puzzle's own event first, and also that
  // nothing was recorded after them.
  std::vector<std::string> tail(journal.end() - 2, journal.end());
  EXPECT_THAT(tail, ElementsAre("completed", "complete Triangles"));
  EXPECT_FALSE(board->canClick);
  Walk(0);
  TapAt(kTriangleReset);  // closed after the win
  EXPECT_EQ(Count("restart"), 1);
  EXPECT_EQ(Count("complete Triangles"), 1);
  EXPECT_TRUE(InputUnlocked());
}

// Covers the branch of MoveObjectToStart that does not wait, so no further time is run between the
// tap and the checks.
TEST_F(TriangleColorTest, AResetWithTheMarkerOnTheStartPointUnlocksAtOnce) {
  ASSERT_NE(Board(), nullptr);
  TapAt(kTriangleReset);
  EXPECT_EQ(Count("restart"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
}

TEST_F(TriangleColorTest, WithoutMoveTimeTheMarkerLandsAtOnceOnMovesAndResets) {
  ASSERT_NE(Board(0), nullptr);
  TapEmpty();
  // Press and release are split so that the position is read while the touch is still down; the
  // unlock is checked after a further step.
  PressAt(kTrianglePointAt[1]);
  EXPECT_EQ(MarkerAt(), kTrianglePointAt[1]);
  ReleaseTouch();
  Step();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(board->activePointIndex, 1);
  TapAt(kTrianglePointAt[2]);
  Step();
  EXPECT_EQ(MarkerAt(), kTrianglePointAt[2]);
  TapAt(kTriangleReset);
  EXPECT_EQ(MarkerAt(), kTrianglePointAt[0]);
  Step();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(stray->presses, 4);
}

}  // namespace
}  // namespace minigame_testing
