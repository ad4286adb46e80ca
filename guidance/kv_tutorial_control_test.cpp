#include "guidance/kv_tutorial_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/data/preferences.h"
#include "engine/testing/engine_fixture.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "shell/constants.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

namespace {

using engine::Preferences;

std::vector<std::string> g_calls;

class RecordingHints : public HintManager {
 public:
  void TutorialHintButtonClicked() override {
    g_calls.push_back("press at " + std::to_string(int(engine::Time::realtimeSinceStartup() * 10 + 0.5)));
  }
};

class RecordingHand : public HintHandController {
 public:
  void StopHint() override { g_calls.push_back("stop hand"); }
};

// The fourth tutorial's level, its tutorial control and the hint entry it presses.
class TutorialControlTest : public engine::testing::EngineFixture {
 protected:
  TutorialControlTest() {
    g_calls.clear();
    Constants::tutorialEnabled = true;
    level.levelName = "Office_T04_01";
    CreateWith<LevelManager>("Loader")->singleLevel = &level;
    CreateWith<RecordingHints>("Hints");
    CreateWith<RecordingHand>("Hand");
    tutorial = CreateWith<KvTutorialControl>("Tutorial");
    tutorial->tutorialIndex = 6;
    Preferences::SetInt("fourthTutorial", 0);
  }
  ~TutorialControlTest() override { Constants::tutorialEnabled = true; }
  std::vector<std::string> Take() { return std::exchange(g_calls, {}); }

  SingleLevel level;
  KvTutorialControl* tutorial = nullptr;
};

TEST_F(TutorialControlTest, ActiveOnATutorialLevelUntilItsKeyHoldsOneOrTutorialsAreOff) {
  EXPECT_TRUE(tutorial->IsTutorialActiveOnLevel());
  Preferences::SetInt("fourthTutorial", 1);
  EXPECT_FALSE(tutorial->IsTutorialActiveOnLevel());
  EXPECT_TRUE(tutorial->IsTutorialOnLevelFinished());
  Preferences::SetInt("fourthTutorial", 0);
  Constants::tutorialEnabled = false;
  EXPECT_FALSE(tutorial->IsTutorialActiveOnLevel());
  EXPECT_FALSE(tutorial->IsTutorialOnLevelFinished());
  Constants::tutorialEnabled = true;
  level.levelName = "Office_02_01";
  EXPECT_FALSE(tutorial->IsTutorialActiveOnLevel());
  tutorial->tutorialIndex = 3;  // an odd index has no key: never finished
  EXPECT_EQ(KvTutorialControl::GetTutorialString(3), "");
  EXPECT_FALSE(tutorial->IsTutorialOnLevelFinished());
}

TEST_F(TutorialControlTest, ADelayedPressWaitsRealTimeReplacesAWaitingOneAndThenRepeats) {
  engine::Time::SetTimeScale(0.5f);  // game time runs slower: the wait is in real time
  HintManager::instance->StopAndHoldHint(HintManager::HintBlockReason::Default);
  tutorial->HitHintButtonWithDelay(0.5f);
  RunFor(0.25);
  tutorial->HitHintButtonWithDelay(0.5f);  // the first press never comes
  RunFor(0.25);
  EXPECT_THAT(Take(), ::testing::IsEmpty());
  RunFor(0.25);
  EXPECT_THAT(Take(), ::testing::ElementsAre("press at 8"));
  EXPECT_TRUE(HintManager::instance->hintEnabled);  // the block is lifted before the press
  engine::Time::SetTimeScale(1);
  RunFor(5);
  EXPECT_EQ(Take().size(), 1u);  // the repeated hint, every 5 s
  EXPECT_EQ(log.Count("<color=white>REPEAT HINT</color>"), 1);

  tutorial->HideHintHand();  // stops the repeats and the hand
  EXPECT_THAT(Take(), ::testing::ElementsAre("stop hand"));
  RunFor(10);
  EXPECT_THAT(Take(), ::testing::IsEmpty());
}

TEST_F(TutorialControlTest, NothingIsPressedWithTutorialsOffOrAFinishedTutorial) {
  Constants::tutorialEnabled = false;
  tutorial->HitHintButtonWithDelay(0.5f);
  RunFor(1);
  Constants::tutorialEnabled = true;
  Preferences::SetInt("fourthTutorial", 1);
  tutorial->HitHintButtonWithDelay(0.5f);
  RunFor(1);
  tutorial->KeyPadTutorialEnable();  // a finished tutorial leaves the hand alone
  EXPECT_THAT(Take(), ::testing::IsEmpty());
}

}  // namespace
