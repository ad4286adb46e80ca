/*
 * Plays a dot board through simulated touches and checks which cells light, what the arrow does
 * and which events fire. WireDotsBoard turns rows of colour letters into a board document, and
 * WireGrid::At supplies the positions both there and for the strokes, so the two agree. The
 * fixture's Board loads the document and notes three events in the journal; Stroke then presses,
 * drags and releases through the harness, and Lit reads the result from the component's own grid.
 * The contract instance runs with a two-row board and its solution.
 */
#include "puzzles/paths/kv_wire_dots.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// Clear of the dots: with the default origin and spacing the largest grid used here, 3 x 3, ends
// at (1, 2).
constexpr engine::Vector3 kWireRestart{6, 3, 0};

// A dot grid from rows of colour letters (R, G, B), the top string being j = 0: dot (i, j) is the
// letter i of row j, at origin + spacing * (i, j) (j grows upward). Dots are children of "Dots" in
// the board's order (i major), each named after its colour's sample and with a "Glow" child.
struct WireGrid {
  std::vector<std::string> rows;
  engine::Vector2 origin{-3, -2};
  float spacing = 2;

  int columns() const { return int(rows[0].size()); }
  // With the defaults, dot (1, 1) lies at (-3 + 2, -2 + 2) = (-1, 0).
  engine::Vector3 At(int i, int j) const { return {origin.x + spacing * float(i), origin.y + spacing * float(j), 0}; }
};

