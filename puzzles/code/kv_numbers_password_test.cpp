#include "puzzles/code/kv_numbers_password.h"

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
using ::testing::IsEmpty;

// The keypad as a zoom zone lays it out: digit buttons "B0".."B9" (boxes in a row at y -2, button
// d at x d - 4.5), the confirm button "Confirm" at (-3, -3.5) and the clear button "Clear" at
// (3, -3.5), a box "Other" at (4, 1) that is no button, and displays "D0".. at y 2, each with ten
// digit children "0".."9" of which only the start digit is active (-1: none).
struct KeypadLayout {
  std::vector<int> start = {-1, -1, -1, -1};
  bool fillAll = true;
  int combination = 1234;
  std::vector<int> extra;
  float restartDelay = 1;
};

Json KeypadBox(const std::string& id, const std::string& name, engine::Vector3 at) {
  return {{"id", id}, {"name", name}, {"position", {at.x, at.y, 0}}, {"components", {{{"type", "BoxCollider2D"}}}}};
}

std::string NumbersPasswordBoard(const KeypadLayout& layout = {}) {
  GridBoard buttons(1, 10, "B");
  buttons.Origin({-4.5f, -2}).Holder("Buttons", "buttons");
  buttons.Extra(KeypadBox("confirm", "Confirm", {-3, -3.5f, 0}))
      .Extra(KeypadBox("clear", "Clear", {3, -3.5f, 0}))
      .Extra(KeypadBox("other", "Other", {4, 1, 0}));
  Json numbers = Json::array();
  for (size_t n = 0; n < layout.start.size(); ++n) {
    Json digits = Json::array();
    for (int d = 0; d < 10; ++d) digits.push_back({{"name", std::to_string(d)}, {"active", d == layout.start[n]}});
    const std::string id = "d" + std::to_string(n);
    buttons.Extra({{"id", id}, {"name", "D" + std::to_string(n)}, {"position", {float(n) - 1.5f, 2, 0}}, {"children", digits}});
    numbers.push_back({{"numberContainer", GridBoard::Ref(id)}});
  }
  return buttons.Document(
      {{"type", "KvNumbersPassword"},
       {"fields",
        {{"fillAllNumbers", layout.fillAll},
         {"confirmInput", GridBoard::Ref("confirm")},
         {"clearInput", GridBoard::Ref("clear")},
         {"button", buttons.CellRefs()},
         {"numbers", numbers},
         {"combination", layout.combination},
         {"additionalCombinations", layout.extra},
         {"restartDelay", layout.restartDelay}}}},
      "Keypad");
}

engine::Vector3 KeypadButton(int digit) { return {float(digit) - 4.5f, -2, 0}; }

// Four displays filled with 1, 2, 3, 4; the lock never holds the input lock past a press.
MINIGAME_CONTRACT(KvNumbersPassword, {.board = NumbersPasswordBoard(), .solve = [](MinigameHarness& h, KvNumbersPassword&) {
                                        for (int d : {1, 2, 3, 4}) h.TapAt(KeypadButton(d));
                                      }});

class NumbersPasswordTest : public MinigameHarness {
 public:
  KvNumbersPassword* Board(const KeypadLayout& layout = {}, bool withMarker = true) {
    lock = AuthorComponent<KvNumbersPassword>(NumbersPasswordBoard(layout));
    if (!lock) return nullptr;
    if (withMarker) AddMarker(&lock->gameObject(), "Keypad");
    AddStrayPuzzle();
    for (size_t n = 0; n < lock->numbers.size(); ++n) {
      Note(lock->numbers[n].onReset, "reset " + std::to_string(n));
      Note(lock->numbers[n].onCorrect, "correct " + std::to_string(n));
    }
    Note(lock->onRestart, "onRestart");
    Note(lock->onFinish, "onFinish");
    Step();  // Start
    return lock;
  }
  void Enter(const std::string& digits) {
    for (char c : digits) TapAt(KeypadButton(c - '0'));
  }
  // What the displays show, through their children (the digit display convention).
  std::vector<int> Shown() const {
    std::vector<int> shown;
    for (const auto& n : lock->numbers) shown.push_back(DigitDisplay::Shown(n.numberContainer.get()));
    return shown;
  }

  KvNumbersPassword* lock = nullptr;
};

