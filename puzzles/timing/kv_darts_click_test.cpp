#include "puzzles/timing/kv_darts_click.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

engine::Vector3 DartsLightAt(int i) {
  const float a = float(i) * 36 * engine::kDeg2Rad;
  return {2 * std::cos(a), 2 * std::sin(a), 0};
}

// Ten lights "L0" .. "L9" on a ring of radius 2 about the origin, off (inactive) at first, each
// with a sprite renderer and a 0.5 x 0.5 box collider; a pause of 0.5 s before the first stage,
// 0.25 s after a hit.
std::string DartsBoard() {
  Json lights = Json::array(), refs = Json::array();
  for (int i = 0; i < KvDartsClick::kLightCount; ++i) {
    const engine::Vector3 p = DartsLightAt(i);
    lights.push_back({{"id", "l" + std::to_string(i)},
                      {"name", "L" + std::to_string(i)},
                      {"active", false},
                      {"position", {p.x, p.y, 0}},
                      {"components", Json::array({{{"type", "SpriteRenderer"}},
                                                  {{"type", "BoxCollider2D"}, {"fields", {{"size", {0.5, 0.5}}}}}})}});
    refs.push_back(GridBoard::Ref("l" + std::to_string(i)));
  }
  Json objects = Json::array();
  objects.push_back({{"name", "Ring"}, {"children", lights}});
  objects.push_back({{"name", "Darts"},
                     {"components", Json::array({{{"type", "KvDartsClick"},
                                                  {"fields", {{"lights", refs}, {"secondsSafe", 0.5}, {"secondsWaitAfterHit", 0.25}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// The lit lights, by index.
std::vector<int> DartsLit(const engine::Scene& scene) {
  std::vector<int> lit;
  const engine::SceneObject* ring = scene.Find("Ring");
  for (int i = 0; ring && i < ring->transform().childCount(); ++i)
    if (ring->transform().GetChild(i)->gameObject().activeSelf()) lit.push_back(i);
  return lit;
}

// Waits until the stage's target alone is lit with guesses taken, and presses it.
void DartsHitTarget(MinigameHarness& h, KvDartsClick& b) {
  const int target = KvDartsClick::kStageTarget[b.round];
  h.RunUntil([&] { return b.canGuess && DartsLit(h.scene()) == std::vector<int>{target}; }, 5);
  h.TapAt(DartsLightAt(target));
}

MINIGAME_CONTRACT(KvDartsClick, {.board = DartsBoard(),
                                 .solve =
                                     [](MinigameHarness& h, KvDartsClick& b) {
                                       CallWired(b, "EnableGameplay");
                                       for (int stage = 0; stage < 3; ++stage) DartsHitTarget(h, b);
                                     },
                                 .lock = [](MinigameHarness&, KvDartsClick& b) { CallWired(b, "EnableGameplay"); },
                                 .settle = 5});

class DartsClickTest : public MinigameHarness {
 public:
  KvDartsClick* Board() {
    board = AuthorComponent<KvDartsClick>(DartsBoard());
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Darts");
    AddStrayPuzzle();
    Note(board->startEvents, "start");
    Note(board->firstClick, "first");
    Note(board->secondClick, "second");
    Note(board->thirdClick, "third");
    Note(board->incorrect, "incorrect");
    Note(board->completed, "completed");
    Step();
    return board;
  }
  std::vector<int> Lit() { return DartsLit(scene()); }
  engine::Color Tint(int i) { return scene().Find("Ring")->transform().GetChild(i)->gameObject().GetComponent<engine::SpriteRenderer>()->color; }
  // Frames from now until light 0 comes on, then the frames of one lap (light 0 on again).
  int LapFrames() {
    const auto zeroTurnsOn = [&] {
      bool was = Lit() == std::vector<int>{0};
      for (int frame = 1; frame <= 1000; ++frame) {
        Step();
        const bool is = Lit() == std::vector<int>{0};
        if (is && !was) return frame;
        was = is;
      }
      return -1;
    };
    zeroTurnsOn();
    return zeroTurnsOn();
  }

  KvDartsClick* board = nullptr;
};

TEST_F(DartsClickTest, EachStagePausesBlinksAndRunsItsLapOnTheFrameClock) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CallWired(*board, "EnableGameplay");
  EXPECT_THAT(TakeJournal(), ElementsAre("start"));
  EXPECT_TRUE(InputLocked());
  EXPECT_FALSE(board->canGuess);

  struct Stage {
    int target;
    int pauseFrames;  // the first frame whose time since the lead-in began reaches the pause
    int lapFrames;    // ten steps counted in frame time: 2 s, 1 s and 0.5 s
    std::vector<std::string> afterHit;
  };
  const Stage stages[] = {{4, 32, 128, {"first"}}, {2, 16, 64, {"second"}}, {9, 16, 32, {"third", "completed", "complete Darts"}}};
  int framesIn = 0;  // the wiring's call comes between frames; a hit's press is a frame, its release the next
  for (const Stage& s : stages) {
    SCOPED_TRACE(s.target);
    RunFrames(s.pauseFrames - 1 - framesIn);
    EXPECT_TRUE(InputLocked());
    Step();  // the pause ends: the target blinks green, on for 0.2 s, off for 0.2 s, ...
    EXPECT_TRUE(InputUnlocked());
    EXPECT_THAT(Lit(), ElementsAre(s.target));
    EXPECT_EQ(Tint(s.target), board->green);
    std::string blink;
    for (int frame = 1; frame < 90; ++frame) {  // 1.4 s: 90 frames counting the first
      Step();
      if (frame % 13 == 0) blink += Lit().empty() ? "." : "*";
    }
    EXPECT_EQ(blink, ".*.*.*");  // frames 13, 26, ..., 78: off, on, ...
    EXPECT_THAT(Lit(), ElementsAre(0));  // the running light begins
    EXPECT_EQ(Tint(s.target), board->basic);
    EXPECT_TRUE(board->canGuess);
    EXPECT_EQ(LapFrames(), s.lapFrames);
    DartsHitTarget(*this, *board);
    EXPECT_EQ(log.Count(KvDartsClick::kCorrectLog), 1);
    EXPECT_THAT(TakeJournal(), ::testing::ElementsAreArray(s.afterHit));
    log.Clear();
    framesIn = 1;
  }
  EXPECT_EQ(board->round, 3);
  EXPECT_TRUE(Lit().empty());
  RunFor(3);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(DartsClickTest, AMissReplaysTheStageAtOnceAndOnlyLightsCount) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CallWired(*board, "EnableGameplay");
  DartsHitTarget(*this, *board);  // stage 1 from here
  TakeJournal();
  // The lead-in ignores presses, even on the blinking target.
  RunUntil([&] { return Lit() == std::vector<int>{2}; }, 1);
  log.Clear();
  TapAt(DartsLightAt(2));
  EXPECT_EQ(log.Count(KvDartsClick::kClickedLog), 0);

  RunUntil([&] { return board->canGuess && Lit() == std::vector<int>{5}; }, 5);
  // Something that is not a light: only the log line.
  TapAt(stray->transform().position());
  EXPECT_EQ(log.Count(KvDartsClick::kClickedLog), 1);
  EXPECT_TRUE(board->canGuess);
  EXPECT_THAT(journal, IsEmpty());

  RunUntil([&] { return board->canGuess && Lit() == std::vector<int>{6}; }, 5);
  PressAt(DartsLightAt(6));
  EXPECT_EQ(log.Count(KvDartsClick::kIncorrectLog), 1);
  // The stage step runs again, and with it the stage's own list.
  EXPECT_THAT(TakeJournal(), ElementsAre("incorrect", "first"));
  // No pause: stage 1's target blinks green in the same frame, and input stays free.
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(Lit(), ElementsAre(2));
  EXPECT_EQ(Tint(2), board->green);
  EXPECT_EQ(board->round, 1);
  EXPECT_EQ(board->secondsSafe, 0);
  ReleaseTouch();
  RunFrames(89);
  EXPECT_THAT(Lit(), ElementsAre(0));
  EXPECT_TRUE(board->canGuess);
  EXPECT_EQ(LapFrames(), 64);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
  EXPECT_EQ(stray->pressesOnIt, 1);
}

TEST_F(DartsClickTest, ADisableDuringThePauseGivesTheLockBackAndWiringGoesOnAtTheStage) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CallWired(*board, "EnableGameplay");
  DartsHitTarget(*this, *board);
  RunFrames(8);  // within the 0.25 s pause after the hit
  ASSERT_TRUE(InputLocked());
  board->gameObject().SetActive(false);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(Lit().empty());
  EXPECT_TRUE(board->canGuess);
  RunFor(2);
  EXPECT_TRUE(Lit().empty());  // nothing goes on by itself

  board->gameObject().SetActive(true);
  TakeJournal();
  CallWired(*board, "EnableGameplay");
  EXPECT_THAT(TakeJournal(), ElementsAre("start", "first"));  // stage 1 again, after its pause
  EXPECT_TRUE(InputLocked());
  RunFrames(16);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(Lit(), ElementsAre(2));
  EXPECT_EQ(stray->presses, 2);
}

}  // namespace
}  // namespace minigame_testing
