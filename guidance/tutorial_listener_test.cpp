/*
 * Checks that a normal "FinishTutorial" brings a "Finish level" and that destroyed listeners no
 * longer answer. The fixture records the ids heard in order and marks types other than Normal, so
 * the order of the record shows which listener was called first.
 */
#include "guidance/tutorial_listener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"
#include "level/reactions/reaction_controller.h"

namespace {

using CompletionType = ReactionObject::CompletionType;
using ::testing::ElementsAre;

class TutorialListenerTest : public engine::testing::EngineFixture {
 protected:
  TutorialListenerTest() {
    reactions = CreateWith<ReactionController>("Reactions");
    listener = CreateWith<TutorialListener>("Tutorial");
    Step();
    // Added after the step that starts the tutorial listener, so that one is called first and its
    // nested raise is recorded before the raise that caused it.
    reactions->hint.AddListener([this](std::string id, CompletionType type) {
      heard.push_back(id + (type == CompletionType::Normal ? "" : " (other)"));
    });
  }
  ReactionController* reactions = nullptr;
  TutorialListener* listener = nullptr;
  std::vector<std::string> heard;
};

TEST_F(TutorialListenerTest, FinishTutorialBecomesFinishLevel) {
  reactions->InvokeReaction("FinishTutorial", CompletionType::Normal);
  EXPECT_THAT(heard, ElementsAre("Finish level", "FinishTutorial"));  // raised inside the first raise
  EXPECT_EQ(log.Count("TutorialListener: 1"), 1);

  heard.clear();
  // Other completion types pass without an answer, and a plain "Finish level" is heard once, not
  // doubled.
  reactions->InvokeReaction("FinishTutorial", CompletionType::BeforeHint);
  reactions->InvokeReaction("FinishTutorial", CompletionType::Undone);
  reactions->InvokeReaction("Finish level", CompletionType::Normal);
  EXPECT_THAT(heard, ElementsAre("FinishTutorial (other)", "FinishTutorial (other)", "Finish level"));
  EXPECT_EQ(log.Count("TutorialListener: 1"), 1);
}

TEST_F(TutorialListenerTest, EachTutorialContentLoadedReplacesTheListenerOfTheOneBefore) {
  for (int load = 0; load < 3; ++load) {
    scene().Destroy(&listener->gameObject());
    listener = CreateWith<TutorialListener>("Tutorial");
    Step();
  }
  // After three replacements a single "Finish level" shows that the destroyed listeners have
  // unsubscribed.
  reactions->InvokeReaction("FinishTutorial", CompletionType::Normal);
  EXPECT_THAT(heard, ElementsAre("FinishTutorial", "Finish level"));  // the last listener joined after the test's
  scene().Destroy(&listener->gameObject());
  Step();
  heard.clear();
  reactions->InvokeReaction("FinishTutorial", CompletionType::Normal);
  EXPECT_THAT(heard, ElementsAre("FinishTutorial"));
}

}  // namespace
