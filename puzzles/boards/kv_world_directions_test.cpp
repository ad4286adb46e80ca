/*
 * Plays the slot-walking board with real taps on a 3 x 3 grid authored from JSON text. WalkBoard
 * takes the hidden route as its argument, so each test picks its own; the contract block runs the
 * shared minigame checks, and the fixture reads back glow, token and events. A walk needs TapToken
 * first, since Walk only taps slots. Its waits of 0.3 outlast the authored step of 0.25.
 */
#include "puzzles/boards/kv_world_directions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using Cell = std::pair<int, int>;

// A 3 x 3 grid of slots "S rc" at world (1.5 c - 1.5, 1.5 - 1.5 r), each with a glow child
// (a sprite with an instant fader, dark at the start). The token (its own small collider, nearer
// the camera) stands on (1, 1) at local depth -0.1. `route` lists the route's slots.
std::string WalkBoard(const std::vector<Cell>& route) {
  std::string slots, rows, sequence;
  for (int r = 0; r < 3; ++r) {
    std::string row;
    for (int c = 0; c < 3; ++c) {
      const std::string k = std::to_string(r) + std::to_string(c);
      // The token is nested in slot (1, 1), because the board finds its start slot through the
      // token's parent.
      const std::string token =
          r == 1 && c == 1 ? R"(, {"id": "token", "name": "Token", "position": [0, 0, -0.1],
                               "components": [{"type": "BoxCollider2D", "fields": {"size": [0.5, 0.5]}}]})"
                           : "";
      slots += std::string(slots.empty() ? "" : ",") + R"({"id": "s)" + k + R"(", "name": "S )" + k +
               R"(", "position": [)" + std::to_string(1.5 * c - 1.5) + ", " + std::to_string(1.5 - 1.5 * r) +
               R"(, 0], "components": [{"type": "BoxCollider2D"}], "children": [{"id": "g)" + k +
               R"(", "name": "Glow )" + k + R"(", "components": [{"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 0]}},
                 {"type": "KvSpriteFader"}]})" + token + "]}";
      row += std::string(row.empty() ? "" : ",") + R"({"slot": {"ref": "s)" + k + R"("}, "glow": {"ref": "g)" + k + "\"}}";
    }
    rows += std::string(rows.empty() ? "" : ",") + R"({"slot": [)" + row + "]}";
  }
  // Route entries refer to the same "s rc" ids the slots were given; an empty route leaves an
  // empty array.
  for (const Cell& c : route)
    sequence += std::string(sequence.empty() ? "" : ",") + R"({"ref": "s)" + std::to_string(c.first) +
                std::to_string(c.second) + "\"}";
  return R"({"objects": [{"name": "Grid", "children": [)" + slots + R"(]},
    {"name": "Board", "components": [{"type": "KvWorldDirections", "fields": {
       "token": {"ref": "token"}, "moveTime": 0.25, "slot": [)" + rows + R"(], "winSequence": [)" + sequence +
                           R"(]}}]}]})";
}

// For example, (1, 2) is at (1.5, 0) and (0, 2) at (1.5, 1.5).
engine::Vector3 WalkAt(int r, int c) { return {1.5f * float(c) - 1.5f, 1.5f - 1.5f * float(r), 0}; }

// Right, then up walks the route. A step holds the input lock; the lock step selects the token
// and steps to a neighbour clear of the token (which a cut step leaves between two slots).
MINIGAME_CONTRACT(KvWorldDirections, {.board = WalkBoard({{1, 2}, {0, 2}}),
                                      .solve =
                                          [](MinigameHarness& h, KvWorldDirections&) {
                                            // The first tap only selects the token; the other two
                                            // are the steps of the route.
                                            for (engine::Vector3 at : {WalkAt(1, 1), WalkAt(1, 2), WalkAt(0, 2)}) {
                                              h.TapAt(at);
                                              h.RunFor(0.3);
                                            }
                                          },
                                      .lock = [](MinigameHarness& h, KvWorldDirections& b) {
                                        const KvWorldDirections::Index at = b.tokenIndex;
                                        const engine::Vector3 token = b.token->transform().position();
                                        // Selects the token if it is not selected yet; with a
                                        // selected token, a tap on its own place is ignored.
                                        h.TapAt(WalkAt(at.row, at.coll));
                                        for (auto [r, c] : {Cell{at.row + 1, at.coll}, Cell{at.row - 1, at.coll},
                                                            Cell{at.row, at.coll + 1}, Cell{at.row, at.coll - 1}}) {
                                          // Neighbours outside the 3 x 3 grid have no slot to tap.
                                          if (r < 0 || r > 2 || c < 0 || c > 2) continue;
                                          // The token lies nearer the camera, so a tap on it would
                                          // hit the token and not the slot. Its collider reaches
                                          // 0.25 to each side, about 0.35 at the corners, so 0.6
                                          // is clear of it. Depth is dropped to compare positions
                                          // in the plane.
                                          if (engine::Vector3::Distance(WalkAt(r, c), {token.x, token.y, 0}) < 0.6f) continue;
                                          h.TapAt(WalkAt(r, c));
                                          return;
                                        }
                                      }});

class WorldDirectionsTest : public MinigameHarness {
 public:
  // Returns null when authoring fails, so tests assert on it. The marker's name appears in the
  // journal as "complete Walk".
  KvWorldDirections* Board(const std::vector<Cell>& route) {
    const std::string json = WalkBoard(route);
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvWorldDirections>();
    AddMarker(&board->gameObject(), "Walk");
    Note(board->onClick, "onClick");
    Note(board->onTokenMove, "onTokenMove");
    Note(board->onFinish, "onFinish");
    Note(board->onReset, "onReset");
    Step();
    return board;
  }
  static engine::Vector3 At(Cell c) { return {1.5f * float(c.second) - 1.5f, 1.5f - 1.5f * float(c.first), 0}; }
  // Reads the sprites' real alpha, not the board's state. The faders are instant, so any cut
  // between 0 and 1 separates dark from lit.
  std::vector<std::string> Lit() {
    std::vector<std::string> lit;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        if (board->slot[size_t(r)].slot[size_t(c)].glow->GetComponent<engine::SpriteRenderer>()->color.a > 0.5f)
          lit.push_back(std::to_string(r) + std::to_string(c));
    return lit;
  }
  // The slot the token stands on is its parent, so the name shows where the board really put it.
  std::string TokenOn() { return scene().Find("Token")->transform().parent()->gameObject().name(); }
  void Walk(const std::vector<Cell>& steps) {
    for (const Cell& c : steps) {
      TapAt(At(c));
      RunFor(0.3);
    }
  }
  // Taps where the token is now, which also works after it has moved or been put back.
  void TapToken() { TapAt(scene().Find("Token")->transform().position()); }
  // The token and glows go with the grid. Without this, the next board in a loop would share its
  // object names with the old one.
  void Clear() {
    for (const char* name : {"Grid", "Board"}) scene().DestroyImmediate(scene().Find(name));
  }

  KvWorldDirections* board = nullptr;
};

TEST_F(WorldDirectionsTest, TappingTheTokenLightsItsOrthogonalNeighboursOnly) {
  ASSERT_NE(Board({{1, 2}}), nullptr);
  TapAt(At({1, 2}));  // not selected yet: nothing
  EXPECT_THAT(Lit(), IsEmpty());
  TapToken();
  EXPECT_TRUE(board->isTokenSelected);
  EXPECT_THAT(Lit(), ElementsAre("01", "10", "12", "21"));
  // Drops the click noted for the selection, so the check at the end sees only the ignored taps.
  TakeJournal();
  for (Cell c : {Cell{0, 0}, Cell{2, 2}}) {  // diagonals: nothing, and the latch is free again
    TapAt(At(c));
    EXPECT_TRUE(board->canClick);
    EXPECT_TRUE(input->isBlockerActive());
  }
  TapToken();  // the token again: nothing
  EXPECT_EQ(TokenOn(), "S 11");
  // Still at its starting value: ignored taps do not use up steps of the walk.
  EXPECT_EQ(board->clickAmount, -1);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(WorldDirectionsTest, TheRightRouteFinishes) {
  ASSERT_NE(Board({{1, 2}, {0, 2}, {0, 1}}), nullptr);
  TapToken();
  TapAt(At({1, 2}));
  // The lock is taken by the tap itself and is still held before the step has had time to run.
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_THAT(Lit(), IsEmpty());  // dark during the step
  RunFor(0.3);
  ExpectNear(scene().Find("Token")->transform().localPosition(), {0, 0, -0.1f});  // the depth stays
  // The glow follows the token: these are the neighbours of (1, 2), and (1, 3) does not exist.
  EXPECT_THAT(Lit(), ElementsAre("02", "11", "22"));
  EXPECT_TRUE(input->isBlockerActive());
  Walk({{0, 2}, {0, 1}});
  EXPECT_EQ(TokenOn(), "S 01");
  // The first onClick is the selection; then each of the three steps gives a click and a move, and
  // the completion follows onFinish.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "onTokenMove", "onClick", "onTokenMove", "onClick",
                                         "onTokenMove", "onFinish", "complete Walk"));
  EXPECT_THAT(Lit(), IsEmpty());
  EXPECT_TRUE(input->isBlockerActive());
  // Input as a whole is open again, but the solved board keeps its own latch shut, so the taps
  // below leave no trace.
  EXPECT_FALSE(board->canClick);
  TapToken();
  Walk({{0, 0}});
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(WorldDirectionsTest, AWalkIsJudgedOnlyAfterTheRouteLength) {
  struct Case {
    const char* what;
    std::vector<Cell> route, steps;
    bool solves;
  };
  // The first case ends on the right slot (0, 1), yet fails because its first step was wrong. The
  // third shows that a route may return to a slot it has left, the start slot included.
  const Case cases[] = {
      {"wrong first step", {{1, 2}, {0, 2}, {0, 1}}, {{1, 0}, {0, 0}, {0, 1}}, false},
      {"wrong last step", {{1, 2}, {0, 2}, {0, 1}}, {{1, 2}, {2, 2}, {2, 1}}, false},
      {"back and forth", {{1, 2}, {1, 1}, {1, 2}}, {{1, 2}, {1, 1}, {1, 2}}, true},
      {"back and forth against the route", {{1, 2}, {0, 2}, {0, 1}}, {{1, 2}, {1, 1}, {1, 2}}, false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(c.route), nullptr) << c.what;
    TapToken();
    // Stops one step short of the route's length, where even a wrong walk must look like a right
    // one.
    Walk({c.steps[0], c.steps[1]});
    EXPECT_EQ(Count("onReset"), 0) << c.what;  // a wrong step is not told
    // Two steps taken from -1 give 1.
    EXPECT_EQ(board->clickAmount, 1);
    // The third step is the last of the route, so the verdict falls here.
    Walk({c.steps[2]});
    EXPECT_EQ(Count("complete Walk"), c.solves ? 1 : 0) << c.what;
    EXPECT_EQ(Count("onReset"), c.solves ? 0 : 1) << c.what;
    if (!c.solves) {
      EXPECT_EQ(TokenOn(), "S 11") << c.what;
      // A reset puts the token at the slot's exact origin, so the authored depth of -0.1 is gone.
      ExpectNear(scene().Find("Token")->transform().localPosition(), {0, 0, 0});
      EXPECT_FALSE(board->isTokenSelected);
      EXPECT_EQ(board->clickAmount, -1);
      EXPECT_TRUE(board->canClick);
      EXPECT_THAT(Lit(), IsEmpty());
      Walk({{1, 2}});  // the token must be tapped again first
      EXPECT_EQ(TokenOn(), "S 11") << c.what;
    }
    TakeJournal();
    // Each case authors its own board, so the old one and its journal are removed first.
    Clear();
  }
}

TEST_F(WorldDirectionsTest, AnEmptyRouteIsNeverJudged) {
  ASSERT_NE(Board({}), nullptr);
  // Logged once at the start, not at each step.
  EXPECT_EQ(log.CountContaining("the route is empty"), 1);
  TapToken();
  // Four steps are more than enough to trigger a verdict if the empty route were compared by
  // length alone.
  Walk({{1, 2}, {0, 2}, {0, 1}, {0, 0}});
  EXPECT_EQ(TokenOn(), "S 00");
  EXPECT_EQ(Count("onReset"), 0);
  EXPECT_EQ(Count("onFinish"), 0);
  EXPECT_TRUE(board->canClick);
  // The board is still in play: the token is in the corner (0, 0), which has just two neighbours.
  EXPECT_THAT(Lit(), ElementsAre("01", "10"));
}

}  // namespace
}  // namespace minigame_testing
