/*
 * Checks the colour switching, the reshuffle and the click handling of KvRandomClicks on a board
 * built as JSON. The fixture loads the board, records its two click events in the journal and
 * takes one step so that Start runs. Most tests then call ChangeState by name to get many switches
 * without waiting for the timer, and tap circles at their positions; the timing test leaves the
 * switching to the repeating call. Since the draws are random, the tests look up which place shows
 * a colour before tapping and check limits over many switches instead of one fixed order.
 */
#include "puzzles/sequences/kv_random_clicks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider_2d.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/sequences/sequence_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;
using Colour = KvRandomClicks::ColorState;

// Eight places are centred on the origin, from x = -3.5 for place 0 to x = 3.5 for place 7; the 1
// x 1 boxes touch but do not overlap.
engine::Vector3 CircleAt(int i) { return {float(i) - 3.5f, 0, 0}; }

// `positions` circle positions in a row (x -3.5, -2.5, ...): blue circle "B<i>" under "Blues"
// and red circle "R<i>" under "Reds" at the same place, each a 1 x 1 box whose tap calls
// CircleClick with itself; the scene shows every blue. Pressed marks "PB<i>" under
// "PressedBlues" and "PR<i>" under "PressedReds", dark; the indicator's halves "Blue" and "Red".
std::string KvRandomClicksBoard(int positions, bool allowWrongClicks = false, float switchTime = 1) {
  Json blues = Json::array(), reds = Json::array(), markBlues = Json::array(), markReds = Json::array();
  Json blueRefs = Json::array(), redRefs = Json::array();
  for (int i = 0; i < positions; ++i) {
    const std::string n = std::to_string(i);
    Json b = WiredObject("b" + n, "B" + n, CircleAt(i), "clicks", "CircleClick");
    Json r = WiredObject("r" + n, "R" + n, CircleAt(i), "clicks", "CircleClick");
    r["active"] = false;
    blues.push_back(b);
    reds.push_back(r);
    blueRefs.push_back(GridBoard::Ref("b" + n));
    redRefs.push_back(GridBoard::Ref("r" + n));
    markBlues.push_back(ChildObject("PB" + n, false));
    markReds.push_back(ChildObject("PR" + n, false));
  }
  return Json{{"objects",
               {{{"name", "Blues"}, {"children", blues}},
                {{"name", "Reds"}, {"children", reds}},
                {{"id", "pb"}, {"name", "PressedBlues"}, {"children", markBlues}},
                {{"id", "pr"}, {"name", "PressedReds"}, {"children", markReds}},
                {{"name", "Indicator"},
                 {"children",
                  {{{"id", "blue"}, {"name", "Blue"}}, {{"id", "red"}, {"name", "Red"}, {"active", false}}}}},
                {{"name", "Clicks"},
                 {"components",
                  {{{"type", "KvRandomClicks"},
                    {"id", "clicks"},
                    {"fields",
                     {{"allowWrongClicks", allowWrongClicks},
                      {"controlObject", {{"stateBlue", GridBoard::Ref("blue")}, {"stateRed", GridBoard::Ref("red")}}},
                      {"blueCircles", blueRefs},
                      {"pressedBlues", GridBoard::Ref("pb")},
                      {"redCircles", redRefs},
                      {"pressedReds", GridBoard::Ref("pr")},
                      {"switchTime", switchTime}}}}}}}}}}
      .dump();
}

// No win test of its own. After the first switch (1 s, within the settle time) the board holds
// still for 100 s.
MINIGAME_CONTRACT(KvRandomClicks, {.board = KvRandomClicksBoard(8, false, 100)});

