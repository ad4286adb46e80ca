#include "level/interactables/keypad.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_control.h"
#include "level/interactables/keypad_slot.h"
#include "level/level_test_fixture.h"
#include "shell/level_manager.h"

namespace level_testing {
namespace {

using Interfaces::Interactable::KeypadSlot;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string> g_calls;

class KeypadRecordingHand : public HintHandController {
 public:
  void HandCollectedAnimation(engine::Vector3 position) override {
    HintHandController::HandCollectedAnimation(position);
    g_calls.push_back("tap at " + std::to_string(position.x));
  }
  void StopHint() override {
    HintHandController::StopHint();
    g_calls.push_back("stop");
  }
};

class RecordingTutorial : public KvTutorialControl {
 public:
  void HideHintHand() override { g_calls.push_back("hide hand"); }
  void KeyPadTutorialEnable() override { g_calls.push_back("keypad tutorial"); }
  void HitHintButtonWithDelay(float delay) override { g_calls.push_back("hint press in " + std::to_string(delay)); }
};

// A keypad in the room, played by touch: wheel i stands at x = 1.5 i - 3 (y 0); its symbols
// "s0".. rest at the wheel's place and arrive from one unit above it.
class KeypadTest : public TouchFixture {
 public:
  KeypadTest() {
    g_calls.clear();
    Create("Assets");  // the scene events' runner goes under it
    bus->completeKeypad.AddListener([this](InteractableObject* o) { completed.push_back(o->GetInteractableName()); });
    bus->interactableClicked.AddListener([this](InteractableObject* o) { clicked.push_back(o->GetInteractableName()); });
  }

  // The keypad and its wheels (`symbols` each), started by one frame.
  Keypad* Make(const std::string& code, int wheels, int symbols, const std::string& wheelName = "Wheel ") {
    engine::SceneObject* o = Create("Keypad", &interaction->gameObject());
    o->AddComponent<InteractableCollection>()->interactableName = "Keypad";
    keypad = o->AddComponent<Keypad>();
    keypad->code = code;
    for (int i = 0; i < wheels; ++i) {
      const float x = 1.5f * float(i) - 3;
      engine::SceneObject* w = RoomObject(wheelName + "(" + std::to_string(i) + ")", x, 0);
      w->transform().SetParent(&o->transform(), true);
      engine::SceneObject* strip = Create("Strip", w);
      for (int s = 0; s < symbols; ++s) Create("s" + std::to_string(s), strip)->transform().SetPosition({x, 0, 0});
      auto* slot = w->AddComponent<KeypadSlot>();
      slot->startPos = Create("Start", w);
      slot->startPos->transform().SetPosition({x, 1, 0});
      slot->endPos = Create("End", w);
      slot->endPos->transform().SetPosition({x, 0, 0});
      w->GetComponent<InteractableCollection>()->GetInteractables();
      wheel.push_back(slot);
    }
    o->GetComponent<InteractableCollection>()->GetInteractables();
    Step();
    return keypad;
  }

  void Tap(int i) {
    Press(Px(1.5f * float(i) - 3, 0));
    Release();
  }
  // Taps, then lets every wheel come to rest.
  void TapAndSettle(int i, int times = 1) {
    for (int n = 0; n < times; ++n) Tap(i);
    RunFor(1);
  }

