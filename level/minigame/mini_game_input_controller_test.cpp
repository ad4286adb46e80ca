#include "level/minigame/mini_game_input_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "level/minigame/minigame_class_state.h"
#include "level/minigame/minigame_harness.h"
#include "level/zones/zoom_zone_test_fixture.h"

namespace minigame_base_testing {

// A minigame made for these tests: a press on its "Piece" locks input for a move of `moveTime`
// seconds (busy meanwhile); a press on its "Goal" solves it.
class LockingProbe : public MiniGameInputController {
  ENGINE_TYPE(LockingProbe, MiniGameInputController)

 public:
  static inline int classWideMoves = 0;

  float moveTime = 1;
  bool moving = false;
  int moves = 0;
  KvEventSystem completed;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hit) override {
    MiniGameInputController::Pressed(position, hit);
    if (!hit || moving) return;
    if (hit.gameObject->name() == "Piece") {
      moving = true;
      ++moves;
      ++classWideMoves;
      LockInput();
      StartRoutine(Move());
    } else if (hit.gameObject->name() == "Goal") {
      FinishSolved(&completed);
    }
  }
  void Solve() { FinishSolved(&completed); }

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  void ClearBusyLatches() override { moving = false; }

 private:
  engine::Routine Move() {
    co_await engine::WaitForSeconds(moveTime);
    UnlockInput();
    moving = false;
  }
};

MINIGAME_CLASS_STATE(LockingProbe, [] { LockingProbe::classWideMoves = 0; });

// The probe on "Board" with its piece at (1, 0) and its goal at (-1, 0), under `parent`.
LockingProbe* MakeProbe(engine::Scene& scene, engine::SceneObject* parent) {
  engine::SceneObject* board = scene.CreateObject("Board", parent);
  for (auto [name, x] : {std::pair{"Piece", 1.0f}, std::pair{"Goal", -1.0f}}) {
    engine::SceneObject* o = scene.CreateObject(name, board);
    o->transform().SetLocalPosition({x, 0, 0});
    o->AddComponent<engine::BoxCollider2D>();
  }
  return board->AddComponent<LockingProbe>();
}

