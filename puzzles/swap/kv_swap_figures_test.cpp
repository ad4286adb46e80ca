/*
 * Plays the board with simulated touches and checks positions, sorting orders, events, the input
 * lock and the win. FiguresBoard writes a three-figure board as JSON; the fixture's Board loads
 * it, hooks listeners that write into one journal, and steps once. The tests then touch, let time
 * pass and compare the journal in order, so a missing, extra or misplaced event shows up. Clear
 * has to run before a second board is built in the same test, as objects are found by name.
 */
#include "puzzles/swap/kv_swap_figures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// Figures F0, F1, F2 at (-2, 0), (0, 0), (2, 0) on positions 0, 1, 2 (each a 1 x 1 box and a
// sprite at order 5, each with one onSelect and one onDeselect event). F0 belongs on 1 and F1 on
// 0; F2 belongs on 7 but also counts on 2. The paths between positions 0 and 1 last 0.5 s (0 to
// 1) and 0.75 s (1 to 0). The drag area is 8 x 4 about the origin, behind the figures.
std::string FiguresBoard(const Json& extra = Json::object(), bool paths = true) {
  Json figures = Json::array(), objects = Json::array(), entries = Json::array();
  objects.push_back({{"id", "area"},
                     {"name", "Area"},
                     {"position", {0, 0, 1}},
                     {"components", {{{"type", "BoxCollider2D"}, {"id", "areaBox"}, {"fields", {{"size", {8, 4}}}}}}}});
  // Exchanging F0 and F1 solves the board at once. No figure starts on 7, so F2 counts only
  // through its additional position.
  const int correct[] = {1, 0, 7};
  for (int i = 0; i < 3; ++i) {
    const std::string id = "f" + std::to_string(i);
    objects.push_back({{"id", id},
                       {"name", "F" + std::to_string(i)},
                       {"position", {-2 + 2 * i, 0, 0}},
                       {"components",
                        {{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 5}}}}, {{"type", "BoxCollider2D"}}}}});
    Json f{{"figure", GridBoard::Ref(id)},
           {"correctPosition", correct[i]},
           {"currentPosition", i},
           {"onSelect", {{{"delayTime", 0}}}},
           {"onDeselect", {{{"delayTime", 0}}}}};
    if (i == 2) f["additionalCorrectPosition"] = {2};
    figures.push_back(f);
  }
  // Adds an object with a single straight segment between two child points, and the matching entry
  // for the bezier field. The ids come from the name: path01 gets the points path01a and path01b.
  auto path = [&](const char* name, int from, int to, double seconds) {
    const std::string a = std::string(name) + "a", b = std::string(name) + "b";
    objects.push_back(
        {{"name", name},
         {"components",
          {{{"type", "BezierCurveTransformAnimation"},
            {"id", name},
            {"fields",
             {{"m_PathMode", "Linear"},
              {"m_Segments", {{{"m_Duration", seconds}, {"m_StartPoint", GridBoard::Ref(a)}, {"m_EndPoint", GridBoard::Ref(b)}}}}}}}}},
         {"children",
          {{{"name", "Start"}, {"position", {-2 + 2 * from, 0, 0}}, {"components", {{{"type", "BezierCurveTransformPathPoint"}, {"id", a}}}}},
           {{"name", "End"}, {"position", {-2 + 2 * to, 0, 0}}, {"components", {{{"type", "BezierCurveTransformPathPoint"}, {"id", b}}}}}}}});
    entries.push_back({{"name", name}, {"bezierStartPos", from}, {"bezierEndPos", to}, {"bezier", GridBoard::Ref(name)}});
  };
  if (paths) {
    // The unequal times let the Bezier case tell the longer path from the shorter one or from
    // their sum.
    path("path01", 0, 1, 0.5);
    path("path10", 1, 0, 0.75);
  }
  Json fields{{"figure", figures},
              {"bezier", entries},
              {"swapSpeed", 0.25},
              {"bounds", GridBoard::Ref("areaBox")},
              {"ballRadius", 0.5},
              {"onPathStart", {{{"delayTime", 0}}}},
              {"onPathEnd", {{{"delayTime", 0}}}}};
  // Applied last, so a key in `extra` replaces the default of the same name.
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "KvSwapFigures"}, {"fields", fields}}}}});
  return Json{{"objects", objects}}.dump();
}

engine::Vector3 FigureAt(int i) { return {-2.0f + 2.0f * float(i), 0, 0}; }

// solve makes the one exchange that wins from the start. lock exchanges F0 with F2, which keeps
// the input locked while the figures move and cannot win, as F0 is not correct on 2.
MINIGAME_CONTRACT(KvSwapFigures, {.board = FiguresBoard({{"swap", "Linear"}}),
                                  .solve =
                                      [](MinigameHarness& h, KvSwapFigures&) {
                                        h.TapAt(FigureAt(0));
                                        h.TapAt(FigureAt(1));
                                      },
                                  .lock = [](MinigameHarness& h, KvSwapFigures& b) {
                                    // A pick left by a cut exchange stays: one more tap exchanges.
                                    if (b.selectedFigureId != 0) h.TapAt(b.figure[0].figure->transform().position());
                                    h.TapAt(b.figure[2].figure->transform().position());
                                  }});

