#include "puzzles/timing/kv_slider_mg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

struct SliderSpec {
  float startValue;
  float min = 0, max = 1;  // the target range of a continuous slider
  int correctVal = 0;      // the target step of a stepped one
  std::vector<std::pair<int, bool>> neighbours = {};  // linked sliders, reversed or not
  float turn = 0, scale = 1;                          // of the track
};

// Slider i: the track "Track<i>" at (0, 1 - 2.5i) (turned and scaled as given), its ends
// "Min<i>" (-2, 0) and "Max<i>" (2, 0) and its knob "Knob<i>" (a 0.5 box) as the track's
// children: value t sits at local x = 4t - 2.
std::string SliderBoard(const std::vector<SliderSpec>& specs, bool isInt = false, int maxValue = 1) {
  Json objects = Json::array(), sliders = Json::array();
  for (size_t i = 0; i < specs.size(); ++i) {
    const std::string n = std::to_string(i);
    const SliderSpec& s = specs[i];
    objects.push_back({{"name", "Track" + n},
                       {"position", {0, 1 - 2.5f * float(i), 0}},
                       {"rotation", s.turn},
                       {"scale", {s.scale, s.scale, 1}},
                       {"children", Json::array({{{"id", "min" + n}, {"name", "Min" + n}, {"position", {-2, 0, 0}}},
                                                 {{"id", "max" + n}, {"name", "Max" + n}, {"position", {2, 0, 0}}},
                                                 {{"id", "knob" + n},
                                                  {"name", "Knob" + n},
                                                  {"components", Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {0.5, 0.5}}}}}})}}})}});
    Json links = Json::array();
    for (const auto& [k, reversed] : s.neighbours)
      links.push_back({{"neighbor", GridBoard::Ref("knob" + std::to_string(k))}, {"reverseDirection", reversed}});
    sliders.push_back({{"slider", GridBoard::Ref("knob" + n)},
                       {"startValue", s.startValue},
                       {"neighbor", links},
                       {"maxPosition", GridBoard::Ref("max" + n)},
                       {"minPosition", GridBoard::Ref("min" + n)},
                       {"correctValue", {{"max", s.max}, {"min", s.min}}},
                       {"correctVal", s.correctVal}});
  }
  objects.push_back({{"name", "Sliders"},
                     {"components", Json::array({{{"type", "KvSliderMg"}, {"fields", {{"isInt", isInt}, {"maxValue", maxValue}, {"slider", sliders}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// The world point of value t on the flat track of slider i.
engine::Vector3 SliderAt(int i, float t) { return {4 * t - 2, 1 - 2.5f * float(i), 0}; }

// One slider from 0.2 into 0.4 .. 0.6.
MINIGAME_CONTRACT(KvSliderMg, {.board = SliderBoard({{0.2f, 0.4f, 0.6f}}), .solve = [](MinigameHarness& h, KvSliderMg&) {
                                 h.PressAt(SliderAt(0, 0.2f));
                                 h.DragTo(SliderAt(0, 0.5f), 4);
                                 h.ReleaseTouch();
                               }});

class SliderMgTest : public MinigameHarness {
 public:
  KvSliderMg* Board(const std::vector<SliderSpec>& specs, bool isInt = false, int maxValue = 1) {
    board = AuthorComponent<KvSliderMg>(SliderBoard(specs, isInt, maxValue));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Sliders");
    AddStrayPuzzle();
    Note(board->onSliderClick, "grab");
    Note(board->onFinish, "finish");
    for (size_t i = 0; i < board->slider.size(); ++i) {
      Note(board->slider[i].onCorrectEvent, "right " + std::to_string(i));
      Note(board->slider[i].onWrongEvent, "wrong " + std::to_string(i));
    }
    Step();
    return board;
  }
  void Clear() {
    for (size_t i = 0; i < board->slider.size(); ++i) scene().DestroyImmediate(scene().Find("Track" + std::to_string(i)));
    for (const char* name : {"Sliders", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
  float Value(int i) { return board->Value(board->slider[size_t(i)]); }
  engine::Vector3 Knob(int i) { return scene().Find("Knob" + std::to_string(i))->transform().position(); }

  KvSliderMg* board = nullptr;
};

TEST_F(SliderMgTest, ALinkedSliderMovesByTheSameChangeAndAReversedOneStopsAtItsEnd) {
  struct Case {
    bool reversed;
    float bAtHalf, bBackAtPointFour;
  };
  // Reversed, B reaches 0 while A passes 0.4; the drag re-bases there, so coming back to 0.4
  // lifts B to 0.1.
  for (const Case c : {Case{false, 0.5f, 0.4f}, Case{true, 0, 0.1f}}) {
    SCOPED_TRACE(c.reversed);
    ASSERT_NE(Board({{0.2f, 0, 0.1f, 0, {{1, c.reversed}}}, {0.2f, 0.95f, 1}}), nullptr);
    EXPECT_NEAR(Value(0), 0.2f, 1e-5f);  // the knobs stand at their start values
    EXPECT_NEAR(Value(1), 0.2f, 1e-5f);
    TapEmpty();
    PressAt(SliderAt(0, 0.2f));
    EXPECT_THAT(TakeJournal(), ElementsAre("grab"));
    DragTo(SliderAt(0, 0.5f), 12);
    EXPECT_NEAR(Value(0), 0.5f, 1e-5f);
    EXPECT_NEAR(Value(1), c.bAtHalf, 1e-5f);
    DragTo(SliderAt(0, 0.4f), 4);
    EXPECT_NEAR(Value(0), 0.4f, 1e-5f);
    EXPECT_NEAR(Value(1), c.bBackAtPointFour, 1e-5f);
    // Off the track sideways, and behind its start: the knob keeps to the track.
    DragTo(SliderAt(0, 0.4f) + engine::Vector3(0, 1, 0), 2);
    EXPECT_NEAR(Value(0), 0.4f, 1e-5f);
    DragTo(SliderAt(0, -0.5f), 2);
    EXPECT_EQ(Value(0), 0);
    ReleaseTouch();
    EXPECT_FALSE(board->isDragging);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    Clear();
  }
}

TEST_F(SliderMgTest, AFiveStepBoardSnapsToQuartersWithTiesToEven) {
  ASSERT_NE(Board({{0, 0, 1, 2}}, true, 5), nullptr);
  int changes = 0;
  board->onValueChange.events.emplace_back();
  board->onValueChange.events.back().eventToInvoke.AddListener([&] { ++changes; });
  TapEmpty();
  PressAt(SliderAt(0, 0));
  std::set<float> stood;
  for (int f = 1; f <= 40; ++f) {
    DragTo(SliderAt(0, float(f) / 40));
    stood.insert(Value(0));
  }
  EXPECT_THAT(stood, ElementsAre(0, 0.25f, 0.5f, 0.75f, 1));
  EXPECT_EQ(changes, 4);
  // 0.125 is half a step (0.5): to the even step 0; 0.375 (1.5) to step 2.
  DragTo(SliderAt(0, 0.125f));
  EXPECT_EQ(board->slider[0].currentIntValue, 0);
  DragTo(SliderAt(0, 0.375f));
  EXPECT_EQ(board->slider[0].currentIntValue, 2);
  EXPECT_EQ(board->numInt, 2);
  EXPECT_EQ(Value(0), 0.5f);
  ReleaseTouch();  // on its target step: a stepped slider signals its verdict too
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "right 0", "finish", "complete Sliders"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(SliderMgTest, EveryReleaseOfADragJudgesAndEachSliderSignalsItsChangesOfVerdict) {
  ASSERT_NE(Board({{0.5f, 0.4f, 0.6f}, {0.1f, 0.7f, 0.9f}}), nullptr);
  TapEmpty();  // no drag: no judgement
  EXPECT_THAT(journal, IsEmpty());

  // Slider 0 starts in its range: no signal at the first judgement.
  PressAt(SliderAt(1, 0.1f));
  DragTo(SliderAt(1, 0.3f), 3);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab"));
  // Dragged out to 0.7 it signals leaving; back to 0.6 (the range's edge counts) entering.
  PressAt(SliderAt(0, 0.5f));
  DragTo(SliderAt(0, 0.7f), 3);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "wrong 0"));
  PressAt(SliderAt(0, 0.7f));
  DragTo(SliderAt(0, 0.6f), 3);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "right 0"));
  EXPECT_FALSE(board->finished());

  // Both in range: solved once, and no knob can be grabbed again.
  PressAt(SliderAt(1, 0.3f));
  DragTo(SliderAt(1, 0.8f), 3);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "right 1", "finish", "complete Sliders"));
  EXPECT_FALSE(board->canDrag);
  EXPECT_TRUE(board->isDragging);
  PressAt(SliderAt(1, 0.8f));
  DragTo(SliderAt(1, 0.2f), 3);
  ReleaseTouch();
  EXPECT_NEAR(Value(1), 0.8f, 1e-5f);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 6);
}

TEST_F(SliderMgTest, ADragCutShortByTheZoneClosingLeavesTheKnobsFreeToGrab) {
  ASSERT_NE(Board({{0.2f, 0.9f, 1}}), nullptr);
  TapEmpty();
  PressAt(SliderAt(0, 0.2f));
  DragTo(SliderAt(0, 0.4f), 2);
  board->gameObject().SetActive(false);  // the release goes to nobody
  ReleaseTouch();
  board->gameObject().SetActive(true);
  EXPECT_FALSE(board->isDragging);
  PressAt(SliderAt(0, 0.4f));
  DragTo(SliderAt(0, 0.6f), 2);
  EXPECT_NEAR(Value(0), 0.6f, 1e-5f);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "grab"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(SliderMgTest, ResetSlidersPutsTheKnobsBackAndJudges) {
  ASSERT_NE(Board({{0.5f, 0.4f, 0.6f}, {0.3f, 0, 0.5f}}), nullptr);
  TapEmpty();
  PressAt(SliderAt(0, 0.5f));
  DragTo(SliderAt(0, 0.9f), 3);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "wrong 0"));
  CallWired(*board, "ResetSliders");
  EXPECT_NEAR(Value(0), 0.5f, 1e-5f);
  EXPECT_NEAR(Value(1), 0.3f, 1e-5f);
  EXPECT_THAT(TakeJournal(), ElementsAre("right 0", "finish", "complete Sliders"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(SliderMgTest, ATurnedAndScaledTrackFollowsTheFinger) {
  // Track 0 turned a quarter and doubled: it runs up the screen from (0, -3) to (0, 5).
  ASSERT_NE(Board({{0.25f, 0.7f, 0.8f, 0, {}, 90, 2}}), nullptr);
  EXPECT_NEAR(Knob(0).y, -1, 1e-4f);
  TapEmpty();
  PressAt({0, -1, 0});
  DragTo({0.5f, 3, 0}, 4);  // a little off to the side: only the distance along the track counts
  EXPECT_NEAR(Value(0), 0.75f, 1e-5f);
  EXPECT_NEAR(Knob(0).x, 0, 1e-4f);
  EXPECT_NEAR(Knob(0).y, 3, 1e-4f);
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "right 0", "finish", "complete Sliders"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

}  // namespace
}  // namespace minigame_testing
