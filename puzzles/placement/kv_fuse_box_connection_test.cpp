/*
 * Carries fuses between holders by simulated touches and checks where they rest, what the labels
 * show and which events fire in which order. `FuseBoard` writes the board as JSON, the fixture's
 * `Board` loads it and wires its events into the journal, and the tests then carry, wait and
 * compare. Slides take time, so checks made right after a release see the swap half done, and
 * those for the settled board come after a `RunFor`. Much of the arithmetic rests on the starting
 * row 1, 2, 3, 4 and the correct sums 4, 5, 6.
 */
#include "puzzles/placement/kv_fuse_box_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// `NoValue` keeps F3 in its holder but out of the `fuse` list, while `NoFuse` leaves H3 empty;
// either way H3 adds 0 to its pair.
enum class FuseBoxLast { Valued, NoValue, NoFuse };

// Holders H0 .. H3 at x = -3, -1, 1, 3 under "Box", each holding fuse F<i> (value i + 1, a sprite
// of order 1, an inactive child "Glow"; no collider). Pairs P0 (H0, H1) = 4, P1 (H1, H2) = 5 and
// P2 (H2, H3) = 6 show their sums in the labels L0 .. L2: the start (1, 2, 3, 4) has only P1
// right, and swapping F1 and F2 solves it. "Plate" at (0, -2) is a collider that is no holder.
// `last` can leave F3 without a value, or H3 without a fuse.
std::string FuseBoard(bool canPlay = true, FuseBoxLast last = FuseBoxLast::Valued) {
  Json holders = Json::array(), labels = Json::array(), values = Json::array(), pairs = Json::array();
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i);
    // `FuseHolderAt` repeats this formula; the two must change together, or the touches miss the
    // holders.
    Json holder{{"id", "h" + n}, {"name", "H" + n}, {"position", {-3 + 2 * i, 0, 0}},
                {"components", Json::array({{{"type", "BoxCollider2D"}}})}};
    if (i < 3 || last != FuseBoxLast::NoFuse) {
      holder["children"] = Json::array(
          {{{"id", "f" + n},
            {"name", "F" + n},
            {"components", Json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 1}}}}})},
            {"children", Json::array({{{"name", "Glow"}, {"active", false}}})}}});
      if (i < 3 || last == FuseBoxLast::Valued) values.push_back({{"fuse", GridBoard::Ref("f" + n)}, {"value", i + 1}});
    }
    holders.push_back(holder);
  }
  for (int p = 0; p < 3; ++p) {
    const std::string n = std::to_string(p);
    labels.push_back({{"id", "l" + n}, {"name", "L" + n}, {"components", Json::array({{{"type", "RichWorldText"}}})}});
    // Neighbouring pairs share a holder, so moving the fuse in H1 changes P0 and P1 at once. The
    // starting row gives the sums 3, 5, 7 against 4, 5, 6, and the row 1, 3, 2, 4 gives 4, 5, 6.
    pairs.push_back({{"fuseHolder1", GridBoard::Ref("h" + n)},
                     {"fuseHolder2", GridBoard::Ref("h" + std::to_string(p + 1))},
                     {"sum", GridBoard::Ref("l" + n)},
                     {"correctSum", 4 + p}});
  }
  Json objects = Json::array();
  objects.push_back({{"name", "Box"}, {"children", holders}});
  objects.push_back({{"name", "Labels"}, {"position", {0, 2, 0}}, {"children", labels}});
  objects.push_back({{"name", "Plate"}, {"position", {0, -2, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  objects.push_back({{"name", "Board"},
                     {"components", Json::array({{{"type", "KvFuseBoxConnection"},
                                                  {"fields", {{"canPlay", canPlay}, {"fuse", values}, {"pair", pairs}}}}})}});
  return Json{{"objects", objects}}.dump();
}

engine::Vector3 FuseHolderAt(int i) { return {float(-3 + 2 * i), 0, 0}; }

// F1 and F2 change places; F0 and F3 change places without solving (and lock input meanwhile).
MINIGAME_CONTRACT(KvFuseBoxConnection,
                  {.board = FuseBoard(),
                   .solve = [](MinigameHarness& h, KvFuseBoxConnection&) { CarryTo(h, FuseHolderAt(1), FuseHolderAt(2)); },
                   .lock = [](MinigameHarness& h, KvFuseBoxConnection&) { CarryTo(h, FuseHolderAt(0), FuseHolderAt(3)); }});

// The fixture's readers find objects by name, so only one board may stand in the scene at a time;
// a test that loops over boards calls `Clear` after each.
class FuseBoxTest : public MinigameHarness {
 public:
  KvFuseBoxConnection* Board(bool canPlay = true, FuseBoxLast last = FuseBoxLast::Valued) {
    board = AuthorComponent<KvFuseBoxConnection>(FuseBoard(canPlay, last));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Fuse");
    AddStrayPuzzle();
    Note(board->onClick, "onClick");
    Note(board->onFuseSlide, "onFuseSlide");
    Note(board->onFinish, "onFinish");
    for (size_t p = 0; p < board->pair.size(); ++p) {
      // The pair's number goes into the name, so the journal also shows that pairs are worked
      // through in order.
      Note(board->pair[p].onCorrect, "P" + std::to_string(p) + " onCorrect");
      Note(board->pair[p].onWrong, "P" + std::to_string(p) + " onWrong");
    }
    Step();
    return board;
  }
  engine::SceneObject* Obj(const std::string& name) { return scene().Find(name); }
  // A lifted fuse reads as "Box", the parent of its holder, and a fuse with no parent as an empty
  // string.
  std::string HolderOf(const std::string& fuse) {
    const engine::Transform* p = Obj(fuse)->transform().parent();
    return p ? p->gameObject().name() : "";
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (const char* name : {"L0", "L1", "L2"}) out.push_back(Obj(name)->GetComponent<engine::RichWorldText>()->text);
    return out;
  }
  int Order(const std::string& fuse) { return Obj(fuse)->GetComponent<engine::SpriteRenderer>()->sortingOrder; }
  bool Glowing(const std::string& fuse) { return Obj(fuse)->transform().GetChild(0)->gameObject().activeSelf(); }
  // Every fuse rests at its holder's centre with its sprite's order back at 1.
  void ExpectAtRest(const std::vector<std::string>& byHolder) {
    // Entry i names the fuse expected in holder i; a shorter list leaves the remaining holders
    // unchecked, as for the board whose H3 is empty.
    for (size_t i = 0; i < byHolder.size(); ++i) {
      EXPECT_EQ(HolderOf(byHolder[i]), "H" + std::to_string(i)) << byHolder[i];
      EXPECT_EQ(Obj(byHolder[i])->transform().localPosition(), engine::Vector3()) << byHolder[i];
      EXPECT_EQ(Order(byHolder[i]), 1) << byHolder[i];
    }
  }
  void Clear() {
    // These are the root objects, and the fuses go with "Box". A fuse displaced but not yet in its
    // new holder has no parent, so let the slides end before calling this.
    for (const char* name : {"Box", "Labels", "Plate", "Board", "Stray puzzle"}) scene().DestroyImmediate(Obj(name));
    journal.clear();
  }

  KvFuseBoxConnection* board = nullptr;
};

TEST_F(FuseBoxTest, OpeningTheBoxShowsTheSumsAndFiresOnlyThePairsAlreadyRight) {
  struct Case {
    FuseBoxLast last;
    std::vector<std::string> labels;
    std::vector<std::string> heard;
  };
  const Case cases[] = {{FuseBoxLast::Valued, {"3", "5", "7"}, {"P1 onCorrect"}},
                        {FuseBoxLast::NoValue, {"3", "5", "3"}, {"P1 onCorrect"}},  // a fuse without a value counts 0
                        {FuseBoxLast::NoFuse, {"3", "5", "3"}, {"P1 onCorrect"}}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(false, c.last), nullptr);
    TapEmpty();
    TapAt(FuseHolderAt(1));  // closed: nothing lifts
    EXPECT_EQ(HolderOf("F1"), "H1");
    // The labels are still blank because nothing has worked out the sums: the board starts closed
    // and no fuse was lifted.
    EXPECT_EQ(Labels(), (std::vector<std::string>{"", "", ""}));
    // Set through the property, whose setter runs the sums; assigning the field would leave the
    // labels blank. P0 at 3 and P2 at 7 or 3 were never right, so they fire no `onWrong`.
    WireCall(*board, "CanPlay", engine::Value(true));
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_EQ(journal, c.heard);  // and no win test
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(FuseBoxTest, LiftingFromARightPairFiresItsWrongAtOnceAndTheFuseFollowsTheFinger) {
  ASSERT_NE(Board(), nullptr);
  WireCall(*board, "CanPlay", engine::Value(true));
  TakeJournal();
  TapEmpty();
  PressAt(FuseHolderAt(1));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "P1 onWrong"));  // P0 was wrong already
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "3", "7"}));   // the empty holder counts 0
  EXPECT_EQ(HolderOf("F1"), "Box");
  // The sprite's own order 1 plus the default `addSortingOrder` of 5.
  EXPECT_EQ(Order("F1"), 6);
  EXPECT_TRUE(Glowing("F1"));
  EXPECT_FALSE(board->canClick);
  // Straight above H1, which makes the way home exactly 2.5 units.
  DragTo({-1, 2.5f, 0}, 3);
  EXPECT_EQ(Obj("F1")->transform().position(), engine::Vector3(-1, 2.5f, 0));
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("onFuseSlide"));
  EXPECT_FALSE(Glowing("F1"));
  EXPECT_TRUE(InputLocked());  // while it slides home
  // Stops a 64th of a second before the expected end, and the next wait runs to a 64th after it,
  // so a slide that is too fast or too slow fails.
  RunFor(0.5 - 1.0 / 64);      // 2.5 units at 5 per second
  EXPECT_TRUE(InputLocked());
  RunFor(1.0 / 32);
  // P1 goes from 3 back to 5. P0 returns to 3, still wrong, and stays silent.
  EXPECT_THAT(TakeJournal(), ElementsAre("P1 onCorrect"));
  ExpectAtRest({"F0", "F1", "F2", "F3"});
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(FuseBoxTest, ADropOnItsOwnHolderOnNoHolderOrOnAnEmptyOneSendsTheFuseHome) {
  struct Case {
    const char* what;
    FuseBoxLast last;
    engine::Vector3 at;
  };
  // The four drops share one path in `Released`, where no fuse is found to displace. The fuse's
  // own holder belongs here too, as it is empty while its fuse is carried.
  const Case cases[] = {{"its own holder", FuseBoxLast::Valued, FuseHolderAt(1)},
                        {"no holder", FuseBoxLast::Valued, {0, -2, 0}},
                        {"nothing", FuseBoxLast::Valued, {0, 3, 0}},
                        {"an empty holder", FuseBoxLast::NoFuse, FuseHolderAt(3)}};
  for (const Case& c : cases) {
    ASSERT_NE(Board(true, c.last), nullptr);
    TapEmpty();
    CarryTo(*this, FuseHolderAt(1), c.at);
    // Long enough for the farthest drop: from H3 back to H1 is 4 units, 0.8 seconds at speed 5.
    RunFor(1);
    EXPECT_EQ(HolderOf("F1"), "H1") << c.what;
    EXPECT_EQ(Obj("F1")->transform().localPosition(), engine::Vector3()) << c.what;
    EXPECT_EQ(Order("F1"), 1) << c.what;
    EXPECT_TRUE(board->canClick) << c.what;
    EXPECT_FALSE(board->pickedFuse) << c.what;
    EXPECT_EQ(Count("complete Fuse"), 0) << c.what;
    EXPECT_TRUE(InputUnlocked()) << c.what;
    EXPECT_EQ(stray->presses, 2) << c.what;
    Clear();
  }
}

