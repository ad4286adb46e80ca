/*
 * Plays KvMathSwap through simulated taps on a board built as JSON text. MathBoard writes the
 * scene, MathSwapTest loads it and notes the board's events in a journal, and the tests compare
 * that journal, the tokens' parents and their sorting orders with what an exchange should leave.
 * Board has to run before the helpers that look up slots and tokens by name. The cases cover the
 * exchange along paths with the win, the straight slide, a board switched off midway and the
 * canPlay gate.
 */
#include "puzzles/swap/kv_math_swap.h"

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
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// A 3 x 3 square of slots S0..S8 (row-major, 1.5 apart about the origin), each a world button
// whose click calls the board's Swap with the slot, holding token "T<value>" (a sprite at order 5).
// The values 6 7 2 / 4 3 8 / 9 5 1 add up to 15 in every row; exchanging S0 and S2 makes every
// column 15 as well (the diagonals stay 6 and 18). Paths lead S0 -> S2 (0.5 s) and S2 -> S0
// (0.3 s); S1 -> S4 has one only.
std::string MathBoard(const Json& extra = Json::object()) {
  // The columns start at 19, 15 and 11. Exchanging 6 and 2 mends the outer two: 2 + 4 + 9 = 15 and
  // 6 + 8 + 1 = 15.
  const int values[] = {6, 7, 2, 4, 3, 8, 9, 5, 1};
  Json slots = Json::array(), slotList = Json::array(), tokens = Json::array(), objects = Json::array();
  // The remainder gives the column and the integer quotient the row: i = 5 lands at x 1.5, y 0.
  auto at = [](int i) { return Json{-1.5 + 1.5 * (i % 3), 1.5 - 1.5 * (i / 3), 0}; };
  for (int i = 0; i < 9; ++i) {
    const std::string id = "s" + std::to_string(i), token = "t" + std::to_string(values[i]);
    slots.push_back(
        {{"id", id},
         {"name", "S" + std::to_string(i)},
         {"position", at(i)},
         {"components",
          {{{"type", "BoxCollider2D"}},
           {{"type", "Button"},
            {"fields", {{"onClick", {{{"target", GridBoard::Ref("math")}, {"method", "Swap"}, {"arg", GridBoard::Ref(id)}}}}}}}}},
         {"children",
          {{{"id", token},
            {"name", "T" + std::to_string(values[i])},
            {"components", {{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 5}}}}}}}}}});
    slotList.push_back({{"slot", GridBoard::Ref(id)}, {"index", {{"row", i / 3}, {"col", i % 3}}}});
    tokens.push_back({{"token", GridBoard::Ref(token)}, {"tokenValue", values[i]}});
  }
  objects.push_back({{"name", "Square"}, {"children", slots}});
  Json paths = Json::array();
  // The end points get the path's name plus "a" or "b" as ids, so that the segment can refer to
  // them, and sit on the centres of the two slots.
  auto path = [&](const std::string& name, int from, int to, double seconds) {
    objects.push_back(
        {{"name", name},
         {"components",
          {{{"type", "BezierCurveTransformAnimation"},
            {"id", name},
            {"fields",
             {{"m_Segments",
               {{{"m_Duration", seconds}, {"m_StartPoint", GridBoard::Ref(name + "a")}, {"m_EndPoint", GridBoard::Ref(name + "b")}}}}}}}}},
         {"children",
          {{{"name", "Start"}, {"position", at(from)}, {"components", {{{"type", "BezierCurveTransformPathPoint"}, {"id", name + "a"}}}}},
           {{"name", "End"}, {"position", at(to)}, {"components", {{{"type", "BezierCurveTransformPathPoint"}, {"id", name + "b"}}}}}}}});
    paths.push_back({{"slotStart", GridBoard::Ref("s" + std::to_string(from))},
                     {"slotEnd", GridBoard::Ref("s" + std::to_string(to))},
                     {"bezier", GridBoard::Ref(name)}});
  };
  path("Path02", 0, 2, 0.5);
  path("Path20", 2, 0, 0.3);
  path("Path14", 1, 4, 0.5);
  Json fields{{"canPlay", true},        {"linearMovementTime", 0.25}, {"addLayerToFirst", 2},
              {"addLayerToSecond", 1},  {"slot", slotList},            {"token", tokens},
              {"bezier", paths}};
  // Applied last, so a test's value replaces the default under the same key.
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "KvMathSwap"}, {"id", "math"}, {"fields", fields}}}}});
  return Json{{"objects", objects}}.dump();
}

