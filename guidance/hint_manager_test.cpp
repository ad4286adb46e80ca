#include "guidance/hint_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "guidance/hint_hand_controller.h"
#include "level/tasks/task_collection.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

namespace {

using Interfaces::Tasks::SingleTask;
using Interfaces::Tasks::TaskCollection;
using Interfaces::Tasks::TaskCondition;

TaskCondition Condition(std::string reaction, bool completed = false) {
  TaskCondition c;
  c.reactionID = std::move(reaction);
  c.completed = completed;
  return c;
}

SingleTask Task(std::vector<TaskCondition> conditions, std::string reaction = "", bool completed = false) {
  SingleTask t;
  t.conditions = std::move(conditions);
  t.reactionID = std::move(reaction);
  t.isCompleted = completed;
  return t;
}

struct NextCase {
  const char* name;
  std::function<void(std::vector<std::unique_ptr<TaskCollection>>&)> build;
  bool finishNext;
};

void PrintTo(const NextCase& c, std::ostream* os) { *os << c.name; }

TaskCollection& Add(std::vector<std::unique_ptr<TaskCollection>>& groups, std::vector<SingleTask> tasks) {
  groups.push_back(std::make_unique<TaskCollection>());
  groups.back()->isActive = true;
  groups.back()->tasks = std::move(tasks);
  return *groups.back();
}

class FinishLevelNextTest : public engine::testing::EngineFixture, public ::testing::WithParamInterface<NextCase> {};

TEST_P(FinishLevelNextTest, AnswersFromTheFirstOpenTask) {
  std::vector<std::unique_ptr<TaskCollection>> groups;
  GetParam().build(groups);
  SingleLevel level;
  for (auto& g : groups) level.taskCollection.emplace_back(g.get());
  auto* hints = CreateWith<HintManager>("Hints");
  hints->currentLevel = &level;
  EXPECT_EQ(hints->IsFinishLevelNext(), GetParam().finishNext);
}

INSTANTIATE_TEST_SUITE_P(
    Walks, FinishLevelNextTest,
    ::testing::Values(
        NextCase{"TheTasksOwnReaction",
                 [](auto& g) { Add(g, {Task({Condition("other")}, "Finish level")}); }, true},
        NextCase{"TheFirstConditionDecidesEvenWhenCompleted",
                 [](auto& g) { Add(g, {Task({Condition("Finish level", true), Condition("x")})}); }, true},
        NextCase{"ALaterConditionIsNeverLookedAt",
                 [](auto& g) { Add(g, {Task({Condition("x"), Condition("Finish level")})}); }, false},
        NextCase{"TasksWithoutConditionsArePassedOver",
                 [](auto& g) { Add(g, {Task({}), Task({Condition("Finish level")})}); }, true},
        NextCase{"CompletedTasksArePassedOver",
                 [](auto& g) { Add(g, {Task({Condition("x")}, "", true), Task({Condition("Finish level")})}); }, true},
        NextCase{"SkippedHiddenAndFinishedGroupsArePassedOver",
                 [](auto& g) {
                   Add(g, {Task({Condition("x")})}).skipHint = true;
                   Add(g, {Task({Condition("y")})}).isActive = false;
                   Add(g, {Task({Condition("z")})}).isFinished = true;
                   Add(g, {Task({Condition("Finish level")})});
                 },
                 true},
        NextCase{"NoTaskDecides", [](auto& g) { Add(g, {Task({})}); }, false}),
    [](const ::testing::TestParamInfo<NextCase>& info) { return std::string(info.param.name); });

class HintWalkTest : public engine::testing::EngineFixture {};

TEST_F(HintWalkTest, VisitedTasksWithoutAZoneReadDefault) {
  std::vector<std::unique_ptr<TaskCollection>> groups;
  TaskCollection& g = Add(groups, {Task({}, "", true), Task({Condition("x")}), Task({Condition("y")})});
  g.tasks[1].zoomZone = "drawer";
  SingleLevel level;
  level.taskCollection.emplace_back(&g);
  auto* hints = CreateWith<HintManager>("Hints");
  hints->currentLevel = &level;
  EXPECT_FALSE(hints->IsFinishLevelNext());
  EXPECT_EQ(g.tasks[0].zoomZone, "default");  // completed, still visited
  EXPECT_EQ(g.tasks[1].zoomZone, "drawer");
  EXPECT_EQ(g.tasks[2].zoomZone, "");  // after the deciding task
}

class TutorialLevelTest : public engine::testing::EngineFixture {};

TEST_F(TutorialLevelTest, TutorialLevelsAreKnownByTheirExactName) {
  auto* hints = CreateWith<HintManager>("Hints");
  EXPECT_FALSE(hints->CheckIfTutorialLevel());  // no loader
  SingleLevel level;
  CreateWith<LevelManager>("Loader")->singleLevel = &level;
  for (const char* name : {"Office_19_6", "Office_T2_01", "Office_T3_01", "Office_T04_01"}) {
    level.levelName = name;
    EXPECT_TRUE(hints->CheckIfTutorialLevel()) << name;
  }
  for (const char* name : {"office_t2_01", "Office_02_01", ""}) {
    level.levelName = name;
    EXPECT_FALSE(hints->CheckIfTutorialLevel()) << name;
  }
}

}  // namespace

