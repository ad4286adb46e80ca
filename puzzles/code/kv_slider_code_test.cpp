/*
 * Plays the slider through simulated touches on a small JSON board and checks snapping, dragging
 * limits, judging, the glide back, the unusable set-up and the animation cycle. SliderCodeBoard
 * builds the board, the fixture's Board loads it and hooks the event lists to a journal, and
 * SlideTo performs one full grab, drag and drop. Tests compare the journal's order with the
 * slider's public state. Handle position, text and round counter carry over between slides within
 * a test, so later expectations depend on earlier drops.
 */
#include "puzzles/code/kv_slider_code.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

// The default code takes three drops although it has four characters: "B", then "CD" from a single
// slot, then "A".
struct SliderCodeLayout {
  std::string code = "BCDA";
  int submissions = 3;
  float back = 0.5f;  // restartEventDuration
};

// The slider as a zoom zone lays it out: the slots "Slot0" (rest) .. "Slot3" at x -3, -1, 1, 3
// on y 0 with the symbols "", "A", "B", "CD"; the handle "Handle" (a box) resting on slot 0.
std::string SliderCodeBoard(const SliderCodeLayout& layout = {}) {
  Json objects = Json::array(), slots = Json::array(), submits = Json::array();
  const char* symbols[] = {"", "A", "B", "CD"};
  for (int i = 0; i < 4; ++i) {
    const std::string id = "slot" + std::to_string(i);
    // 2 * i - 3 spaces the slots two units apart: i = 0 gives -3 and i = 3 gives 3. kSliderSlotX
    // repeats these values and must change with them.
    objects.push_back({{"id", id}, {"name", "Slot" + std::to_string(i)}, {"position", {2 * i - 3, 0, 0}}});
    slots.push_back({{"location", GridBoard::Ref(id)}, {"symbol", symbols[i]}});
  }
  // Each empty object still counts as one submission, since the slider goes by the length of the
  // list.
  for (int i = 0; i < layout.submissions; ++i) submits.push_back(Json::object());
  objects.push_back({{"id", "handle"}, {"name", "Handle"}, {"position", {-3, 0, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}});
  objects.push_back({{"name", "Slider lock"},
                     {"components",
                      {{{"type", "KvSliderCode"},
                        {"fields",
                         {{"handle", GridBoard::Ref("handle")},
                          {"correctCode", layout.code},
                          {"positions", slots},
                          {"submitEvents", submits},
                          {"completeEventDuration", 0.5},
                          {"restartEventDuration", layout.back}}}}}}});
  return Json{{"objects", objects}}.dump();
}

constexpr float kSliderSlotX[] = {-3, -1, 1, 3};

// One submission of "A" (slot 1); a wrong snap glides the handle back with input locked.
MINIGAME_CONTRACT(KvSliderCode, {.board = SliderCodeBoard({.code = "A", .submissions = 1}),
                                 .solve = [](MinigameHarness& h, KvSliderCode& s) {
                                   // Dropping at x -1 lands exactly on slot 1 and submits "A",
                                   // which is the whole code on this one-submission board.
                                   h.PressAt(s.handle->transform().position());
                                   h.DragTo({-1, 0, 0}, 4);
                                   h.ReleaseTouch();
                                 },
                                 .lock = [](MinigameHarness& h, KvSliderCode& s) {
                                   // Slot 2 submits "B" against "A", so the only submission is
                                   // wrong and starts the 0.5 restart pause.
                                   h.PressAt(s.handle->transform().position());
                                   h.DragTo({1, 0, 0}, 4);
                                   h.ReleaseTouch();
                                 }});

class SliderCodeTest : public MinigameHarness {
 public:
  // Returns null when the component can't be authored, so tests assert on the result before they
  // touch slider.
  KvSliderCode* Board(const SliderCodeLayout& layout = {}) {
    slider = AuthorComponent<KvSliderCode>(SliderCodeBoard(layout));
    if (!slider) return nullptr;
    AddMarker(&slider->gameObject(), "Slider");
    AddStrayPuzzle();
    Note(slider->complete, "complete");
    Note(slider->restart, "restart");
    Note(slider->handleGrab, "grab");
    Note(slider->handleDrop, "drop");
    for (size_t i = 0; i < slider->submitEvents.size(); ++i) Note(slider->submitEvents[i], "submit" + std::to_string(i));
    Step();
    return slider;
  }
  float HandleX() const { return slider->handle->transform().position().x; }
  // Grabs the handle where it rests, drags it to x and lets go; then waits for input.
  void SlideTo(float x) {
    // The press must hit the handle where it currently rests, because a press elsewhere doesn't
    // start a drag. The drag goes to y 0.3 to show that only x matters, and the wait covers the
    // 0.5 pauses after a verdict.
    PressAt({HandleX(), 0, 0});
    DragTo({x, 0.3f, 0}, 6);
    ReleaseTouch();
    RunUntil([&] { return InputUnlocked(); }, 2);
  }

  KvSliderCode* slider = nullptr;
};

TEST_F(SliderCodeTest, TheHandleSnapsToTheNearestSlotAndSlotZeroSubmitsNothing) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  struct Case {
    float dropAt;
    int slot;  // where it snaps
    std::string code;
  };
  // The cases run on one slider, so the text grows from "A" to "AB". A drop at -2.2 is 0.8 from
  // slot 0 and 1.2 from slot 1; at 0 slots 1 and 2 are both 1 away; at 0.1 they are 1.1 and 0.9
  // away.
  const Case cases[] = {
      {-2.2f, 0, ""},   // nearer the rest slot: nothing submitted
      {0, 1, "A"},      // halfway between A and B: the earlier slot
      {0.1f, 2, "AB"},  // just past halfway
  };
  for (const Case& c : cases) {
    SlideTo(c.dropAt);
    EXPECT_FLOAT_EQ(HandleX(), kSliderSlotX[c.slot]) << c.dropAt;
    EXPECT_EQ(slider->currentCode, c.code) << c.dropAt;
  }
  // The first slide leaves only a grab and a drop, as slot 0 isn't submitted. Two of three
  // submissions are used, so there is no verdict yet.
  EXPECT_THAT(journal, ElementsAre("grab", "drop", "grab", "drop", "submit0", "grab", "drop", "submit1"));
  EXPECT_EQ(slider->roundCounter, 2);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SliderCodeTest, TheHandleStaysBetweenTheEndSlotsWhileDragged) {
  ASSERT_NE(Board(), nullptr);
  PressAt({-3, 0, 0});
  DragTo({-6, 1, 0}, 4);  // left of the first slot: it sits on it
  EXPECT_FLOAT_EQ(HandleX(), -3);
  DragTo({0.5f, 1, 0}, 4);
  EXPECT_FLOAT_EQ(HandleX(), 0.5f);
  EXPECT_FLOAT_EQ(slider->handle->transform().position().y, 0);  // it keeps its own y
  DragTo({7, 1, 0}, 4);
  EXPECT_FLOAT_EQ(HandleX(), 3);
  // The release at x 3 is distance 0 from the last slot. It is the first of three submissions, so
  // input stays open.
  ReleaseTouch();
  EXPECT_EQ(slider->currentCode, "CD");
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SliderCodeTest, TheCodeIsJudgedAtTheLastSubmissionAndAWrongOneGlidesTheHandleBack) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  SlideTo(kSliderSlotX[2]);  // B
  // Released ignores its isClick argument, so a tap counts as a grab and drop on the same slot.
  TapAt({HandleX(), 0, 0});  // a tap without moving submits B again
  EXPECT_EQ(slider->currentCode, "BB");
  EXPECT_EQ(Count("restart"), 0);
  TakeJournal();
  PressAt({HandleX(), 0, 0});
  // This makes the text "BBA", which is judged against "BCDA" because it is the third submission.
  DragTo({kSliderSlotX[1], 0, 0}, 4);
  // The time is taken before the release, since the pause starts inside it.
  const double drop = now();
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("grab", "drop", "submit2", "restart"));
  EXPECT_EQ(slider->currentCode, "");
  EXPECT_EQ(slider->roundCounter, 0);
  EXPECT_TRUE(InputLocked());
  EXPECT_LT(HandleX(), kSliderSlotX[1]);  // the glide back overrides the snap at once
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  EXPECT_GE(now() - drop, 0.5 - 1e-6);
  // The extra frames let the glide settle on its end point after input reopens.
  RunFor(2 * kFrame);
  EXPECT_FLOAT_EQ(HandleX(), -3);

  // B, CD and A in a fresh round also prove that the wrong attempt left nothing behind in the text
  // or the counter.
  SlideTo(kSliderSlotX[2]);
  SlideTo(kSliderSlotX[3]);
  TakeJournal();
  SlideTo(kSliderSlotX[1]);
  EXPECT_THAT(journal, ElementsAre("grab", "drop", "submit2", "complete", "complete Slider"));
  EXPECT_FALSE(slider->canClick);
  // canClick is down, so Pressed returns before holding is set and the drag has nothing to move.
  SlideTo(kSliderSlotX[2]);  // solved: the handle can no longer be grabbed
  EXPECT_FLOAT_EQ(HandleX(), kSliderSlotX[1]);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SliderCodeTest, ASliderWithoutSubmissionsSaysSoAndTakesNoInput) {
  ASSERT_NE(Board({.code = "", .submissions = 0}), nullptr);
  EXPECT_TRUE(log.Contains("has no submissions"));
  SlideTo(kSliderSlotX[1]);
  // The press is refused before handleGrab fires, which is why the journal stays empty as well.
  EXPECT_FLOAT_EQ(HandleX(), -3);
  EXPECT_THAT(journal, ElementsAre());
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(SliderCodeTest, PlayAnimationPlaysTheEntriesInTurnWithTheirPauses) {
  ASSERT_NE(Board(), nullptr);
  // The list can be filled after set-up because PlayAnimation reads it at each call.
  slider->animationDropEvents.resize(2);
  slider->animationDropEvents[0].animationLength = 0.25f;
  Note(slider->animationDropEvents[0].animation, "first");
  Note(slider->animationDropEvents[1].animation, "second");
  for (int i = 0; i < 3; ++i) {
    CallByName(*slider, "PlayAnimation");
    if (i == 0) EXPECT_TRUE(InputLocked());
    // 0.3 outlasts the first entry's 0.25 pause, so each call starts with input open. The third
    // call wraps round to the first entry.
    RunFor(0.3);
  }
  EXPECT_THAT(journal, ElementsAre("first", "second", "first"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