// Tests start with Board, which must succeed before any helper is used, as the helpers read
// through `board`. The listeners write "right" and "wrong" to the same journal that receives the
// completion line, so one comparison checks both what happened and in which order.
class KvRandomClicksTest : public MinigameHarness {
 public:
  KvRandomClicks* Board(int positions, bool allowWrongClicks = false, float switchTime = 1) {
    board = AuthorComponent<KvRandomClicks>(KvRandomClicksBoard(positions, allowWrongClicks, switchTime));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Clicks");
    AddStrayPuzzle();
    board->correctClickEvent.AddListener([this] { journal.push_back("right"); });
    board->wrongClickEvent.AddListener([this] { journal.push_back("wrong"); });
    Step();  // Start: the repeating switch is scheduled
    return board;
  }
  engine::SceneObject* Blue(int i) const { return board->blueCircles[size_t(i)].get(); }
  engine::SceneObject* Red(int i) const { return board->redCircles[size_t(i)].get(); }
  // Reads the collider's own flag, which Reshuffle also sets on circles that are hidden, so the
  // answer does not depend on whether the circle shows.
  bool ColliderOn(const engine::SceneObject* o) const { return o->GetComponent<engine::Collider2D>()->enabled(); }
  bool Mark(const char* parent, int i) {
    return scene().Find(parent)->transform().GetChild(i)->gameObject().activeSelf();
  }
  int HiddenBlues() const {
    int n = 0;
    for (const auto& b : board->blueCircles) n += b->activeSelf() ? 0 : 1;
    return n;
  }
  // A switch as the repeating call makes it.
  void Switch() { CallByName(*board, KvRandomClicks::kChangeState); }
  // A position showing the given colour, or -1.
  int Showing(Colour c) const {
    for (int i = 0; i < int(board->blueCircles.size()); ++i)
      if ((c == Colour::sBLUE ? Blue(i) : Red(i))->activeSelf()) return i;
    return -1;
  }
  // Switches (at least once) until `c` is shown.
  void SwitchUntil(Colour c) {
    // The first round always switches, so the board is freshly shuffled even if `c` is already
    // indicated. Five switches are enough at worst: one forced away from `c` with the count at 0,
    // three repeats, and a fourth that is forced back. The limit of 50 only keeps a broken switch
    // from looping for ever.
    for (int n = 0; n < 50 && (n == 0 || board->currentState != c); ++n) Switch();
    ASSERT_EQ(board->currentState, c);
  }

  KvRandomClicks* board = nullptr;
};

// Measures runs of one colour over 2000 switches and files each under the way it began, since the
// two kinds have different limits. A run from a normal change has its count at 1 and reaches
// length 3; one from a forced change has it at 0 and reaches length 4.
TEST_F(KvRandomClicksTest, AColourShowsAtMostThreeSwitchesInARowAfterANormalSwitch) {
  ASSERT_NE(Board(8), nullptr);
  TapEmpty();
  int longestAfterNormal = 0, longestAfterForced = 0, streak = 0, forced = 0;
  bool fromForced = false, counting = false;
  Colour shown = board->currentState;
  for (int n = 0; n < 2000; ++n) {
    Switch();
    const bool changed = board->currentState != shown;
    if (changed) {
      // After a change of colour the count tells the two kinds apart: ChangeState leaves 0 when it
      // forced the colour and 1 when the draw itself changed it.
      const bool isForced = board->repeateNumber == 0;
      EXPECT_EQ(board->repeateNumber, isForced ? 0 : 1);
      forced += isForced ? 1 : 0;
      // The run that has just ended is recorded before `fromForced` is overwritten for the new
      // one. The opening run is left out, because no observed change began it.
      if (counting) {
        int& longest = fromForced ? longestAfterForced : longestAfterNormal;
        longest = std::max(longest, streak);
      }
      counting = true;
      fromForced = isForced;
      streak = 1;
      shown = board->currentState;
    } else {
      ++streak;
    }
  }
  EXPECT_EQ(longestAfterNormal, 3);  // never more, and reached
  EXPECT_EQ(longestAfterForced, 4);  // the forced colour counts its streak from 0
  EXPECT_GT(forced, 0);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvRandomClicksTest, EachReshuffleHidesThreeToSixDistinctBluesAndShowsOneCircleAPlace) {
  for (bool allowWrongClicks : {false, true}) {
    SCOPED_TRACE(allowWrongClicks ? "wrong clicks allowed" : "only the indicated colour");
    ASSERT_NE(Board(8, allowWrongClicks), nullptr);
    TapEmpty();
    std::set<int> counts;
    for (int n = 0; n < 200; ++n) {
      Switch();
      const int hidden = HiddenBlues();
      counts.insert(hidden);
      // Each hidden blue was erased from IDs, so what is left is the blues still showing: with 5
      // of 8 hidden, 3 remain.
      EXPECT_EQ(board->IDs.size(), size_t(8 - hidden));
      const bool red = board->currentState == Colour::sRED;
      EXPECT_EQ(scene().Find("Indicator")->transform().GetChild(0)->gameObject().activeSelf(), !red);
      EXPECT_EQ(scene().Find("Indicator")->transform().GetChild(1)->gameObject().activeSelf(), red);
      for (int i = 0; i < 8; ++i) {
        EXPECT_NE(Blue(i)->activeSelf(), Red(i)->activeSelf()) << i;
        EXPECT_EQ(ColliderOn(Blue(i)), allowWrongClicks || !red) << i;
        EXPECT_EQ(ColliderOn(Red(i)), allowWrongClicks || red) << i;
      }
    }
    // With 200 switches each count in the range is expected to turn up, which checks both ends of
    // the draw as well as its limits.
    EXPECT_EQ(counts, (std::set<int>{3, 4, 5, 6}));
    EXPECT_TRUE(InputUnlocked());
    // The second pass authors objects with the same names, so the first board has to go or lookups
    // by name could find the old ones.
    for (const char* name : {"Blues", "Reds", "PressedBlues", "PressedReds", "Indicator", "Clicks", "Stray puzzle"})
      scene().DestroyImmediate(scene().Find(name));
  }
}

