#include "puzzles/code/kv_puzzle_lock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

struct SplitSymbol {
  float angle = 0, correct = 0;            // the symbol's authored and required angles
  float pieceAngle = 0, pieceCorrect = 0;  // its pieces' (both pieces start alike)
};

struct SymbolLockLayout {
  std::vector<SplitSymbol> symbols = {{}};
  bool canPlay = true;
  float turnTime = 0.25f, mergeTime = 0.5f;
  bool finishByWiring = false;  // onFinish calls FinishMinigame(false), as a room would wire it
};

// Symbol s as a zoom zone lays it out: "Symbol<s>" at (3s - 2, 1) with two pieces "Piece<s>a" and
// "Piece<s>b" at local (-0.6, 0) and (0.6, 0); its buttons "Self<s>" at (3s - 2.6, -2) and
// "Circle<s>" at (3s - 1.4, -2); the merge button "Merge" at (5, 2.5). The lock is "Lock" with a
// reaction "Open" that sets CanPlay, as wiring does.
std::string PuzzleLockBoard(const SymbolLockLayout& layout = {}) {
  Json objects = Json::array(), symbols = Json::array();
  const Json box = {{{"type", "BoxCollider2D"}}};
  for (size_t s = 0; s < layout.symbols.size(); ++s) {
    const SplitSymbol& sym = layout.symbols[s];
    const std::string n = std::to_string(s);
    const float x = 3 * float(s) - 2;
    Json pieces = Json::array(), records = Json::array();
    for (const char* k : {"a", "b"}) {
      const std::string id = "piece" + n + k;
      pieces.push_back({{"id", id},
                        {"name", "Piece" + n + k},
                        {"position", {k[0] == 'a' ? -0.6 : 0.6, 0, 0}},
                        {"rotation", sym.pieceAngle}});
      records.push_back({{"piece", GridBoard::Ref(id)}, {"correctAngle", sym.pieceCorrect}});
    }
    objects.push_back({{"id", "symbol" + n}, {"name", "Symbol" + n}, {"position", {x, 1, 0}}, {"rotation", sym.angle}, {"children", pieces}});
    objects.push_back({{"id", "self" + n}, {"name", "Self" + n}, {"position", {x - 0.6, -2, 0}}, {"components", box}});
    objects.push_back({{"id", "circle" + n}, {"name", "Circle" + n}, {"position", {x + 0.6, -2, 0}}, {"components", box}});
    symbols.push_back({{"rotateAroundSelfBtn", GridBoard::Ref("self" + n)},
                       {"rotateCircleBtn", GridBoard::Ref("circle" + n)},
                       {"symbolToRotate", GridBoard::Ref("symbol" + n)},
                       {"correctAngle", sym.correct},
                       {"piece", records}});
  }
  objects.push_back({{"id", "merge"}, {"name", "Merge"}, {"position", {5, 2.5, 0}}, {"components", box}});
  Json fields = {{"canPlay", layout.canPlay},
                 {"timeToRotateCircle", layout.turnTime},
                 {"timeToRotateSelf", layout.turnTime},
                 {"buttonMergeAll", GridBoard::Ref("merge")},
                 {"timeToMerge", layout.mergeTime},
                 {"symbol", symbols},
                 {"reactionOnFinish", {"Lock open", "Lights on"}}};
  if (layout.finishByWiring)
    fields["onFinish"] = {{"events", {{{"eventToInvoke", {{{"target", GridBoard::Ref("lock")}, {"method", "FinishMinigame"}, {"arg", false}}}}}}}};
  const Json open = {{"reactionId", "Open"},
                     {"reactionType", "KvEvent"},
                     {"kvEvent", {{"eventToInvoke", {{{"target", GridBoard::Ref("lock")}, {"method", "CanPlay"}, {"arg", true}}}}}}};
  objects.push_back({{"id", "lock"},
                     {"name", "Lock"},
                     {"components",
                      {{{"type", "KvPuzzleLock"}, {"fields", fields}},
                       {{"type", "ReactionObject"}, {"fields", {{"reactionEvents", {open}}}}}}}});
  return Json{{"objects", objects}}.dump();
}

engine::Vector3 SymbolSelf(int s) { return {3 * float(s) - 2.6f, -2, 0}; }
engine::Vector3 SymbolCircle(int s) { return {3 * float(s) - 1.4f, -2, 0}; }
constexpr engine::Vector3 kSymbolMerge{5, 2.5f, 0};

