#include "puzzles/code/kv_joystick_code.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/code/digit_display.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::kFrame;

enum PadDirection { kPadLeft = 0, kPadRight = 1, kPadUp = 2, kPadDown = 3 };
constexpr engine::Vector3 kPadAt[] = {{-4, 0, 0}, {-2, 0, 0}, {-3, 1, 0}, {-3, -1, 0}};  // left, right, up, down

struct PadLayout {
  std::vector<std::vector<int>> code = {{kPadUp, kPadLeft}, {kPadRight, kPadDown}};  // two per slot
  float pause = 0.25f;  // joypadAnimationDuration
  float reset = 1;      // wrongCodeAnimationDuration
};

// The pad as a zoom zone lays it out: the four buttons (boxes) "Left" (-4, 0), "Right" (-2, 0),
// "Up" (-3, 1), "Down" (-3, -1); the slots "Slot<s>" in a row from (1, 0), each with four inactive
// markers "S<s>M<d>" (child d the marker of direction d).
std::string JoystickBoard(const PadLayout& layout = {}) {
  Json objects = Json::array(), slots = Json::array(), correct = Json::array();
  const char* names[] = {"Left", "Right", "Up", "Down"};
  for (int d = 0; d < 4; ++d)
    objects.push_back({{"id", std::string("pad") + names[d]},
                       {"name", names[d]},
                       {"position", {kPadAt[d].x, kPadAt[d].y, 0}},
                       {"components", {{{"type", "BoxCollider2D"}}}}});
  for (size_t s = 0; s < layout.code.size(); ++s) {
    Json markers = Json::array();
    for (int d = 0; d < 4; ++d) {
      const std::string id = "s" + std::to_string(s) + "m" + std::to_string(d);
      markers.push_back({{"id", id}, {"name", "S" + std::to_string(s) + "M" + std::to_string(d)}, {"active", false}});
    }
    for (int d : layout.code[s]) correct.push_back(GridBoard::Ref("s" + std::to_string(s) + "m" + std::to_string(d)));
    objects.push_back({{"id", "slot" + std::to_string(s)},
                       {"name", "Slot" + std::to_string(s)},
                       {"position", {1.5 * double(s) + 1, 0, 0}},
                       {"children", markers}});
    slots.push_back(GridBoard::Ref("slot" + std::to_string(s)));
  }
  objects.push_back({{"name", "Pad"},
                     {"components",
                      {{{"type", "KvJoystickCode"},
                        {"fields",
                         {{"leftButton", GridBoard::Ref("padLeft")},
                          {"rightButton", GridBoard::Ref("padRight")},
                          {"upButton", GridBoard::Ref("padUp")},
                          {"downButton", GridBoard::Ref("padDown")},
                          {"codeObjects", slots},
                          {"correctActiveOnes", correct},
                          {"joypadAnimationDuration", layout.pause},
                          {"wrongCodeAnimationDuration", layout.reset}}}}}}});
  return Json{{"objects", objects}}.dump();
}

// One slot whose code is up and left. The lock step presses a wrong direction other than the
// slot's last: the second one judges the slot wrong and the reset lands at once.
MINIGAME_CONTRACT(KvJoystickCode, {.board = JoystickBoard({.code = {{kPadUp, kPadLeft}}, .pause = 0.25f, .reset = 0}),
                                   .solve = [](MinigameHarness& h, KvJoystickCode&) {
                                     h.TapAt(kPadAt[kPadUp]);
                                     h.RunFor(0.3);
                                     h.TapAt(kPadAt[kPadLeft]);
                                   },
                                   .lock = [](MinigameHarness& h, KvJoystickCode& pad) {
                                     const bool right = pad.lastClicked && pad.lastClicked.get() == pad.rightButton.get();
                                     h.TapAt(kPadAt[right ? kPadDown : kPadRight]);
                                   }});

class JoystickCodeTest : public MinigameHarness {
 public:
  KvJoystickCode* Board(const PadLayout& layout = {}) {
    pad = AuthorComponent<KvJoystickCode>(JoystickBoard(layout));
    if (!pad) return nullptr;
    AddMarker(&pad->gameObject(), "Pad");
    AddStrayPuzzle();
    Note(pad->completed, "completed");
    Note(pad->wrongCode, "wrongCode");
    Note(pad->leftClicked, "left");
    Note(pad->rightClicked, "right");
    Note(pad->upClicked, "up");
    Note(pad->downClicked, "down");
    Step();
    return pad;
  }
  // A press on a direction, then the wait until the pad takes presses again (at most 3 s).
  void Enter(int direction) {
    TapAt(kPadAt[direction]);
    RunUntil([&] { return InputUnlocked() && pad->canClick; }, 3);
  }
  // What each slot shows: its lit markers' directions.
  std::vector<std::vector<int>> Lit() const {
    std::vector<std::vector<int>> lit;
    for (const auto& slot : pad->codeObjects) {
      lit.emplace_back();
      for (int d = 0; d < 4; ++d)
        if (slot->transform().children()[size_t(d)]->activeSelf()) lit.back().push_back(d);
    }
    return lit;
  }