namespace {

using Reason = HintManager::HintBlockReason;

class HintBlockTest : public engine::testing::EngineFixture {
 protected:
  HintBlockTest() {
    hints = CreateWith<HintManager>("Hints");
    hand = CreateWith<HintHandController>("Hand");
  }
  bool Held() const { return !hints->hintEnabled && !hand->hintHandEnabled; }
  bool Allowed() const { return hints->hintEnabled && hand->hintHandEnabled; }
  HintManager* hints = nullptr;
  HintHandController* hand = nullptr;
};

TEST_F(HintBlockTest, RepeatedReasonsAreRemovedOneOrAllByTheirKind) {
  // DialogOpen and Default go one at a time.
  hints->StopAndHoldHint(Reason::DialogOpen);
  hints->StopAndHoldHint(Reason::DialogOpen);
  EXPECT_TRUE(Held());
  hints->RemoveBlockReason(Reason::DialogOpen);
  EXPECT_TRUE(Held());
  EXPECT_EQ(hints->GetBlockReasons(), "BLOCK REASONS LIST : DialogOpen,");
  hints->RemoveBlockReason(Reason::DialogOpen);
  EXPECT_TRUE(Allowed());

  // MouseDown and TutorialDisabled go all at once.
  hints->StopAndHoldHint(Reason::MouseDown);
  hints->StopAndHoldHint(Reason::MouseDown);
  hints->RemoveBlockReason(Reason::MouseDown);
  EXPECT_TRUE(Allowed());
  EXPECT_EQ(log.Count("<color=yellow>HM STOP AND HOLD HINT TUTORIAL REASON : MouseDown REASONS COUNT : 2</color>"), 1);
  EXPECT_EQ(log.Count("<color=yellow>HM REMOVE BLOCK REASON TUTORIAL : MouseDown REASONS COUNT : 2</color>"), 1);
}

TEST_F(HintBlockTest, AnyListedReasonHoldsTheHandBack) {
  hints->StopAndHoldHint(Reason::DialogOpen);
  hints->StopAndHoldHint(Reason::Default);
  EXPECT_EQ(hints->GetBlockReasons(), "BLOCK REASONS LIST : DialogOpen, Default,");
  hints->RemoveBlockReason(Reason::TutorialDisabled);  // not listed: nothing changes
  hints->RemoveBlockReason(Reason::DialogOpen);
  EXPECT_TRUE(Held());
  // Allowing needs no empty list; the list stays as it is.
  hints->AllowHint();
  EXPECT_TRUE(Allowed());
  EXPECT_EQ(hints->blockReasons.size(), 1u);
  hints->RemoveBlockReason(Reason::Default);
  EXPECT_EQ(hints->GetBlockReasons(), "BLOCK REASONS LIST :");
  // Removing from an empty list allows the hand.
  hints->hintEnabled = false;
  hints->RemoveBlockReason(Reason::MouseDown);
  EXPECT_TRUE(hints->IsHintEnabled());
}

}  // namespace
