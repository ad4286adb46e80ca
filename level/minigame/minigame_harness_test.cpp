/*
 * Tests the harness itself with a small probe minigame that writes the touches it hears into the
 * harness journal. Most tests author a board from JSON, play touches on it and compare the journal
 * lines in exact order, which pins down both the content and the timing of the calls. The fixture
 * must connect the probe to its journal before a touch is played, since the probe drops its lines
 * while unconnected.
 */
#include "level/minigame/minigame_harness.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/physics/box_collider_2d.h"
#include "level/minigame/mini_game_input_controller.h"

namespace minigame_testing {

// A trivial minigame: writes what it hears into the harness journal; a press on its "Goal"
// solves it, a hold locks the input when told to.
class JournalMinigame : public MiniGameInputController {
  ENGINE_TYPE(JournalMinigame, MiniGameInputController)

 public:
  // Static because the loader creates the component from its type name, which leaves no place to
  // pass the journal in. The fixture sets and clears it.
  static inline std::vector<std::string>* journal = nullptr;
  bool lockOnHold = false;
  KvEventSystem onFinish;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hit) override {
    MiniGameInputController::Pressed(position, hit);
    Write("press " + Hit(hit));
    if (hit && hit.gameObject->name() == "Goal") {
      // The event list fires before the marker is finished, which is why "onFinish" precedes
      // "complete Probe" in the ordering test.
      onFinish.InvokeEvents();
      SetEndFinishOwnMarker();
    }
  }
  void Holding(engine::Vector3 position) override {
    MiniGameInputController::Holding(position);
    Write("hold");
    if (lockOnHold) {
      // Disarmed before locking, so one setting locks once. DisableInputs() calls Released()
      // before it returns, so the release line is written ahead of "locked".
      lockOnHold = false;
      InputManager::instance->DisableInputs();
      Write("locked");
    }
  }
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D hit) override {
    MiniGameInputController::Released(position, isClick, hit);
    Write(std::string(isClick ? "click " : "release ") + Hit(hit));
  }

 private:
  static std::string Hit(const engine::RaycastHit2D& hit) { return hit ? hit.gameObject->name() : "nothing"; }
  static void Write(std::string s) {
    if (journal) journal->push_back(std::move(s));
  }
};

}  // namespace minigame_testing

ENGINE_REGISTER_TYPE(minigame_testing::JournalMinigame) {
  // These strings are the names authored JSON uses under "fields"; the grid board test sets
  // lockOnHold that way, so renaming one here breaks such documents.
  t.Field("lockOnHold", &minigame_testing::JournalMinigame::lockOnHold);
  t.Field("onFinish", &minigame_testing::JournalMinigame::onFinish);
}

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

constexpr const char* kBoard = R"({
  "objects": [
    {"name": "Board", "components": [{"type": "JournalMinigame"}],
     "children": [
       {"name": "Button", "position": [1, 0, 0], "components": [{"type": "BoxCollider2D"}]},
       {"name": "Goal", "position": [-2, 1, 0], "components": [{"type": "BoxCollider2D"}]}]}
  ]
})";

class MinigameHarnessTest : public MinigameHarness {
 public:
  MinigameHarnessTest() { JournalMinigame::journal = &journal; }
  // Runs before the harness and its journal are destroyed, so a probe that hears something during
  // teardown does not write into a dead vector.
  ~MinigameHarnessTest() override { JournalMinigame::journal = nullptr; }
};

TEST_F(MinigameHarnessTest, AScriptedTouchReachesTheMinigameWithItsHits) {
  auto* game = AuthorComponent<JournalMinigame>(kBoard);
  ASSERT_NE(game, nullptr);
  PressAt({1, 0, 0});
  HoldFor(2);
  DragTo({3, 0, 0}, 2);
  ReleaseTouch();
  // Two holds come from HoldFor(2) and two from the two-frame drag, since a moving finger is heard
  // as a hold as well. The drag ends at x = 3, outside Button, hence "release nothing".
  EXPECT_THAT(TakeJournal(), ElementsAre("press Button", "hold", "hold", "hold", "hold", "release nothing"));

  TapAt({1.25f, 0.25f, 0});  // a quick press and release on one object is a click
  EXPECT_THAT(TakeJournal(), ElementsAre("press Button", "click Button"));
  Press(Px(0, 0));  // screen pixels: nothing there
  Release();
  EXPECT_THAT(TakeJournal(), ElementsAre("press nothing", "click nothing"));
}

