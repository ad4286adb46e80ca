/*
 * Checks the pair board by playing it: each test authors a small scene from JSON, taps at world
 * positions, lets time run and compares the journal of fired events with the expected order. The
 * shared contract gets a solving sequence and a way to lock input, while the fixture labels the
 * event lists so that a journal reads as a story of selections and connections. Waits are chosen
 * against pairCompareWait and timeToScale, so changing one of these numbers can move a check to
 * the wrong side of a verdict.
 */
#include "puzzles/boards/kv_pair_connect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// Pair A: "A1" at (-3, 1) with scale 1, "A2" at (3, 1) with scale 2. Pair B: "B1" at (-3, -1),
// "B2" at (3, -1). "X" at (0, 3) belongs to no pair. Selected objects grow to 3.
std::string PairBoard(const std::string& fields) {
  // `fields` is spliced between two commas, so it must hold at least one key and carry no comma at
  // either end; an empty string would leave invalid JSON.
  return R"({"objects": [
    {"id": "a1", "name": "A1", "position": [-3, 1, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "a2", "name": "A2", "position": [3, 1, 0], "scale": [2, 2, 1], "components": [{"type": "BoxCollider2D", "fields": {"size": [0.5, 0.5]}}]},
    {"id": "b1", "name": "B1", "position": [-3, -1, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "b2", "name": "B2", "position": [3, -1, 0], "components": [{"type": "BoxCollider2D"}]},
    {"id": "x", "name": "X", "position": [0, 3, 0], "components": [{"type": "BoxCollider2D"}]},
    {"name": "Board", "components": [{"type": "KvPairConnect", "fields": {"scaleTo": [3, 3, 1], )" +
                           fields + R"(, "pair": [
       {"first": {"ref": "a1"}, "second": {"ref": "a2"}}, {"first": {"ref": "b1"}, "second": {"ref": "b2"}}]}}]}]})";
}

// Both pairs tapped in turn solve it. The wiring locks input through the board (InputState)
// and its delayed release gives it back.
MINIGAME_CONTRACT(KvPairConnect, {.board = PairBoard(R"("pairCompareWait": 0.25, "enableInputDelay": 0.5)"),
                                  .solve =
                                      [](MinigameHarness& h, KvPairConnect&) {
                                        // Partners follow each other, and the 0.5 after each tap
                                        // outlasts the 0.25 comparison, so canClick is back before
                                        // the next tap.
                                        for (engine::Vector3 at : {engine::Vector3(-3, 1, 0), engine::Vector3(3, 1, 0),
                                                                   engine::Vector3(-3, -1, 0), engine::Vector3(3, -1, 0)}) {
                                          h.TapAt(at);
                                          h.RunFor(0.5);
                                        }
                                      },
                                  .lock = [](MinigameHarness&, KvPairConnect& b) {
                                    // Taps alone take no lock, so the contract's lock goes through
                                    // InputState; LateInputEnable lifts it 0.5 later.
                                    b.InputState(false);
                                    b.StartRoutine("LateInputEnable");
                                  }});

class PairConnectTest : public MinigameHarness {
 public:
  KvPairConnect* Board(const std::string& fields) {
    const std::string json = PairBoard(fields);
    // Callers wrap Board in ASSERT_NE, so a scene that fails to load stops the test before `board`
    // is used.
    if (!Author(json)) return nullptr;
    board = scene().Find("Board")->GetComponent<KvPairConnect>();
    // The marker's name comes back in the journal as "complete Pairs" once the board is solved.
    AddMarker(&board->gameObject(), "Pairs");
    Note(board->onClick, "onClick");
    Note(board->onFinish, "onFinish");
    for (int i = 0; i < 2; ++i) {
      KvPairConnect::Pair& p = board->pair[size_t(i)];
      // Index 0 is labelled A and index 1 B, matching the pair order in PairBoard.
      const std::string k = i == 0 ? "A" : "B";
      Note(p.onSelectFirst, "select " + k + "1");
      Note(p.onSelectSecond, "select " + k + "2");
      Note(p.onDeselectFirst, "deselect " + k + "1");
      Note(p.onDeselectSecond, "deselect " + k + "2");
      Note(p.onConnect, "connect " + k);
    }
    Step();
    return board;
  }
  // These positions repeat those in PairBoard and must change with them. Any unlisted name, not
  // just X, lands on X's spot.
  static engine::Vector3 At(const std::string& name) {
    if (name == "A1") return {-3, 1, 0};
    if (name == "A2") return {3, 1, 0};
    if (name == "B1") return {-3, -1, 0};
    if (name == "B2") return {3, -1, 0};
    return {0, 3, 0};
  }
  engine::Vector3 ScaleOf(const char* name) { return scene().Find(name)->transform().localScale(); }
  // An entry of `list` that runs `action` when it fires.
  static void OnFire(KvEventSystem& list, std::function<void()> action) {
    KvEvent entry;
    entry.eventToInvoke.AddListener(std::move(action));
    list.events.push_back(std::move(entry));
  }

