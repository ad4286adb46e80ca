#include "puzzles/rotation/kv_switcher.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

// Switch k is "Switch<k>", a 1 x 1 box at (2k, 0) (the tap target), with its handle "Handle<k>"
// as a child at its origin. Entry k of `switchers` has the fields of entries[k] over a track of
// four notches of 1 (startPos 0, endPos 4), starting at notch 0, a move taking a quarter second.
std::string SwitcherBoard(const std::vector<Json>& entries, const Json& fields = Json::object()) {
  Json objects = Json::array();
  Json switchers = Json::array();
  for (size_t k = 0; k < entries.size(); ++k) {
    const std::string n = std::to_string(k);
    objects.push_back({{"id", "switch" + n},
                       {"name", "Switch" + n},
                       {"position", {2.0f * float(k), 0, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}},
                       {"children", {{{"id", "handle" + n}, {"name", "Handle" + n}}}}});
    Json s{{"coll", GridBoard::Ref("switch" + n)},
           {"obj", GridBoard::Ref("handle" + n)},
           {"startPos", {0, 0, 0}},
           {"endPos", {0, 4, 0}},
           {"segments", 4},
           {"finalSegment", 0},
           {"animationDuration", 0.25},
           {"currSegment", 0}};
    for (auto& [key, value] : entries[k].items()) s[key] = value;
    switchers.push_back(s);
  }
  Json f{{"switchers", switchers}};
  for (auto& [key, value] : fields.items()) f[key] = value;
  objects.push_back({{"name", "Board"}, {"components", {{{"type", "KvSwitcher"}, {"fields", f}}}}});
  return Json{{"objects", objects}}.dump();
}

// One switch a notch below its target.
MINIGAME_CONTRACT(KvSwitcher, {.board = SwitcherBoard({{{"finalSegment", 1}}}),
                               .solve = [](MinigameHarness& h, KvSwitcher&) { h.TapAt({0, 0, 0}); }});

class SwitcherTest : public MinigameHarness {
 public:
  KvSwitcher* Board(const std::vector<Json>& entries, const Json& fields = Json::object()) {
    board = AuthorComponent<KvSwitcher>(SwitcherBoard(entries, fields));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Switches");
    AddStrayPuzzle();
    for (size_t k = 0; k < board->switchers.size(); ++k)
      for (size_t n = 0; n < board->switchers[k].eventsOnSegment.size(); ++n)
        Note(board->switchers[k].eventsOnSegment[n], "switch" + std::to_string(k) + " to " + std::to_string(n));
    Step();
    return board;
  }
  static engine::Vector3 At(int k) { return {2.0f * float(k), 0, 0}; }
  float Y(int k) { return scene().Find("Handle" + std::to_string(k))->transform().localPosition().y; }
  int Notch(int k) const { return board->switchers[size_t(k)].currSegment; }

  KvSwitcher* board = nullptr;
};

// `count` empty event lists, one per notch.
Json SegmentEvents(int count) {
  Json lists = Json::array();
  for (int n = 0; n < count; ++n) lists.push_back(Json::object());
  return lists;
}

