#include "puzzles/code/kv_box_numbers_mg.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "puzzles/code/digit_display.h"
#include "puzzles/common/minigame_contract.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

struct DigitStackLayout {
  std::vector<int> strip = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};  // start digits of the strip
  int cells = 4;
  int marked = 4;
  int combination = 42;
  int amount = 1;  // of increase and decrease
};

Json DigitStackDisplay(const std::string& id, engine::Vector3 at, int shown) {
  Json digits = Json::array();
  for (int d = 0; d < 10; ++d) digits.push_back({{"name", std::to_string(d)}, {"active", d == shown}});
  return {{"id", id}, {"name", char(std::toupper(id[0])) + id.substr(1)}, {"position", {at.x, at.y, 0}}, {"children", digits}};
}

// The lock as a zoom zone lays it out: the strip's displays "H0".. in a row at y 2.5, the stack's
// cells "V0" (bottom) .. in a column at x 6, each a digit display of ten children; the buttons
// (boxes) "Dec" at (-3, -2), "Drop" at (0, -2), "Inc" at (3, -2) and "Reset" at (5, -3). The step
// time is the lock's own default.
std::string BoxNumbersBoard(const DigitStackLayout& layout = {}) {
  Json objects = Json::array(), strip = Json::array(), stack = Json::array();
  for (size_t i = 0; i < layout.strip.size(); ++i) {
    const std::string id = "h" + std::to_string(i);
    objects.push_back(DigitStackDisplay(id, {float(i) - 4.5f, 2.5f, 0}, layout.strip[i]));
    strip.push_back({{"numberContainer", GridBoard::Ref(id)}});
  }
  for (int c = 0; c < layout.cells; ++c) {
    const std::string id = "v" + std::to_string(c);
    objects.push_back(DigitStackDisplay(id, {6, float(c) - 1, 0}, -1));
    stack.push_back({{"numberContainer", GridBoard::Ref(id)}});
  }
  const Json box = {{{"type", "BoxCollider2D"}}};
  objects.push_back({{"id", "dec"}, {"name", "Dec"}, {"position", {-3, -2, 0}}, {"components", box}});
  objects.push_back({{"id", "drop"}, {"name", "Drop"}, {"position", {0, -2, 0}}, {"components", box}});
  objects.push_back({{"id", "inc"}, {"name", "Inc"}, {"position", {3, -2, 0}}, {"components", box}});
  objects.push_back({{"id", "reset"}, {"name", "Reset"}, {"position", {5, -3, 0}}, {"components", box}});
  objects.push_back({{"name", "Box"},
                     {"components",
                      {{{"type", "KvBoxNumbersMg"},
                        {"fields",
                         {{"horizontalNumber", strip},
                          {"verticalNumber", stack},
                          {"horizontalIdToMoveToVertical", layout.marked},
                          {"combination", layout.combination},
                          {"increaseAmount", layout.amount},
                          {"decreaseAmount", layout.amount},
                          {"increaseNumbers", GridBoard::Ref("inc")},
                          {"decreaseNumbers", GridBoard::Ref("dec")},
                          {"setVerticalNumber", GridBoard::Ref("drop")},
                          {"reset", GridBoard::Ref("reset")}}}}}}});
  return Json{{"objects", objects}}.dump();
}

constexpr engine::Vector3 kStackDec{-3, -2, 0}, kStackDrop{0, -2, 0}, kStackInc{3, -2, 0}, kStackReset{5, -3, 0};

// A strip of 0 and 1 over a stack of one cell: dropping the 0 is the code.
MINIGAME_CONTRACT(KvBoxNumbersMg, {.board = BoxNumbersBoard({.strip = {0, 1}, .cells = 1, .marked = 0, .combination = 0}),
                                   .solve = [](MinigameHarness& h, KvBoxNumbersMg&) { h.TapAt(kStackDrop); },
                                   .lock = [](MinigameHarness& h, KvBoxNumbersMg&) { h.TapAt(kStackDrop); }});