TEST_F(MinigameHarnessTest, LockingTheInputDuringAHoldReleasesAtOnce) {
  auto* game = AuthorComponent<JournalMinigame>(kBoard);
  ASSERT_NE(game, nullptr);
  PressAt({1, 0, 0});
  game->lockOnHold = true;
  HoldFor(1);
  // The release comes inside the lock call, with the click verdict of the touch so far.
  EXPECT_THAT(TakeJournal(), ElementsAre("press Button", "hold", "click Button", "locked"));
  HoldFor(3);
  ReleaseTouch();  // the lift is not seen while the lock holds
  EXPECT_THAT(TakeJournal(), IsEmpty());
  // The release was already delivered inside the lock call, so lifting the finger added nothing.
  // Input must be enabled again before the next tap can be heard.
  input->EnableInputs();
  TapAt({1, 0, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("press Button", "click Button"));
}

TEST_F(MinigameHarnessTest, TheJournalOrdersEventListsAndTheHostsReports) {
  auto* game = AuthorComponent<JournalMinigame>(kBoard);
  ASSERT_NE(game, nullptr);
  AddMarker(&game->gameObject(), "Probe");
  Note(game->onFinish, "onFinish");
  EXPECT_TRUE(host->IsMiniGameActive());
  TapAt({-2, 1, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("press Goal", "onFinish", "complete Probe", "click Goal"));
  EXPECT_FALSE(host->IsMiniGameActive());
  // The host is no longer active after the completion, yet a skip still reports the same marker.
  // Count() looks for that one line and leaves other journal lines open.
  host->Skip();
  EXPECT_EQ(Count("skip Probe"), 1);
}

TEST_F(MinigameHarnessTest, AuthoredTemplatesStayOutOfTheSceneAndBrokenContentFails) {
  engine::SceneObject* root = Author(R"({
    "templates": [{"id": "token", "name": "Token", "components": [{"type": "BoxCollider2D"}]}],
    "objects": [{"name": "Holder"}]
  })");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "Holder");
  ASSERT_NE(Template("Token"), nullptr);
  EXPECT_EQ(scene().Find("Token"), nullptr);
  EXPECT_EQ(Template("Coin"), nullptr);
  // The failure is expected, and the text must contain the document name that Author() passes to
  // the loader, followed by the path of the bad component. Changing that name means changing this
  // string.
  EXPECT_NONFATAL_FAILURE(Author(R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})"),
                          "authored.json: /objects/0/components/0");
}

TEST_F(MinigameHarnessTest, ADragAroundACentreFollowsTheCircleAndASecondFingerStaysAwayFromMinigames) {
  auto* game = AuthorComponent<JournalMinigame>(kBoard);
  ASSERT_NE(game, nullptr);
  PressAt({2, 0, 0});
  DragAround({0, 0, 0}, 90, 4);
  ExpectNear(FingerAt(), {0, 2, 0}, 1e-3f);
  // Continues from where the first arc ended: from 90 degrees at (0, 2), two steps of -90 pass
  // through (2, 0) and end at (0, -2).
  DragAround({0, 0, 0}, -180, 2);
  ExpectNear(FingerAt(), {0, -2, 0}, 1e-3f);
  // Drops the first finger's lines so that the last check concerns only what follows.
  TakeJournal();
  // The point lies on Button on purpose: if the second finger reached the minigame, "press Button"
  // would show up in the journal.
  PressAt({1, 0, 0}, 1);  // a second finger: the pair is a pinch, not a touch of the minigame
  ExpectNear(FingerAt(1), {1, 0, 0});
  ReleaseTouch(1);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ::testing::Not(::testing::Contains("press Button")));
}