class SwapFiguresTest : public MinigameHarness {
 public:
  KvSwapFigures* Board(const Json& extra = Json::object(), bool paths = true) {
    board = AuthorComponent<KvSwapFigures>(FiguresBoard(extra, paths));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Figures");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    // Recorded so that an onSkip fired on a win would appear in the journal and fail the
    // comparison.
    Note(board->onSkip, "onSkip");
    auto listen = [this](KvEvent& e, std::string text) {
      e.eventToInvoke.AddListener([this, text] { journal.push_back(text); });
    };
    listen(board->onPathStart[0], "onPathStart");
    listen(board->onPathEnd[0], "onPathEnd");
    for (int i = 0; i < 3; ++i) {
      listen(board->figure[size_t(i)].onSelect[0], "onSelect F" + std::to_string(i));
      listen(board->figure[size_t(i)].onDeselect[0], "onDeselect F" + std::to_string(i));
    }
    Step();
    return board;
  }
  engine::SceneObject* Figure(int i) { return scene().Find("F" + std::to_string(i)); }
  int Order(int i) { return Figure(i)->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
  // Without this the next Find could return a figure of the previous board. The paths may be
  // absent, hence the null check; the stray puzzle and the journal start afresh as well.
  void Clear() {
    for (const char* name : {"Area", "F0", "F1", "F2", "path01", "path10", "Board"})
      if (engine::SceneObject* o = scene().Find(name)) scene().DestroyImmediate(o);
    scene().DestroyImmediate(&stray->gameObject());
    journal.clear();
  }

  KvSwapFigures* board = nullptr;
};

TEST_F(SwapFiguresTest, EveryKindExchangesPositionsAfterItsExchangeTimeAndTheWinReportsThroughTheMarker) {
  struct Case {
    const char* kind;
    double seconds;  // the exchange time
  };
  const Case cases[] = {
      {"Bezier", 0.75},                // the longer of the two paths
      {"Linear", 2 * 0.25},            // distance x swapSpeed
      {"BezierWithMiddlePoint", 0.5},  // the same
      {"Drag", 0.4 * 0.25},            // dropped 0.4 from F1
  };
  for (const Case& c : cases) {
    // Different layers show which figure counts as first: from order 5, F0 goes to 8 and F1 to 7.
    ASSERT_NE(Board({{"swap", c.kind}, {"addFirstFigureLayer", 3}, {"addSecondFigureLayer", 2}}), nullptr) << c.kind;
    const bool drag = std::string(c.kind) == "Drag";
    // A tap on nothing must leave the latch open and fire no onClick; the journal checked below
    // holds the real picks alone.
    TapEmpty();
    if (drag) {
      PressAt(FigureAt(0));
      EXPECT_EQ(Order(0), 15) << c.kind;  // raised while dragged
      DragTo({-0.4f, 0.3f, 0}, 4);
      ExpectNear(Figure(0)->transform().position(), {-0.4f, 0.3f, 0}, 1e-4f);
      // Still over F1, whose box reaches from -0.5 to 0.5, so the release hits it.
      DragTo({0.4f, 0, 0}, 2);
      ReleaseTouch();
    } else {
      TapAt(FigureAt(0));
      PressAt(FigureAt(1));
    }
    // A tap kind starts its exchange on the press and the drag on the release, so the clock is
    // read between the two.
    const double started = now();
    if (!drag) ReleaseTouch();
    EXPECT_TRUE(InputLocked()) << c.kind;
    EXPECT_EQ(Order(0), 8) << c.kind;
    EXPECT_EQ(Order(1), 7) << c.kind;
    EXPECT_EQ(board->figure[0].currentPosition, 0) << c.kind;
    // Stops about a frame short of the exchange time, where nothing may have swapped yet; the two
    // frames run next carry it past the end.
    RunUntil([&] { return now() - started >= c.seconds - kFrame; }, 2);
    EXPECT_EQ(board->figure[0].currentPosition, 0) << c.kind;
    EXPECT_EQ(Count("complete Figures"), 0) << c.kind;
    RunFor(2 * kFrame);
    EXPECT_EQ(board->figure[0].currentPosition, 1) << c.kind;
    EXPECT_EQ(board->figure[1].currentPosition, 0) << c.kind;
    EXPECT_EQ(Order(0), 5) << c.kind;
    EXPECT_EQ(Order(1), 5) << c.kind;
    ExpectNear(Figure(0)->transform().position(), FigureAt(1), 1e-4f);
    ExpectNear(Figure(1)->transform().position(), FigureAt(0), 1e-4f);
    // F2 counts on its additional position; no event list fires on the win.
    if (drag)
      EXPECT_THAT(journal, ElementsAre("onPathEnd", "complete Figures")) << c.kind;
    else
      EXPECT_THAT(journal, ElementsAre("onClick", "onSelect F0", "onClick", "onDeselect F0", "onPathStart", "onPathEnd",
                                       "complete Figures"))
          << c.kind;
    EXPECT_TRUE(InputUnlocked()) << c.kind;
    EXPECT_FALSE(board->canSwitch) << c.kind;  // solved for good
    Clear();
  }
}

TEST_F(SwapFiguresTest, TappingThePickedFigureAgainUnpicksItAndShrinksIt) {
  ASSERT_NE(Board({{"swap", "Linear"}, {"scaleOnSelect", true}, {"timeToScale", 0.25}, {"scaleTo", {2, 2, 1}}}), nullptr);
  TapAt(FigureAt(2));
  RunFor(0.5);
  EXPECT_EQ(Figure(2)->transform().localScale(), engine::Vector3(2, 2, 1));
  TapAt(FigureAt(2));
  RunFor(0.5);
  EXPECT_EQ(Figure(2)->transform().localScale(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(board->selectedFigureId, -1);
  EXPECT_TRUE(board->canSwitch);
  // The second tap fires onClick too, but no onPathStart, as no exchange begins.
  EXPECT_THAT(journal, ElementsAre("onClick", "onSelect F2", "onClick", "onDeselect F2"));
  EXPECT_TRUE(InputUnlocked());
  // Neither tap takes the input lock, so the other puzzle gets both presses.
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(SwapFiguresTest, ADragReleasedOffAFigureGoesBackAndADragIsKeptInsideTheArea) {
  // Growth is switched on with a scale of 3 so that any growth in a drag would show.
  ASSERT_NE(Board({{"swap", "Drag"}, {"scaleOnSelect", true}, {"scaleTo", {3, 3, 1}}}), nullptr);
  PressAt(FigureAt(2));
  DragTo({6, 3, 0}, 4);  // beyond the area's right and top edges: held 0.5 inside
  // The right edge is at 4 and the top at 2; less the radius of 0.5 that leaves 3.5 and 1.5.
  ExpectNear(Figure(2)->transform().position(), {3.5f, 1.5f, 0}, 1e-4f);
  ReleaseTouch();  // over the area, not a figure
  EXPECT_EQ(Figure(2)->transform().position(), FigureAt(2));
  EXPECT_EQ(board->selectedFigureId, -1);
  EXPECT_TRUE(board->canSwitch);
  EXPECT_EQ(Order(2), 5);
  EXPECT_EQ(Figure(2)->transform().localScale(), engine::Vector3(1, 1, 1));  // the drag kind does not grow
  EXPECT_TRUE(InputUnlocked());

  PressAt(FigureAt(1));
  // The earlier release hit the area, an object that is no figure; this one hits no object. Both
  // must undo the drag.
  DragTo(EmptyPoint(), 3);  // released where nothing is hit
  ReleaseTouch();
  EXPECT_EQ(Figure(1)->transform().position(), FigureAt(1));

  // A release with no figure picked up is ignored.
  TapEmpty();
  TapAt({0, 1.5f, 0});  // the area
  EXPECT_EQ(board->selectedFigureId, -1);
  // None of these drags reached another figure, and the drag kind has no click or select events,
  // so nothing was recorded.
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapFiguresTest, ABezierExchangeWithoutAPathForThePairGoesInAStraightLine) {
  // With no entries PathFrom finds nothing in either direction, so the exchange logs one error and
  // takes 2 x 0.25 = 0.5 seconds in a straight line.
  ASSERT_NE(Board({{"swap", "Bezier"}}, false), nullptr);
  TapAt(FigureAt(0));
  TapAt(FigureAt(1));
  EXPECT_EQ(log.CountContaining("no path between positions 0 and 1"), 1);
  ASSERT_TRUE(RunUntil([&] { return Count("complete Figures") == 1; }, 2));
  ExpectNear(Figure(0)->transform().position(), FigureAt(1), 1e-4f);
  ExpectNear(Figure(1)->transform().position(), FigureAt(0), 1e-4f);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SwapFiguresTest, AWrongExchangeOpensTheBoardAgain) {
  ASSERT_NE(Board({{"swap", "BezierWithMiddlePoint"}, {"midPointDistance", 0.5}}), nullptr);
  TapAt(FigureAt(1));
  TapAt(FigureAt(2));
  RunFor(0.25);
  // Halfway through the 0.5 seconds; with the middle point at 0.5 the figure is near 0.75.
  const float x = Figure(1)->transform().position().x;
  EXPECT_GT(x, 0.0f);
  EXPECT_LT(x, 2.0f);
  EXPECT_EQ(Figure(1)->transform().position().y, 0);  // the middle point lies on the line
  RunFor(0.5);
  EXPECT_EQ(board->figure[1].currentPosition, 2);
  EXPECT_EQ(board->figure[2].currentPosition, 1);
  EXPECT_TRUE(board->canSwitch);
  EXPECT_EQ(Count("complete Figures"), 0);
  EXPECT_TRUE(InputUnlocked());
  // A new pick shows that the latch, the lock and the old selection were all cleared.
  TapAt(FigureAt(0));
  EXPECT_EQ(board->selectedFigureId, 0);
}

}  // namespace
}  // namespace minigame_testing