std::string WireDotsBoard(const WireGrid& g) {
  auto sampleName = [](char c) { return c == 'R' ? "RedDot" : c == 'G' ? "GreenDot" : "BlueDot"; };
  Json dots = Json::array();
  // i must be the outer loop: the component reads child i * y + j as cell (i, j), so swapping the
  // loops would give cells other colours than the letters say.
  for (int i = 0; i < g.columns(); ++i)
    for (int j = 0; j < int(g.rows.size()); ++j) {
      const engine::Vector3 p = g.At(i, j);
      // The name alone ties a dot to its colour. The glow must be the first child, since that is
      // where the component looks for the fader; it starts at alpha 0, which is unlit.
      dots.push_back({{"name", sampleName(g.rows[size_t(j)][size_t(i)])},
                      {"position", {p.x, p.y, 0}},
                      {"components", {{{"type", "BoxCollider2D"}}}},
                      {"children",
                       {{{"name", "Glow"},
                         {"components",
                          {{{"type", "SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, 0}}}}},
                           {{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", 0.1}, {"fadeOutDuration", 0.1}}}}}}}}}});
    }
  Json samples = Json::array();
  for (auto [color, id] : {std::pair{"red", "sRed"}, {"green", "sGreen"}, {"blue", "sBlue"}})
    samples.push_back({{"color", color}, {"dotObject", GridBoard::Ref(id)}});
  // The samples are bare named templates because only their names are compared. The arrow's width
  // of 1 is overwritten when it is stretched, while its height of 0.25 stays and is checked below.
  return Json{{"templates",
               {{{"id", "sRed"}, {"name", "RedDot"}},
                {{"id", "sGreen"}, {"name", "GreenDot"}},
                {{"id", "sBlue"}, {"name", "BlueDot"}},
                {{"id", "arrow"},
                 {"name", "Arrow"},
                 {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"drawMode", "Sliced"}, {"size", {1, 0.25}}}}}}}}}},
              {"objects",
               {{{"id", "dots"}, {"name", "Dots"}, {"children", dots}},
                {{"id", "restart"},
                 {"name", "Restart"},
                 {"position", {kWireRestart.x, kWireRestart.y, 0}},
                 {"components", {{{"type", "BoxCollider2D"}}}}},
                {{"name", "Board"},
                 {"components",
                  {{{"type", "KvWireDots"},
                    {"fields",
                     {{"canPlay", true},
                      {"colorSamples", samples},
                      {"gridSize", {g.columns(), g.rows.size()}},
                      {"dotObjectsParent", GridBoard::Ref("dots")},
                      {"restartButton", GridBoard::Ref("restart")},
                      {"arrowTemplate", GridBoard::Ref("arrow")}}}}}}}}}}
      .dump();
}

// A press on dot a, a drag to dot b and the release.
void WireStroke(MinigameHarness& h, const WireGrid& g, engine::Vector2 a, engine::Vector2 b) {
  h.PressAt(g.At(int(a.x), int(a.y)));
  h.DragTo(g.At(int(b.x), int(b.y)), 4);
  // The release lights only what Holding has gathered, so the finger rests on b before it lifts.
  h.HoldFor(1);
  h.ReleaseTouch();
}

const WireGrid kWireContractGrid{{"RR", "BB"}};

MINIGAME_CONTRACT(KvWireDots, {.board = WireDotsBoard(kWireContractGrid),
                               .solve = [](MinigameHarness& h, KvWireDots&) {
                                 // Row 0 is red and row 1 blue, so one stroke along i in each
                                 // lights all four dots.
                                 WireStroke(h, kWireContractGrid, {0, 0}, {1, 0});
                                 WireStroke(h, kWireContractGrid, {0, 1}, {1, 1});
                               }});

class WireDotsTest : public MinigameHarness {
 public:
  KvWireDots* Board(const WireGrid& g) {
    grid = g;
    board = AuthorComponent<KvWireDots>(WireDotsBoard(g));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Wires");
    AddStrayPuzzle();
    // onClick is not noted, so a press alone leaves no entry of its own in the journal.
    Note(board->completed, "completed");
    Note(board->onGlow, "onGlow");
    Note(board->onResetClick, "reset");
    Step();
    return board;
  }
  void Stroke(engine::Vector2 a, engine::Vector2 b) { WireStroke(*this, grid, a, b); }
  // The lit cells, in order of i then j.
  std::vector<engine::Vector2> Lit() const {
    std::vector<engine::Vector2> out;
    for (size_t i = 0; i < board->grid.size(); ++i)
      for (size_t j = 0; j < board->grid[i].size(); ++j)
        if (board->grid[i][j].isSelected) out.push_back({float(i), float(j)});
    return out;
  }
  float GlowAlpha(int i, int j) {
    return MinigameHelpers::FirstChild(board->grid[size_t(i)][size_t(j)].dotObject.get())
        ->GetComponent<engine::SpriteRenderer>()
        ->alpha();
  }
  // Removed at once, so that the next board of a loop does not share the scene with this one's
  // dots and button, which have the same names.
  void WireClear() {
    scene().DestroyImmediate(scene().Find("Dots"));
    scene().DestroyImmediate(scene().Find("Restart"));
    scene().DestroyImmediate(&board->gameObject());
    journal.clear();
  }

  WireGrid grid;
  KvWireDots* board = nullptr;
};

// Each case is one stroke on a new board, after optional earlier ones. In the case over a lit dot,
// column 1 is lit first, so the list holds just (0, 0) and (2, 0), both red; in the next case the
// blue dot at (1, 0) is unlit, joins the list and fails the colour check. From (0, 0) to (2, 1)
// the steps 2 and 1 make no diagonal. Onto a lit dot, the start is the sole entry, and one dot is
// no stroke.
TEST_F(WireDotsTest, StrokesLightTheUnlitDotsOfAStraightRunOfOneColour) {
  using V = engine::Vector2;
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::pair<V, V>> before;  // strokes made first
    V from, to;
    std::vector<V> lit;  // after the stroke, in order of i then j
  } cases[] = {
      {"a row", {"RR", "GB"}, {}, {0, 0}, {1, 0}, {{0, 0}, {1, 0}}},
      {"a column", {"RG", "RB"}, {}, {0, 0}, {0, 1}, {{0, 0}, {0, 1}}},
      {"a rising diagonal", {"RG", "BR"}, {}, {0, 0}, {1, 1}, {{0, 0}, {1, 1}}},
      {"a falling diagonal", {"RG", "BR"}, {}, {1, 1}, {0, 0}, {{0, 0}, {1, 1}}},
      {"the other diagonal", {"GGR", "GRG", "RGG"}, {}, {0, 2}, {2, 0}, {{0, 2}, {1, 1}, {2, 0}}},
      {"the other diagonal back", {"GGR", "GRG", "RGG"}, {}, {2, 0}, {0, 2}, {{0, 2}, {1, 1}, {2, 0}}},
      {"over a lit dot of another colour", {"RBR", "GBG"}, {{{1, 0}, {1, 1}}}, {0, 0}, {2, 0}, {{0, 0}, {1, 0}, {1, 1}, {2, 0}}},
      {"through a dot of another colour", {"RBR", "GGG"}, {}, {0, 0}, {2, 0}, {}},
      {"to a dot out of line", {"RGB", "GRR"}, {}, {0, 0}, {2, 1}, {}},
      {"a single dot", {"RR", "GG"}, {}, {0, 0}, {0, 0}, {}},
      {"onto a lit dot: the start alone", {"RR", "BB"}, {{{0, 0}, {1, 0}}}, {0, 1}, {0, 0}, {{0, 0}, {1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(Board({c.rows}), nullptr);
    TapEmpty();
    for (auto [a, b] : c.before) Stroke(a, b);
    Stroke(c.from, c.to);
    EXPECT_EQ(Lit(), c.lit);
    EXPECT_EQ(board->arrowObject.get(), nullptr);
    EXPECT_THAT(board->activeList, IsEmpty());
    EXPECT_TRUE(InputUnlocked());
    WireClear();
  }
}

TEST_F(WireDotsTest, ThePendingStrokeAndTheArrowFollowTheFinger) {
  ASSERT_NE(Board({{"GGR", "GRG", "RGG"}, {0, 0}, 1}), nullptr);
  PressAt(grid.At(0, 2));
  DragTo(grid.At(1, 2), 2);  // (1, 2) is green: shown, not valid
  EXPECT_NE(board->arrowObject.get(), nullptr);
  EXPECT_TRUE(board->oneObjectClicked);
  DragTo(grid.At(2, 0), 4);
  // A falling diagonal is listed with i counting down, whichever end the stroke began at.
  EXPECT_THAT(board->activeList, ElementsAre(engine::Vector2{2, 0}, engine::Vector2{1, 1}, engine::Vector2{0, 2}));
  EXPECT_FALSE(board->oneObjectClicked);
  engine::SceneObject* arrow = board->arrowObject.get();
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->transform().parent(), &board->dotObjectsParent->transform());
  EXPECT_EQ(arrow->transform().position(), grid.At(0, 2));
  // From (0, 2) to (2, 0) is a step of (2, -2): atan2 gives -45 degrees, read back as 315, and the
  // length is the root of 8, about 2.8284.
  EXPECT_NEAR(arrow->transform().eulerAngles().z, 315, 1e-3);
  EXPECT_NEAR(board->arrowSprite->size.x, 2.8284f, 1e-3);
  EXPECT_EQ(board->arrowSprite->size.y, 0.25f);
  DragTo(grid.At(0, 2), 4);  // back on the start dot
  EXPECT_EQ(board->arrowObject.get(), nullptr);
  EXPECT_THAT(board->activeList, IsEmpty());
  ReleaseTouch();
  EXPECT_THAT(Lit(), IsEmpty());
  EXPECT_EQ(stray->presses, 1);
}

TEST_F(WireDotsTest, TheArrowFromTheOriginToOneOneStandsAtFortyFiveDegreesAndRootTwoLong) {
  ASSERT_NE(Board({{"RR", "RR"}, {0, 0}, 1}), nullptr);
  PressAt({0, 0, 0});
  DragTo({1, 1, 0}, 3);
  ASSERT_NE(board->arrowObject.get(), nullptr);
  EXPECT_NEAR(board->arrowObject->transform().eulerAngles().z, 45, 1e-3);
  EXPECT_NEAR(board->distanceBetween, 1.41421f, 1e-4);
  EXPECT_NEAR(board->arrowSprite->size.x, 1.41421f, 1e-4);
  ReleaseTouch();
  EXPECT_EQ(Lit(), (std::vector<engine::Vector2>{{0, 0}, {1, 1}}));
}

TEST_F(WireDotsTest, ATapFadesTheDotsGlowOutAndAReleaseAfterAValidStrokeFiresOnGlowAgain) {
  ASSERT_NE(Board({{"RR", "GG"}}), nullptr);
  TapEmpty();  // before any press: nothing to fade, no glow event
  EXPECT_THAT(journal, IsEmpty());
  Stroke({0, 0}, {1, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("onGlow"));
  // Longer than the fade of 0.1, so the glow is fully in.
  RunFor(0.2);
  EXPECT_EQ(GlowAlpha(0, 0), 1);
  TapEmpty();  // no stroke pending, yet the last one was valid: the glow event again
  EXPECT_THAT(TakeJournal(), ElementsAre("onGlow"));
  TapAt(grid.At(0, 1));  // a tap on an unlit dot: its glow fades out
  // The press on an unlit dot set oneObjectClicked again, so this release takes the fading branch
  // and fires no onGlow.
  EXPECT_THAT(TakeJournal(), IsEmpty());
  EXPECT_EQ(GlowAlpha(0, 0), 1);
  EXPECT_THAT(Lit(), (std::vector<engine::Vector2>{{0, 0}, {1, 0}}));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(WireDotsTest, RestartPutsEveryDotOutAndTheLastStrokeWinsOnce) {
  ASSERT_NE(Board({{"RR", "BB"}}), nullptr);
  Stroke({0, 0}, {1, 0});
  TapAt(kWireRestart);
  EXPECT_EQ(Count("reset"), 1);
  EXPECT_THAT(Lit(), IsEmpty());
  RunFor(0.2);
  EXPECT_EQ(GlowAlpha(0, 0), 0);
  Stroke({0, 0}, {1, 0});
  // Drawn towards the smaller i, since direction must not matter; it lights the last two dots.
  Stroke({1, 1}, {0, 1});
  EXPECT_EQ(Count("completed"), 1);
  EXPECT_EQ(Count("complete Wires"), 1);
  // Released fires onGlow before it tests for the win, which fixes the order of the last three
  // entries.
  std::vector<std::string> tail(journal.end() - 3, journal.end());
  EXPECT_THAT(tail, ElementsAre("onGlow", "completed", "complete Wires"));
  EXPECT_FALSE(board->canClick);
  // Presses do nothing now; releases still run, and report nothing more.
  TapAt(kWireRestart);
  TapEmpty();
  EXPECT_EQ(Count("reset"), 1);
  EXPECT_EQ(Count("complete Wires"), 1);
  EXPECT_EQ(Count("completed"), 1);
  EXPECT_TRUE(InputUnlocked());
  // Three strokes and three taps make six presses; the stray puzzle also counts those that the
  // finished board ignores.
  EXPECT_EQ(stray->presses, 6);
}

}  // namespace
}  // namespace minigame_testing