  KvJoystickCode* pad = nullptr;
};

TEST_F(JoystickCodeTest, TheCodeIsJudgedAfterTheLastSlotInEitherOrderWithinASlot) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  EXPECT_TRUE(pad->canClick);
  Enter(kPadLeft);
  Enter(kPadLeft);  // the same direction twice in one slot: ignored
  EXPECT_EQ(pad->clickAmount, 1);
  Enter(kPadUp);    // left then up: the slot's order does not matter
  Enter(kPadUp);    // the next slot may start with the direction that ended the last one
  EXPECT_EQ(pad->activeCodeObject, 1);
  EXPECT_THAT(Lit(), ElementsAre(ElementsAre(kPadLeft, kPadUp), ElementsAre(kPadUp)));
  Enter(kPadDown);  // up and down: a wrong last slot, judged at its second press
  EXPECT_THAT(Lit(), ElementsAre(ElementsAre(), ElementsAre()));  // every slot cleared at once
  EXPECT_THAT(TakeJournal(), ElementsAre("left", "up", "up", "down", "wrongCode"));
  EXPECT_TRUE(RunUntil([&] { return pad->activeCodeObject == 0; }, 1.5));

  Enter(kPadLeft);
  Enter(kPadUp);
  Enter(kPadDown);
  TakeJournal();
  const double press = now();
  PressAt(kPadAt[kPadRight]);  // the winning press: the code is judged in it
  EXPECT_THAT(journal, ElementsAre("right", "completed", "complete Pad"));
  EXPECT_TRUE(InputUnlocked());  // the win opens input at once
  ReleaseTouch();
  Enter(kPadLeft);  // won: every press is ignored
  EXPECT_THAT(journal, ElementsAre("right", "completed", "complete Pad"));
  EXPECT_GE(now() - press, 0.25);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 5 + 3 + 2);
}

TEST_F(JoystickCodeTest, EveryAcceptedPressPausesInputForItsDuration) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  const double start = now();
  PressAt(kPadAt[kPadUp]);
  EXPECT_TRUE(InputLocked());
  EXPECT_TRUE(RunUntil([&] { return InputUnlocked(); }, 1));
  const double pause = now() - start;
  EXPECT_GE(pause, 0.25 - 1e-6);
  EXPECT_LE(pause, 0.25 + 2 * kFrame);
  EXPECT_TRUE(pad->canClick);
  ReleaseTouch();
  EXPECT_THAT(Lit()[0], ElementsAre(kPadUp));
  EXPECT_TRUE(log.Contains("It has started waiting"));
  EXPECT_TRUE(log.Contains("It has ended waiting"));
}

TEST_F(JoystickCodeTest, PressesWhileTheWrongCodeResetIsPendingAreIgnored) {
  // The press pause (0.1 s) ends long before the reset (1 s): the pad is open but past its slots.
  ASSERT_NE(Board({.pause = 0.1f, .reset = 1}), nullptr);
  TapEmpty();
  Enter(kPadDown);
  Enter(kPadRight);  // a wrong first slot is not reported early
  EXPECT_EQ(Count("wrongCode"), 0);
  EXPECT_THAT(Lit(), ElementsAre(ElementsAre(kPadRight, kPadDown), ElementsAre()));
  Enter(kPadLeft);
  Enter(kPadUp);
  EXPECT_EQ(Count("wrongCode"), 1);
  EXPECT_EQ(pad->activeCodeObject, 2);
  TakeJournal();
  for (int d : {kPadUp, kPadLeft, kPadRight}) Enter(d);
  EXPECT_THAT(TakeJournal(), ElementsAre());
  EXPECT_THAT(Lit(), ElementsAre(ElementsAre(), ElementsAre()));
  EXPECT_EQ(pad->activeCodeObject, 2);
  EXPECT_TRUE(RunUntil([&] { return pad->activeCodeObject == 0; }, 1.5));
  for (int d : {kPadUp, kPadLeft, kPadRight, kPadDown}) Enter(d);
  EXPECT_EQ(Count("complete Pad"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(JoystickCodeTest, AResetCutShortByTheZoneClosingLandsAtItsEnd) {
  ASSERT_NE(Board({.code = {{kPadUp, kPadLeft}}, .pause = 0.1f, .reset = 1}), nullptr);
  TapEmpty();
  Enter(kPadDown);
  Enter(kPadRight);
  EXPECT_EQ(Count("wrongCode"), 1);
  pad->gameObject().SetActive(false);
  pad->gameObject().SetActive(true);
  EXPECT_EQ(pad->activeCodeObject, 0);
  EXPECT_TRUE(pad->canClick);
  Enter(kPadUp);
  Enter(kPadLeft);
  EXPECT_EQ(Count("complete Pad"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