// At least 3 hides are drawn for only 2 blues, so the loop in Reshuffle must end on the empty ID
// list rather than on its count.
TEST_F(KvRandomClicksTest, WithFewerThanThreeBluesAReshuffleHidesThemAll) {
  ASSERT_NE(Board(2), nullptr);
  TapEmpty();
  Switch();
  EXPECT_EQ(HiddenBlues(), 2);
  EXPECT_TRUE(Red(0)->activeSelf());
  EXPECT_TRUE(Red(1)->activeSelf());
  EXPECT_THAT(board->IDs, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

// Follows a right tap of each colour. The pressed depth goes to both circles of the place, while
// the mark goes only to the parent of the tapped colour, and neither is undone by a reshuffle.
TEST_F(KvRandomClicksTest, TapsOnCirclesOfTheShownColourCountAndKeepTheirMarkAcrossSwitches) {
  ASSERT_NE(Board(8), nullptr);
  TapEmpty();
  SwitchUntil(Colour::sBLUE);
  const int b = Showing(Colour::sBLUE);
  const int r = Showing(Colour::sRED);
  // Both lookups find a place on eight positions: 3 to 6 blues hide, so at least two blues and
  // three reds show.
  ASSERT_GE(r, 0);
  TapAt(CircleAt(b));
  EXPECT_THAT(TakeJournal(), ElementsAre("right"));
  EXPECT_TRUE(Mark("PressedBlues", b));
  EXPECT_EQ(Blue(b)->transform().localPosition().z, -50);
  EXPECT_EQ(Red(b)->transform().localPosition().z, -50);
  EXPECT_EQ(Blue(b)->transform().localPosition().x, CircleAt(b).x);
  TapAt(CircleAt(r));  // a red circle while blue is shown: its collider is off
  EXPECT_THAT(journal, IsEmpty());
  for (int n = 0; n < 20; ++n) Switch();  // the mark and the depth stay, whatever the place shows
  EXPECT_TRUE(Mark("PressedBlues", b));
  EXPECT_EQ(Red(b)->transform().localPosition().z, -50);

  SwitchUntil(Colour::sRED);
  const int red = Showing(Colour::sRED);
  TapAt(CircleAt(red));
  EXPECT_THAT(TakeJournal(), ElementsAre("right"));
  EXPECT_TRUE(Mark("PressedReds", red));
  EXPECT_EQ(Blue(red)->transform().localPosition().z, -50);
  CallByName(*board, "CorrectClick");  // authored wiring may count a right click itself
  EXPECT_THAT(TakeJournal(), ElementsAre("right"));
  EXPECT_TRUE(InputUnlocked());
  // The empty tap and the three taps on circles make four; CorrectClick was called by name and is
  // no press.
  EXPECT_EQ(stray->presses, 4);
}

// A blue tap leaves a mark, then a blue tapped while red is indicated must clear it. That second
// tap can only land because `allowWrongClicks` keeps the colliders of both colours on.
TEST_F(KvRandomClicksTest, WithWrongClicksAllowedATapOnTheOtherColourClearsEveryMark) {
  ASSERT_NE(Board(8, true), nullptr);
  TapEmpty();
  SwitchUntil(Colour::sBLUE);
  const int b = Showing(Colour::sBLUE);
  TapAt(CircleAt(b));
  SwitchUntil(Colour::sRED);
  const int blueShown = Showing(Colour::sBLUE);  // at most six of the eight blues hide
  ASSERT_GE(blueShown, 0);
  // Drops the "right" of the first tap, so that the next check sees the wrong click alone.
  TakeJournal();
  TapAt(CircleAt(blueShown));
  EXPECT_THAT(TakeJournal(), ElementsAre("wrong"));
  for (int i = 0; i < 8; ++i) {
    EXPECT_FALSE(Mark("PressedBlues", i)) << i;
    EXPECT_FALSE(Mark("PressedReds", i)) << i;
    // Every circle is put at the resting depth, including those that were never pressed and began
    // at z 0.
    EXPECT_FLOAT_EQ(Blue(i)->transform().localPosition().z, 0.01f) << i;
    EXPECT_FLOAT_EQ(Red(i)->transform().localPosition().z, 0.01f) << i;
  }
  EXPECT_TRUE(InputUnlocked());
}

// With a switch time of 0.5 s the calls fall at 1, 1.5, 2, 2.5, 3 and 3.5 s. Each check is made
// one frame before or after a beat, so the frame on which a call lands does not decide the result.
TEST_F(KvRandomClicksTest, SwitchingStartsAfterASecondAndPausesWhileTheObjectIsInactive) {
  ASSERT_NE(Board(8, false, 0.5f), nullptr);
  TapEmpty();
  const double started = now() - 2 * kFrame;  // the Start frame, before the empty tap
  auto switched = [&] {
    // Sibling indices are not negative, so a lone -1 cannot come from FillIDs; finding anything
    // else means a reshuffle has run since the last check.
    const bool s = board->IDs != std::vector<int32_t>{-1};
    board->IDs = {-1};  // a switch refills it
    return s;
  };
  auto runTo = [&](double t) { RunUntil([&] { return now() >= started + t; }, 10); };
  // Start has already filled IDs, so this first call only plants the -1 and its answer is ignored.
  switched();
  runTo(1 - kFrame);
  EXPECT_FALSE(switched());  // the scene's board until the first switch
  EXPECT_TRUE(Blue(0)->activeSelf() && Blue(7)->activeSelf());
  runTo(1 + kFrame);
  EXPECT_TRUE(switched());
  runTo(1.5 + kFrame);
  EXPECT_TRUE(switched());
  board->gameObject().SetActive(false);
  // The beats at 2 and 2.5 s both fall within the pause.
  runTo(2.5 + kFrame);
  EXPECT_FALSE(switched());  // paused: the calls came and did nothing
  EXPECT_TRUE(board->IsInvoking(KvRandomClicks::kChangeState));  // the engine keeps the repeating call
  board->gameObject().SetActive(true);
  runTo(3 - kFrame);
  EXPECT_FALSE(switched());
  runTo(3 + kFrame);
  EXPECT_TRUE(switched());  // on the same beat
  board->SetEnabled(false);  // only disabled: its object is active, so it goes on
  runTo(3.5 + kFrame);
  EXPECT_TRUE(switched());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvRandomClicksTest, FinishMinigameWritesItsLineWhenAskedForEvents) {
  ASSERT_NE(Board(8), nullptr);
  TapEmpty();
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_EQ(log.Count("<color=yellow>Nije bio moguc poziv Finish eventa.</color>"), 1);
  EXPECT_THAT(journal, ElementsAre("complete Clicks"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