  Keypad* keypad = nullptr;
  std::vector<KeypadSlot*> wheel;
  std::vector<std::string> completed, clicked;
};

// ---- the code ----

struct CodeCase {
  const char* name;
  const char* code;
  int wheels, symbols;
  std::vector<int> correctIndex;
  std::vector<int> taps;  // wheel of each tap, in order
  int completesAtTap;     // 1-based, 0: never
  bool authoringError;
};

void PrintTo(const CodeCase& c, std::ostream* os) { *os << c.name; }

class KeypadCodeTest : public KeypadTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(KeypadCodeTest, CompletesWhenEveryWheelShowsItsSymbol) {
  const CodeCase& c = GetParam();
  Make(c.code, c.wheels, c.symbols);
  std::vector<int> indices;
  for (KeypadSlot* w : wheel) indices.push_back(w->correctIndex);
  EXPECT_EQ(indices, c.correctIndex);
  EXPECT_EQ(log.CountContaining("Keypad Keypad: ", engine::LogLevel::Error) > 0, c.authoringError);
  int completedAt = 0;
  for (size_t n = 0; n < c.taps.size(); ++n) {
    TapAndSettle(c.taps[n]);
    if (!completed.empty() && completedAt == 0) completedAt = int(n) + 1;
  }
  EXPECT_EQ(completedAt, c.completesAtTap);
  if (c.completesAtTap == 0) return;
  EXPECT_THAT(completed, ElementsAre("Keypad"));
  EXPECT_EQ(log.Count(Keypad::kCodeCorrect), 1);
  for (KeypadSlot* w : wheel) EXPECT_FALSE(w->isActive) << w->name();
}

const CodeCase kCodes[] = {
    {"ZeroSevenOnTheSeventhTap", "07", 2, 10, {0, 7}, {1, 1, 1, 1, 1, 1, 1, 1}, 7, false},
    {"LowerCaseLetterIsItsPlaceInTheAlphabet", "b", 1, 10, {1}, {0}, 1, false},
    {"UpperCaseLetter", "Z", 1, 30, {25}, std::vector<int>(25, 0), 25, false},
    // Passing wheel 0's symbol while wheel 1 is wrong completes nothing; coming back to it later
    // does not either: only the wheel that becomes correct last completes the keypad.
    {"PassingASymbolCompletesOnlyWithEveryOtherWheelRight", "12", 2, 3, {1, 2}, {0, 0, 0, 0, 1, 1}, 6, false},
    // A wheel of one symbol never rolls; a tap brings it round to index 0 again.
    {"SingleSymbolWheelIsCorrectOnIndexZero", "0", 1, 1, {0}, {0}, 1, false},
    {"NeitherDigitNorLetterNeverMatches", "0-", 2, 10, {0, -1}, std::vector<int>(10, 1), 0, true},
    {"CodeShorterThanTheWheels", "3", 2, 10, {3, -1}, {0, 0, 0}, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Codes, KeypadCodeTest, ::testing::ValuesIn(kCodes),
                         [](const ::testing::TestParamInfo<CodeCase>& info) { return std::string(info.param.name); });

TEST_F(KeypadTest, EveryTapIsAClickWithItsListAndReactionUntilTheKeypadIsSolved) {
  Make("1", 1, 10);
  int fired = 0;
  wheel[0]->reactionId = "wheel turned";
  wheel[0]->onClickEvent.events.emplace_back();
  wheel[0]->onClickEvent.events.back().eventToInvoke.AddListener([&fired] { ++fired; });
  TapAndSettle(0);
  EXPECT_THAT(clicked, ElementsAre("Wheel (0)"));
  EXPECT_THAT(TakeHeard(), ElementsAre("wheel turned"));
  EXPECT_EQ(fired, 1);
  EXPECT_THAT(completed, ElementsAre("Keypad"));
  TapAndSettle(0);  // solved: the wheel takes no more taps
  EXPECT_EQ(clicked.size(), 1u);
  EXPECT_EQ(wheel[0]->currentIndex, 1);
}

TEST_F(KeypadTest, CompletionBecomesTheConditionOfTheLevel) {
  Group("g", {Task({Cond(ConditionEvent::CompleteKeypad, {"Keypad"}, "door unlocked")})});
  AddController();
  Make("2", 1, 10);
  TapAndSettle(0);
  EXPECT_THAT(TakeHeard(), IsEmpty());
  TapAndSettle(0);
  EXPECT_THAT(TakeHeard(), ::testing::Contains("door unlocked"));
}

TEST_F(KeypadTest, AKeypadAuthoredAsContentSetsItselfUp) {
  constexpr const char* kKeypad = R"json({"objects": [
    {"name": "Keypad", "components": [
       {"type": "InteractableCollection", "fields": {"interactableName": "Keypad"}},
       {"type": "Keypad", "fields": {"code": "b"}}],
     "children": [
       {"name": "KeypadSlot (0)", "components": [
          {"type": "BoxCollider2D"},
          {"type": "InteractableCollection", "fields": {"interactableName": "Wheel"}},
          {"type": "KeypadSlot", "fields": {"startPos": {"ref": "start"}, "endPos": {"ref": "end"},
                                            "reactionId": "wheel turned"}}],
        "children": [
          {"name": "Strip", "children": [{"name": "s0"}, {"name": "s1"}, {"name": "s2"}]},
          {"id": "start", "name": "Start", "position": [0, 1, 0]},
          {"id": "end", "name": "End"}]}]}]})json";
  ASSERT_TRUE(LoadContent(kKeypad, "keypad.json"));
  Step();
  Keypad* loaded = scene().Find("Keypad")->GetComponent<Keypad>();
  ASSERT_EQ(loaded->slots.size(), 1u);
  EXPECT_EQ(loaded->slots[0]->correctIndex, 1);
  EXPECT_EQ(loaded->slots[0]->elements.size(), 3u);
  EXPECT_EQ(loaded->slots[0]->reactionId, "wheel turned");
}

// ---- rolling ----