  KvPairConnect* board = nullptr;
};

TEST_F(PairConnectTest, PartnersConnectAfterTheWaitWithTheDeselectionsFirst) {
  // atTap holds what both taps fire at once, atVerdict what follows when the wait ends.
  struct Case {
    bool showWrong;
    std::vector<std::string> atTap, atVerdict;
  };
  const Case cases[] = {
      {false, {"onClick", "select A1", "onClick"}, {"deselect A1", "connect A"}},
      {true, {"onClick", "select A1", "onClick", "select A2"}, {"deselect A2", "deselect A1", "connect A"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(std::string(R"("pairCompareWait": 0.5, "timeToScale": 0.125, "showWrongOnClick": )") +
                    (c.showWrong ? "true" : "false")),
              nullptr);
    TapAt(At("A1"));
    TapAt(At("A2"));
    EXPECT_THAT(TakeJournal(), ElementsAreArray(c.atTap)) << c.showWrong;
    EXPECT_FALSE(board->canClick);
    // Halfway through the 0.5 wait but twice the 0.125 scale time: the growth is complete and the
    // verdict still pending.
    RunFor(0.25);
    ExpectNear(ScaleOf("A1"), {3, 3, 1});
    // Without showWrongOnClick the second object is not highlighted, so A2 keeps its own scale of
    // 2.
    ExpectNear(ScaleOf("A2"), c.showWrong ? engine::Vector3(3, 3, 1) : engine::Vector3(2, 2, 1));
    EXPECT_THAT(TakeJournal(), IsEmpty());
    // Brings the total to 0.5, where the comparison resolves.
    RunFor(0.25);
    EXPECT_THAT(TakeJournal(), ElementsAreArray(c.atVerdict)) << c.showWrong;
    EXPECT_TRUE(board->pair[0].isConnected);
    EXPECT_TRUE(board->canClick);
    EXPECT_EQ(board->selectedObject.get(), nullptr);
    RunFor(0.25);
    // Each object shrinks back to its own scale.
    ExpectNear(ScaleOf("A1"), {1, 1, 1});
    ExpectNear(ScaleOf("A2"), {2, 2, 1});
    // The next case authors the same names again, so the old objects must go first or a lookup by
    // name could meet them.
    for (const char* name : {"A1", "A2", "B1", "B2", "X", "Board"}) scene().DestroyImmediate(scene().Find(name));
  }
}

TEST_F(PairConnectTest, AnythingButThePartnerDropsTheSelectionAfterTheWait) {
  struct Case {
    const char* second;
    std::vector<std::string> journal;
  };
  // B1 is a wrong partner and gets its own select and deselect. Tapping A1 twice is no second
  // object, so just one deselect follows.
  const Case cases[] = {
      {"B1", {"onClick", "select A1", "onClick", "select B1", "deselect B1", "deselect A1"}},
      {"A1", {"onClick", "select A1", "onClick", "deselect A1"}},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board(R"("pairCompareWait": 0.25, "showWrongOnClick": true)"), nullptr);
    TapAt(At("A1"));
    TapAt(At(c.second));
    RunFor(0.3);
    EXPECT_THAT(TakeJournal(), ElementsAreArray(c.journal)) << c.second;
    EXPECT_FALSE(board->pair[0].isConnected);
    EXPECT_FALSE(board->pair[1].isConnected);
    EXPECT_EQ(board->selectedPairId, -1);
    EXPECT_TRUE(board->canClick);
    for (const char* name : {"A1", "A2", "B1", "B2", "X", "Board"}) scene().DestroyImmediate(scene().Find(name));
  }
}

