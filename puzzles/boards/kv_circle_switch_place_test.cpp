/*
 * Builds boards from JSON text, taps their buttons at world positions and checks the ring, the
 * events and the input lock. In these checks isBlockerActive() is true while input is free and
 * false while the board holds the lock. Tests that look in the middle of a move use TapAt alone;
 * Press also waits for the move to end. Events are noted in a journal, and TakeJournal hands them
 * over in order.
 */
#include "puzzles/boards/kv_circle_switch_place.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// A disc "Disc" at the origin pointing up, holding the blank "Blank"; ring position k stands at
// radius 2, k x (360 / n) degrees clockwise from the top, under "Ring". Buttons: left (-5, -3),
// right (5, -3), switcher (0, -3.5).
engine::Vector3 CircleRingAt(int k, int n) {
  // For six positions, k = 1 gives 90 - 60 = 30 degrees, the point (1.73, 1).
  const float a = (90.0f - 360.0f * float(k) / float(n)) * engine::kDeg2Rad;
  return {2 * std::cos(a), 2 * std::sin(a), 0};
}

std::string CircleBoard(const std::vector<std::string>& letters, const std::string& word) {
  std::string tokens, entries;
  const int n = int(letters.size());
  // One loop writes the tokens and the circle entries, so each reference "t0", "t1" and so on
  // matches its object and the entries stay in ring order.
  for (int k = 0; k < n; ++k) {
    const engine::Vector3 at = CircleRingAt(k, n);
    tokens += std::string(k ? "," : "") + R"({"id": "t)" + std::to_string(k) + R"(", "name": "Token )" +
              letters[size_t(k)] + R"(", "position": [)" + std::to_string(at.x) + ", " + std::to_string(at.y) +
              ", 0]}";
    entries += std::string(k ? "," : "") + R"({"circleTransform": {"ref": "t)" + std::to_string(k) +
               R"("}, "circleLetter": ")" + letters[size_t(k)] + "\"}";
  }
  // The buttons' positions are repeated in Press and in the direct taps, so they must change
  // together. Only the buttons have colliders; the tokens and the disc cannot be hit.
  return R"({"objects": [
    {"id": "ring", "name": "Ring", "children": [)" + tokens + R"(]},
    {"id": "disc", "name": "Disc", "children": [{"id": "blank", "name": "Blank"}]},
    {"id": "left", "name": "Left", "position": [-5, -3, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "right", "name": "Right", "position": [5, -3, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "switch", "name": "Switch", "position": [0, -3.5, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Board", "components": [{"type": "KvCircleSwitchPlace", "fields": {
       "moveTime": 0.25, "finalWord": ")" + word + R"(", "mainParentObject": {"ref": "ring"},
       "emptyCircleObject": {"ref": "blank"}, "middleCircle": {"ref": "disc"}, "switcher": {"ref": "switch"},
       "moveLeft": {"ref": "left"}, "moveRight": {"ref": "right"}, "circles": [)" + entries + R"(]}}]}]})";
}

// One exchange of the blank with the pointed token spells the word; a turn holds the lock.
MINIGAME_CONTRACT(KvCircleSwitchPlace, {.board = CircleBoard({"A", "B"}, "_B"),
                                        .solve = [](MinigameHarness& h, KvCircleSwitchPlace&) { h.TapAt({0, -3.5f, 0}); },
                                        .lock = [](MinigameHarness& h, KvCircleSwitchPlace&) { h.TapAt({5, -3, 0}); }});

class CircleSwitchPlaceTest : public MinigameHarness {
 public:
  KvCircleSwitchPlace* Board(const std::vector<std::string>& letters, const std::string& word) {
    const std::string json = CircleBoard(letters, word);
    // A board that fails to load gives null, which the callers assert on before using `board`.
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvCircleSwitchPlace>();
    AddMarker(&board->gameObject(), "Ring");
    Note(board->completed, "completed");
    Note(board->rotateLeft, "rotateLeft");
    Note(board->rotateRight, "rotateRight");
    Note(board->onSwap, "onSwap");
    // One step lets Start run, so the turn step and the blank's record are set before a test reads
    // them.
    Step();
    return board;
  }
  static engine::Vector3 RingAt(int k, int n) { return CircleRingAt(k, n); }
  void Press(const char* button) {
    // Every name other than "left" and "right" means the switcher.
    const engine::Vector3 at = std::string(button) == "left"    ? engine::Vector3(-5, -3, 0)
                               : std::string(button) == "right" ? engine::Vector3(5, -3, 0)
                                                                : engine::Vector3(0, -3.5f, 0);
    TapAt(at);
    // Longer than the board's moveTime of 0.25, so the routine has ended and the word has been
    // tested when Press returns.
    RunFor(0.3);
  }
  std::string Word() const {
    std::string w;
    for (const auto& c : board->circles) w += c.circleLetter;
    return w;
  }
  void Clear() {
    // Removes the board's root objects at once; otherwise, in the next case, Find could return an
    // object of the old board.
    for (const char* name : {"Ring", "Disc", "Left", "Right", "Switch", "Board"}) scene().DestroyImmediate(scene().Find(name));
  }

  KvCircleSwitchPlace* board = nullptr;
};

const std::vector<std::string> kLetters = {"A", "C", "T", "S", "O", "N"};