TEST_F(KeypadTest, QuickTapsRollThroughEverySymbolOneAfterAnotherAtThirteenUnitsASecond) {
  Make("9", 1, 10);
  engine::SceneObject* strip = &wheel[0]->transform().GetChild(0)->gameObject();
  auto symbol = [&](int s) { return wheel[0]->elements[size_t(s)].get(); };
  const float x = -3;
  Tap(0);  // the press, then the release: the roll starts with the release's frame
  EXPECT_TRUE(wheel[0]->moving);
  EXPECT_EQ(wheel[0]->animatingIndex, 1);
  EXPECT_TRUE(symbol(1)->activeSelf());
  EXPECT_EQ(&symbol(0)->transform().parent()->gameObject(), symbol(1));  // travels with the arriving one
  const float y0 = symbol(1)->transform().position().y;
  EXPECT_FLOAT_EQ(y0, 1);
  Tap(0);
  Tap(0);  // three taps in six frames: the wheel is still bringing in the first symbol
  EXPECT_EQ(wheel[0]->currentIndex, 3);
  EXPECT_LT(wheel[0]->animatingIndex, 3);

  // Each symbol takes 1 / 13 s for its unit: 13 / 64 units per frame, five frames a symbol.
  std::vector<int> shownPerFrame;
  for (int f = 0; f < 20; ++f) {
    const engine::Vector3 before = symbol(wheel[0]->animatingIndex)->transform().position();
    const int arriving = wheel[0]->animatingIndex;
    Step();
    if (wheel[0]->moving && wheel[0]->animatingIndex == arriving) {
      const float moved = before.y - symbol(arriving)->transform().position().y;
      EXPECT_NEAR(moved, 13.0f / 64, 1e-4f) << "frame " << f;
    }
    shownPerFrame.push_back(wheel[0]->animatingIndex);
  }
  EXPECT_EQ(shownPerFrame.back(), 3);
  EXPECT_FALSE(wheel[0]->moving);
  // One symbol at a time: the index rises by one at most per frame and passes 1, 2 and 3.
  for (size_t i = 1; i < shownPerFrame.size(); ++i) EXPECT_LE(shownPerFrame[i] - shownPerFrame[i - 1], 1);
  engine::testing::ExpectNear(symbol(3)->transform().position(), {x, 0, 0});
  for (int s : {0, 1, 2}) {
    EXPECT_FALSE(symbol(s)->activeSelf()) << s;
    EXPECT_EQ(&symbol(s)->transform().parent()->gameObject(), strip) << s;  // back under the strip
  }
  EXPECT_TRUE(symbol(3)->activeSelf());
  EXPECT_EQ(&symbol(3)->transform().parent()->gameObject(), strip);
}

TEST_F(KeypadTest, TheSymbolSlidingOutKeepsItsOffsetToTheOneSlidingIn) {
  Make("9", 1, 10);
  Tap(0);
  RunFrames(2);
  const engine::Vector3 in = wheel[0]->elements[1]->transform().position();
  const engine::Vector3 out = wheel[0]->elements[0]->transform().position();
  EXPECT_NEAR(in.y - out.y, 1, 1e-4f);
  EXPECT_GT(in.y, 0);
  EXPECT_LT(in.y, 1);
}

TEST_F(KeypadTest, AWheelWithoutSymbolsIsReportedAndNeverRolls) {
  Make("0", 1, 0);
  EXPECT_EQ(log.Count("KeypadSlot Wheel (0): the wheel has no symbols"), 1);
  TapAndSettle(0);
  EXPECT_FALSE(wheel[0]->moving);
  EXPECT_EQ(wheel[0]->currentIndex, 0);
}

// ---- the keypad hint ----

class KeypadHintTest : public KeypadTest {
 public:
  KeypadHintTest() { hand = CreateWith<KeypadRecordingHand>("Hand"); }
  KeypadRecordingHand* hand = nullptr;
};

TEST_F(KeypadHintTest, OnlyTheFirstWrongWheelTakesTapsUntilEveryWheelIsRight) {
  Make("012", 3, 10);
  keypad->ShowHint();
  EXPECT_TRUE(keypad->hintActive);
  EXPECT_EQ(log.Count("Show pointer on slot = Wheel (1)"), 1);
  EXPECT_THAT(g_calls, ElementsAre("tap at -1.500000"));  // the wheel's first child
  EXPECT_FALSE(wheel[0]->isActive);
  EXPECT_TRUE(wheel[1]->isActive);
  EXPECT_FALSE(wheel[2]->isActive);

  TapAndSettle(2);  // not the hinted wheel: ignored
  EXPECT_EQ(wheel[2]->currentIndex, 0);
  EXPECT_THAT(clicked, IsEmpty());

  TapAndSettle(1);  // wheel 1 is right: the hint moves on to wheel 2
  EXPECT_FALSE(wheel[1]->isActive);
  EXPECT_TRUE(wheel[2]->isActive);
  EXPECT_EQ(log.Count("Show pointer on slot = Wheel (2)"), 1);

  TapAndSettle(2, 2);
  EXPECT_THAT(completed, ElementsAre("Keypad"));
  EXPECT_FALSE(keypad->hintActive);
  EXPECT_EQ(log.Count(Keypad::kHintDone), 1);
  for (KeypadSlot* w : wheel) EXPECT_FALSE(w->isActive);
}