// Repeats the layout of `at` in MathBoard; the two must change together, or taps miss the slots.
engine::Vector3 MathSlotAt(int i) { return {-1.5f + 1.5f * float(i % 3), 1.5f - 1.5f * float(i / 3), 0}; }

MINIGAME_CONTRACT(KvMathSwap, {.board = MathBoard(), .solve = [](MinigameHarness& h, KvMathSwap&) {
                                 h.TapAt(MathSlotAt(0));
                                 h.TapAt(MathSlotAt(2));
                               }});

class MathSwapTest : public MinigameHarness {
 public:
  // Gives null when the component could not be authored, which is why the tests assert on the
  // result before they go on.
  KvMathSwap* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvMathSwap>(MathBoard(extra));
    if (!board) return nullptr;
    // This name is what the tests look for in the journal entry "complete Math".
    AddMarker(&board->gameObject(), "Math");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    Note(board->onSwapStart, "onSwapStart");
    Note(board->onSwapEnd, "onSwapEnd");
    for (auto& t : board->token) {
      // The token's name becomes part of the entry, so a test can tell which token was selected.
      Note(t.onSelect, "onSelect " + t.token->name());
      Note(t.onDeselect, "onDeselect " + t.token->name());
    }
    Step();
    return board;
  }
  std::string TokenIn(int i) {
    engine::SceneObject* t = MinigameHelpers::FirstChild(scene().Find("S" + std::to_string(i)));
    return t ? t->name() : "-";
  }
  engine::SceneObject* Token(int v) { return scene().Find("T" + std::to_string(v)); }
  // Relies on the SpriteRenderer that MathBoard gives its tokens; the result is not tested for
  // null.
  int Order(int v) { return Token(v)->GetComponent<engine::SpriteRenderer>()->sortingOrder; }

  KvMathSwap* board = nullptr;
};

