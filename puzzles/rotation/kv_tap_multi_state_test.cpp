/*
 * Plays a KvTapMultiState board with simulated taps and checks which state objects are active,
 * what the journal recorded and whether input is free again. TapStatesBoard turns a list of
 * StatesItem into scene JSON, the fixture's Board loads it and hooks the board's events into the
 * journal, and the tests then tap, run frames and compare. The journal holds names in the order
 * they happened, so its checks cover order as well as number. Each TEST_F also compares
 * stray->presses with the number of taps it made, counting those on empty space and those the
 * board refused.
 */
#include "puzzles/rotation/kv_tap_multi_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "presentation/kv_sprite_fader.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// One item of a test board. The defaults make an item of two states that shows state 0 and is
// already right, so a test names only the fields it cares about. `shown` decides which object is
// active, while `authored` is written to currentState, and the two may disagree on purpose.
struct StatesItem {
  int states = 2;
  int shown = 0;  // the active state object; -1: none
  int correct = 0;
  int extras = 0;   // entries of additionalState (one object each); 0: none
  int authored = 0;  // currentState as authored
};

// Item k's button is "Button<k>", a 1 x 1 box at (2k, 0); its state objects "S<k>_<s>" and its
// additional objects "E<k>_<s>" (each with a sprite) are children of the button, the shown
// state's active.
std::string TapStatesBoard(const std::vector<StatesItem>& items, const Json& fields = Json::object()) {
  // `fields` is laid over the board component's own defaults at the end, so a test can close the
  // board with canPlay false or turn on fading without repeating the item list.
  Json objects = Json::array();
  Json list = Json::array();
  for (size_t k = 0; k < items.size(); ++k) {
    const StatesItem& it = items[k];
    const std::string n = std::to_string(k);
    Json children = Json::array(), states = Json::array(), extras = Json::array();
    // Adds one child to the button and returns the reference to it, so the object and the list
    // entry that points at it can't drift apart. With `shown` at -1 no index matches and every
    // child starts inactive.
    auto child = [&](const std::string& name, int s) {
      children.push_back({{"id", name}, {"name", name}, {"active", s == it.shown}, {"components", {{{"type", "SpriteRenderer"}}}}});
      return GridBoard::Ref(name);
    };
    for (int s = 0; s < it.states; ++s) states.push_back(child("S" + n + "_" + std::to_string(s), s));
    // Each additional entry holds a single object, active for the same index as the states. With
    // shown 0 and three extras, E0_0 starts active and E0_1 and E0_2 inactive.
    for (int s = 0; s < it.extras; ++s)
      extras.push_back({{"objOfState", {child("E" + n + "_" + std::to_string(s), s)}}});
    objects.push_back({{"id", "button" + n},
                       {"name", "Button" + n},
                       {"position", {2.0f * float(k), 0, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children", children}});
    Json entry{{"button", GridBoard::Ref("button" + n)}, {"state", states}, {"correctState", it.correct},
               {"currentState", it.authored}};
    // The key is left out when there are no extras, so such an item keeps the component's own
    // default.
    if (it.extras > 0) entry["additionalState"] = extras;
    list.push_back(entry);
  }
  Json f{{"canPlay", true}, {"obj", list}};
  // Runs after the defaults are set, so a key present in both takes the test's value.
  for (auto& [key, value] : fields.items()) f[key] = value;
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "KvTapMultiState"}, {"fields", f}}}}});
  return Json{{"objects", objects}}.dump();
}

// One item a state away from its correct one.
MINIGAME_CONTRACT(KvTapMultiState, {.board = TapStatesBoard({{.correct = 1}}),
                                    .solve = [](MinigameHarness& h, KvTapMultiState&) { h.TapAt({0, 0, 0}); }});

