#include "guidance/hint_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/level_test_fixture.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class HintControllerTest : public LevelFixture {
 public:
  TaskCollection* Numbered(int number, std::string name, std::vector<SingleTask> tasks) {
    TaskCollection* g = Group(name + " done", std::move(tasks));
    g->taskCollectionName = std::move(name);
    g->hintGroup = number;
    return g;
  }
  // The level starts, then the controller is added and starts.
  void Begin() {
    AddController();
    Step();
    hints = CreateWith<HintController>("Hint controller");
    Step();
    TakeHeard();
  }
  // The showing lines written since the last call.
  std::vector<std::string> Shown() {
    std::vector<std::string> lines;
    for (size_t i = seen; i < log.lines().size(); ++i)
      if (const std::string& t = log.lines()[i].text;
          t != "HINT ShowHint" && t.starts_with("HINT Show") && t.ends_with("Hint"))
        lines.push_back(t.substr(5));
    seen = log.lines().size();
    return lines;
  }
  HintController* hints = nullptr;
  size_t seen = 0;
};

TEST_F(HintControllerTest, ItWalksTheHintGroupsByNumberAndMovesOnAsTheWatchedConditionsAreMet) {
  TaskCollection* first = Numbered(0, "first", {Task({Click("A", ""), Click("B", "")}),
                                                Task({Cond(ConditionEvent::DroppedOn, {"X", "Y"}, ""), Click("C", "")},
                                                     "", false)});
  TaskCollection* second = Numbered(2, "second", {Task({Cond(ConditionEvent::CompleteMiniGame, {"Safe"}, "")})});
  first->tasks[0].taskName = "AB";
  Begin();
  EXPECT_EQ(hints->lastTaskGropIndex, 2);

  hints->ShowHint();
  EXPECT_EQ(hints->currentTaskGroupNames, "-->first");
  EXPECT_EQ(hints->currentTaskCollectionName, "first");
  EXPECT_EQ(hints->currentTaskName, "AB");
  EXPECT_EQ(hints->currentCondition, &first->tasks[0].conditions[0]);
  EXPECT_THAT(Shown(), ElementsAre("ShowClickHint"));

  // A met condition of an AND task that needs more: the task stays open, the next is chosen.
  first->tasks[0].conditions[0].completed = true;
  Step();
  EXPECT_FALSE(first->tasks[0].isCompleted);
  EXPECT_FALSE(first->isFinished);
  EXPECT_EQ(hints->currentCondition, &first->tasks[0].conditions[1]);
  EXPECT_THAT(Shown(), ElementsAre("ShowClickHint"));

  // The task is met: the OR task comes next, by its first condition.
  first->tasks[0].conditions[1].completed = true;
  Step();
  EXPECT_TRUE(first->tasks[0].isCompleted);
  EXPECT_EQ(hints->currentCondition, &first->tasks[1].conditions[0]);
  EXPECT_THAT(Shown(), ElementsAre("ShowDropHint"));

  // The group is done: its reaction is announced and the walk leaves the hint group.
  first->tasks[1].conditions[0].completed = true;
  Step();
  EXPECT_TRUE(first->isFinished);
  EXPECT_THAT(TakeHeard(), ElementsAre("first done"));
  EXPECT_EQ(hints->currentTaskGroupIndex, 1);
  EXPECT_EQ(hints->currentCondition, nullptr);

  hints->ShowHint();  // no group carries the number 1: the position stays
  EXPECT_EQ(log.CountContaining("No HintGroup with index 1", engine::LogLevel::Error), 1);
  hints->SetHintGroupDone(2);
  hints->SetHintGroupDone(0);  // never back
  EXPECT_EQ(hints->currentTaskGroupIndex, 2);

  // A minigame's completion has no showing step but is watched all the same.
  second->isActive = true;
  hints->ShowHint();
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_TRUE(hints->lisenConditionCompleted);
  second->tasks[0].conditions[0].completed = true;
  Step();
  EXPECT_THAT(TakeHeard(), ElementsAre("second done"));
  EXPECT_EQ(hints->currentTaskGroupIndex, 3);
  hints->ShowHint();
  EXPECT_EQ(log.Count("HINT <color=blue>AllTasksDone</color>"), 1);
}

TEST_F(HintControllerTest, AnOrTaskWithOneConditionMetIsNeverHinted) {
  TaskCollection* g =
      Numbered(0, "only", {Task({Click("A", ""), Click("B", ""), Click("C", "")}, "", false), Task({Click("D", "")})});
  Begin();
  g->tasks[0].conditions[1].completed = true;
  hints->ShowHint();
  EXPECT_THAT(Shown(), IsEmpty());
  EXPECT_EQ(hints->currentCondition, nullptr);
  EXPECT_FALSE(hints->lisenConditionCompleted);
  // No condition is asked for twice in a row: the walk stops there.
  EXPECT_EQ(log.CountContaining("UZEO ISTI CONDITION", engine::LogLevel::Error), 1);
  // Asking again for the group it holds changes nothing.
  hints->ShowHint();
  EXPECT_EQ(log.CountContaining("UZEO ISTI TASK COLLECTION", engine::LogLevel::Error), 1);
}

TEST_F(HintControllerTest, AHintGroupListsItsUnfinishedDependenciesOfOtherNumbersFirst) {
  TaskCollection* base = Numbered(0, "base", {Task({Click("A", "")})});
  TaskCollection* done = Numbered(0, "done", {Task({Click("B", "")})});
  TaskCollection* sibling = Numbered(1, "sibling", {Task({Click("C", "")})});
  TaskCollection* top = Numbered(1, "top", {Task({Click("D", "")})});
  top->dependentTasks = {base, done, sibling};
  Begin();
  done->isFinished = true;
  const auto list = hints->GetTaskGroupWithIndex(1);
  EXPECT_EQ(list.size(), 3u);
  EXPECT_EQ(hints->currentTaskGroupNames, "-->sibling-->base-->top");
}

}  // namespace
}  // namespace level_testing