TEST_F(MinigameHarnessTest, RunUntilStopsWhenTheConditionHoldsOrTheTimeIsUp) {
  const double start = now();
  EXPECT_TRUE(RunUntil([&] { return now() >= start + 0.25; }, 1));
  // Exact comparison works because a frame of 1/64 s is a binary fraction: 0.25 s is 16 frames,
  // and the failed wait adds 32 more, making 0.75 s.
  EXPECT_DOUBLE_EQ(now(), start + 0.25);
  EXPECT_FALSE(RunUntil([] { return false; }, 0.5));
  EXPECT_DOUBLE_EQ(now(), start + 0.75);
}

TEST_F(MinigameHarnessTest, AGridBoardIsAuthoredWithItsCellsPiecesAndRefs) {
  GridBoard grid(2, 3);
  grid.Origin({-1.5f, 0.75f}).Spacing(1.5f).Piece(4, "B", Json::array({{{"type", "SpriteRenderer"}}}));
  // The JSON library reads a braced list of string-keyed pairs as an object, so the additional
  // outer braces around the component are what make it an array. At (5, 3) the box is clear of the
  // cells, which end at x = 2.
  grid.Extra({{"name", "Goal"}, {"position", {5, 3, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
  auto* game = AuthorComponent<JournalMinigame>(grid.Document({{"type", "JournalMinigame"}, {"fields", {{"lockOnHold", true}}}}));
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->lockOnHold);
  EXPECT_EQ(game->gameObject().name(), "Board");
  engine::SceneObject* cell = scene().Find("Cell4");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->transform().parent()->gameObject().name(), "Cells");
  // Row 1, column 1 is cell 4 at (0, -0.75), the cell that was given the piece.
  ExpectNear(cell->transform().position(), grid.At(1, 1));
  ExpectNear(grid.At(5), {1.5f, -0.75f, 0});
  EXPECT_EQ(cell->transform().GetChild(0)->gameObject().name(), "B");
  EXPECT_EQ(grid.CellRefs().size(), 6u);
  EXPECT_EQ(grid.CellRef(2), Json({{"ref", "cell2"}}));
  TapAt(grid.At(4));
  EXPECT_THAT(TakeJournal(), ElementsAre("press Cell4", "click Cell4"));
  TapAt({5, 3, 0});
  // Pressing Goal finishes the probe, but no marker was added in this test, so no "complete" line
  // appears.
  EXPECT_THAT(TakeJournal(), ElementsAre("press Goal", "click Goal"));
}

TEST_F(MinigameHarnessTest, TheStrayPuzzleHearsEveryTouchAndTheEmptyHitFindsNothing) {
  auto* game = AuthorComponent<JournalMinigame>(kBoard);
  ASSERT_NE(game, nullptr);
  StrayPuzzle* other = AddStrayPuzzle();
  // Gives the new puzzle a frame to start before touches are counted.
  Step();
  TapEmpty();
  EXPECT_THAT(TakeJournal(), ElementsAre("press nothing", "click nothing"));
  TapAt({-7.5f, 3.5f, 0});
  EXPECT_THAT(TakeJournal(), ElementsAre("press Stray puzzle", "click Stray puzzle"));
  // Both taps are counted although the first hit nothing; only the second landed on the puzzle's
  // own box.
  EXPECT_EQ(other->presses, 2);
  EXPECT_EQ(other->releases, 2);
  EXPECT_EQ(other->pressesOnIt, 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_FALSE(InputLocked());
  // Moves a collider onto the empty point to show that TapEmpty() notices it and names the object.
  // No frame is needed in between for the overlap query to see the new place.
  scene().Find("Button")->transform().SetPosition(EmptyPoint());
  EXPECT_NONFATAL_FAILURE(TapEmpty(), "lies on Button");
}

TEST_F(MinigameHarnessTest, SeedingRepeatsTheRandomSequence) {
  Seed(7);
  const int a = engine::Random::Range(0, 1000), b = engine::Random::Range(0, 1000);
  Seed(7);
  EXPECT_EQ(engine::Random::Range(0, 1000), a);
  // The second draw is compared too, which shows that the whole sequence repeats and not just its
  // first value.
  EXPECT_EQ(engine::Random::Range(0, 1000), b);
}

}  // namespace
}  // namespace minigame_testing