TEST_F(CircleSwitchPlaceTest, TheTurnStepIsTheWholeDegreesOfOnePosition) {
  struct Case {
    int n;
    float rotAngle;
  };
  // 360 / 7 is 51.43 and is cut to 51; six and eight divide evenly.
  for (const Case& c : {Case{6, 60}, Case{7, 51}, Case{8, 45}}) {
    ASSERT_NE(Board(std::vector<std::string>(size_t(c.n), "x"), "none"), nullptr);
    EXPECT_FLOAT_EQ(board->rotAngle, c.rotAngle) << c.n;
    EXPECT_EQ(board->emptyCircle.circleLetter, "_");
    Clear();
  }
}

TEST_F(CircleSwitchPlaceTest, TurnsWrapAroundAndPointTheDiscAtTheToken) {
  ASSERT_NE(Board(kLetters, "none"), nullptr);
  // Tapped without waiting, so the checks below see the index already changed while the turn still
  // holds the lock.
  TapAt({5, -3, 0});
  EXPECT_EQ(board->positionCounter, 5);  // right from 0: the last position
  EXPECT_FALSE(input->isBlockerActive());
  EXPECT_FALSE(board->canClick);
  RunFor(0.3);
  EXPECT_TRUE(input->isBlockerActive());
  // The ring has radius 2, so half a ring position is the unit vector the disc should point along.
  ExpectNear(scene().Find("Disc")->transform().up(), RingAt(5, 6) * 0.5f);
  Press("left");
  EXPECT_EQ(board->positionCounter, 0);  // left from the last: 0
  Press("left");
  EXPECT_EQ(board->positionCounter, 1);
  ExpectNear(scene().Find("Disc")->transform().up(), RingAt(1, 6) * 0.5f);
  EXPECT_EQ(Word(), "ACTSON");  // turns never change the letters
  EXPECT_THAT(TakeJournal(), ElementsAre("rotateRight", "rotateLeft", "rotateLeft"));
}

TEST_F(CircleSwitchPlaceTest, TheExchangeTradesTheTokensAndTheWordIsTestedAfterIt) {
  struct Case {
    const char* word;
    bool solves;
  };
  // One exchange at position 0 makes the ring "_CTSON" (the blank counts as "_").
  const Case cases[] = {{"_CTSON", true}, {"_ctson", false}, {"ACTSON", false}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(kLetters, c.word), nullptr);
    // Empties the journal so that entries from the previous case are not counted in this one.
    TakeJournal();
    TapAt({0, -3.5f, 0});
    // Letters and parents change at once on the tap; the positions are checked after the wait,
    // when the objects have travelled.
    EXPECT_EQ(board->emptyCircle.circleLetter, "A");
    EXPECT_EQ(board->emptyCircle.circleTransform->transform().parent(), &scene().Find("Disc")->transform());
    EXPECT_EQ(scene().Find("Blank")->transform().parent(), &scene().Find("Ring")->transform());
    EXPECT_EQ(Word(), "_CTSON");
    EXPECT_FALSE(input->isBlockerActive());
    RunFor(0.3);
    ExpectNear(scene().Find("Blank")->transform().position(), RingAt(0, 6));
    ExpectNear(scene().Find("Token A")->transform().position(), {0, 0, 0});
    EXPECT_TRUE(input->isBlockerActive());
    // Solved or not, the input lock is given back, but canClick returns only on an unsolved board.
    EXPECT_EQ(board->canClick, !c.solves) << c.word;
    EXPECT_EQ(Count("complete Ring"), c.solves ? 1 : 0) << c.word;
    Clear();
  }
}

TEST_F(CircleSwitchPlaceTest, ATurnNeverSolvesAndTheSolvedRingTakesNoMorePresses) {
  ASSERT_NE(Board({"Ch", "A", "T"}, "ChAT"), nullptr);  // already spelled, but only an exchange tests it
  Press("left");
  EXPECT_EQ(Count("complete Ring"), 0);
  Press("switch");  // "Ch" "_" "T"
  EXPECT_EQ(Word(), "Ch_T");
  Press("switch");  // back: "Ch" "A" "T", a letter of two characters counts whole
  // The turn and the first exchange complete nothing; the completion events follow the second
  // onSwap, once the letters are back in place.
  EXPECT_THAT(TakeJournal(), ElementsAre("rotateLeft", "onSwap", "onSwap", "completed", "complete Ring"));
  EXPECT_FALSE(board->canClick);
  Press("left");
  Press("switch");
  // The journal was emptied above, so a turn or exchange accepted after the win would show up
  // here.
  EXPECT_THAT(TakeJournal(), IsEmpty());
  EXPECT_TRUE(input->isBlockerActive());
}

TEST_F(CircleSwitchPlaceTest, APressOnAnythingElseGivesTheInputBackAtOnce) {
  ASSERT_NE(Board(kLetters, "none"), nullptr);
  // The disc is at this point but has no collider, so the tap hits no button and the board reopens
  // without starting a routine.
  TapAt({0, 0, 0});
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(input->isBlockerActive());
  // With canPlay off the press returns before the lock is taken, so the index stays 0 and no event
  // is noted.
  board->SetCanPlay(false);
  TapAt({5, -3, 0});
  EXPECT_EQ(board->positionCounter, 0);
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
