#include "puzzles/timing/kv_magnet_ball.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/animation_clip.h"
#include "engine/render/legacy_animation.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::ExpectNear;

// The maze, under "Maze" at (0.5, 0.5) (positions below are in its space):
//   - the wall "Wall": an L-shaped polygon, its upright arm x -2.5..-1.5, y -1.5..1.5, its foot
//     y -1.5..-1 out to x 2.5 (solid);
//   - the ball "Ball" at (-4, 0): a trigger circle of radius 0.25 with the puzzle, speed 2;
//   - magnets under "Magnets" (boxes of 0.5): "M0" (0, -2.5) below the foot, "M1" (-4, 3) above
//     the ball, "M2" (4, 3), "M3" (4, -3);
//   - the checkpoint "Check" (0, 3) under "Checks" and the finish "Finish" (4, 0), trigger boxes.
std::string MagnetBoard(bool canPlay = true) {
  const auto box = [](const char* id, const char* name, engine::Vector2 at, bool trigger) {
    return Json{{"id", id},
                {"name", name},
                {"position", {at.x, at.y, 0}},
                {"components", Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {0.5, 0.5}}, {"isTrigger", trigger}}}}})}};
  };
  Json objects = Json::array();
  objects.push_back({{"id", "wall"},
                     {"name", "Wall"},
                     {"components", Json::array({{{"type", "PolygonCollider2D"},
                                                  {"fields",
                                                   {{"points",
                                                     {{-2.5, -1.5}, {2.5, -1.5}, {2.5, -1}, {-1.5, -1}, {-1.5, 1.5}, {-2.5, 1.5}}}}}}})}});
  objects.push_back({{"id", "magnets"},
                     {"name", "Magnets"},
                     {"children",
                      Json::array({box("m0", "M0", {0, -2.5f}, false), box("m1", "M1", {-4, 3}, false),
                                   box("m2", "M2", {4, 3}, false), box("m3", "M3", {4, -3}, false)})}});
  objects.push_back({{"id", "checks"}, {"name", "Checks"}, {"children", Json::array({box("check", "Check", {0, 3}, true)})}});
  objects.push_back(box("finish", "Finish", {4, 0}, true));
  objects.push_back({{"name", "Ball"},
                     {"position", {-4, 0, 0}},
                     {"components", Json::array({{{"type", "CircleCollider2D"}, {"fields", {{"radius", 0.25}, {"isTrigger", true}}}},
                                                 {{"type", "KvMagnetBall"},
                                                  {"fields",
                                                   {{"canPlay", canPlay},
                                                    {"checkPointsParentObject", GridBoard::Ref("checks")},
                                                    {"finishPoint", GridBoard::Ref("finish")},
                                                    {"labyrinth", GridBoard::Ref("wall")},
                                                    {"magnetParentObject", GridBoard::Ref("magnets")},
                                                    {"moveSpeed", 2}}}}})}});
  return Json{{"objects", Json::array({{{"name", "Maze"}, {"position", {0.5, 0.5, 0}}, {"children", objects}}})}}.dump();
}

constexpr engine::Vector3 kMazeAt{0.5f, 0.5f, 0};
constexpr engine::Vector3 kMagnetAt[] = {{0, -2.5f, 0}, {-4, 3, 0}, {4, 3, 0}, {4, -3, 0}};
// A tap on magnet m, at its world point.
void TapMagnet(MinigameHarness& h, int m) { h.TapAt(kMagnetAt[m] + kMazeAt); }

// Up to M1, across to M2 (over the checkpoint), down to M3 through the finish.
MINIGAME_CONTRACT(KvMagnetBall, {.board = MagnetBoard(), .solve = [](MinigameHarness& h, KvMagnetBall&) {
                                   for (int m : {1, 2, 3}) {
                                     TapMagnet(h, m);
                                     h.RunFor(4.5);
                                   }
                                 }, .settle = 4});

class MagnetBallTest : public MinigameHarness {
 public:
  KvMagnetBall* Board(bool canPlay = true) {
    ball = AuthorComponent<KvMagnetBall>(MagnetBoard(canPlay));
    if (!ball) return nullptr;
    AddMarker(&ball->gameObject(), "Ball");
    AddStrayPuzzle();
    Note(ball->completed, "completed");
    Note(ball->startedMoving, "started");
    Note(ball->stoppedMoving, "stopped");
    Note(ball->hitEdge, "hitEdge");
    Note(ball->magnetClick, "magnet");
    Step();  // Start: the ball's start is its respawn point
    return ball;
  }
  // The ball's place in the maze.
  engine::Vector3 At() { return ball->transform().localPosition(); }
  // A tap on magnet m; true when the ball then comes to rest on it within `seconds`.
  bool PullTo(int m, double seconds = 5) {
    TapMagnet(*this, m);
    return RunUntil([&] { return At() == kMagnetAt[m]; }, seconds);
  }

  KvMagnetBall* ball = nullptr;
};

