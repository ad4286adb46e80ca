#include "puzzles/timing/kv_flipper_click.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr engine::Vector3 kFlipperHandle{3, 0, 0};

// The pointer "Pointer" under "Scale" at (-2, -1), sweeping its local y from 0 to 1 in 1 s (so
// y = k / 64 after k frames); the red zone between 0.25 and 0.5; the handle "Handle" at (3, 0)
// with a box collider; a lock of 0.5 s after a miss.
std::string FlipperBoard() {
  Json objects = Json::array();
  objects.push_back({{"name", "Scale"}, {"position", {-2, -1, 0}}, {"children", Json::array({{{"id", "pointer"}, {"name", "Pointer"}, {"position", {0.5, 0, 0}}}})}});
  objects.push_back({{"id", "handle"}, {"name", "Handle"}, {"position", {3, 0, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  objects.push_back({{"name", "Meter"},
                     {"components", Json::array({{{"type", "KvFlipperClick"},
                                                  {"fields",
                                                   {{"pointer", GridBoard::Ref("pointer")},
                                                    {"clickHandle", GridBoard::Ref("handle")},
                                                    {"yUp", 1},
                                                    {"yDown", 0},
                                                    {"yUpRed", 0.5},
                                                    {"yDownRed", 0.25},
                                                    {"poitnerMoveTime", 1},
                                                    {"disableClickDuration", 0.5}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// Held for 20 frames: 0.3125, inside. A release at once: 1/64, outside, and the lock.
MINIGAME_CONTRACT(KvFlipperClick, {.board = FlipperBoard(),
                                   .solve =
                                       [](MinigameHarness& h, KvFlipperClick&) {
                                         h.PressAt(kFlipperHandle);
                                         h.HoldFor(19);
                                         h.ReleaseTouch();
                                       },
                                   .lock = [](MinigameHarness& h, KvFlipperClick&) { h.TapAt(kFlipperHandle); }});

class FlipperClickTest : public MinigameHarness {
 public:
  KvFlipperClick* Board() {
    board = AuthorComponent<KvFlipperClick>(FlipperBoard());
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Meter");
    AddStrayPuzzle();
    Note(board->goodHit, "goodHit");
    Note(board->badHit, "badHit");
    Note(board->completed, "completed");
    Step();  // Start: the ends of the sweep
    return board;
  }
  void Clear() {
    for (const char* name : {"Scale", "Handle", "Meter", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
  float Y() { return scene().Find("Pointer")->transform().localPosition().y; }
  // The handle pressed, and the release read `frames` frames later.
  void HoldHandle(int frames) {
    PressAt(kFlipperHandle);
    HoldFor(frames - 1);
    ReleaseTouch();
  }

  KvFlipperClick* board = nullptr;
};

TEST_F(FlipperClickTest, OnlyAStopStrictlyInsideTheRedZoneWins) {
  struct Case {
    int frames;
    float y;  // where the release finds the pointer
    bool win;
  };
  const Case cases[] = {
      {16, 0.25f, false},  {17, 17.0f / 64, true}, {31, 31.0f / 64, true}, {32, 0.5f, false},
      {96, 0.5f, false},   // on the way down, 1 s up and 32 frames down
      {104, 0.375f, true}, {150, 22.0f / 64, true},  // up again after 2 s
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    ASSERT_NE(Board(), nullptr);
    TapEmpty();
    PressAt(kFlipperHandle);
    HoldFor(c.frames - 1);
    EXPECT_TRUE(board->isMoving);
    EXPECT_FALSE(board->canclick);
    EXPECT_THAT(journal, IsEmpty());
    ReleaseTouch();
    EXPECT_EQ(Y(), c.y);
    EXPECT_FALSE(board->isMoving);
    EXPECT_FALSE(board->canclick);
    if (c.win) {
      EXPECT_THAT(TakeJournal(), ElementsAre("completed", "complete Meter", "goodHit"));
      EXPECT_TRUE(InputUnlocked());
    } else {
      EXPECT_THAT(TakeJournal(), ElementsAre("badHit"));
      EXPECT_TRUE(InputLocked());
    }
    // The pointer waits 0.3 s where it stopped (20 frames), then falls to the bottom in 0.5 s.
    RunFrames(19);
    EXPECT_EQ(Y(), c.y);
    Step();
    EXPECT_LT(Y(), c.y);
    RunFrames(31);
    EXPECT_EQ(Y(), 0);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(board->canclick, !c.win);
    // After a win the handle is dead; after a miss it sweeps again.
    PressAt(kFlipperHandle);
    EXPECT_EQ(board->isMoving, !c.win);
    ReleaseTouch();
    RunFor(1.5);
    EXPECT_EQ(stray->presses, 3);
    Clear();
  }
}

TEST_F(FlipperClickTest, HoldingSweepsWithoutEndAndOnlyTheHeldHandlesReleaseJudges) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt(stray->transform().position());  // a release with no press on the handle: nothing
  EXPECT_EQ(Y(), 0);
  EXPECT_TRUE(board->canclick);

  PressAt(kFlipperHandle);
  std::vector<float> turns;  // the pointer's tops and bottoms while held for 5 s, 1 s apart
  float before = Y(), direction = 1;
  for (int frame = 0; frame < 320; ++frame) {
    Step();
    const float now = Y();
    if ((now - before) * direction < 0) {
      turns.push_back(before);
      direction = -direction;
    }
    before = now;
  }
  EXPECT_THAT(turns, ElementsAre(1, 0, 1, 0, 1));
  EXPECT_THAT(journal, IsEmpty());
  ReleaseTouch();
  EXPECT_EQ(journal.size(), 1u);
  RunFor(1);
  TakeJournal();

  // The wiring's sweep sets nothing moving: no release judges it, and the handle still takes a press.
  CallWired(*board, "StarMove");
  RunFrames(20);
  TapEmpty();
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_GT(Y(), 0.25f);
  PressAt(kFlipperHandle);
  EXPECT_TRUE(board->isMoving);
  EXPECT_EQ(Y(), 1.0f / 64);  // a sweep starts from its end, wherever the pointer was
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("badHit"));
  RunFor(1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

}  // namespace
}  // namespace minigame_testing