namespace {

using ::testing::ElementsAre;

class MinigameBaseTest : public minigame_testing::MinigameHarness {
 public:
  MinigameBaseTest() {
    AddStrayPuzzle();
    NewBoard();
  }
  // A fresh probe with its marker (the previous one destroyed), input unlocked.
  void NewBoard() {
    if (probe) scene().DestroyImmediate(&probe->gameObject());
    input->EnableInputs();
    probe = MakeProbe(scene(), nullptr);
    AddMarker(&probe->gameObject(), "Probe");
    Note(probe->completed, "completed");
    Step();
    journal.clear();
  }
  LockingProbe* probe = nullptr;
};

TEST_F(MinigameBaseTest, AFinishIsReportedOncePerPlayHoweverItComes) {
  using Action = std::function<void(MinigameBaseTest&)>;
  const Action solve = [](MinigameBaseTest& t) { t.TapAt({-1, 0, 0}); };
  const Action finish = [](MinigameBaseTest& t) { t.probe->FinishMinigame(true); };
  const Action finishQuietly = [](MinigameBaseTest& t) { t.probe->FinishMinigame(false); };
  // The zone opened again: the marker is active again, and the play is still the same.
  const Action reopen = [](MinigameBaseTest& t) {
    t.marker->isActive = true;
    t.host->SetMinigame(t.marker);
  };
  struct Case {
    const char* name;
    std::vector<Action> actions;
    std::vector<std::string> journal;
  };
  const Case cases[] = {
      {"solve", {solve}, {"completed", "complete Probe"}},
      {"FinishMinigame", {finish}, {"completed", "complete Probe"}},
      {"FinishMinigame without events", {finishQuietly}, {"complete Probe"}},
      {"FinishMinigame, then solve", {finish, reopen, solve}, {"completed", "complete Probe"}},
      {"solve, then FinishMinigame", {solve, reopen, finish}, {"completed", "complete Probe"}},
      {"solved twice", {solve, reopen, solve}, {"completed", "complete Probe"}},
      {"FinishMinigame twice", {finish, reopen, finish}, {"completed", "complete Probe"}},
  };
  for (const Case& c : cases) {
    NewBoard();
    for (const Action& a : c.actions) a(*this);
    EXPECT_EQ(journal, c.journal) << c.name;
    EXPECT_TRUE(probe->finished()) << c.name;
  }
}

TEST_F(MinigameBaseTest, FinishMinigameWithoutAnActiveMinigameDoesNothingAndLeavesThePlayOpen) {
  host->SetMinigame(nullptr);
  probe->FinishMinigame(true);
  EXPECT_FALSE(probe->finished());
  host->SetMinigame(marker);
  probe->Solve();
  EXPECT_THAT(journal, ElementsAre("completed", "complete Probe"));
}

TEST_F(MinigameBaseTest, AMoveThatRunsToItsEndUnlocksInputThen) {
  TapEmpty();
  EXPECT_EQ(probe->moves, 0);
  TapAt({1, 0, 0});
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(probe->holdsInputLock());
  RunFor(0.5);
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(RunUntil([&] { return !probe->moving; }, 1));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_FALSE(probe->holdsInputLock());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(MinigameBaseTest, AMinigameStoppedMidMoveGivesTheLockBackAtOnceAndPlaysOnAfterwards) {
  using Stop = std::function<void(LockingProbe&)>;
  const std::pair<const char*, Stop> stops[] = {
      {"deactivated", [](LockingProbe& p) { p.gameObject().SetActive(false); }},
      {"disabled", [](LockingProbe& p) { p.SetEnabled(false); }},
      {"routines stopped", [](LockingProbe& p) { p.StopAllRoutines(); }},
  };
  for (const auto& [what, stop] : stops) {
    NewBoard();
    TapAt({1, 0, 0});
    ASSERT_TRUE(InputLocked()) << what;
    stop(*probe);
    EXPECT_TRUE(InputUnlocked()) << what;
    EXPECT_FALSE(probe->holdsInputLock()) << what;
    EXPECT_FALSE(probe->moving) << what;  // its busy latch is cleared
    probe->gameObject().SetActive(true);
    probe->SetEnabled(true);
    TapAt({1, 0, 0});
    EXPECT_EQ(probe->moves, 2) << what;
    EXPECT_TRUE(InputLocked()) << what;
  }
}

TEST_F(MinigameBaseTest, ALockTheMinigameDidNotTakeStaysWhenItStops) {
  input->DisableInputs();  // the loading screen's, say
  probe->gameObject().SetActive(false);
  EXPECT_TRUE(InputLocked());
  input->EnableInputs();
}

TEST_F(MinigameBaseTest, ClassWideStateIsResetBeforeEveryTest) {
  // Whichever test ran first, the class-wide count starts at 0 here.
  EXPECT_EQ(LockingProbe::classWideMoves, 0);
  TapAt({1, 0, 0});
  EXPECT_EQ(LockingProbe::classWideMoves, 1);
  EXPECT_THAT(MinigameClassState::Owners(), ::testing::Contains("LockingProbe"));
  MinigameClassState::ResetAll();
  EXPECT_EQ(LockingProbe::classWideMoves, 0);
}

// The probe inside the content of zone "Box", opened from an entry in the room.
class MinigameInZoneTest : public level_testing::ZoneFixture {
 public:
  MinigameInZoneTest() {
    box = MakeZone("Box");
    Entry("Box", nullptr, {-3, 1, 1});
    probe = MakeProbe(scene(), box.content);
    probe->moveTime = 5;
    RunFrames(2);
    zones->FindZoomZoneAndOpen("Box", {}, false);
    Settle();
  }
  Zone box;
  LockingProbe* probe = nullptr;
};

TEST_F(MinigameInZoneTest, AZoneClosedDuringAMoveLeavesInputWorkingAtOnce) {
  ASSERT_TRUE(probe->isActiveAndEnabled());
  const engine::Vector3 piece = probe->transform().Find("Piece")->position();
  Tap(piece.x, piece.y);
  ASSERT_EQ(probe->moves, 1);
  ASSERT_FALSE(input->isBlockerActive());
  zones->CloseLastZoomZone(true);  // what a close reaction does while input is locked
  Settle();
  EXPECT_FALSE(zones->isSomethingOpened());
  EXPECT_FALSE(probe->gameObject().activeInHierarchy());
  EXPECT_TRUE(input->isBlockerActive());  // long before the 5 s move would have ended

  // Opened again, the puzzle takes its next move.
  zones->FindZoomZoneAndOpen("Box", {}, false);
  Settle();
  const engine::Vector3 again = probe->transform().Find("Piece")->position();
  Tap(again.x, again.y);
  EXPECT_EQ(probe->moves, 2);
  EXPECT_FALSE(input->isBlockerActive());
}

}  // namespace
}  // namespace minigame_base_testing