// A symbol right from the start; the merge solves it and onFinish, wired, finishes the minigame.
// Turning its pieces holds the lock for the turn.
MINIGAME_CONTRACT(KvPuzzleLock, {.board = PuzzleLockBoard({.finishByWiring = true}),
                                 .solve = [](MinigameHarness& h, KvPuzzleLock&) { h.TapAt(kSymbolMerge); },
                                 .lock = [](MinigameHarness& h, KvPuzzleLock&) { h.TapAt(SymbolSelf(0)); }});

class PuzzleLockTest : public MinigameHarness {
 public:
  KvPuzzleLock* Board(const SymbolLockLayout& layout = {}) {
    lock = AuthorComponent<KvPuzzleLock>(PuzzleLockBoard(layout));
    if (!lock) return nullptr;
    AddMarker(&lock->gameObject(), "Symbols");
    AddStrayPuzzle();
    for (size_t s = 0; s < lock->symbol.size(); ++s) Note(lock->symbol[s].onCorrect, "correct " + std::to_string(s));
    Note(lock->onClick, "onClick");
    Note(lock->onMergePress, "onMergePress");
    Note(lock->onRotateCirclePress, "onRotateCirclePress");
    Note(lock->onRotateSelfPress, "onRotateSelfPress");
    Note(lock->onFinish, "onFinish");
    SubscribeReactions();
    Step();  // Start: the pieces' rest places
    return lock;
  }
  engine::SceneObject* Object(const std::string& name) { return scene().Find(name); }
  int Degrees(const std::string& name) { return KvPuzzleLock::WholeDegrees(Object(name)); }
  engine::Vector3 Local(const std::string& name) { return Object(name)->transform().localPosition(); }

  KvPuzzleLock* lock = nullptr;
};

