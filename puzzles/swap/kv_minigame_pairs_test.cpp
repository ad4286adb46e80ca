/*
 * Plays a board of four tappable parts in two pairs through simulated taps, and checks the picks,
 * the pair lists, the parts left in the scene and the order of events. PairsBoard writes the board
 * as JSON text; the fixture's Board() loads it, adds a marker and a stray puzzle, and hooks
 * listeners that write to a journal. The tests then tap at fixed positions, let time pass, and
 * compare the journal and the log. Because the picks are static, a test that starts a new board
 * relies on the last one having left them empty.
 */
#include "puzzles/swap/kv_minigame_pairs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/animator.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;
using engine::testing::kFrame;

// Parts A1, B1, A2, B2 in a row at x -3, -1, 1, 3 (y 1), each a 1 x 1 world button whose click
// calls the board's SelectPart with the part, and an animator (disabled: the selection
// animation). A1 pairs with A2, B1 with B2. `boardComponents` go on the board's object before
// the board (e.g. its own marker).
std::string PairsBoard(const Json& extra = Json::object(), Json boardComponents = Json::array()) {
  const char* names[] = {"A1", "B1", "A2", "B2"};
  Json parts = Json::array();
  // The x of -3 + 2 * i gives -3, -1, 1, 3, so the order of the names has to agree with the
  // constants kA1 to kB2 below.
  for (int i = 0; i < 4; ++i) {
    const std::string id = names[i];
    parts.push_back({{"id", id},
                     {"name", id},
                     {"position", {-3 + 2 * i, 1, 0}},
                     {"components",
                      {{{"type", "BoxCollider2D"}},
                       {{"type", "Animator"}, {"enabled", false}},
                       {{"type", "Button"},
                        {"fields", {{"onClick", {{{"target", GridBoard::Ref("pairs")}, {"method", "SelectPart"}, {"arg", GridBoard::Ref(id)}}}}}}}}}});
  }
  // Partners share an index: A1 and A2 at 0, B1 and B2 at 1. The event delay of 0.5 s is longer
  // than the default removal of 0.25 s, so a test can see the destruction and the event apart.
  Json fields{{"firstPairs", {GridBoard::Ref("A1"), GridBoard::Ref("B1")}},
              {"secondPairs", {GridBoard::Ref("A2"), GridBoard::Ref("B2")}},
              {"onFoundPairEvent", {{"delayTime", 0.5}}}};
  // A key in `extra` replaces the whole default value: a one-entry firstPairs gives a board with
  // one first half, not three.
  for (auto& [key, value] : extra.items()) fields[key] = value;
  boardComponents.push_back({{"type", "KvMinigamePairs"}, {"id", "pairs"}, {"fields", fields}});
  // Parts and board are separate roots, so switching the Board object off stops the board without
  // switching off the parts.
  Json doc{{"objects", {{{"name", "Parts"}, {"children", parts}}, {{"name", "Board"}, {"components", boardComponents}}}}};
  return doc.dump();
}

const engine::Vector3 kA1{-3, 1, 0}, kB1{-1, 1, 0}, kA2{1, 1, 0}, kB2{3, 1, 0};

// The wait lets the first removal (0.25 s) end: until then A1 is still held as the first pick, and
// B2 would be tested against it. The second pair is tapped in reverse order.
MINIGAME_CONTRACT(KvMinigamePairs, {.board = PairsBoard(), .solve = [](MinigameHarness& h, KvMinigamePairs&) {
                                      h.TapAt(kA1);
                                      h.TapAt(kA2);
                                      h.RunFor(0.5);
                                      h.TapAt(kB2);
                                      h.TapAt(kB1);
                                    }});

class MinigamePairsTest : public MinigameHarness {
 public:
  // Gives null when the board can't be loaded, so callers assert on it. The listeners are added
  // before the first Step, which puts events of that frame in the journal too.
  KvMinigamePairs* Board(const Json& extra = Json::object()) {
    board = AuthorComponent<KvMinigamePairs>(PairsBoard(extra));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Pairs");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    // The listener sits on the inner scene event, so "found" is noted when the event fires after
    // its delay, not when the pair is recognised.
    board->onFoundPairEvent.eventToTrigger.AddListener([this] { journal.push_back("found"); });
    Step();
    return board;
  }
  engine::SceneObject* Part(const char* name) { return scene().Find(name); }
  // The part must still exist: a destroyed one is not found, and the null result would be
  // dereferenced.
  bool Animating(const char* name) { return Part(name)->GetComponent<engine::Animator>()->enabled(); }
  std::vector<std::string> Names(const std::vector<engine::Ref<engine::SceneObject>>& list) {
    std::vector<std::string> names;
    for (const auto& o : list) names.push_back(o ? o->name() : "-");
    return names;
  }

