#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "level/tasks/task_condition.h"

namespace Interfaces::Tasks {

// One task: done when all (AND) or any (OR) of its conditions are completed.
struct SingleTask {
  ENGINE_RECORD(SingleTask)

  std::string taskName = "Task Name";
  // Zoom zone the task is played in; empty or "default" is the room.
  std::string zoomZone;
  std::string reactionID;
  bool foldTask = false;
  bool isCompleted = false;
  bool conditionLinkIsAnd = true;
  std::vector<TaskCondition> conditions{TaskCondition{}};

  // AND: every condition completed (true when there are none); OR: at least one (false when none).
  bool AreAllConditionFinished() const;
  // Stores the verdict in `isCompleted`; announces the task's reaction the first time it holds.
  void CheckConditions();
};

}  // namespace Interfaces::Tasks