class BoxNumbersTest : public MinigameHarness {
 public:
  KvBoxNumbersMg* Board(const DigitStackLayout& layout = {}) {
    box = AuthorComponent<KvBoxNumbersMg>(BoxNumbersBoard(layout));
    if (!box) return nullptr;
    AddMarker(&box->gameObject(), "Box");
    AddStrayPuzzle();
    Note(box->onClick, "onClick");
    Note(box->onMoveVertical, "onMoveVertical");
    Note(box->onMoveHorizontal, "onMoveHorizontal");
    Note(box->onFinish, "onFinish");
    Note(box->onWrong, "onWrong");
    Step();  // Start
    return box;
  }
  // What the displays show, through their children.
  static std::vector<int> Shown(const std::vector<KvBoxNumbersMg::Number>& row) {
    std::vector<int> shown;
    for (const auto& n : row) shown.push_back(DigitDisplay::Shown(n.numberContainer.get()));
    return shown;
  }
  std::vector<int> Stack() const { return Shown(box->verticalNumber); }
  std::vector<int> Strip() const { return Shown(box->horizontalNumber); }
  void Press(engine::Vector3 button, int times) {
    for (int k = 0; k < times; ++k) TapAt(button);
  }
  // Drops the marked digit and follows it down: the cells it shows in, one at a time, and the
  // time the fall holds the input lock.
  double Drop(std::vector<int>* cellsSeen) {
    const double start = now();
    PressAt(kStackDrop);
    while (InputLocked() && now() - start < 5) {
      const std::vector<int> stack = Stack();
      int shownIn = -1, shownCount = 0;
      for (int c = 0; c < int(stack.size()); ++c)
        if (stack[size_t(c)] >= 0 && c >= box->currentVerticalNumber) shownIn = c, ++shownCount;
      if (shownCount == 1 && (cellsSeen->empty() || cellsSeen->back() != shownIn)) cellsSeen->push_back(shownIn);
      EXPECT_LE(shownCount, 1) << "the falling digit shows in one cell at a time";
      Step();
    }
    const double fall = now() - kFrame - start;  // from the press's frame to the landing's
    ReleaseTouch();
    return fall;
  }

  KvBoxNumbersMg* box = nullptr;
};

TEST_F(BoxNumbersTest, TheCodeFortyTwoInFourCellsTakesTheDropsZeroZeroFourTwoEachFallingCellByCell) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  struct Fall {
    int shift;  // strip presses before the drop: up when positive
    int digit;
    std::vector<int> cells;  // where it shows as it falls
  };
  const Fall drops[] = {{-4, 0, {3, 2, 1, 0}}, {0, 0, {3, 2, 1}}, {4, 4, {3, 2}}, {-2, 2, {3}}};
  for (int f = 0; f < 4; ++f) {
    const Fall& d = drops[f];
    Press(d.shift > 0 ? kStackInc : kStackDec, d.shift > 0 ? d.shift : -d.shift);
    ASSERT_EQ(Strip()[4], d.digit);
    TakeJournal();
    std::vector<int> seen;
    const double fall = Drop(&seen);
    EXPECT_EQ(seen, d.cells) << "drop " << f;
    const double steps = 4 - f;  // (n - f) steps of 0.3 s, each ending at the first frame past it
    EXPECT_GE(fall, steps * 0.3 - 1e-6) << "drop " << f;
    EXPECT_LE(fall, steps * (0.3 + kFrame) + 1e-6) << "drop " << f;
    EXPECT_EQ(box->currentVerticalNumber, f + 1);
  }
  EXPECT_THAT(Stack(), ElementsAre(0, 0, 4, 2));
  EXPECT_THAT(journal, ElementsAre("onClick", "onMoveVertical", "onFinish", "complete Box"));
  EXPECT_FALSE(box->canClick);  // solved: closed for good
  TapAt(kStackReset);
  EXPECT_THAT(Stack(), ElementsAre(0, 0, 4, 2));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 10 + 4 + 1);
}