TEST_F(MagnetBallTest, TheWallSendsTheBallBackToItsLastCheckpointAndTheFinishWinsOnce) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt(kMazeAt);  // open floor inside the L: no magnet
  EXPECT_THAT(journal, IsEmpty());

  // Towards M0 the ball runs into the wall's upright arm and is back on its start.
  TapMagnet(*this, 0);
  EXPECT_THAT(TakeJournal(), ElementsAre("magnet", "stopped", "started"));
  ASSERT_TRUE(RunUntil([&] { return Count("hitEdge") == 1; }, 2));
  EXPECT_THAT(TakeJournal(), ElementsAre("hitEdge", "stopped"));
  EXPECT_EQ(At(), engine::Vector3(-4, 0, 0));
  EXPECT_EQ(ball->activeMagnet.get(), nullptr);
  EXPECT_GE(log.Count(KvMagnetBall::kTriggerLog), 1);
  RunFor(1);
  EXPECT_EQ(At(), engine::Vector3(-4, 0, 0));  // it stays there
  // The same magnet can be tapped again.
  TapMagnet(*this, 0);
  EXPECT_THAT(TakeJournal(), ElementsAre("magnet", "stopped", "started"));
  RunFor(1);
  EXPECT_EQ(Count("hitEdge"), 1);
  TakeJournal();

  // 3 units at speed 2: on M1 1.5 s after the press (96 frames counting the press's).
  TapMagnet(*this, 1);
  RunFrames(93);
  EXPECT_LT(At().y, 3);
  Step();
  EXPECT_EQ(At(), kMagnetAt[1]);
  TapMagnet(*this, 1);  // the active magnet: nothing
  EXPECT_THAT(TakeJournal(), ElementsAre("magnet", "stopped", "started"));

  // Over the checkpoint towards M2, then redirected at once to M0: through the foot of the wall,
  // and back on the checkpoint.
  TapMagnet(*this, 2);
  ASSERT_TRUE(RunUntil([&] { return At().x > 1; }, 3));
  const engine::Vector3 redirectedAt = At();
  TapMagnet(*this, 0);
  EXPECT_LT(At().y, redirectedAt.y);  // heading down from where it was
  ASSERT_TRUE(RunUntil([&] { return Count("hitEdge") == 1; }, 3));
  EXPECT_EQ(At(), engine::Vector3(0, 3, 0));
  EXPECT_THAT(TakeJournal(), ElementsAre("magnet", "stopped", "started", "magnet", "stopped", "started", "hitEdge", "stopped"));

  // To M2, then down through the finish: won there and then.
  ASSERT_TRUE(PullTo(2));
  TapMagnet(*this, 3);
  ASSERT_TRUE(RunUntil([&] { return Count("completed") == 1; }, 4));
  EXPECT_THAT(TakeJournal(), ElementsAre("magnet", "stopped", "started", "magnet", "stopped", "started", "completed",
                                         "complete Ball"));
  EXPECT_FALSE(ball->canPlay);
  const engine::Vector3 stoppedAt = At();
  EXPECT_GT(stoppedAt.y, -0.5f);
  RunFor(3);
  EXPECT_EQ(At(), stoppedAt);
  TapMagnet(*this, 1);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 11);
}

TEST_F(MagnetBallTest, TheBallArrivesOnTimeWhereTheMagnetIsNowAndTheMagnetPlaysItsAnimation) {
  ASSERT_NE(Board(), nullptr);
  engine::AnimationClip pulse("Pulse");
  auto* animation = scene().Find("M1")->AddComponent<engine::LegacyAnimation>();
  animation->playAutomatically = false;
  animation->clip = &pulse;
  TapEmpty();
  TapMagnet(*this, 1);
  EXPECT_TRUE(animation->isPlaying());
  RunFor(0.5);
  scene().Find("M1")->transform().SetLocalPosition({-5, 3, 0});  // the magnet moves off
  RunFrames(62);  // 1.5 s after the press: on the magnet where it is now
  EXPECT_EQ(At(), engine::Vector3(-5, 3, 0));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(MagnetBallTest, APullCutShortByTheZoneClosingCanBeTappedAgain) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapMagnet(*this, 1);
  RunFor(0.5);
  ball->gameObject().SetActive(false);
  ball->gameObject().SetActive(true);
  const engine::Vector3 cutAt = At();
  RunFor(1);
  EXPECT_EQ(At(), cutAt);  // the pull ended with the zone
  ASSERT_TRUE(PullTo(1));  // the same magnet pulls it on
  EXPECT_THAT(TakeJournal(), ElementsAre("magnet", "stopped", "started", "magnet", "stopped", "started"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(MagnetBallTest, NoTapIsTakenUntilPlayIsAllowed) {
  ASSERT_NE(Board(false), nullptr);
  TapEmpty();
  TapMagnet(*this, 1);
  RunFor(2);
  EXPECT_EQ(At(), engine::Vector3(-4, 0, 0));
  EXPECT_THAT(journal, IsEmpty());
  ball->SetCanPlay(true);  // what the wiring sets through CanPlay
  ASSERT_TRUE(PullTo(1));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