  KvMinigamePairs* board = nullptr;
};

TEST_F(MinigamePairsTest, EitherTapOrderRemovesAPairAndTheLastPairFinishesOnce) {
  ASSERT_NE(Board(), nullptr);
  // A tap beside the parts must pick nothing; the journal read further down would show a third
  // "onClick".
  TapEmpty();
  TapAt(kA2);  // a second half first
  EXPECT_EQ(KvMinigamePairs::firstClicked.get(), Part("A2"));
  EXPECT_TRUE(Animating("A2"));
  PressAt(kA1);
  ReleaseTouch();  // the button's click: the pair is found; it leaves the lists at the end of the frame
  EXPECT_THAT(Names(board->firstPairs), ElementsAre("B1"));
  EXPECT_THAT(Names(board->secondPairs), ElementsAre("B2"));
  EXPECT_FALSE(Animating("A1"));
  // Half of the 0.25 s removal, so the scale should be near 0.5; the wide bounds leave room for a
  // few frames.
  RunFor(0.125);
  const float half = Part("A1")->transform().localScale().x;
  EXPECT_GT(half, 0.3f);
  EXPECT_LT(half, 0.7f);
  RunFor(0.125);
  EXPECT_EQ(Part("A1"), nullptr);  // destroyed after destroyAnimationDuration
  EXPECT_EQ(Part("A2"), nullptr);
  EXPECT_EQ(KvMinigamePairs::firstClicked.get(), nullptr);
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick"));
  // The journal just read has no "found" yet; this run lets the 0.5 s delay pass.
  RunFor(0.5);
  EXPECT_THAT(TakeJournal(), ElementsAre("found"));  // after its delay

  TapAt(kB1);
  TapAt(kB2);
  RunFor(0.5);
  EXPECT_EQ(Part("B1"), nullptr);
  // The log has not been cleared since the start, so a count of 1 also rules out a finish after
  // the first pair.
  EXPECT_EQ(log.Count(KvMinigamePairs::kFinishedLog), 1);
  // The last pair's found event comes before the finish, and never after it.
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "found", "complete Pairs"));
  RunFor(1);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  // Right pairs leave their trace as info lines: no warning.
  EXPECT_EQ(log.CountContaining("KV: First :", engine::LogLevel::Info), 2);
  EXPECT_EQ(log.CountContaining("", engine::LogLevel::Warning), 0) << log.Dump();
}

TEST_F(MinigamePairsTest, NoPairOrTheSamePartAgainResetsThePicksAtTheEndOfTheFrame) {
  struct Case {
    const char* what;
    engine::Vector3 first, second;
    bool twice;  // the second tap is on the first pick
  };
  // A1 and B2 come from different lists but stand at index 0 and 1, so being in opposite lists is
  // not enough to make a pair.
  const Case cases[] = {{"two first halves", kA1, kB1, false},
                        {"halves of two pairs", kA1, kB2, false},
                        {"two second halves", kA2, kB2, false},
                        {"the first pick again", kB1, kB1, true}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(), nullptr) << c.what;
    TapAt(c.first);
    // Kept apart from the static pick, which the second tap clears.
    engine::SceneObject* first = KvMinigamePairs::firstClicked.get();
    ASSERT_NE(first, nullptr);
    first->transform().SetLocalScale({1.3f, 1.3f, 1});  // as the selection animation leaves it
    first->transform().SetLocalEulerAngles({0, 0, 10});
    // Drops the lines of earlier rounds, so the count below belongs to this case. Tapping the same
    // part again resets it without the wrong-pair line.
    log.Clear();
    TapAt(c.second);
    EXPECT_EQ(log.Count(KvMinigamePairs::kWrongPairLog), c.twice ? 0 : 1) << c.what;
    EXPECT_EQ(KvMinigamePairs::firstClicked.get(), nullptr) << c.what;
    EXPECT_EQ(KvMinigamePairs::secondClicked.get(), nullptr) << c.what;
    EXPECT_EQ(first->transform().localScale(), engine::Vector3(1, 1, 1)) << c.what;
    EXPECT_EQ(first->transform().localEulerAngles().z, 0) << c.what;
    EXPECT_FALSE(first->GetComponent<engine::Animator>()->enabled()) << c.what;
    EXPECT_EQ(board->firstPairs.size(), 2u) << c.what;
    EXPECT_EQ(Count("onClick"), 2) << c.what;
    // The next round authors parts with the same names at the same places; old ones left behind
    // could be found or tapped instead.
    scene().DestroyImmediate(scene().Find("Parts"));
    scene().DestroyImmediate(&board->gameObject());
    scene().DestroyImmediate(&stray->gameObject());
    journal.clear();
  }
}

