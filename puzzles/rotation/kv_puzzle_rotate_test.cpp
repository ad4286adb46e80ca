/*
 * Checks the tap-to-turn puzzle by building small boards from JSON, sending part ids as reaction
 * broadcasts, and reading angles, journal and log after a set time. The Board helper authors a
 * board, notes its events in the journal and subscribes the reactions; Tap then broadcasts an id
 * and waits out one turn. Timing matters throughout: the first step of a turn happens inside the
 * broadcast, and the block is lifted one frame after the last step.
 */
#include "puzzles/rotation/kv_puzzle_rotate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "level/reactions/reaction_object.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;
using CompletionType = ReactionObject::CompletionType;

// Parts "P0".. in a row at (k - 4.5, 0), part k turned to angles[k] degrees, each a click
// interactable with a reaction component; initialised as soon as it wakes.
std::string TapRotateBoard(const std::vector<float>& angles, const Json& extra = Json::object()) {
  GridBoard row(1, int(angles.size()), "P");
  row.Origin({-4.5f, 0}).CellComponents(Json::array({{{"type", "ClickEventObject"}}, {{"type", "ReactionObject"}}}));
  Json doc = Json::parse(row.Document({{"type", "KvPuzzleRotate"}, {"fields", {{"enableOnStart", true}, {"parts", row.CellRefs()}}}}));
  // The document lists the row of parts as its first object and the board as its second; both
  // index paths here rely on that order.
  for (size_t k = 0; k < angles.size(); ++k) doc["objects"][0]["children"][k]["rotation"] = {0, 0, angles[k]};
  // Applied last, so a test can add fields or replace the ones set above.
  for (auto& [key, value] : extra.items()) doc["objects"][1]["components"][0]["fields"][key] = value;
  return doc.dump();
}

// The second part a step short of 0: one tap solves it.
MINIGAME_CONTRACT(KvPuzzleRotate, {.board = TapRotateBoard({0, 315}), .solve = [](MinigameHarness& h, KvPuzzleRotate&) {
                                     h.SubscribeReactions();
                                     h.Broadcast("part02");
                                   }});

