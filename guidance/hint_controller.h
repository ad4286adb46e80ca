#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace Interfaces::Tasks {
class TaskCollection;
struct SingleTask;
struct TaskCondition;
}  // namespace Interfaces::Tasks

// A self-contained hint walker that shows nothing on screen: it walks the level's hint groups by
// their numbers (0, 1, 2, ...), each with the unfinished task groups it depends on, keeps its own
// position (group number, task group, task, condition), and once it has chosen a condition
// watches it every frame; when the condition is met it marks the task and the task group itself
// and moves on. It neither pays nor moves the camera; its showing steps only write a debug line.
class HintController : public engine::Component {
  ENGINE_TYPE(HintController, engine::Component)

 public:
  // "-->" and each task group name of the current group list (debug text).
  std::string currentTaskGroupNames;
  std::string currentTaskCollectionName;
  std::string currentTaskName;
  // Emptied when no condition is found; never set to a name.
  std::string currentConditionName;
  // The highest hint-group number of the level (at least 0).
  int lastTaskGropIndex = 0;
  // The hint-group number being hinted.
  int currentTaskGroupIndex = 0;
  std::vector<engine::Ref<Interfaces::Tasks::TaskCollection>> currentTaskGroup;
  engine::Ref<Interfaces::Tasks::TaskCollection> currentTaskCollection;
  // Into the level's task groups, which live for the run.
  Interfaces::Tasks::SingleTask* currentTask = nullptr;
  Interfaces::Tasks::TaskCondition* currentCondition = nullptr;
  // The current condition is watched.
  bool lisenConditionCompleted = false;

  void Start() override;
  // The watch: a met condition completes its task and group (or not) and the walk moves on.
  void Update() override;

  // Starts or continues hinting at `currentTaskGroupIndex`.
  void ShowHint();
  // The group number moves forward to `groupID` (never back).
  void SetHintGroupDone(int groupID);
  void GetLastTaskGroupIndex();
  // The groups of hint group `index` in level order, each after its unfinished dependencies of
  // other numbers.
  std::vector<engine::Ref<Interfaces::Tasks::TaskCollection>> GetTaskGroupWithIndex(int index);

  void ShowHintForCurrentTaskGroup();
  Interfaces::Tasks::TaskCollection* GetFirstUncompletedTaskCollection();
  void ShowHintForCurrentTaskCollection();
  Interfaces::Tasks::SingleTask* GetFirstUncompletedTask();
  void ShowHintForSingleTask();
  // AND-linked: the first open condition; OR-linked: none once any is met, else the first.
  Interfaces::Tasks::TaskCondition* GetFirstUncompletedCondition();
  void ShowHintForCondition();
  void HintFinished();
  void AllTasksDone();
  // The current task's completion worked out again; the task group finished when all its tasks
  // are, else marked unfinished.
  void RefreshComleted();

 private:
  void ShowClickHint();
  void ShowDropHint();
  void ShowStayInTimeHint();
  void ShowStayOnMoveHint();
};