class TapStatesTest : public MinigameHarness {
 public:
  // Returns null when the component can't be made, which is why callers wrap it in ASSERT_NE
  // before touching `board`. The marker, the stray puzzle and the event notes are in place before
  // the first Step, so anything the board did in its first frame would be in the journal too.
  KvTapMultiState* Board(const std::vector<StatesItem>& items, const Json& fields = Json::object()) {
    board = AuthorComponent<KvTapMultiState>(TapStatesBoard(items, fields));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "States");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    Note(board->onFinish, "onFinish");
    Step();
    return board;
  }
  // Lets one test build several boards in turn: the names are the same each time, and leftovers
  // would be found by the next lookups. The buttons go first because the loop reads board->obj,
  // which needs the board alive. `board` must not be used afterwards until Board sets it again.
  void Clear() {
    for (size_t k = 0; k < board->obj.size(); ++k) scene().DestroyImmediate(scene().Find("Button" + std::to_string(k)));
    for (const char* name : {"Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
  // Matches the button positions written by TapStatesBoard: item 1 is at x = 2, so neighbouring 1
  // x 1 boxes leave a gap of 1 and a tap hits one item only.
  static engine::Vector3 At(int k) { return {2.0f * float(k), 0, 0}; }
  // A state or additional object by name (Find sees active objects only).
  engine::SceneObject* O(const std::string& name) {
    // Goes through the board's own references, which also reach inactive objects. Empty references
    // are skipped.
    for (const KvTapMultiState::State& item : board->obj) {
      for (const auto& o : item.state)
        if (o && o->name() == name) return o.get();
      for (const KvTapMultiState::AdditionalObj& extra : item.additionalState)
        for (const auto& o : extra.objOfState)
          if (o && o->name() == name) return o.get();
    }
    // A misspelt name has to fail here, because Shown answers false for a null object and an
    // EXPECT_FALSE on it would otherwise pass.
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  bool Shown(const std::string& name) {
    engine::SceneObject* o = O(name);
    return o && o->activeSelf();
  }
  float Alpha(const std::string& name) {
    engine::SceneObject* o = O(name);
    // -1 lies outside the alpha range, so a missing object can't pass for a transparent one. The
    // renderer is used unchecked because every state and additional object is written with one.
    return o ? o->GetComponent<engine::SpriteRenderer>()->alpha() : -1;
  }
  // CanPlay as authored wiring sets it.
  void WireCanPlay(bool value) {
    // Goes through the property by its name, as an event in a scene would, so the test also covers
    // that "CanPlay" is registered and not just that the field can be set.
    engine::PersistentCall call{board, "CanPlay", true, engine::Value(value)};
    engine::detail::InvokePersistentCall(call, {});
  }

  KvTapMultiState* board = nullptr;
};

// Item 0 steps from 2 to 0, since (2 + 1) % 3 = 0, which is its correct state. Item 1 steps from 0
// to 1 and completes the board.
TEST_F(TapStatesTest, ATapAdvancesTheItemAndWrapsAndTheLastRightItemWins) {
  ASSERT_NE(Board({{.states = 3, .shown = 2, .correct = 0}, {.states = 2, .shown = 0, .correct = 1}},
                  {{"canPlay", false}}),
            nullptr);
  // The authored value is 0 here, so 2 can only come from the object that is active.
  EXPECT_EQ(board->obj[0].currentState, 2);  // from the active object
  TapEmpty();
  TapAt(At(0));  // closed until wiring opens the board
  EXPECT_TRUE(Shown("S0_2"));
  WireCanPlay(true);
  EXPECT_TRUE(board->canPlay);
  TapAt(At(0));
  EXPECT_EQ(board->obj[0].currentState, 0);
  EXPECT_TRUE(Shown("S0_0"));
  EXPECT_FALSE(Shown("S0_2"));
  EXPECT_TRUE(board->canClick);  // right, but the other item is not
  // Taking the journal also empties it, so the next check sees only what the following tap adds.
  // The refused tap left no onClick here.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  TapAt(At(1));
  EXPECT_TRUE(Shown("S1_1"));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onFinish", "complete States"));
  EXPECT_FALSE(board->canClick);
  TapAt(At(1));  // won: no more taps
  EXPECT_TRUE(Shown("S1_1"));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  // One empty tap, one while closed, two that count and one after the win.
  EXPECT_EQ(stray->presses, 5);
}

// The states run 1, 2, 0, 1, so the third tap is the first that ends on the correct one. Being
// right at load does not count as a win.
TEST_F(TapStatesTest, ABoardRightFromTheStartIsWonOnlyAfterACycleBackToIt) {
  ASSERT_NE(Board({{.states = 3, .shown = 1, .correct = 1}}), nullptr);
  TapEmpty();
  // Gives a win that needs no tap time to show itself before the journal is checked.
  RunFor(0.5);
  EXPECT_THAT(journal, IsEmpty());
  TapAt(At(0));
  TapAt(At(0));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick"));
  TapAt(At(0));
  EXPECT_TRUE(Shown("S0_1"));
  EXPECT_THAT(journal, ElementsAre("onClick", "onFinish", "complete States"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

// With three states only three extras follow the tap. Two or four leave E0_0 active and E0_1
// inactive, while the states themselves still advance.
TEST_F(TapStatesTest, AdditionalObjectsChangeOnlyWhenTheyMatchTheStatesInNumber) {
  struct Case {
    int extras;
    bool switched;
  };
  for (const Case& c : {Case{3, true}, Case{2, false}, Case{4, false}}) {
    SCOPED_TRACE(c.extras);
    ASSERT_NE(Board({{.states = 3, .shown = 0, .correct = 2, .extras = c.extras}}), nullptr);
    TapEmpty();
    TapAt(At(0));
    EXPECT_FALSE(Shown("S0_0"));
    EXPECT_TRUE(Shown("S0_1"));
    EXPECT_EQ(Shown("E0_0"), !c.switched);
    EXPECT_EQ(Shown("E0_1"), c.switched);
    // The tap reaches state 1 and the correct one is 2, so no case ends in a win.
    EXPECT_THAT(journal, ElementsAre("onClick"));
    EXPECT_TRUE(InputUnlocked());
    // Board adds a new stray puzzle for each case, so the count starts again: one empty tap and
    // one on the item.
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

// With no active object to count from, the authored 1 stands, and the taps lead to 2 and then to
// 0, the correct state.
TEST_F(TapStatesTest, AnItemWithNoStateShownCountsFromItsAuthoredState) {
  ASSERT_NE(Board({{.states = 3, .shown = -1, .correct = 0, .authored = 1}}), nullptr);
  EXPECT_EQ(board->obj[0].currentState, 1);
  TapEmpty();
  TapAt(At(0));
  EXPECT_TRUE(Shown("S0_2"));
  EXPECT_EQ(board->obj[0].currentState, 2);
  TapAt(At(0));
  EXPECT_TRUE(Shown("S0_0"));
  EXPECT_FALSE(Shown("S0_2"));
  EXPECT_THAT(journal, ElementsAre("onClick", "onClick", "onFinish", "complete States"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(TapStatesTest, ACrossFadeAddsFadersAndTakesNoTapUntilItEnds) {
  ASSERT_NE(Board({{.correct = 1}, {.correct = 1}}, {{"fadeBetweenStates", true}, {"fadeDuration", 0.5}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  EXPECT_TRUE(Shown("S0_1"));  // shown at once, fading in
  for (const char* name : {"S0_0", "S0_1"}) {
    ASSERT_NE(O(name), nullptr);
    EXPECT_NE(O(name)->GetComponent<KvSpriteFader>(), nullptr);
  }
  // The tap has already used up some frames of the fade, so they are taken off the quarter second
  // to land on the middle of the half-second fade.
  RunFor(0.25 - 3 * kFrame);  // half way, with the tap's frames
  EXPECT_NEAR(Alpha("S0_0"), 0.5f, 1e-4f);
  EXPECT_NEAR(Alpha("S0_1"), 0.5f, 1e-4f);
  TapAt(At(1));  // during the fade
  // The tap is dropped, not queued: item 1 stays at 0, and the journal below holds only the first
  // onClick.
  EXPECT_EQ(board->obj[1].currentState, 0);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  RunFor(0.25);
  EXPECT_FALSE(Shown("S0_0"));
  // Compared exactly, unlike the values half way, because a finished fade must end on full alpha.
  EXPECT_EQ(Alpha("S0_1"), 1);
  EXPECT_TRUE(board->canClick);
  TapAt(At(1));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick"));
  RunFor(0.5 - 2 * kFrame);
  EXPECT_THAT(journal, IsEmpty());  // the win waits for the fade
  RunFor(2 * kFrame);
  EXPECT_THAT(journal, ElementsAre("onFinish", "complete States"));
  EXPECT_FALSE(Shown("S1_0"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

// Switching the board's object off in mid-fade has to finish the switch to state 1 at once, or
// both objects would stay half faded and the board would refuse taps.
TEST_F(TapStatesTest, ACrossFadeCutShortByClosingTheZoneLands) {
  ASSERT_NE(Board({{.states = 3, .correct = 2}}, {{"fadeBetweenStates", true}, {"fadeDuration", 0.5}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  RunFor(0.125);
  // No frame runs between off and on, so the checks below see what the closing itself did and not
  // a fade that went on.
  board->gameObject().SetActive(false);
  board->gameObject().SetActive(true);
  EXPECT_FALSE(Shown("S0_0"));
  EXPECT_TRUE(Shown("S0_1"));
  EXPECT_EQ(Alpha("S0_1"), 1);
  EXPECT_TRUE(board->canClick);
  TapAt(At(0));
  // Longer than the fade, so the second one runs to its end and brings the win.
  RunFor(0.75);
  EXPECT_TRUE(Shown("S0_2"));
  EXPECT_THAT(journal, ElementsAre("onClick", "onClick", "onFinish", "complete States"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