TEST_F(SwitcherTest, ASwitchBouncesBetweenItsEndNotchesAndFinishesOnceAtItsTarget) {
  ASSERT_NE(Board({{{"finalSegment", 3}, {"eventsOnSegment", SegmentEvents(4)}}}), nullptr);
  TapEmpty();
  EXPECT_THAT(journal, IsEmpty());
  std::vector<int> notches;
  std::vector<float> heights;
  for (int tap = 0; tap < 7; ++tap) {
    TapAt(At(0));
    RunFor(0.5);
    notches.push_back(Notch(0));
    heights.push_back(Y(0));
  }
  EXPECT_THAT(notches, ElementsAre(1, 2, 3, 2, 1, 0, 1));
  EXPECT_THAT(heights, ElementsAre(1, 2, 3, 2, 1, 0, 1));
  // Each notch's events as the move toward it begins; the board finished at the first arrival on
  // notch 3 and stays playable, but reports no second time.
  EXPECT_THAT(journal, ElementsAre("switch0 to 1", "switch0 to 2", "switch0 to 3", "complete Switches", "switch0 to 2",
                                   "switch0 to 1", "switch0 to 0", "switch0 to 1"));
  EXPECT_TRUE(board->canPlay);
  TakeJournal();
  TapAt(At(0));
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_EQ(Notch(0), 3);
  EXPECT_THAT(journal, ElementsAre("switch0 to 2", "switch0 to 3"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 10);
}

TEST_F(SwitcherTest, AllSwitchesShareOneDirection) {
  // Switch 0 starts a notch below its top, switch 1 in mid-track.
  ASSERT_NE(Board({{{"currSegment", 2}}, {{"currSegment", 1}}}), nullptr);
  TapEmpty();
  TapAt(At(0));  // up to the top
  RunFor(0.5);
  TapAt(At(0));  // turns down
  RunFor(0.5);
  EXPECT_EQ(Notch(0), 2);
  EXPECT_FALSE(board->direction);
  TapAt(At(1));  // mid-track: down as well
  RunFor(0.5);
  EXPECT_EQ(Notch(1), 0);
  EXPECT_EQ(Y(1), -1);  // a notch below where it was authored
  TapAt(At(1));  // at its bottom it turns up, and so does everyone
  RunFor(0.5);
  EXPECT_EQ(Notch(1), 1);
  EXPECT_TRUE(board->direction);
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_EQ(Notch(0), 3);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 6);
}

TEST_F(SwitcherTest, ATapDuringAMoveAimsANotchBeyondItsTarget) {
  ASSERT_NE(Board({{{"animationDuration", 0.5}, {"finalSegment", 2}}}), nullptr);
  TapEmpty();
  PressAt(At(0));
  ReleaseTouch();
  RunFor(0.25 - 2 * kFrame);
  EXPECT_NEAR(Y(0), 0.5f, 1e-4f);
  EXPECT_THAT(journal, IsEmpty());
  PressAt(At(0));  // from half way, toward notch 2
  ReleaseTouch();
  EXPECT_EQ(Notch(0), 2);
  RunFor(0.25);
  EXPECT_GT(Y(0), 0.5f);
  EXPECT_LT(Y(0), 2);
  EXPECT_THAT(journal, IsEmpty());  // the first move never arrived
  RunFor(0.5);
  EXPECT_EQ(Y(0), 2);
  EXPECT_THAT(journal, ElementsAre("complete Switches"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(SwitcherTest, AMoveOfNoDurationLandsAtOnce) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    ASSERT_NE(Board({{{"animationDuration", duration}, {"finalSegment", 1}}}), nullptr);
    TapEmpty();
    PressAt(At(0));
    EXPECT_EQ(Y(0), 1);
    EXPECT_THAT(journal, ElementsAre("complete Switches"));
    ReleaseTouch();
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    for (const char* name : {"Switch0", "Board", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
}

TEST_F(SwitcherTest, TapsAnnounceTheReactionIdsOfOnClickAndWaitForCanPlay) {
  const Json onClick{{"events", {{{"delayTime", 5}, {"reactionId", {"click", "clack"}}}, {{"reactionId", {"third"}}}}}};
  ASSERT_NE(Board({{{"finalSegment", 1}}}, {{"canPlay", false}, {"onClick", onClick}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_EQ(Notch(0), 0);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  const engine::MethodInfo* canPlay = board->GetType().FindMethod("CanPlay", 1);
  ASSERT_NE(canPlay, nullptr);
  const engine::Value yes(true);
  canPlay->call(board, std::span<const engine::Value>(&yes, 1));
  PressAt(At(0));
  EXPECT_THAT(TakeHeard(), ElementsAre("click", "clack", "third"));  // at once, the delay unused
  ReleaseTouch();
  RunFor(0.5);
  EXPECT_EQ(Notch(0), 1);
  EXPECT_THAT(journal, ElementsAre("complete Switches"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(SwitcherTest, AMoveCutShortByClosingTheZoneLandsOnItsNotch) {
  ASSERT_NE(Board({{{"finalSegment", 3}}}), nullptr);
  TapEmpty();
  TapAt(At(0));
  RunFor(0.1);
  board->gameObject().SetActive(false);
  board->gameObject().SetActive(true);
  EXPECT_EQ(Y(0), 1);
  TapAt(At(0));
  RunFor(0.5);
  EXPECT_EQ(Y(0), 2);
  EXPECT_EQ(Notch(0), 2);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