TEST_F(PuzzleLockTest, AMergeLocksOnlyTheSymbolsWhoseWholeDegreesMatchAndSpreadsTheOthersAgain) {
  // Symbol 0 reads 359.6, which rounds to 360: not its 0. Symbol 1 reads 120.4 (120) and its
  // pieces 359.5, whose half goes to the even 360, which they ask for.
  ASSERT_NE(Board({.symbols = {{359.6f, 0, 0, 0}, {120.4f, 120, 359.5f, 360}}}), nullptr);
  TapEmpty();
  TapAt(kSymbolMerge);  // the movement's first step is in the press's frame
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMergePress"));
  EXPECT_TRUE(InputLocked());
  RunFor(0.25 - 2 * kFrame);
  EXPECT_NEAR(Local("Piece0a").x, -0.3f, 1e-4f);  // halfway in
  RunFor(0.25);
  for (const char* piece : {"Piece0a", "Piece0b", "Piece1a", "Piece1b"}) EXPECT_EQ(Local(piece), engine::Vector3()) << piece;
  EXPECT_EQ(Degrees("Merge"), 90);
  EXPECT_THAT(journal, IsEmpty());
  Step();  // the movement has ended: the symbols are tested
  EXPECT_THAT(TakeJournal(), ElementsAre("correct 1"));
  EXPECT_FALSE(lock->symbol[0].isCorrect);
  EXPECT_TRUE(lock->symbol[1].isCorrect);

  RunFor(0.25 - kFrame);  // the hold: nothing moves
  EXPECT_EQ(Local("Piece0a"), engine::Vector3());
  RunFor(0.5);  // the return: 0.25 s + timeToMerge after the pieces met
  EXPECT_EQ(Local("Piece0a"), engine::Vector3(-0.6f, 0, 0));
  EXPECT_EQ(Local("Piece0b"), engine::Vector3(0.6f, 0, 0));
  EXPECT_EQ(Local("Piece1a"), engine::Vector3());  // solved: stays merged
  EXPECT_EQ(Degrees("Merge"), 0);
  EXPECT_TRUE(InputLocked());
  Step();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(lock->canClick);

  // A second merge moves only the unsolved symbol's pieces.
  TapAt(kSymbolMerge);
  RunFor(0.25);
  EXPECT_EQ(Local("Piece1a"), engine::Vector3());
  RunFor(1.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMergePress"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(PuzzleLockTest, TurnsStepSixtyAndFortyFiveDegreesAndTheLastMergeOpensTheLockWithoutTheHost) {
  ASSERT_NE(Board({.symbols = {{0, 120, 0, 90}, {300, 0, 45, 45}}}), nullptr);
  TapEmpty();
  TapAt(SymbolCircle(0));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onRotateCirclePress"));
  EXPECT_TRUE(InputLocked());
  TapAt(SymbolCircle(0));  // not heard: the turn holds the lock
  RunFor(0.25 + kFrame);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(Degrees("Symbol0"), 60);
  for (int k = 0; k < 2; ++k) {
    TapAt(SymbolSelf(0));
    RunFor(0.25 + kFrame);
  }
  TapAt(SymbolCircle(0));
  RunFor(0.25 + kFrame);
  EXPECT_EQ(Degrees("Symbol0"), 120);
  EXPECT_EQ(Degrees("Piece0a"), 90);
  EXPECT_EQ(Degrees("Piece0b"), 90);  // every piece about its own centre
  EXPECT_EQ(Local("Piece0b"), engine::Vector3(0.6f, 0, 0));
  TapAt(SymbolCircle(1));
  RunFor(0.25 + kFrame);
  EXPECT_EQ(Degrees("Symbol1"), 0);  // 300 + 60 reads 0 exactly
  TakeJournal();

  TapAt(kSymbolMerge);
  RunFor(0.5 + 0.25 + 0.5 + 2 * kFrame);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMergePress", "correct 0", "correct 1", "onFinish"));
  EXPECT_THAT(TakeHeard(), ElementsAre("Lock open", "Lights on"));
  EXPECT_FALSE(lock->canClick);
  EXPECT_TRUE(InputUnlocked());

  // Solved: a button still fires onClick, but nothing turns or merges.
  TapAt(SymbolCircle(0));
  TapAt(kSymbolMerge);
  RunFor(1);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick"));
  EXPECT_EQ(Degrees("Symbol0"), 120);
  EXPECT_EQ(Degrees("Merge"), 0);
  EXPECT_TRUE(InputUnlocked());
}

// Durations of 0 move nothing: the turn and the merge movement are skipped, the rest runs.
TEST_F(PuzzleLockTest, ZeroDurationsMoveNothing) {
  ASSERT_NE(Board({.symbols = {{0, 0, 0, 0}}, .turnTime = 0, .mergeTime = 0}), nullptr);
  TapEmpty();
  TapAt(SymbolCircle(0));
  TapAt(SymbolSelf(0));
  EXPECT_EQ(Degrees("Symbol0"), 0);
  EXPECT_EQ(Degrees("Piece0a"), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(lock->canClick);
  TapAt(kSymbolMerge);
  EXPECT_EQ(Local("Piece0a"), engine::Vector3(-0.6f, 0, 0));
  EXPECT_EQ(Degrees("Merge"), 0);
  EXPECT_EQ(Count("correct 0"), 1);  // tested at once
  EXPECT_TRUE(InputLocked());        // for the hold
  RunFor(0.25 + kFrame);
  EXPECT_EQ(Count("onFinish"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(PuzzleLockTest, ItTakesNoPressesUntilWiringLetsItPlay) {
  ASSERT_NE(Board({.canPlay = false}), nullptr);
  TapEmpty();
  TapAt(SymbolCircle(0));
  TapAt(kSymbolMerge);
  EXPECT_THAT(journal, IsEmpty());
  Broadcast("Open");
  EXPECT_TRUE(lock->canPlay);
  TapAt(SymbolCircle(0));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onRotateCirclePress"));
  RunFor(0.5);
  EXPECT_EQ(Degrees("Symbol0"), 60);
  EXPECT_TRUE(InputUnlocked());
}

// A zone closed in the middle of a move: the turn lands at its end (the symbol stays on its
// steps), a merge lands spread out, and the lock plays on when the zone opens again.
TEST_F(PuzzleLockTest, AMoveCutShortLandsAndTheLockPlaysOn) {
  ASSERT_NE(Board({.symbols = {{0, 60, 0, 0}}}), nullptr);
  TapEmpty();
  TapAt(SymbolCircle(0));
  RunFor(0.125);
  lock->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(Degrees("Symbol0"), 60);
  lock->gameObject().SetActive(true);
  EXPECT_TRUE(lock->canClick);

  TapAt(kSymbolMerge);
  RunFor(0.25);
  lock->gameObject().SetActive(false);
  lock->gameObject().SetActive(true);
  EXPECT_EQ(Local("Piece0a"), engine::Vector3(-0.6f, 0, 0));
  EXPECT_EQ(Degrees("Merge"), 0);
  EXPECT_TRUE(InputUnlocked());
  TakeJournal();
  TapAt(kSymbolMerge);
  RunFor(1.5);
  EXPECT_THAT(journal, ElementsAre("onClick", "onMergePress", "correct 0", "onFinish"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