TEST_F(PairConnectTest, NoScaleTimeChangesNoScaleButFiresTheEvents) {
  // A zero timeToScale keeps ScaleCo's loop from running, while SelectPart still fires the events.
  ASSERT_NE(Board(R"("pairCompareWait": 0.25, "timeToScale": 0, "showWrongOnClick": true)"), nullptr);
  TapAt(At("A1"));
  TapAt(At("A2"));
  ExpectNear(ScaleOf("A1"), {1, 1, 1});
  ExpectNear(ScaleOf("A2"), {2, 2, 1});
  RunFor(0.3);
  ExpectNear(ScaleOf("A2"), {2, 2, 1});
  EXPECT_EQ(Count("select A2"), 1);
  EXPECT_EQ(Count("deselect A2"), 1);
  EXPECT_EQ(Count("connect A"), 1);
}

TEST_F(PairConnectTest, TapsOutsideThePairsOrOnConnectedMembersChangeNothing) {
  // With no wait PressedCo has nothing to suspend on, so a single Step is enough for the verdict.
  ASSERT_NE(Board(R"("pairCompareWait": 0)"), nullptr);
  TapAt(At("X"));
  EXPECT_EQ(board->selectedObject.get(), nullptr);
  TapAt(At("A1"));
  TapAt(At("A2"));
  Step();
  // Drops the events of connecting pair A, leaving the final check with later taps only.
  TakeJournal();
  TapAt(At("A1"));  // connected: not selectable
  EXPECT_EQ(board->selectedObject.get(), nullptr);
  TapAt(At("B1"));
  TapAt(At("X"));   // outside: the selection stays
  TapAt(At("A2"));  // connected: the selection stays
  EXPECT_EQ(board->selectedObject->name(), "B1");
  EXPECT_TRUE(board->canClick);
  // One onClick for three taps since the last emptying that reached an open board: Pressed returns
  // before firing it for X and for the connected A2.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "select B1"));
}

TEST_F(PairConnectTest, TheLastPairFinishesWithoutTheLateInputRelease) {
  ASSERT_NE(Board(R"("enableInputOnConnect": true, "enableInputDelay": 0.5)"), nullptr);
  // The scene's wiring locks the input when a pair connects.
  for (auto& p : board->pair) OnFire(p.onConnect, [this] { board->InputState(false); });
  TapAt(At("A1"));
  TapAt(At("A2"));
  Step();
  EXPECT_FALSE(input->isBlockerActive());
  // Matches enableInputDelay, so the release started by the first connection is due.
  RunFor(0.5);
  EXPECT_TRUE(input->isBlockerActive());  // released late
  TakeJournal();
  TapAt(At("B1"));
  TapAt(At("B2"));
  Step();
  // showWrongOnClick is off by default, hence no "select B2" after the second click.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "select B1", "onClick", "deselect B1", "connect B", "onFinish",
                                         "complete Pairs"));
  // Twice the release delay, long enough for a wrongly started routine to show itself.
  RunFor(1);
  EXPECT_FALSE(input->isBlockerActive());  // no late release after the solve
  EXPECT_FALSE(board->canClick);
  // Lifts the global lock first, so the silence after the tap comes from the finished board and
  // not from blocked input.
  board->InputState(true);
  TapAt(At("A1"));
  EXPECT_THAT(TakeJournal(), IsEmpty());
}

TEST_F(PairConnectTest, InputStateSetsOrLiftsTheLockOnlyWhenItMustChange) {
  struct Case {
    bool lockedBefore, state, lockedAfter;
  };
  // The four rows cover each mix of lock and request; the lock afterwards is the opposite of
  // `state` in all of them.
  const Case cases[] = {{true, true, false}, {false, false, true}, {false, true, false}, {true, false, true}};
  ASSERT_NE(Board(R"("pairCompareWait": 0)"), nullptr);
  for (const Case& c : cases) {
    c.lockedBefore ? input->DisableInputs() : input->EnableInputs();
    board->InputState(c.state);
    EXPECT_EQ(!input->isBlockerActive(), c.lockedAfter) << c.lockedBefore << " " << c.state;
  }
}

TEST_F(PairConnectTest, DisablingRestoresTheSelectedObjectsScaleAtOnce) {
  ASSERT_NE(Board(R"("timeToScale": 0.125)"), nullptr);
  TapAt(At("A2"));
  // Lets the 0.125 growth finish, so the scale is at its full 3 before the board is disabled.
  RunFor(0.25);
  ExpectNear(ScaleOf("A2"), {3, 3, 1});
  // No time passes before the next check, so the restoration has to happen within OnDisable
  // itself.
  board->SetEnabled(false);
  ExpectNear(ScaleOf("A2"), {2, 2, 1});
}

}  // namespace
}  // namespace minigame_testing
