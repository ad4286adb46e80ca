/*
 * Decides when a group of tasks is in play and when it is finished, and passes that on to other
 * groups. CheckTasks reads the isCompleted flags stored by SingleTask::CheckConditions, so those
 * checks have to run first. Finishing goes through FinishTask, which announces a reaction once,
 * and FinishAutoTasks, which closes the linked groups or takes them out of hinting. The isFinished
 * flags in turn feed AreDependantTasksFinished of the groups that depend on them.
 */
#include "level/tasks/task_collection.h"

#include "engine/core/registration.h"
#include "level/reactions/reaction_controller.h"

namespace Interfaces::Tasks {

// For an unfinished dependency followed by a finished one, AND stops at the first and returns
// false, while OR runs on and returns true. A list of empty slots gives the same result as an
// empty list.
bool TaskCollection::AreDependantTasksFinished() const {
  bool any = false;
  for (const auto& dependency : dependentTasks) {
    const TaskCollection* d = dependency.get();
    if (!d) continue;  // an empty slot is no dependency
    if (d->isFinished)
      any = true;
    else if (taskDependencyIsAnd)
      return false;
  }
  return taskDependencyIsAnd || any;
}

void TaskCollection::CheckTasks() {
  // A group without tasks finishes as soon as its dependencies allow. It is handled apart because
  // the loop below would call an empty list completed without asking the dependencies.
  if (tasks.empty()) {
    if (AreDependantTasksFinished()) {
      FinishAutoTasks();
      FinishTask(*this);
    }
    return;
  }
  bool allCompleted = true;
  for (const SingleTask& task : tasks) allCompleted = allCompleted && task.isCompleted;
  if (allCompleted) {
    FinishTask(*this);
    FinishAutoTasks();
    isActive = false;
    return;
  }
  // Reached with at least one open task, so a group whose task was undone becomes unfinished again
  // and can announce its reaction anew.
  isFinished = false;
  isActive = AreDependantTasksFinished();
}

void TaskCollection::FinishTask(TaskCollection& taskCollection) {
  if (taskCollection.isFinished) return;
  // Set before the reaction is invoked, so a nested call for the same group returns at the check
  // above.
  taskCollection.isFinished = true;
  // For a closed group this is the closing group's reaction; the closed group's own is not heard.
  if (ReactionController* rc = ReactionController::instance.get())
    rc->InvokeReaction(reactionID, ReactionObject::CompletionType::Normal);
}

void TaskCollection::FinishAutoTasks() {
  // Loops over a copy, so a change to autoFinishTasks while reactions run cannot invalidate the
  // iteration.
  for (const AutoFinishTasks& entry : std::vector<AutoFinishTasks>(autoFinishTasks)) {
    TaskCollection* target = entry.autoFinishTask.get();
    if (!target) continue;
    if (entry.stayActive) {
      target->skipHint = true;
      continue;
    }
    FinishTask(*target);
    target->isActive = false;
    for (SingleTask& task : target->tasks) {
      task.isCompleted = false;
      for (TaskCondition& condition : task.conditions) condition.completed = false;
    }
  }
}

void TaskCollection::FinishTaskForce(TaskCollection* tc) {
  if (!tc || tc->isFinished) return;
  tc->isFinished = true;
  isActive = false;
  if (ReactionController* rc = ReactionController::instance.get())
    rc->InvokeReaction(reactionID, ReactionObject::CompletionType::Normal);
}

void TaskCollection::SkipHintForce(TaskCollection* /*tc*/) { skipHint = true; }

void TaskCollection::CopyFrom(TaskCollection* tcFrom) {
  if (!tcFrom || tcFrom == this) return;
  taskCollectionName = tcFrom->taskCollectionName;
  reactionID = tcFrom->reactionID;
  // Copied by value with the current completion flags and countdowns, so later progress in one
  // group does not show in the other.
  tasks = tcFrom->tasks;
  isActive = tcFrom->isActive;
  isFinished = tcFrom->isFinished;
  nonFlowConditions = tcFrom->nonFlowConditions;
  taskDependencyIsAnd = tcFrom->taskDependencyIsAnd;
  dependentTasks = tcFrom->dependentTasks;
  autoFinishTasks = tcFrom->autoFinishTasks;
  hintGroup = tcFrom->hintGroup;
  skipHint = tcFrom->skipHint;
}

void TaskCollection::SaveData(std::string /*path*/) {}
void TaskCollection::LoadData(std::string /*path*/) {}

// Resets conditions only; the tasks' isCompleted and the group's isActive and isFinished are left
// as they are.
void TaskCollection::RestoreAuthoredState() {
  for (SingleTask& task : tasks)
    for (TaskCondition& condition : task.conditions) condition.RestoreAuthoredState();
  for (TaskCondition& condition : nonFlowConditions) condition.RestoreAuthoredState();
}

}  // namespace Interfaces::Tasks

ENGINE_REGISTER_TYPE(Interfaces::Tasks::AutoFinishTasks) {
  t.Field("autoFinishTask", &AutoFinishTasks::autoFinishTask);
  t.Field("stayActive", &AutoFinishTasks::stayActive);
}

ENGINE_REGISTER_TYPE(Interfaces::Tasks::TaskCollection) {
  t.Field("taskCollectionName", &TaskCollection::taskCollectionName);
  t.Field("reactionID", &TaskCollection::reactionID);
  t.Field("tasks", &TaskCollection::tasks);
  t.Field("isActive", &TaskCollection::isActive);
  t.Field("isFinished", &TaskCollection::isFinished);
  t.Field("nonFlowConditions", &TaskCollection::nonFlowConditions);
  t.Field("taskDependencyIsAnd", &TaskCollection::taskDependencyIsAnd);
  t.Field("dependentTasks", &TaskCollection::dependentTasks);
  t.Field("autoFinishTasks", &TaskCollection::autoFinishTasks);
  t.Field("hintGroup", &TaskCollection::hintGroup);
  t.Field("skipHint", &TaskCollection::skipHint);
  t.Method("FinishTaskForce", &TaskCollection::FinishTaskForce);
  t.Method("SkipHintForce", &TaskCollection::SkipHintForce);
  t.Method("CopyFrom", &TaskCollection::CopyFrom);
  t.Method("SaveData", &TaskCollection::SaveData);
  t.Method("LoadData", &TaskCollection::LoadData);
}