TEST_F(KeypadHintTest, TheHandAsksTheKeypadOfItsNamedCollectionAndHeldBackHintsDoNothing) {
  Make("11", 2, 10);
  Step();  // the keypad's collection registers with the hand
  hand->ShowHint(ConditionEvent::CompleteKeypad, {"Other"});
  EXPECT_FALSE(keypad->hintActive);
  hand->ShowHint(ConditionEvent::Clicked, {"Keypad"});
  EXPECT_FALSE(keypad->hintActive);
  hand->ShowHint(ConditionEvent::CompleteKeypad, {"Keypad"});
  EXPECT_TRUE(keypad->hintActive);
  EXPECT_TRUE(wheel[0]->isActive);
  EXPECT_FALSE(wheel[1]->isActive);

  keypad->hintActive = false;
  for (KeypadSlot* w : wheel) w->isActive = true;
  CreateWith<HintManager>("Hints")->hintEnabled = false;
  keypad->ShowHint();
  EXPECT_FALSE(keypad->hintActive);
  EXPECT_TRUE(wheel[1]->isActive);
}

// On the tutorial level the hint hands its first steps to the tutorial and then shows the hand
// at most once every 2 s.
class KeypadTutorialTest : public KeypadHintTest {
 public:
  KeypadTutorialTest() {
    Constants::tutorialEnabled = true;
    engine::Preferences::SetInt("fourthTutorial", 0);
    tutorialLevel.levelName = Keypad::kTutorialLevel;
    CreateWith<LevelManager>("Loader")->singleLevel = &tutorialLevel;
    CreateWith<RecordingTutorial>("Tutorial")->tutorialIndex = 6;
  }
  SingleLevel tutorialLevel;
};

TEST_F(KeypadTutorialTest, TheTutorialPressesTheFirstHintsAndTheHandIsThrottled) {
  Make("0000", 4, 10, "KeypadSlot ");
  EXPECT_THAT(g_calls, ElementsAre("keypad tutorial"));  // enabled on the tutorial level
  g_calls.clear();
  wheel[0]->currentIndex = wheel[1]->currentIndex = 1;  // wheels 0 and 1 wrong
  for (KeypadSlot* w : wheel) w->CheckIfCorrect();

  keypad->ShowHint();  // the first hint: the tutorial presses the hint button
  EXPECT_THAT(std::exchange(g_calls, {}), ElementsAre("hint press in 0.500000"));
  keypad->ShowHint();  // not yet 1.5 s into the level: no hand
  EXPECT_THAT(g_calls, IsEmpty());
  RunFor(1.6);
  keypad->ShowHint();
  EXPECT_THAT(std::exchange(g_calls, {}), ElementsAre("tap at -3.000000"));
  RunFor(1.9);
  keypad->ShowHint();  // within 2 s of the last hand
  EXPECT_THAT(g_calls, IsEmpty());
  RunFor(0.2);
  keypad->ShowHint();
  EXPECT_THAT(std::exchange(g_calls, {}), ElementsAre("tap at -3.000000"));

  wheel[0]->currentIndex = 0;
  wheel[0]->CheckIfCorrect();  // now "KeypadSlot (1)" is first wrong: still the hand's turn
  RunFor(2.1);
  keypad->ShowHint();
  EXPECT_THAT(std::exchange(g_calls, {}), ElementsAre("tap at -1.500000"));
  wheel[1]->currentIndex = 0;
  wheel[1]->CheckIfCorrect();
  wheel[2]->currentIndex = 1;
  wheel[2]->CheckIfCorrect();  // the third wheel's name starts the tutorial's second step once
  keypad->ShowHint();
  EXPECT_THAT(std::exchange(g_calls, {}), ElementsAre("hide hand", "hint press in 0.500000"));
  keypad->ShowHint();  // one second held back after that step
  EXPECT_THAT(g_calls, IsEmpty());
  RunFor(0.6);
  keypad->ShowHint();
  EXPECT_THAT(std::exchange(g_calls, {}), ElementsAre("tap at 0.000000"));

  keypad->CompleteKeypad();  // the tutorial level stops the hand at completion
  EXPECT_THAT(g_calls, ElementsAre("stop"));
}

TEST_F(KeypadTutorialTest, AFinishedTutorialOrAnotherLevelLeavesTheHintAlone) {
  engine::Preferences::SetInt("fourthTutorial", 1);
  Make("1", 1, 10);
  EXPECT_THAT(g_calls, IsEmpty());
  keypad->ShowHint();
  EXPECT_THAT(g_calls, ElementsAre("tap at -3.000000"));
}

}  // namespace
}  // namespace level_testing
