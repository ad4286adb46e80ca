/*
 * Plays the connect-the-dots puzzle through simulated touches on a board built from JSON. The
 * fixture hooks a listener to every event list, so a test can compare the journal with the exact
 * order of clicks, dot events, reset and finish. Lines, lights and the input lock are read from
 * the scene between steps of simulated time. A second puzzle, the stray one, counts presses to
 * show that each touch was really delivered, even when the board ignored it.
 */
#include "puzzles/sequences/kv_sequence_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/sequences/sequence_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// Four positions, so a board can have at most four dots. In order, the joins go up, level and
// down, each with its own angle.
const engine::Vector3 kDotAt[] = {{-3, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {3, -1, 0}};

// Dots "D0".. at kDotAt, each a 1 x 1 box with a child "Light" (a sprite with an instant fader,
// dark at the start) and an onClick entry; the line template is a sprite 2 units long along x,
// kept inactive; the lines go under "Lines"; "X" is a box that is no dot.
std::string KvSequenceConnectionBoard(int dots) {
  // Objects and connections grow together in one loop, so dot k, its light and its entry in
  // `objectToConnect` share the index k that the presses are judged by.
  Json objects = Json::array(), connections = Json::array();
  for (int k = 0; k < dots; ++k) {
    const std::string n = std::to_string(k);
    const engine::Vector3 p = kDotAt[k];
    objects.push_back(
        {{"id", "d" + n},
         {"name", "D" + n},
         {"position", {p.x, p.y, 0}},
         {"components", {{{"type", "BoxCollider2D"}}}},
         {"children",
          {{{"id", "l" + n},
            {"name", "Light"},
            {"components",
             {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref("dot")}, {"color", {1, 1, 1, 0}}}}},
              {{"type", "KvSpriteFader"}}}}}}}});
    // The single empty `onClick` entry gives the fixture something to attach its listener to.
    connections.push_back(
        {{"obj", GridBoard::Ref("d" + n)}, {"fadeToggle", GridBoard::Ref("l" + n)}, {"onClick", {Json::object()}}});
  }
  // The container starts empty, so its child count is the number of lines drawn.
  objects.push_back({{"id", "lines"}, {"name", "Lines"}});
  objects.push_back({{"name", "X"}, {"position", {0, 3, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
  objects.push_back({{"name", "Dots"},
                     {"components",
                      {{{"type", "KvSequenceConnection"},
                        {"fields",
                         {{"objectToConnect", connections},
                          {"line", GridBoard::Ref("line")},
                          {"linesContainer", GridBoard::Ref("lines")}}}}}}});
  return Json{{"assets",
               {{{"type", "Sprite"}, {"id", "dot"}, {"fields", {{"size", {50, 50}}}}},
                {{"type", "Sprite"}, {"id", "bar"}, {"fields", {{"size", {200, 10}}}}}}},
              {"templates",
               {{{"id", "line"},
                 {"name", "Line"},
                 {"active", false},
                 {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sprite", GridBoard::Ref("bar")}}}}}}}}},
              {"objects", objects}}
      .dump();
}

// One dot: its press is also the last, judged 0.3 s later under the lock.
MINIGAME_CONTRACT(KvSequenceConnection, {.board = KvSequenceConnectionBoard(1),
                                         .solve = [](MinigameHarness& h, KvSequenceConnection&) { h.TapAt(kDotAt[0]); },
                                         .lock = [](MinigameHarness& h, KvSequenceConnection& b) {
                                           // A dot already pressed would be refused and start no
                                           // judgement, so the tap is made only while it is
                                           // unpressed.
                                           if (!b.objectToConnect[0].isPressed) h.TapAt(kDotAt[0]);
                                         }});

// Holds the board under test and reads its visible state back from the scene by object name.
class KvSequenceConnectionTest : public MinigameHarness {
 public:
  // Builds a board with its marker and listeners, and returns null if the component could not be
  // authored, which the tests assert on before going further.
  KvSequenceConnection* Board(int dots) {
    board = AuthorComponent<KvSequenceConnection>(KvSequenceConnectionBoard(dots));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Dots");
    AddStrayPuzzle();
    Note(board->onClick, "click");
    Note(board->onFinish, "finish");
    Note(board->onReset, "reset");
    // `k` is captured by value because the listeners run long after the loop has ended.
    for (int k = 0; k < dots; ++k)
      board->objectToConnect[size_t(k)].onClick[0].eventToInvoke.AddListener(
          [this, k] { journal.push_back("dot " + std::to_string(k)); });
    Step();
    return board;
  }
  // Takes dot indexes separated by spaces, such as "0 1 3", and taps each in turn; reading stops
  // at the end of the text.
  void Press(const std::string& order) {
    std::istringstream in(order);
    for (int k; in >> k;) TapAt(kDotAt[k]);
  }
  int Lines() { return scene().Find("Lines")->transform().childCount(); }
  engine::SceneObject* Line(int i) { return &scene().Find("Lines")->transform().GetChild(i)->gameObject(); }
  // Reads the alpha of the dot's light: 0 is dark, 1 is fully lit.
  float Light(int k) {
    return scene().Find("D" + std::to_string(k))->GetComponentInChildren<engine::SpriteRenderer>()->alpha();
  }

  KvSequenceConnection* board = nullptr;
};

TEST_F(KvSequenceConnectionTest, AWrongFigureIsDrawnInFullAndWipedAThirdOfASecondAfterTheLastDot) {
  ASSERT_NE(Board(4), nullptr);
  TapEmpty();
  Press("0 1 3");
  // Pressed without a release, so the touch is still down during the judgement and has to be
  // released before the figure is drawn again.
  PressAt(kDotAt[2]);  // the fourth: input stays locked until the judgement
  EXPECT_TRUE(InputLocked());
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "dot 0", "click", "dot 1", "click", "dot 3", "click", "dot 2"));
  // Already lost at the third press, where dot 3 met count 2, yet the fourth dot was still
  // accepted and lit.
  EXPECT_FALSE(board->canWin);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Light(k), 1) << k;
  // Lines 0-1, 1-3 and 3-2: each at the middle of its dots, turned towards the second, stretched
  // from the template's 2 units to the distance.
  ASSERT_EQ(Lines(), 3);
  struct Expected {
    engine::Vector3 at;
    float angle, length;
  };
  // The second line runs from (-1, 1) to (3, -1): the middle is (1, 0), the difference (4, -2) has
  // length √20, and its angle of -26.565 degrees reads back as 333.435.
  const Expected lines[] = {{{-2, 0, 0}, 45, std::sqrt(8.f)}, {{1, 0, 0}, 333.435f, std::sqrt(20.f)},
                            {{2, 0, 0}, 135, std::sqrt(8.f)}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const engine::Transform& t = Line(i)->transform();
    ExpectNear(t.position(), lines[i].at);
    EXPECT_NEAR(t.eulerAngles().z, lines[i].angle, 1e-3f);
    // The template is 2 units long, so the scale is half the distance.
    EXPECT_NEAR(t.localScale().x, lines[i].length / 2, 1e-4f);
    EXPECT_TRUE(Line(i)->activeSelf());
  }
  // Stopping two frames short of the delay and then running those two frames pins the judgement to
  // 0.3 s from both sides.
  RunFor(0.3 - 2 * kFrame);
  EXPECT_EQ(Lines(), 3);
  EXPECT_TRUE(InputLocked());
  RunFor(2 * kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(TakeJournal(), ElementsAre("reset"));
  EXPECT_EQ(Lines(), 0);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(Light(k), 0) << k;
  // The state must match a board nobody has touched, or the next figure would be counted from the
  // wrong place.
  EXPECT_EQ(board->currentIndex, -1);
  EXPECT_EQ(board->currentClick, -1);
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(board->canWin);
  // Drawn again, in order: the marker finishes first, then onFinish; the figure stays.
  ReleaseTouch();
  Press("0 1 2 3");
  RunFor(0.3);
  EXPECT_THAT(journal, ElementsAre("click", "dot 0", "click", "dot 1", "click", "dot 2", "click", "dot 3",
                                   "complete Dots", "finish"));
  EXPECT_EQ(Lines(), 3);
  // A finished figure takes no more presses although input is open again.
  EXPECT_FALSE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  // One empty tap, four presses for the wrong figure and four for the right one.
  EXPECT_EQ(stray->presses, 9);
}

TEST_F(KvSequenceConnectionTest, PressesOnPressedDotsOrOtherObjectsChangeNothing) {
  ASSERT_NE(Board(4), nullptr);
  TapEmpty();
  Press("0 1");
  TakeJournal();
  // In turn: the dot pressed last, an earlier dot, and the box that is no dot. Each takes the lock
  // for a moment and must give it back.
  for (engine::Vector3 at : {kDotAt[1], kDotAt[0], engine::Vector3{0, 3, 0}}) {
    TapAt(at);
    EXPECT_TRUE(InputUnlocked());
  }
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(Lines(), 1);
  EXPECT_EQ(board->currentIndex, 1);
  EXPECT_EQ(board->currentClick, 1);
  EXPECT_TRUE(board->canClick);
  // Dot 2 would be the next right press, so only the closed play can be what refuses it.
  board->SetCanPlay(false);
  TapAt(kDotAt[2]);
  EXPECT_EQ(board->currentClick, 1);
  // One empty tap, two dots, three refused taps and one with play closed.
  EXPECT_EQ(stray->presses, 7);
}

// The first press is also the last: 0 matches 0, and 0 + 1 is not below 1, so it goes straight to
// the judgement.
TEST_F(KvSequenceConnectionTest, OneDotIsRightWhenItIsTheFirst) {
  ASSERT_NE(Board(1), nullptr);
  TapEmpty();
  TapAt(kDotAt[0]);
  EXPECT_EQ(Lines(), 0);  // no dot before it
  RunFor(0.3);
  EXPECT_THAT(journal, ElementsAre("click", "dot 0", "complete Dots", "finish"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvSequenceConnectionTest, TheDotsListsOutliveTheZoneAndACutJudgementRunsAgainAtTheNextOpening) {
  ASSERT_NE(Board(2), nullptr);
  // The delay is longer than the time the puzzle stays open after the press, so this entry can
  // only fire while the puzzle is inactive.
  board->objectToConnect[1].onClick[0].delayTime = 0.5f;
  TapEmpty();
  Press("1");
  PressAt(kDotAt[0]);
  RunFor(0.1);
  board->gameObject().SetActive(false);  // the zone closes while the figure waits
  EXPECT_TRUE(InputUnlocked());
  RunFor(0.5);
  // Dot 1 was pressed first but its event comes last because of the delay. No "reset" appears
  // although more than 0.3 s have passed: the judgement did not run while the puzzle was closed.
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "click", "dot 0", "dot 1"));  // on the shared runner
  board->gameObject().SetActive(true);
  EXPECT_TRUE(InputLocked());
  // The delay starts over at the next opening, so the full 0.3 s is needed again.
  RunFor(0.3);
  EXPECT_THAT(TakeJournal(), ElementsAre("reset"));  // 1 then 0: wrong
  EXPECT_EQ(Lines(), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
}

}  // namespace
}  // namespace minigame_testing
