#include "puzzles/tokens/kv_hanoi_minigame.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/tokens/kv_hanoi_input_controller.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// Two boards of three slots in a row and their mirror boards, with the four arrows at y -3
// (left -3, right -1, down 1, up 3).
//   Board 0: S00 (-3, 1) - S01 (-2, 1) - S02 (-1, 1), final S02; its token T0 starts on S00. Its
//            mirror slots (M00.. at y -1.5) are found by name.
//   Board 1: S12 (3, 1) final, S11 (2, 1), S10 (1, 1) final, in this array order (S12 is its
//            first final slot); its token T1 starts on S11. Mirror slots by reference.
// One right arrow solves board 1; a second one solves board 0 and the puzzle.
std::string HanoiBoard(const Json& extra = Json::object()) {
  Json objects = Json::array();
  auto slot = [&](std::string name, float x, float y, std::string token = "") {
    Json o{{"id", name}, {"name", name}, {"position", {x, y, 0}}};
    if (!token.empty()) o["children"] = Json::array({{{"name", token}}});
    objects.push_back(o);
  };
  slot("S00", -3, 1, "T0");
  slot("S01", -2, 1);
  slot("S02", -1, 1);
  slot("S10", 1, 1);
  slot("S11", 2, 1, "T1");
  slot("S12", 3, 1);
  slot("M00", -3, -1.5f, "T0 mirror");
  slot("M01", -2, -1.5f);
  slot("M02", -1, -1.5f);
  slot("M10", 1, -1.5f);
  slot("M11", 2, -1.5f, "T1 mirror");
  slot("M12", 3, -1.5f);
  for (auto [name, x] : {std::pair{"Left", -3.0f}, {"Right", -1.0f}, {"Down", 1.0f}, {"Up", 3.0f}})
    objects.push_back({{"id", name}, {"name", name}, {"position", {x, -3, 0}},
                       {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  auto ref = GridBoard::Ref;
  Json board0 = Json::array({{{"slot", ref("S00")}, {"vaSlotName", "M00"}, {"neighborRight", ref("S01")}},
                             {{"slot", ref("S01")}, {"vaSlotName", "M01"}, {"neighborLeft", ref("S00")},
                              {"neighborRight", ref("S02")}},
                             {{"slot", ref("S02")}, {"vaSlotName", "M02"}, {"isFinal", true}}});
  Json board1 = Json::array({{{"slot", ref("S12")}, {"vaSlot", ref("M12")}, {"isFinal", true}},
                             {{"slot", ref("S11")}, {"vaSlot", ref("M11")}, {"neighborLeft", ref("S10")},
                              {"neighborRight", ref("S12")}},
                             {{"slot", ref("S10")}, {"vaSlot", ref("M10")}, {"isFinal", true},
                              {"neighborRight", ref("S11")}}});
  Json fields{{"canPlay", true},
              {"moveDuration", 0.5},
              {"slotContainer", Json::array({{{"slotName", "first"}, {"slot", board0}, {"onCorrectReactionID", {"board0"}}},
                                             {{"slotName", "second"}, {"slot", board1}, {"onCorrectReactionID", {"board1"}}}})}};
  for (auto& [key, value] : extra.items()) fields[key] = value;
  objects.push_back({{"id", "hanoi"},
                     {"name", "Board"},
                     {"components", Json::array({{{"type", "KvHanoiMinigame"}, {"fields", fields}},
                                                 {{"type", "KvHanoiInputController"},
                                                  {"fields", {{"hanoiMg", ref("hanoi")},
                                                              {"leftArrow", ref("Left")},
                                                              {"rightArrow", ref("Right")},
                                                              {"downArrow", ref("Down")},
                                                              {"upArrow", ref("Up")}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// The win only fires events; the host hears of it through the scene-wired FinishMinigame alone.
MINIGAME_CONTRACT(KvHanoiMinigame, {.board = HanoiBoard()});
MINIGAME_CONTRACT(KvHanoiInputController, {.board = HanoiBoard()});

class HanoiTest : public MinigameHarness {
 public:
  KvHanoiMinigame* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvHanoiMinigame>(HanoiBoard(extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Hanoi");
    AddStrayPuzzle();
    NoteEach(board->onMoveStart, "start");
    NoteEach(board->onMoveEnd, "end");
    NoteEach(board->onFinish, "finish");
    NoteEach(board->slotContainer[0].onCorrect, "board0 correct");
    NoteEach(board->slotContainer[1].onCorrect, "board1 correct");
    Step();
    return board;
  }
  void NoteEach(std::vector<KvEvent>& list, std::string text) {
    KvEvent e;
    e.eventToInvoke.AddListener([this, text] { journal.push_back(text); });
    list.push_back(std::move(e));
  }
  std::string ParentOf(const char* name) {
    engine::Transform* p = scene().Find(name)->transform().parent();
    return p ? p->gameObject().name() : "-";
  }
  void Arrow(const char* name) {
    const engine::Vector3 at = scene().Find(name)->transform().position();
    TapAt(at);
  }

  KvHanoiMinigame* board = nullptr;
};

TEST_F(HanoiTest, AnArrowMovesEveryUnfinishedTokenWithALinkThatWayOnEveryBoardAndItsMirror) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Arrow("Right");
  // The tokens belong to their new slots at once; the glide only shows it.
  EXPECT_EQ(ParentOf("T0"), "S01");
  EXPECT_EQ(ParentOf("T0 mirror"), "M01");
  EXPECT_EQ(ParentOf("T1"), "S12");
  EXPECT_EQ(ParentOf("T1 mirror"), "M12");
  EXPECT_THAT(TakeJournal(), ElementsAre("start"));
  EXPECT_FALSE(board->canMove);
  RunFor(0.25);
  ExpectNear(scene().Find("T0")->transform().position(), {-2.5f, 1, 0}, 0.1f);
  ExpectNear(scene().Find("T1 mirror")->transform().position(), {2.5f, -1.5f, 0}, 0.1f);
  Arrow("Right");  // ignored while the move runs
  RunFor(0.3);
  EXPECT_EQ(scene().Find("T0")->transform().position(), engine::Vector3(-2, 1, 0));
  EXPECT_THAT(TakeJournal(), ElementsAre("end", "board1 correct"));  // the second arrow started nothing
  EXPECT_THAT(TakeHeard(), ElementsAre("board1"));
  EXPECT_TRUE(board->canMove);

  // Board 1 is final: only board 0 moves; then every board is solved.
  Arrow("Right");
  RunFor(0.6);
  EXPECT_EQ(ParentOf("T1"), "S12");
  EXPECT_EQ(ParentOf("T0"), "S02");
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "end", "board0 correct", "finish"));
  EXPECT_THAT(TakeHeard(), ElementsAre("board0"));
  EXPECT_FALSE(board->canMove);
  EXPECT_EQ(Count("complete Hanoi"), 0);  // the host is not told by the win

  Arrow("Left");  // after the win, arrows are ignored
  RunFor(0.6);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(HanoiTest, AnArrowThatMovesNothingStartsAndEndsInTheSameFrame) {
  ASSERT_NE(Board(), nullptr);
  Arrow("Up");  // no token has a link up
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "end"));
  EXPECT_TRUE(board->canMove);
  Arrow("Down");
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "end"));
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(HanoiTest, ATokenOnAFinalSlotOtherThanTheFirstLeavesItsBoardUnsolvedForGood) {
  ASSERT_NE(Board(), nullptr);
  Arrow("Left");  // T1 onto S10, final but not the board's first final slot; T0 has no left link
  RunFor(0.6);
  EXPECT_EQ(ParentOf("T1"), "S10");
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "end"));
  Arrow("Right");  // T1 never moves again; T0 goes on
  Arrow("Right");
  RunFor(0.6);
  Arrow("Right");
  RunFor(0.6);
  EXPECT_EQ(ParentOf("T1"), "S10");
  EXPECT_EQ(ParentOf("T0"), "S02");
  EXPECT_EQ(Count("finish"), 0);
  EXPECT_EQ(Count("board0 correct"), 1);
  EXPECT_TRUE(board->canMove);
}

TEST_F(HanoiTest, AZoneClosedMidGlideLandsTheTokensAndChecksTheWinWhenShownAgain) {
  ASSERT_NE(Board(), nullptr);
  Arrow("Right");
  RunFor(0.25);
  TakeJournal();
  board->gameObject().SetActive(false);
  EXPECT_EQ(scene().Find("T1")->transform().position(), engine::Vector3(3, 1, 0));
  EXPECT_EQ(scene().Find("T0 mirror")->transform().position(), engine::Vector3(-2, -1.5f, 0));
  EXPECT_THAT(journal, IsEmpty());
  board->gameObject().SetActive(true);
  EXPECT_THAT(TakeJournal(), ElementsAre("end", "board1 correct"));
  EXPECT_TRUE(board->canMove);
  Arrow("Right");  // plays on to the win
  RunFor(0.6);
  EXPECT_EQ(Count("finish"), 1);
  EXPECT_FALSE(board->canMove);
}

TEST_F(HanoiTest, AMoveWithoutLengthPutsTheTokensOnTheirSlotsAndChecksTheWinAtOnce) {
  ASSERT_NE(Board({{"moveDuration", 0}}), nullptr);
  PressAt(scene().Find("Right")->transform().position());
  EXPECT_EQ(scene().Find("T1")->transform().position(), engine::Vector3(3, 1, 0));
  EXPECT_EQ(scene().Find("T0 mirror")->transform().position(), engine::Vector3(-2, -1.5f, 0));
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "end", "board1 correct"));
  EXPECT_TRUE(board->canMove);
  ReleaseTouch();
  // CanPlay off (as wiring sets it): arrows are ignored.
  board->gameObject().SendMessage("GoLeft");  // as wiring calls it
  EXPECT_EQ(ParentOf("T0"), "S00");
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "end"));
  // CanPlay off: arrows are ignored.
  board->SetCanPlay(false);
  Arrow("Right");
  EXPECT_EQ(ParentOf("T0"), "S00");
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