TEST_F(NumbersPasswordTest, EachCombinationIsAcceptedOnceAndTheLastFinishesTheHost) {
  ASSERT_NE(Board({.extra = {5678}}), nullptr);
  EXPECT_THAT(lock->additionalCombinations, ElementsAre(1234, 5678));  // the main one first
  TapEmpty();
  Enter("5678");
  EXPECT_THAT(TakeJournal(), ElementsAre("correct 0", "correct 1", "correct 2", "correct 3", "onFinish"));
  EXPECT_THAT(lock->additionalCombinations, ElementsAre(1234));
  EXPECT_TRUE(lock->canPlay);
  RunFor(1);
  EXPECT_THAT(Shown(), ElementsAre(-1, -1, -1, -1));

  Enter("5678");  // accepted already: wrong now
  EXPECT_THAT(TakeJournal(), ElementsAre("reset 0", "reset 1", "reset 2", "reset 3", "onRestart"));
  RunFor(1);

  Enter("1234");
  EXPECT_THAT(TakeJournal(), ElementsAre("correct 0", "correct 1", "correct 2", "correct 3", "onFinish", "complete Keypad"));
  EXPECT_FALSE(lock->canPlay);
  RunFor(1);
  EXPECT_THAT(Shown(), ElementsAre(-1, -1, -1, -1));  // the delayed reset still runs
  Enter("1234");                                       // the finished lock ignores presses
  EXPECT_THAT(Shown(), ElementsAre(-1, -1, -1, -1));
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 17);
}

TEST_F(NumbersPasswordTest, AWrongEntryStaysShownForTheDelayWhileTheRoomPlaysOn) {
  ASSERT_NE(Board({.start = {7, -1, 0, -1}, .restartDelay = 0.5f}), nullptr);
  EXPECT_THAT(Shown(), ElementsAre(7, -1, 0, -1));
  EXPECT_THAT(lock->numbers[0].startNumberId, 7);
  TapEmpty();
  TapAt({4, 1, 0});  // a box that is no button
  Enter("99");
  EXPECT_THAT(Shown(), ElementsAre(9, 9, 0, -1));
  EXPECT_EQ(lock->numberDisplayPosition, 2);
  EXPECT_THAT(journal, IsEmpty());
  Enter("98");
  EXPECT_THAT(TakeJournal(), ElementsAre("reset 0", "reset 1", "reset 2", "reset 3", "onRestart"));
  EXPECT_TRUE(InputUnlocked());  // released at once: only the lock waits
  Enter("12");                   // ignored during the delay
  EXPECT_THAT(Shown(), ElementsAre(9, 9, 9, 8));
  RunFor(0.5);
  EXPECT_THAT(Shown(), ElementsAre(7, -1, 0, -1));
  EXPECT_EQ(lock->numberDisplayPosition, 0);
  EXPECT_TRUE(lock->canClick);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 8);
}

TEST_F(NumbersPasswordTest, InFillAllModeACodeShorterThanTheDisplaysNeverMatches) {
  ASSERT_NE(Board({.combination = 123}), nullptr);  // also what 0123 is: three digits
  TapEmpty();
  for (const char* entry : {"1230", "0123", "1233", "1234"}) {
    Enter(entry);
    EXPECT_EQ(Count("onRestart"), 1) << entry;
    TakeJournal();
    RunFor(1);
  }
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 17);
}

TEST_F(NumbersPasswordTest, ConfirmJudgesTheUntouchedDisplaysAtTheirStartDigits) {
  struct Case {
    std::vector<int> start;
    const char* entry;
    bool accepted;
  };
  const Case cases[] = {
      {{-1, -1, -1, -1}, "123", true},   // blank displays match the code's missing fourth digit
      {{-1, -1, -1, 0}, "123", false},   // a display starting at 0 is a digit
      {{-1, -1, -1, -1}, "1234", false},
      {{-1, -1, 3, 4}, "12", false},     // untouched displays hold digits, not the code's blanks
      {{-1, -1, -1, -1}, "", false},
  };
  for (const Case& c : cases) {
    ASSERT_NE(Board({.start = c.start, .fillAll = false, .combination = 123}), nullptr);
    TapEmpty();
    Enter(c.entry);
    EXPECT_THAT(journal, IsEmpty()) << c.entry;  // nothing judged before confirm
    TapAt({-3, -3.5f, 0});
    EXPECT_EQ(Count("onFinish"), c.accepted ? 1 : 0) << c.entry;
    EXPECT_EQ(Count("onRestart"), c.accepted ? 0 : 1) << c.entry;
    EXPECT_EQ(Count("complete Keypad"), c.accepted ? 1 : 0) << c.entry;
    EXPECT_TRUE(InputUnlocked());
    TakeJournal();
    RunFor(1);
    scene().DestroyImmediate(scene().Find("Buttons"));
    for (const char* name : {"Keypad", "Confirm", "Clear", "Other", "D0", "D1", "D2", "D3"})
      scene().DestroyImmediate(scene().Find(name));
    scene().DestroyImmediate(&stray->gameObject());
  }
}

