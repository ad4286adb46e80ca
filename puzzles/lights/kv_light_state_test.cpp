#include "puzzles/lights/kv_light_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

constexpr float kChainFade = 0.25f;

// A chain of three mirrors "M0".."M2" (1 x 1 boxes at x = -3, 0, 3), each with two states; the
// correct state of each is 1, each starts at 0. A state's picture "M<k>P<s>" fades at once, its
// light segment "M<k>L<s>" in and out over kChainFade. "Other" at (0, 2) is a box of no mirror.
std::string LightStateBoard() {
  Json objects = Json::array();
  Json lights = Json::array();
  auto fader = [](const std::string& name, float duration) {
    return Json{{"id", name},
                {"name", name},
                {"components",
                 {{{"type", "SpriteRenderer"}},
                  {{"type", "KvSpriteFader"}, {"fields", {{"fadeInDuration", duration}, {"fadeOutDuration", duration}}}}}}};
  };
  for (int k = 0; k < 3; ++k) {
    const std::string m = "M" + std::to_string(k);
    Json mirror = {{"id", m}, {"name", m}, {"position", {-3 + 3 * k, 0, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}};
    Json states = Json::array();
    for (int s = 0; s < 2; ++s) {
      const std::string p = m + "P" + std::to_string(s), l = m + "L" + std::to_string(s);
      mirror["children"].push_back(fader(p, 0));
      mirror["children"].push_back(fader(l, kChainFade));
      states.push_back({{"mirror", GridBoard::Ref(p)}, {"light", GridBoard::Ref(l)}});
    }
    objects.push_back(mirror);
    lights.push_back({{"lightButton", GridBoard::Ref(m)}, {"correctState", 1}, {"currentState", 0}, {"state", states}});
  }
  objects.push_back({{"name", "Other"}, {"position", {0, 2, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
  objects.push_back({{"id", "board"}, {"name", "Board"}, {"components", {{{"type", "KvLightState"}, {"fields", {{"light", lights}}}}}}});
  return Json{{"objects", objects}}.dump();
}

MINIGAME_CONTRACT(KvLightState, {.board = LightStateBoard(),
                                 .solve =
                                     [](MinigameHarness& h, KvLightState&) {
                                       h.TapAt({-3, 0, 0});
                                       h.RunFor(1);
                                       h.TapAt({0, 0, 0});
                                       h.RunFor(1);
                                       h.TapAt({3, 0, 0});
                                     },
                                 // Mirror 0 waits for its segment's fade before the next one.
                                 .lock = [](MinigameHarness& h, KvLightState&) { h.TapAt({-3, 0, 0}); }});

class LightStateTest : public MinigameHarness {
 public:
  KvLightState* Board() {
    board = AuthorComponent<KvLightState>(LightStateBoard());
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Chain");
    AddStrayPuzzle();
    Note(board->onMirrorClick, "click");
    Note(board->onFinish, "onFinish");
    Step();
    return board;
  }
  // Which segments shine.
  std::vector<int> Lit() const {
    std::vector<int> lit;
    for (const KvLightState::Light& l : board->light) lit.push_back(l.isActive ? 1 : 0);
    return lit;
  }
  // A tap on mirror k; its run starts inside the press.
  void TapMirror(int k) {
    PressAt({-3.0f + 3 * k, 0, 0});
    ReleaseTouch();
  }
  // Plays until just before and just after the next segment's fade has passed.
  void JustBeforeTheFadeEnds() { RunFor(kChainFade - 2 * kFrame); }
  void PastTheFade() { RunFor(3 * kFrame); }

  KvLightState* board = nullptr;
};

TEST_F(LightStateTest, ATapRelightsTheLaterSegmentsOneByOneUnderTheLockAndTheLastMirrorWins) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);

  TapMirror(0);  // the first segment lights whatever the state; mirror 0 is now correct
  EXPECT_EQ(board->light[0].currentState, 1);
  EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0}));
  EXPECT_TRUE(InputLocked());
  EXPECT_FALSE(board->canClick);
  JustBeforeTheFadeEnds();
  EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0}));
  PastTheFade();
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0}));
  EXPECT_TRUE(InputLocked());  // it waits for segment 1's fade: mirror 1 is wrong, the run ends
  RunFor(kChainFade);
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0}));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);

  TapMirror(1);  // mirror 1 correct: its own segment at once, the next after its fade
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0}));
  JustBeforeTheFadeEnds();
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0}));
  PastTheFade();
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(InputUnlocked());  // mirror 2 is wrong: no win

  TapMirror(1);  // the middle mirror wrong again: every later segment goes out and stays out
  EXPECT_EQ(board->light[1].currentState, 0);
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0}));
  RunFor(1);
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 0}));
  TapMirror(1);
  RunFor(1);
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 1}));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "click", "click", "click"));

  TapMirror(2);  // the last mirror: its segment again, and the win at once, with no wait
  EXPECT_EQ(Lit(), (std::vector<int>{1, 1, 1}));
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "onFinish", "complete Chain"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_FALSE(board->canClick);
  TapMirror(0);  // solved: taps are ignored
  RunFor(1);
  EXPECT_EQ(board->light[0].currentState, 1);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 7);  // it hears the presses under which the board locked input
}

TEST_F(LightStateTest, ClosingTheZoneMidChainGivesInputBackAndTheBoardPlaysOn) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapMirror(0);
  RunFor(kChainFade / 2);
  EXPECT_TRUE(InputLocked());
  board->gameObject().SetActive(false);  // the zoom zone closes its close-up
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  RunFor(1);
  board->gameObject().SetActive(true);
  Step();
  TapMirror(0);  // back to state 0, wrong: the run waits once and ends
  EXPECT_EQ(board->light[0].currentState, 0);
  EXPECT_TRUE(InputLocked());
  RunFor(1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0}));
  EXPECT_EQ(Count("click"), 2);
}

TEST_F(LightStateTest, OtherPressesGiveInputBackAtOnceAndWiringLightsTheFirstSegment) {
  ASSERT_NE(Board(), nullptr);
  TapAt({0, 2, 0});  // a box of no mirror
  EXPECT_TRUE(InputUnlocked());
  EXPECT_TRUE(board->canClick);
  EXPECT_EQ(Lit(), (std::vector<int>{0, 0, 0}));
  CallByName(*board, "LightFirst");
  EXPECT_EQ(Lit(), (std::vector<int>{1, 0, 0}));
  CallByName(*board, "CanPlay", false);
  TapMirror(0);
  EXPECT_EQ(board->light[0].currentState, 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_THAT(journal, IsEmpty());
}

}  // namespace
}  // namespace minigame_testing