TEST_F(FuseBoxTest, APressOnNoHolderOrOnAnEmptyOneLiftsNothing) {
  ASSERT_NE(Board(true, FuseBoxLast::NoFuse), nullptr);
  TapEmpty();
  for (engine::Vector3 at : {engine::Vector3{0, -2, 0}, FuseHolderAt(3)}) {
    PressAt(at);
    // Checked with the finger still down: `Pressed` itself reopens the board after a miss and does
    // not wait for the release.
    EXPECT_TRUE(board->canClick);
    EXPECT_FALSE(board->pickedFuse);
    DragTo({0, 3, 0}, 2);
    ReleaseTouch();
  }
  // Neither `onClick` nor `onFuseSlide` is heard, as both need a fuse to have been lifted.
  EXPECT_THAT(journal, IsEmpty());
  ExpectAtRest({"F0", "F1", "F2"});
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(FuseBoxTest, ASwapOverASharedHolderChangesBothOfItsPairs) {
  ASSERT_NE(Board(), nullptr);
  WireCall(*board, "CanPlay", engine::Value(true));
  TakeJournal();
  TapEmpty();
  CarryTo(*this, FuseHolderAt(1), FuseHolderAt(3));
  // F1 sits in H3 at once, F3 is in no holder yet and H1 is empty.
  EXPECT_EQ(HolderOf("F1"), "H3");
  // H0 to H3 now count 1, 0, 3, 2, which gives 1, 3 and 5.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "3", "5"}));
  // The displaced fuse has taken over the raised order, 1 + 5, for its slide.
  EXPECT_EQ(Order("F3"), 6);
  EXPECT_TRUE(InputLocked());
  RunFor(1);
  ExpectAtRest({"F0", "F3", "F2", "F1"});
  // The row is 1, 4, 3, 2, so the sums 5, 7, 5 miss 4, 5, 6 in each pair. P1 went from 3 to 7
  // without being right, so it adds no further event.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"5", "7", "5"}));
  EXPECT_THAT(journal, ElementsAre("onClick", "P1 onWrong", "onFuseSlide"));
  EXPECT_TRUE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(FuseBoxTest, TheWinningSwapGivesInputBackFiresOnFinishAndFinishesOnce) {
  ASSERT_NE(Board(), nullptr);
  WireCall(*board, "CanPlay", engine::Value(true));
  TakeJournal();
  TapEmpty();
  // The lift leaves the sums 1, 3, 7, the drop 1, 2, 6 and the arrival 4, 5, 6, which accounts for
  // the pair events below.
  CarryTo(*this, FuseHolderAt(1), FuseHolderAt(2));
  RunFor(1);
  // P2 is right as soon as F1 sits in H2; P0 and P1 when F2 has arrived in H1.
  EXPECT_THAT(journal, ElementsAre("onClick", "P1 onWrong", "onFuseSlide", "P2 onCorrect", "P0 onCorrect",
                                   "P1 onCorrect", "onFinish", "complete Fuse"));
  ExpectAtRest({"F0", "F2", "F1", "F3"});
  // Stays false after the win, and that is what stops the tap on H0 further down.
  EXPECT_FALSE(board->canClick);
  EXPECT_TRUE(InputUnlocked());
  // Solved: the box takes no further lift.
  TapAt(FuseHolderAt(0));
  EXPECT_EQ(HolderOf("F0"), "H0");
  EXPECT_EQ(Count("complete Fuse"), 1);
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(FuseBoxTest, AFuseLeftLiftedGoesBackWhenTheBoxIsEnabledAgain) {
  ASSERT_NE(Board(), nullptr);
  WireCall(*board, "CanPlay", engine::Value(true));
  TakeJournal();
  TapEmpty();
  PressAt(FuseHolderAt(1));
  DragTo({0, 3, 0}, 2);
  board->SetCanPlay(false);
  ReleaseTouch();  // closed: the fuse stays lifted
  EXPECT_EQ(HolderOf("F1"), "Box");
  EXPECT_TRUE(board->pickedFuse);
  // The closed board returned from `Released` before its lock, so there is nothing to give back.
  EXPECT_TRUE(InputUnlocked());
  // Reopening works the sums out again, but F1 is still out of its holder, so they stay 1, 3, 7
  // and no event fires.
  board->SetCanPlay(true);
  board->SetEnabled(false);
  // Enabling brings the fuse home at once, without a slide, which is why no time passes before the
  // checks.
  board->SetEnabled(true);
  ExpectAtRest({"F0", "F1", "F2", "F3"});
  EXPECT_FALSE(Glowing("F1"));
  EXPECT_FALSE(board->pickedFuse);
  EXPECT_FALSE(board->pickedFuseParent);
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"3", "5", "7"}));
  // No `onFuseSlide`, because the release was ignored. The last entry comes from the sums run on
  // enabling, where P1 goes from 3 to 5.
  EXPECT_THAT(journal, ElementsAre("onClick", "P1 onWrong", "P1 onCorrect"));
  CarryTo(*this, FuseHolderAt(1), FuseHolderAt(2));  // and it plays on
  RunFor(1);
  EXPECT_EQ(Count("complete Fuse"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(FuseBoxTest, AZoneClosedDuringTheSlidesLandsTheFusesAndGivesInputBack) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CarryTo(*this, FuseHolderAt(0), FuseHolderAt(3));
  // The slides cover 6 units and need 1.2 seconds, so both fuses are still on their way when the
  // board is switched off.
  RunFor(0.125);
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  // F3 must also be back at order 1, although the end of its routine, which normally lowers it,
  // never ran.
  ExpectAtRest({"F3", "F1", "F2", "F0"});
  // The row is 4, 2, 3, 1, and its sums are refreshed even though the slides were cut short.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"6", "5", "4"}));
  board->gameObject().SetActive(true);
  Step();
  EXPECT_TRUE(board->canClick);
  // Makes the row 4, 3, 2, 1 with the sums 7, 5, 3, so the board is not solved and input comes
  // back by the ordinary way.
  CarryTo(*this, FuseHolderAt(1), FuseHolderAt(2));
  EXPECT_TRUE(InputLocked());
  RunFor(1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(HolderOf("F2"), "H1");
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
