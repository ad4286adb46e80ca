#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/tasks/single_task.h"
#include "level/tasks/task_condition.h"

namespace Interfaces::Tasks {

class TaskCollection;

// A group that another group closes when it finishes.
struct AutoFinishTasks {
  ENGINE_RECORD(AutoFinishTasks)

  engine::Ref<TaskCollection> autoFinishTask;  // entries without one are ignored
  // The target stays in play and is only taken out of hinting.
  bool stayActive = false;
};

// One task group of a level script (a data asset). Finishes when all its tasks are completed and
// takes part in matching only while the groups it depends on are finished.
class TaskCollection : public engine::Asset {
  ENGINE_TYPE(TaskCollection, engine::Asset)

 public:
  std::string taskCollectionName;
  std::string reactionID;
  std::vector<SingleTask> tasks;
  bool isActive = false;
  bool isFinished = false;
  // Side conditions: matched and completed with their own reaction, but no task waits for them.
  std::vector<TaskCondition> nonFlowConditions;
  // AND: playable when every dependency is finished (always with none); OR: when one is (never
  // with none).
  bool taskDependencyIsAnd = true;
  std::vector<engine::Ref<TaskCollection>> dependentTasks;
  std::vector<AutoFinishTasks> autoFinishTasks;
  int hintGroup = 0;
  bool skipHint = false;

  bool AreDependantTasksFinished() const;
  // Evaluates the group after its tasks' own checks.
  void CheckTasks();
  // Marks `taskCollection` finished once, announcing this group's reaction.
  void FinishTask(TaskCollection& taskCollection);
  void FinishAutoTasks();
  // Designer hooks.
  void FinishTaskForce(TaskCollection* tc);
  void SkipHintForce(TaskCollection* tc);
  void CopyFrom(TaskCollection* tcFrom);
  // Task state is never stored.
  void SaveData(std::string path);
  void LoadData(std::string path);

  // Puts back the authored `amount` of every condition and the authored completion of the
  // non-flow conditions (see TaskCondition::RestoreAuthoredState).
  void RestoreAuthoredState();
};

}  // namespace Interfaces::Tasks
