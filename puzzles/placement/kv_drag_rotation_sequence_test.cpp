/*
 * Plays the dial board through simulated touches and checks it by its angles, its fields and a
 * journal of events in the order they fire. `DialBoard` writes a two-dial board as JSON, the
 * fixture's `Board` loads it and wires its events into the journal, and the tests then turn dials
 * or tap empty space and compare. `TakeJournal` hands over what was heard so far and leaves the
 * journal empty, so the place where it is called decides which events a later check sees.
 */
#include "puzzles/placement/kv_drag_rotation_sequence.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// With `dial` left null the target gets no `correctObject`, so `{90, 5}` alone describes a target
// for the any-dial mode.
struct SequenceTarget {
  float angle;
  float tolerance;
  const char* dial = nullptr;  // "d0" or "d1" in per-object mode
};

// Dials D0 at (-2, 0) and D1 at (2, 0) (circles of radius 1) at the given angles; the sequences
// of targets in order.
std::string DialBoard(std::vector<std::vector<SequenceTarget>> sequences, float d0 = 0, float d1 = 0, bool eachObject = false) {
  Json seqs = Json::array();
  for (const auto& s : sequences) {
    Json targets = Json::array();
    for (const SequenceTarget& t : s) {
      Json target{{"correctRotation", t.angle}, {"correctAngleOffset", t.tolerance}};
      if (t.dial) target["correctObject"] = GridBoard::Ref(t.dial);
      targets.push_back(target);
    }
    seqs.push_back({{"rotations", targets}});
  }
  auto dial = [](const char* id, const char* name, float x, float angle) {
    return Json{{"id", id},
                {"name", name},
                {"position", {x, 0, 0}},
                {"rotation", angle},
                {"components", Json::array({{{"type", "CircleCollider2D"}, {"fields", {{"radius", 1}}}}})}};
  };
  Json objects = Json::array({dial("d0", "D0", -2, d0), dial("d1", "D1", 2, d1)});
  objects.push_back({{"name", "Board"},
                     {"components", Json::array({{{"type", "KvDragRotationSequence"},
                                                  {"fields", {{"eachObjectOneCorrectRotation", eachObject},
                                                              {"rotationObjects", {GridBoard::Ref("d0"), GridBoard::Ref("d1")}},
                                                              {"rotationSequences", seqs}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// The same centres `DialBoard` gives D0 and D1; a dial moved there must move here too, or the
// touches miss it.
const engine::Vector3 kSequenceDial0{-2, 0, 0}, kSequenceDial1{2, 0, 0};

// The finger on a dial's rim at angle 0, around it by `degrees`, and off.
void SequenceTurnDial(MinigameHarness& h, engine::Vector3 centre, float degrees) {
  // A point 0.75 from the centre lies inside the collider's radius of 1, so the press grabs the
  // dial.
  h.PressAt(centre + engine::Vector3(0.75f, 0, 0));
  h.DragAround(centre, degrees, 8);
  h.ReleaseTouch();
}

// D0 turned a quarter meets the only target.
MINIGAME_CONTRACT(KvDragRotationSequence, {.board = DialBoard({{{90, 5}}}),
                                           .solve = [](MinigameHarness& h, KvDragRotationSequence&) {
                                             SequenceTurnDial(h, kSequenceDial0, 90);
                                           }});

// `board` is replaced by each call of `Board`, so a test that builds a second one calls `Clear` in
// between; otherwise the names looked up here would stand in the scene twice.
class DragRotationSequenceTest : public MinigameHarness {
 public:
  KvDragRotationSequence* Board(std::vector<std::vector<SequenceTarget>> sequences, float d0 = 0, float d1 = 0,
                                bool eachObject = false) {
    board = AuthorComponent<KvDragRotationSequence>(DialBoard(std::move(sequences), d0, d1, eachObject));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Dials");
    AddStrayPuzzle();
    Note(board->OnDragStart, "drag");
    Note(board->onDragFinish, "release");
    Note(board->completedMinigame, "completedMinigame");
    // The index in the name lets a check tell which sequence completed, and in which order.
    for (size_t s = 0; s < board->rotationSequences.size(); ++s)
      Note(board->rotationSequences[s].completedEvent, "sequence " + std::to_string(s));
    Step();
    return board;
  }
  float DialAngle(const char* name) { return MinigameHelpers::LocalZ(scene().Find(name)->transform()); }
  // Removes by name what `DialBoard` and `AddStrayPuzzle` put in the scene; an object added to the
  // board needs its name here. The journal is emptied last, so nothing heard during the teardown
  // reaches the next board.
  void Clear() {
    for (const char* name : {"D0", "D1", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }

  KvDragRotationSequence* board = nullptr;
};

TEST_F(DragRotationSequenceTest, ATargetIsMetWithinItsToleranceOfTheSmallestTurnByAnyDialOrByItsOwn) {
  struct Case {
    const char* what;
    bool eachObject;
    float d0, d1;
    SequenceTarget target;
    bool met;
  };
  // From 359.5 to 0 the smallest turn is 0.5, which is below 0.6 but not below 0.4; a plain
  // difference would give 359.5. D1 stands at 40 in most cases, too far from the target to meet it
  // by accident. In the last case D0 is only 0.5 away, but the target belongs to D1, which is 40
  // away.
  const Case cases[] = {
      {"0 at 359.5 within 0.6", false, 359.5f, 40, {0, 0.6f}, true},
      {"0 at 359.5 within 0.4", false, 359.5f, 40, {0, 0.4f}, false},
      {"0 at 0.5 within 0.6", false, 0.5f, 40, {0, 0.6f}, true},
      {"-10 at 350", false, 350, 40, {-10, 1}, true},
      {"350 at -10", false, -10, 40, {350, 1}, true},
      {"180 at 179", false, 179, 40, {180, 2}, true},
      {"the second dial", false, 100, 181, {180, 2}, true},
      {"just outside", false, 182.5f, 40, {180, 2}, false},
      {"its own dial", true, 40, 359.5f, {0, 0.6f, "d1"}, true},
      {"another dial only", true, 359.5f, 40, {0, 0.6f, "d1"}, false},
  };
  for (const Case& c : cases) {
    // The second sequence, 123 within 1, is met by none of the dials in the cases. It keeps the
    // board from being won, so a met target is heard as `sequence 0` with nothing after it.
    ASSERT_NE(Board({{c.target}, {{123, 1}}}, c.d0, c.d1, c.eachObject), nullptr);
    TapEmpty();  // every release runs the test, also one on nothing
    EXPECT_EQ(board->rotationSequences[0].rotations[0].isPlaced, c.met) << c.what;
    EXPECT_EQ(board->currentSequence, c.met ? 1 : 0) << c.what;
    const std::vector<std::string> heard = c.met ? std::vector<std::string>{"release", "sequence 0"}
                                                  : std::vector<std::string>{"release"};
    EXPECT_EQ(journal, heard) << c.what;
    EXPECT_TRUE(InputUnlocked());
    // One press was made and the stray puzzle counted it, so the board under test did not keep the
    // touch from others.
    EXPECT_EQ(stray->presses, 1);
    Clear();
  }
}

TEST_F(DragRotationSequenceTest, AGrabbedDialFollowsTheFingersAngleWithoutSnapping) {
  ASSERT_NE(Board({{{90, 5}}, {{200, 1}}}, 30), nullptr);
  TapEmpty();
  EXPECT_THAT(TakeJournal(), ElementsAre("release"));  // a release on nothing runs the test too
  PressAt(kSequenceDial0 + engine::Vector3(0, 0.75f, 0));  // at 90 degrees about the dial
  EXPECT_TRUE(board->objectHolding);
  // The offset is the finger's own angle at the grab, 90, and not its distance of 60 from the
  // dial's 30. The dial therefore does not jump to the finger when grabbed.
  EXPECT_NEAR(board->offsetAngle, 90, 1e-3);
  DragAround(kSequenceDial0, 47, 6);
  // The dial turns by as much as the finger: 30 + 47 = 77, then 77 - 60 = 17, then 17 + 73 = 90,
  // which meets the first target on release.
  EXPECT_NEAR(DialAngle("D0"), 77, 0.05);
  DragAround(kSequenceDial0, -60, 6);
  EXPECT_NEAR(DialAngle("D0"), 17, 0.05);
  DragAround(kSequenceDial0, 73, 6);
  ReleaseTouch();
  EXPECT_NEAR(DialAngle("D0"), 90, 0.05);
  EXPECT_EQ(DialAngle("D1"), 0);
  EXPECT_FALSE(board->objectHolding);
  EXPECT_FALSE(board->selectedObject);
  EXPECT_EQ(board->offsetAngle, 0);
  EXPECT_THAT(journal, ElementsAre("drag", "release", "sequence 0"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(DragRotationSequenceTest, AtMostOneSequenceCompletesPerReleaseAndTheLastWinsOnce) {
  // Both sequences met by one arrangement, the first by one dial meeting two targets at once.
  ASSERT_NE(Board({{{90, 5}, {92, 5}}, {{90, 3}, {0, 1}}}), nullptr);
  // Both dials still stand at 0, so this release completes nothing; its `release` entry is dropped
  // before the real turn.
  TapEmpty();
  TakeJournal();
  SequenceTurnDial(*this, kSequenceDial0, 90);
  // D0 at 90 is 0 and 2 degrees from the targets 90 and 92, so one dial meets both. The second
  // sequence is met as well, by D0 at 90 and D1 at 0, yet it has to wait for another release.
  EXPECT_THAT(TakeJournal(), ElementsAre("drag", "release", "sequence 0"));
  EXPECT_EQ(board->currentSequence, 1);
  EXPECT_TRUE(board->rotationSequences[1].rotations[0].isPlaced);  // recomputed, but not current
  EXPECT_FALSE(board->rotationSequences[1].isComplete);
  TapEmpty();
  EXPECT_THAT(TakeJournal(), ElementsAre("release", "sequence 1", "completedMinigame", "complete Dials"));
  EXPECT_FALSE(board->canClick);
  // Won: nothing answers any more.
  SequenceTurnDial(*this, kSequenceDial0, 45);
  TapEmpty();
  EXPECT_NEAR(DialAngle("D0"), 90, 0.05);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  // Five presses, the two after the win included: a won board still lets touches through to other
  // puzzles.
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(DragRotationSequenceTest, ACompletedSequenceStaysCompleteWhenItsDialsTurnAway) {
  // D1 starts at 90, where it would meet the first target in any-dial mode. Here that target names
  // no dial, so neither this tap nor the turn that follows completes it. At 0, D1 meets its own
  // target in the third sequence, but that one is not current.
  ASSERT_NE(Board({{{90, 5}}, {{180, 5}}, {{0, 5, "d1"}}}, 0, 90, true), nullptr);
  TapEmpty();
  SequenceTurnDial(*this, kSequenceDial1, -90);  // D1 to 0: no target of sequence 0 is D1's
  EXPECT_EQ(board->currentSequence, 0);
  EXPECT_EQ(Count("sequence 0"), 0);
  Clear();
  ASSERT_NE(Board({{{90, 5}}, {{180, 5}}}), nullptr);
  TapEmpty();
  TakeJournal();
  SequenceTurnDial(*this, kSequenceDial0, 90);
  // Turning D0 back to 0 clears `isPlaced`, which each release works out afresh, while
  // `isComplete` and the current sequence stay as they are.
  SequenceTurnDial(*this, kSequenceDial0, -90);
  EXPECT_TRUE(board->rotationSequences[0].isComplete);
  EXPECT_FALSE(board->rotationSequences[0].rotations[0].isPlaced);
  SequenceTurnDial(*this, kSequenceDial1, 180);
  EXPECT_THAT(journal, ElementsAre("drag", "release", "sequence 0", "drag", "release", "drag", "release", "sequence 1",
                                   "completedMinigame", "complete Dials"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(DragRotationSequenceTest, FinishMinigameFiresTheCurrentSequenceThenTheWin) {
  ASSERT_NE(Board({{{90, 5}}, {{180, 5}}}), nullptr);
  TapEmpty();
  SequenceTurnDial(*this, kSequenceDial0, 90);
  TakeJournal();
  // Sequence 1 is current by now, so the call fires only that one's event and does not repeat
  // `sequence 0`.
  WireCall(*board, "FinishMinigame", engine::Value(true));
  EXPECT_THAT(TakeJournal(), ElementsAre("sequence 1", "completedMinigame", "complete Dials"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

}  // namespace
}  // namespace minigame_testing