TEST_F(BoxNumbersTest, AWrongFullStackRefusesDropsUntilReset) {
  ASSERT_NE(Board({.cells = 2, .combination = 42}), nullptr);
  TapEmpty();
  std::vector<int> seen;
  Drop(&seen);
  Drop(&seen);
  EXPECT_THAT(Stack(), ElementsAre(4, 4));
  EXPECT_EQ(Count("onWrong"), 1);
  TakeJournal();

  PressAt(kStackDrop);  // refused at once; its press events have fired
  EXPECT_TRUE(InputUnlocked());
  ReleaseTouch();
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onMoveVertical"));
  EXPECT_THAT(Stack(), ElementsAre(4, 4));
  Press(kStackDec, 2);  // shifts still work
  EXPECT_EQ(Strip()[4], 2);

  TapAt(kStackReset);
  EXPECT_THAT(Stack(), ElementsAre(-1, -1));
  EXPECT_THAT(Strip(), ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9));
  EXPECT_EQ(box->horizontalNumber[4].currentNumber, 4);
  EXPECT_EQ(box->currentVerticalNumber, 0);
  Drop(&seen);
  Press(kStackDec, 2);
  Drop(&seen);
  EXPECT_EQ(Count("onFinish"), 1);
  EXPECT_EQ(Count("complete Box"), 1);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(BoxNumbersTest, TheStripShiftsWithinItsDigitsAndABlankMarkedSlotDropsNothing) {
  ASSERT_NE(Board(), nullptr);
  PressAt(EmptyPoint());  // an empty press takes the lock and gives it back at once: the finger is lifted
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->releases, 1);
  ReleaseTouch();
  EXPECT_TRUE(box->canClick);
  Press(kStackInc, 10);  // accepted while the first display's digit + 1 stays below 10
  EXPECT_EQ(box->horizontalNumber[0].currentNumber, 9);
  EXPECT_THAT(Strip(), ElementsAre(9, -1, -1, -1, -1, -1, -1, -1, -1, -1));  // digits past 9 show nothing
  EXPECT_EQ(Count("onMoveHorizontal"), 10);                                  // the refused one too
  TakeJournal();

  PressAt(kStackDrop);  // the marked slot is blank (13)
  EXPECT_TRUE(InputUnlocked());
  ReleaseTouch();
  EXPECT_THAT(Stack(), ElementsAre(-1, -1, -1, -1));
  EXPECT_EQ(box->currentVerticalNumber, 0);

  Press(kStackDec, 19);  // accepted while the last display's digit - 1 stays at 0 or more
  EXPECT_EQ(box->horizontalNumber[9].currentNumber, 0);
  EXPECT_THAT(Strip(), ElementsAre(-1, -1, -1, -1, -1, -1, -1, -1, -1, 0));
  TapAt({6, 0, 0});  // a stack cell is no button
  EXPECT_EQ(box->horizontalNumber[9].currentNumber, 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1 + 10 + 1 + 19 + 1);
}

TEST_F(BoxNumbersTest, ADropCutShortIsUndoneAndTheLockPlaysOn) {
  ASSERT_NE(Board({.cells = 3}), nullptr);
  TapEmpty();
  std::vector<int> seen;
  Drop(&seen);
  TapAt(kStackDrop);
  RunFor(0.4);  // falling through the middle cell
  ASSERT_THAT(Stack(), ElementsAre(4, 4, -1));
  box->gameObject().SetActive(false);  // the zoom zone closes
  EXPECT_TRUE(InputUnlocked());
  box->gameObject().SetActive(true);
  EXPECT_THAT(Stack(), ElementsAre(4, -1, -1));
  EXPECT_EQ(box->currentVerticalNumber, 1);
  seen.clear();
  Drop(&seen);
  EXPECT_EQ(seen, (std::vector<int>{2, 1}));
  EXPECT_THAT(Stack(), ElementsAre(4, 4, -1));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