// Shared steps for one board at a time. The tests compare exact counts from the journal and the
// log, so building a second board within a test calls for Clear first.
class PuzzleRotateTest : public MinigameHarness {
 public:
  KvPuzzleRotate* Board(const std::vector<float>& angles, const Json& extra = Json::object()) {
    board = AuthorComponent<KvPuzzleRotate>(TapRotateBoard(angles, extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Rotate");
    AddStrayPuzzle();
    // Both events go into one journal, which lets a test check their order as well as their
    // number.
    Note(board->onSelect, "onSelect");
    Note(board->onSwap, "onSwap");
    SubscribeReactions();
    Step();
    return board;
  }
  void Clear() {
    // The next board reuses these object names and Z finds parts by name, so the old objects must
    // be gone before it is built.
    for (const char* name : {"Cells", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
    log.Clear();
  }
  float Z(int k) { return scene().Find("P" + std::to_string(k))->transform().localEulerAngles().z; }
  // A tap by broadcast and the whole turn.
  void Tap(const std::string& id) {
    Broadcast(id);
    // A quarter second covers the default turn; the extra frame lets the routine resume after its
    // last wait and lift the block, without which the next Tap would be ignored.
    RunFor(0.25 + kFrame);
  }

  KvPuzzleRotate* board = nullptr;
};

TEST_F(PuzzleRotateTest, EachBroadcastTurnsItsPartByOneStepAboutItsCentreOverAQuarterSecond) {
  struct Case {
    const char* id;
    CompletionType type;
    int turned;  // the part that turns, or -1
  };
  // Ids up to the ninth part carry a leading zero and the tenth does not, so "part010" reaches no
  // part. Normal and Undone completions both turn a part, while BeforeHint does not.
  const Case cases[] = {{"part01", CompletionType::Normal, 0},  {"part02", CompletionType::Undone, 1},
                        {"part09", CompletionType::Normal, 8},  {"part10", CompletionType::Undone, 9},
                        {"part010", CompletionType::Normal, -1}, {"part01", CompletionType::BeforeHint, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // All ten parts start at 90, so a single step to 135 can't solve the board and the win stays
    // out of this test.
    ASSERT_NE(Board(std::vector<float>(10, 90)), nullptr);
    TapEmpty();
    Broadcast(c.id, c.type);
    if (c.turned < 0) {
      EXPECT_FALSE(KvPuzzleRotate::blocking);
      EXPECT_THAT(journal, IsEmpty());
      for (int k = 0; k < 10; ++k) EXPECT_EQ(Z(k), 90);
      Clear();
      continue;
    }
    EXPECT_TRUE(KvPuzzleRotate::blocking);
    EXPECT_THAT(TakeJournal(), ElementsAre("onSelect", "onSwap"));
    EXPECT_EQ(log.Count("1"), 1);
    EXPECT_EQ(log.Count("2"), 1);
    const engine::Vector3 centre = scene().Find("P" + std::to_string(c.turned))->transform().position();
    RunFor(0.125 - kFrame);  // the tap made the first frame's step
    // Half of the turn's time has passed, so half of the 45 degree step shows: 90 + 22.5.
    EXPECT_NEAR(Z(c.turned), 112.5f, 1e-3f);
    RunFor(0.125);
    EXPECT_EQ(Z(c.turned), 135);
    EXPECT_EQ(scene().Find("P" + std::to_string(c.turned))->transform().position(), centre);
    // The angle is already final, but the routine still sits in its last wait; one more frame lets
    // it clear the block.
    Step();
    EXPECT_FALSE(KvPuzzleRotate::blocking);
    for (int k = 0; k < 10; ++k)
      if (k != c.turned) EXPECT_EQ(Z(k), 90) << k;
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 1);
    Clear();
  }
  // The index counts from 0 and the id from 1: index 8 is the last to get a leading zero.
  EXPECT_EQ(KvPuzzleRotate::ToString(0), "01");
  EXPECT_EQ(KvPuzzleRotate::ToString(8), "09");
  EXPECT_EQ(KvPuzzleRotate::ToString(9), "10");
  EXPECT_EQ(KvPuzzleRotate::ToString(10), "11");
}

TEST_F(PuzzleRotateTest, EightStepsBringAPartBackToExactlyWhereItBegan) {
  ASSERT_NE(Board({0, 90}), nullptr);
  std::vector<float> seen;
  for (int k = 0; k < 8; ++k) {
    Tap("part01");
    seen.push_back(Z(0));
  }
  // Each step adds 45, and the eighth reaches 360, which reads back as 0. The comparison is exact,
  // so no rounding error may build up.
  EXPECT_EQ(seen, (std::vector<float>{45, 90, 135, 180, 225, 270, 315, 0}));
  EXPECT_EQ(Count("complete Rotate"), 0);  // the second part was never at 0
}

TEST_F(PuzzleRotateTest, SevenSegmentsTurnByWholeDegreesAndDrift) {
  ASSERT_NE(Board({0, 90}, {{"rotationSegments", 7}}), nullptr);
  // 360 / 7 is about 51.4, and the step is kept in whole degrees.
  EXPECT_EQ(board->angle, 51);
  for (int k = 0; k < 7; ++k) Tap("part01");
  // Seven steps of 51 make 357, so the part misses its starting angle by 3 degrees.
  EXPECT_EQ(Z(0), 357);
}

TEST_F(PuzzleRotateTest, TheTurnThatBringsTheLastPartToZeroFinishesOnce) {
  ASSERT_NE(Board({359.6f, 315}), nullptr);  // 359.6 rounds to 360, which is 0
  Tap("part02");
  EXPECT_EQ(log.Count(KvPuzzleRotate::kFinishedLog), 1);
  EXPECT_EQ(Count("complete Rotate"), 1);
  // Nothing is reset: the parts turn on, and a second return to 0 reports nothing more.
  for (int k = 0; k < 8; ++k) Tap("part02");
  EXPECT_EQ(Z(1), 0);
  EXPECT_EQ(Count("complete Rotate"), 1);
  EXPECT_EQ(log.Count(KvPuzzleRotate::kFinishedLog), 1);
}

TEST_F(PuzzleRotateTest, AFrameThatCoversTheWholeTurnCompletesOnce) {
  ASSERT_NE(Board({0, 315}), nullptr);
  // Half a second is longer than the quarter-second turn, so the first pass of the loop already
  // reaches the end.
  Step(0.5);  // the frame time the tap's first step goes by
  Broadcast("part02");
  // No frame has run since the broadcast, so this win comes from the check in SelectPart, not from
  // the end of Turn.
  EXPECT_EQ(Z(1), 0);
  EXPECT_EQ(Count("complete Rotate"), 1);
  // Now the routine resumes and makes its own win check; the counts below show that it doesn't
  // finish the game a second time.
  RunFrames(3, 0.5);
  EXPECT_FALSE(KvPuzzleRotate::blocking);
  EXPECT_EQ(Count("complete Rotate"), 1);
  EXPECT_EQ(log.Count(KvPuzzleRotate::kFinishedLog), 1);
}

TEST_F(PuzzleRotateTest, WholeDegreesRoundHalvesToEvenModulo360) {
  // The halves show the rounding to even: 0.5 goes down to 0 and 1.5 goes up to 2. The negative
  // angles show the wrap into 0 to 359.
  const std::pair<float, int> cases[] = {{359.6f, 0}, {359.4f, 359}, {0.5f, 0},  {1.5f, 2},
                                         {-0.4f, 0},  {-90, 270},     {720, 0},   {360, 0}};
  for (auto [degrees, whole] : cases) EXPECT_EQ(KvPuzzleRotate::WholeDegrees(degrees), whole) << degrees;
}

TEST_F(PuzzleRotateTest, TapsDuringATurnOrAfterDisableMinigameTurnNothing) {
  ASSERT_NE(Board({90, 90}), nullptr);
  Broadcast("part01");
  TakeJournal();
  Broadcast("part02");  // part 1 stays: the class is blocked while part 0 turns
  EXPECT_THAT(journal, IsEmpty());
  // Two, although only one part turned: the line is logged before the block is checked.
  EXPECT_EQ(log.Count("1"), 2);
  RunFor(0.5);
  EXPECT_EQ(Z(1), 90);

  board->DisableMinigame();
  Broadcast("part02");
  RunFor(0.5);
  EXPECT_EQ(Z(1), 90);
  // Enabling runs the initialisation again, which is what lifts the block.
  board->EnableMinigame();
  Tap("part02");
  EXPECT_EQ(Z(1), 135);
  EXPECT_EQ(scene().Find("P0")->GetComponent<ReactionObject>()->reactionEvents.size(), 2u);  // registered once
}

TEST_F(PuzzleRotateTest, WiringTurnsAnyObjectWithoutTheTapLine) {
  ASSERT_NE(Board({90, 90}), nullptr);
  engine::SceneObject* other = Create("Other");
  // Calls the overload that takes an object, which needs no entry in parts and logs neither line;
  // the object goes from 0 to 45.
  board->SelectPart(other);
  RunFor(0.5);
  EXPECT_EQ(other->transform().localEulerAngles().z, 45);
  EXPECT_EQ(log.Count("1"), 0);
  EXPECT_EQ(log.Count("2"), 0);
}

TEST_F(PuzzleRotateTest, APartWithoutAReactionComponentRegistersNothing) {
  GridBoard row(1, 2, "Q");
  row.CellComponents(Json::array({{{"type", "ClickEventObject"}}}));
  Json doc = Json::parse(row.Document({{"type", "KvPuzzleRotate"}, {"fields", {{"enableOnStart", true}, {"parts", row.CellRefs()}}}}));
  // Only Q0 gets the reaction component. Q1 is the one named in the message, and the last check
  // shows that Q0 is left unregistered too.
  doc["objects"][0]["children"][0]["components"].push_back({{"type", "ReactionObject"}});
  ASSERT_NE(AuthorComponent<KvPuzzleRotate>(doc.dump()), nullptr);
  EXPECT_EQ(log.Count("KV: Every part of puzzle must have reaction object attached. Please check Q1"), 1);
  EXPECT_TRUE(scene().Find("Q0")->GetComponent<ReactionObject>()->reactionEvents.empty());
}

TEST_F(PuzzleRotateTest, ABoardDeactivatedMidTurnClearsTheClassBlock) {
  ASSERT_NE(Board({90, 90}), nullptr);
  Broadcast("part01");
  ASSERT_TRUE(KvPuzzleRotate::blocking);
  // One turn is under way here, so the board clears the block that its cut-off routine can no
  // longer lift.
  board->gameObject().SetActive(false);
  EXPECT_FALSE(KvPuzzleRotate::blocking);
  board->gameObject().SetActive(true);
  Tap("part02");
  EXPECT_EQ(Z(1), 135);
}

// A board that wiring disabled (a solved board handing its part reactions on to the next puzzle)
// stays blocked when it is switched off afterwards: a later broadcast turns none of its parts and
// starts no routine on the inactive object.
TEST_F(PuzzleRotateTest, ADisabledBoardStaysBlockedWhenDeactivated) {
  ASSERT_NE(Board({90, 90}), nullptr);
  // No turn is under way, which is the difference from the test above: the block must outlast the
  // deactivation.
  board->DisableMinigame();
  board->gameObject().SetActive(false);
  EXPECT_TRUE(KvPuzzleRotate::blocking);
  Broadcast("part01");
  RunFor(0.5);
  EXPECT_EQ(Z(0), 90);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
}  // namespace minigame_testing