TEST_F(MinigamePairsTest, ATapDuringARemovalPairsWithThePickStillHeld) {
  ASSERT_NE(Board(), nullptr);
  TapAt(kA1);
  TapAt(kA2);
  TapAt(kB1);  // A1 is still picked while it shrinks: A1 and B1 are no pair
  EXPECT_EQ(log.Count(KvMinigamePairs::kWrongPairLog), 1);
  RunFor(0.5);
  EXPECT_EQ(Part("A1"), nullptr);  // the removal goes on; the reset skipped nothing that exists
  EXPECT_EQ(Part("B1")->transform().localScale(), engine::Vector3(1, 1, 1));
  EXPECT_FALSE(Animating("B1"));
  EXPECT_EQ(KvMinigamePairs::firstClicked.get(), nullptr);
  // B1 has to be a fresh first pick here. The finish below also shows that the interrupted first
  // pair did leave the lists.
  TapAt(kB1);
  TapAt(kB2);
  RunFor(0.5);
  EXPECT_EQ(Count("complete Pairs"), 1);
}

TEST_F(MinigamePairsTest, ABoardClosedDuringTheLastRemovalStillFinishes) {
  ASSERT_NE(Board({{"firstPairs", {GridBoard::Ref("A1")}}, {"secondPairs", {GridBoard::Ref("A2")}}}), nullptr);
  TapAt(kA1);
  TapAt(kA2);
  // Half of the removal, so the board closes while both parts are still shrinking.
  RunFor(0.125);
  board->gameObject().SetActive(false);
  // One frame is far shorter than the 0.125 s left, so the parts are gone because of the close and
  // not because the shrinking ran out.
  Step();
  EXPECT_EQ(Part("A1"), nullptr);
  EXPECT_EQ(Part("A2"), nullptr);
  EXPECT_TRUE(board->firstPairs.empty());
  EXPECT_EQ(Count("complete Pairs"), 1);
  EXPECT_EQ(KvMinigamePairs::firstClicked.get(), nullptr);
}

TEST_F(MinigamePairsTest, AnInSceneBoardMakesItsOwnMarkerCurrentWhenItWakes) {
  ASSERT_NE(host, nullptr);
  // With no current minigame left, the one found below can only have come from the board itself.
  host->SetMinigame(nullptr);
  // Loaded without Board(), which would add a second marker to the object.
  auto* pairs = AuthorComponent<KvMinigamePairs>(
      PairsBoard({{"inScene", true}}, Json::array({{{"type", "InteractableCollection"}, {"fields", {{"interactableName", "Pairs"}}}},
                                                   {{"type", "MinigameObject"}}})));
  ASSERT_NE(pairs, nullptr);
  EXPECT_EQ(host->currentMinigame.get(), pairs->GetComponent<MinigameObject>());
  // Set by hand so that the false at the end proves a change.
  host->currentMinigame->isActive = true;
  TapAt(kA1);
  TapAt(kA2);
  RunFor(0.5);
  TapAt(kB1);
  TapAt(kB2);
  RunFor(1);
  EXPECT_EQ(log.Count(KvMinigamePairs::kFinishedLog), 1);
  EXPECT_FALSE(host->currentMinigame->isActive);  // the host finished the board's own marker
}

}  // namespace
}  // namespace minigame_testing