TEST_F(NumbersPasswordTest, ClearStartsOverAndAFullRowTakesNoMoreDigits) {
  ASSERT_NE(Board({.start = {5, -1, -1, -1}, .fillAll = false}), nullptr);
  Note(lock->onClick, "onClick");  // confirm and clear have no lists of their own
  TapEmpty();
  Enter("98");
  TapAt({3, -3.5f, 0});  // clear
  EXPECT_THAT(Shown(), ElementsAre(5, -1, -1, -1));
  EXPECT_THAT(TakeJournal(), ElementsAre("onClick", "onClick", "onClick"));
  Enter("12345");  // the fifth digit finds every display filled
  EXPECT_THAT(Shown(), ElementsAre(1, 2, 3, 4));
  EXPECT_EQ(Count("onClick"), 4);
  TakeJournal();
  Note(lock->onConfirm, "onConfirm");
  TapAt({-3, -3.5f, 0});
  EXPECT_THAT(journal, ElementsAre("onConfirm", "correct 0", "correct 1", "correct 2", "correct 3", "onFinish",
                                   "complete Keypad"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 10);
}

// Scene wiring opens the lock again after its last combination: the next judged entry goes
// straight to onFinish (the list is empty); the host heard its finish once, in this play.
TEST_F(NumbersPasswordTest, ALockOpenedAgainByWiringFiresOnFinishAgainAtItsNextEntry) {
  const std::string board = NumbersPasswordBoard({.start = {-1, -1}, .combination = 12, .restartDelay = 0.25f});
  Json doc = Json::parse(board);
  for (Json& o : doc["objects"])
    if (o["name"] == "Keypad") {
      o["id"] = "keypad";
      o["components"].push_back(
          {{"type", "ReactionObject"},
           {"fields",
            {{"reactionEvents",
              {{{"reactionId", "Reopen"},
                {"reactionType", "KvEvent"},
                {"kvEvent", {{"eventToInvoke", {{{"target", GridBoard::Ref("keypad")}, {"method", "CanPlay"}, {"arg", true}}}}}}}}}}}});
    }
  lock = AuthorComponent<KvNumbersPassword>(doc.dump());
  ASSERT_NE(lock, nullptr);
  AddMarker(&lock->gameObject(), "Keypad");
  AddStrayPuzzle();
  Note(lock->onFinish, "onFinish");
  SubscribeReactions();
  Step();
  TapEmpty();
  Enter("12");
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish", "complete Keypad"));
  RunFor(0.25);
  Enter("1");
  EXPECT_THAT(journal, IsEmpty());  // closed
  Broadcast("Reopen");
  EXPECT_TRUE(lock->canPlay);
  Enter("99");  // nothing left to compare: straight to onFinish
  EXPECT_THAT(TakeJournal(), ElementsAre("onFinish"));
  EXPECT_FALSE(lock->canPlay);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(NumbersPasswordTest, WithoutAMarkerOnlyTheEventsFire) {
  ASSERT_NE(Board({.combination = 4321}, false), nullptr);
  TapEmpty();
  Enter("4321");
  EXPECT_THAT(journal, ElementsAre("correct 0", "correct 1", "correct 2", "correct 3", "onFinish"));
  EXPECT_FALSE(lock->canPlay);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(NumbersPasswordTest, AZoneClosedDuringTheDelayFindsTheStartDigitsWhenItOpens) {
  ASSERT_NE(Board({.start = {0, 0, 0, 0}}), nullptr);
  TapEmpty();
  Enter("9999");
  ASSERT_EQ(Count("onRestart"), 1);
  RunFor(0.5);
  lock->gameObject().SetActive(false);  // the zoom zone closes; the delay's routine stops
  lock->gameObject().SetActive(true);
  EXPECT_THAT(Shown(), ElementsAre(0, 0, 0, 0));
  EXPECT_TRUE(lock->canClick);
  EXPECT_EQ(lock->numberDisplayPosition, 0);
  TakeJournal();
  Enter("1234");
  EXPECT_EQ(Count("complete Keypad"), 1);
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