TEST_F(MathSwapTest, TwoPathsExchangeTheTokensAfterTheShorterPlusATenthAndRowsAndColumnsWin) {
  ASSERT_NE(Board(), nullptr);
  // A tap beside the pieces must leave no entry: the journal checked below begins with the click
  // on S0.
  TapEmpty();
  TapAt(MathSlotAt(0));
  EXPECT_EQ(board->selectedSlotId, 0);
  EXPECT_EQ(board->selectedTokenId, 0);
  // Press and release are split so that the clock is read straight after the click that starts the
  // exchange.
  PressAt(MathSlotAt(2));
  ReleaseTouch();  // the button fires on the click
  const double started = now();
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSelect T6", "onClick", "onDeselect T6", "onSwapStart"));
  // While they move, the first token is at 5 + 2 and the second at 5 + 1; both are back at 5
  // afterwards.
  EXPECT_EQ(Order(6), 7);
  EXPECT_EQ(Order(2), 6);
  TapAt(MathSlotAt(3));  // busy: ignored
  EXPECT_THAT(journal, IsEmpty());
  // The wait is 0.3 + 0.1 = 0.4 s. Stopping about one and a half frames short of it finds the
  // tokens still in their old slots.
  RunUntil([&] { return now() - started >= 0.4 - 1.5 * kFrame; }, 1);
  EXPECT_EQ(TokenIn(0), "T6");  // the tokens change parents when the wait ends
  Step();
  Step();
  EXPECT_EQ(TokenIn(0), "T2");
  EXPECT_EQ(TokenIn(2), "T6");
  ExpectNear(Token(2)->transform().localPosition(), {}, 1e-4f);
  EXPECT_EQ(Order(6), 5);
  EXPECT_EQ(Order(2), 5);
  EXPECT_THAT(TakeJournal(), ElementsAre("onSwapEnd", "complete Math"));
  // A win leaves the gate closed, and that is what drops the next tap.
  EXPECT_FALSE(board->canSwap);
  TapAt(MathSlotAt(1));  // solved: taps are ignored
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(MathSwapTest, WithOnePathTheTokensSlideStraightAndTheSameSlotTwiceSlidesItsTokenBack) {
  ASSERT_NE(Board(), nullptr);
  TapAt(MathSlotAt(1));
  TapAt(MathSlotAt(4));
  // Without a path from S4 back to S1, Exchange takes the slide and reparents within the second
  // tap itself.
  EXPECT_EQ(TokenIn(1), "T3");  // at once, keeping their world positions
  EXPECT_EQ(TokenIn(4), "T7");
  RunFor(0.125);
  // T7 starts 1.5 above the centre of S4, so after 9 of 16 steps 1.5 x 7/16, about 0.656, is left.
  ExpectNear(Token(7)->transform().position(), {0, 1.5f * (1 - 9.0f / 16), 0}, 1e-4f);  // 9 of 16 steps
  RunFor(0.25);
  EXPECT_EQ(Token(7)->transform().localPosition(), engine::Vector3());
  EXPECT_EQ(Order(7), 5);
  EXPECT_EQ(Order(3), 5);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSelect T7", "onClick", "onDeselect T7", "onSwapStart", "onSwapEnd"));
  // Row 0 now holds 6 + 3 + 2 = 11, so the test already stops there and taps reopen.
  EXPECT_TRUE(board->canSwap);  // the columns do not add up
  EXPECT_EQ(board->selectedSlotId, -1);

  // Off centre, so that a slide back can be seen. Both picks are S4, which makes T7 the first and
  // the second token at once.
  Token(7)->transform().SetLocalPosition({0.5f, 0, 0});
  TapAt(MathSlotAt(4));
  TapAt(MathSlotAt(4));
  RunFor(0.5);
  EXPECT_EQ(Token(7)->transform().localPosition(), engine::Vector3());
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSelect T7", "onClick", "onDeselect T7", "onSwapStart", "onSwapEnd"));
  EXPECT_EQ(Count("complete Math"), 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(MathSwapTest, ABoardClosedMidExchangeTakesTapsAgain) {
  ASSERT_NE(Board(), nullptr);
  TapAt(MathSlotAt(1));
  TapAt(MathSlotAt(4));
  ASSERT_FALSE(board->canSwap);
  // The tokens have already changed parents, so only the picks and the gate are left to clear.
  board->gameObject().SetActive(false);
  board->gameObject().SetActive(true);
  EXPECT_TRUE(board->canSwap);
  // Drops the entries of the interrupted exchange, so the next check sees the new tap alone.
  TakeJournal();
  TapAt(MathSlotAt(0));
  // The select event proves a first pick; a leftover selection would have made this tap the second
  // and started an exchange.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onSelect T6"));
}

TEST_F(MathSwapTest, TapsWaitForCanPlay) {
  ASSERT_NE(Board({{"canPlay", false}}), nullptr);
  // Swap tests canPlay before it fires onClick, so the ignored tap leaves neither a pick nor an
  // entry.
  TapAt(MathSlotAt(0));
  EXPECT_EQ(board->selectedSlotId, -1);
  EXPECT_THAT(journal, IsEmpty());
  board->SetCanPlay(true);
  TapAt(MathSlotAt(0));
  EXPECT_EQ(board->selectedSlotId, 0);
}

}  // namespace
}  // namespace minigame_testing
