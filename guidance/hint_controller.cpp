/*
 * Walks the level's hint groups down to one open condition and watches it. ShowHint lists the
 * groups of the current number; below it the steps for group, task and condition each store the
 * first open item and go one level down, or back up when nothing is open. Each step stops if its
 * choice equals the stored one. Update restarts the walk from the condition step once the watched
 * condition is met.
 */
#include "guidance/hint_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/tasks/single_level_controller.h"
#include "level/tasks/single_task.h"
#include "level/tasks/task_collection.h"
#include "shell/single_level.h"

using engine::Debug;
using Interfaces::Tasks::ConditionEvent;
using Interfaces::Tasks::SingleTask;
using Interfaces::Tasks::TaskCollection;
using Interfaces::Tasks::TaskCondition;

namespace {

// Null without a controller or a level; both callers then return early.
SingleLevel* CurrentLevel() {
  const Interfaces::SingleLevelController* controller = Interfaces::SingleLevelController::instance.get();
  return controller ? controller->level.get() : nullptr;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

void HintController::Start() { GetLastTaskGroupIndex(); }

void HintController::Update() {
  if (!lisenConditionCompleted || !currentCondition || !currentCondition->completed) return;
  // Cleared before the walk goes on, because ShowHintForCondition sets it again for the next
  // condition; clearing it afterwards would end the watch.
  lisenConditionCompleted = false;
  Debug::Log("HINT Condition completed");
  // Must run before the next choice, which reads isCompleted and isFinished. Otherwise a met task
  // would be chosen again, equal the stored one, and the walk would stop.
  RefreshComleted();
  ShowHintForSingleTask();
}

void HintController::ShowHint() {
  Debug::Log("HINT ShowHint");
  // With a highest number of 2, an index of 3 means that every hint group is behind.
  if (currentTaskGroupIndex > lastTaskGropIndex) {
    AllTasksDone();
    return;
  }
  currentTaskGroup = GetTaskGroupWithIndex(currentTaskGroupIndex);
  // A number that no group carries leaves the index as it is; SetHintGroupDone can move it on.
  if (currentTaskGroup.empty()) {
    Debug::LogError("No HintGroup with index " + std::to_string(currentTaskGroupIndex));
    return;
  }
  ShowHintForCurrentTaskGroup();
}

void HintController::SetHintGroupDone(int groupID) {
  Debug::Log("HINT SetHintGroupDone:" + std::to_string(groupID));
  // The given number itself is hinted next: from 1, a call with 2 gives 2, and a later call with 0
  // changes nothing.
  currentTaskGroupIndex = std::max(currentTaskGroupIndex, groupID);
}

void HintController::GetLastTaskGroupIndex() {
  SingleLevel* level = CurrentLevel();
  if (!level) return;
  // Starts from the stored value, so a repeated call can raise the result but not lower it.
  for (const auto& ref : level->taskCollection)
    if (const TaskCollection* group = ref.get()) lastTaskGropIndex = std::max(lastTaskGropIndex, group->hintGroup);
}

std::vector<engine::Ref<TaskCollection>> HintController::GetTaskGroupWithIndex(int index) {
  Debug::Log("HINT GetTaskGroupWithIndex " + std::to_string(index));
  currentTaskGroupNames.clear();
  std::vector<engine::Ref<TaskCollection>> list;
  auto add = [&](TaskCollection* group) {
    list.emplace_back(group);
    currentTaskGroupNames += "-->" + group->taskCollectionName;
  };
  SingleLevel* level = CurrentLevel();
  if (!level) return list;
  for (const auto& ref : level->taskCollection) {
    TaskCollection* group = ref.get();
    if (!group || group->hintGroup != index) continue;
    // Dependencies of the same number are left out because the outer loop lists them itself. Only
    // direct dependencies are looked at, and one shared by two groups appears twice. If "top"
    // depends on "base", "done" (finished) and "sibling" (same number), the list is sibling, base,
    // top.
    for (const auto& depRef : group->dependentTasks)
      if (TaskCollection* dep = depRef.get(); dep && dep->hintGroup != index && !dep->isFinished) add(dep);
    add(group);
  }
  return list;
}

void HintController::ShowHintForCurrentTaskGroup() {
  TaskCollection* next = GetFirstUncompletedTaskCollection();
  if (next == currentTaskCollection.get()) {
    Debug::LogError("UZEO ISTI TASK COLLECTION");
    return;
  }
  // Stored before going down, since the next step reads it. When the last group finishes,
  // condition, task and group have each become null on the way up, so the next ShowHint starts
  // afresh.
  currentTaskCollection = next;
  if (next)
    ShowHintForCurrentTaskCollection();
  else
    HintFinished();
}

TaskCollection* HintController::GetFirstUncompletedTaskCollection() {
  Debug::Log("HINT GetFirstUncompletedTaskCollection");
  for (const auto& ref : currentTaskGroup) {
    TaskCollection* group = ref.get();
    // Finished groups of the current number are in the list too, so they are passed over here, as
    // are groups not yet active.
    if (!group || !group->isActive || group->isFinished) continue;
    currentTaskCollectionName = group->taskCollectionName;
    Debug::Log("HINT vracam " + currentTaskCollectionName);
    return group;
  }
  Debug::Log("HINT vracam null");
  currentTaskCollectionName.clear();
  return nullptr;
}

void HintController::ShowHintForCurrentTaskCollection() {
  SingleTask* next = GetFirstUncompletedTask();
  if (next == currentTask) return;
  currentTask = next;
  if (next)
    ShowHintForSingleTask();
  else
    ShowHintForCurrentTaskGroup();
}

SingleTask* HintController::GetFirstUncompletedTask() {
  TaskCollection* group = currentTaskCollection.get();
  if (!group || group->isFinished) return nullptr;
  // Taken by reference, because the returned pointer must refer to the group's own task and is
  // kept after this call.
  for (SingleTask& task : group->tasks) {
    if (task.isCompleted) continue;
    currentTaskName = task.taskName;
    return &task;
  }
  currentTaskName.clear();
  return nullptr;
}

void HintController::ShowHintForSingleTask() {
  TaskCondition* next = GetFirstUncompletedCondition();
  // Null equals null as well: an OR task with one condition already met yields none, and if none
  // was stored before, the walk stops here.
  if (next == currentCondition) {
    Debug::LogError("UZEO ISTI CONDITION");
    return;
  }
  currentCondition = next;
  // The word printed tells whether the choice is null: "True" means no condition was found.
  Debug::Log(std::string("HINT ShowHintForSingleTask currentCondition") + TrueFalse(!next));
  if (next)
    ShowHintForCondition();
  else
    ShowHintForCurrentTaskCollection();
}

TaskCondition* HintController::GetFirstUncompletedCondition() {
  Debug::Log("HINT GetFirstUncompletedCondition");
  if (!currentTask || currentTask->isCompleted) return nullptr;
  TaskCondition* found = nullptr;
  if (currentTask->conditionLinkIsAnd) {
    Debug::Log("HINT " + currentTask->taskName + " conditionLinkIs AND");
    auto open = std::find_if(currentTask->conditions.begin(), currentTask->conditions.end(),
                             [](const TaskCondition& c) { return !c.completed; });
    if (open != currentTask->conditions.end()) found = &*open;
  } else {
    Debug::Log("HINT " + currentTask->taskName + " conditionLinkIs OR");
    // One met condition meets the task.
    const bool met = std::any_of(currentTask->conditions.begin(), currentTask->conditions.end(),
                                 [](const TaskCondition& c) { return c.completed; });
    // With A, B and C linked by OR and only B met, the result is null; with none met it is A. A
    // task without conditions gives null under either link.
    if (!met && !currentTask->conditions.empty()) found = &currentTask->conditions.front();
  }
  if (found) {
    Debug::Log("HINT vracam " + currentConditionName);
  } else {
    currentConditionName.clear();
    Debug::Log("HINT vracam null");
  }
  return found;
}

void HintController::ShowHintForCondition() {
  Debug::Log(std::string("HINT ShowHintForCondition currentCondition==null ") + TrueFalse(!currentCondition));
  if (currentCondition) {
    switch (currentCondition->conditionEvent) {
      case ConditionEvent::DroppedOn: ShowDropHint(); break;
      case ConditionEvent::StayInTime: ShowStayInTimeHint(); break;
      case ConditionEvent::StayOnMove: ShowStayOnMoveHint(); break;
      case ConditionEvent::Clicked:
      case ConditionEvent::Collected:
      case ConditionEvent::Selected:
      case ConditionEvent::Deselected: ShowClickHint(); break;
      default: break;
    }
  }
  // Set for every event kind, so a condition without a showing step, such as CompleteMiniGame, is
  // still watched.
  lisenConditionCompleted = true;
}

void HintController::HintFinished() {
  // Only moves the number on; hinting the next group takes another call of ShowHint.
  ++currentTaskGroupIndex;
  Debug::Log("HINT <color=green>HintFinished</color>");
}

void HintController::AllTasksDone() { Debug::Log("HINT <color=blue>AllTasksDone</color>"); }

void HintController::RefreshComleted() {
  if (currentTask) currentTask->isCompleted = currentTask->AreAllConditionFinished();
  TaskCollection* group = currentTaskCollection.get();
  if (!group) return;
  // True for an empty task list too, so a group without tasks counts as finished.
  if (std::all_of(group->tasks.begin(), group->tasks.end(), [](const SingleTask& t) { return t.isCompleted; }))
    group->FinishTask(*group);
  else
    group->isFinished = false;
}

// HintControllerTest recognises these four lines by their "HINT Show" start and "Hint" end, so a
// changed text changes what it sees.
void HintController::ShowClickHint() { Debug::Log("HINT ShowClickHint"); }
void HintController::ShowDropHint() { Debug::Log("HINT ShowDropHint"); }
void HintController::ShowStayInTimeHint() { Debug::Log("HINT ShowStayInTimeHint"); }
void HintController::ShowStayOnMoveHint() { Debug::Log("HINT ShowStayOnMoveHint"); }

// The raw pointers currentTask and currentCondition are not registered, unlike the group
// references.
ENGINE_REGISTER_TYPE(HintController) {
  t.Field("currentTaskGroupNames", &HintController::currentTaskGroupNames);
  t.Field("currentTaskCollectionName", &HintController::currentTaskCollectionName);
  t.Field("currentTaskName", &HintController::currentTaskName);
  t.Field("currentConditionName", &HintController::currentConditionName);
  t.Field("lastTaskGropIndex", &HintController::lastTaskGropIndex);
  t.Field("currentTaskGroupIndex", &HintController::currentTaskGroupIndex);
  t.Field("currentTaskGroup", &HintController::currentTaskGroup);
  t.Field("currentTaskCollection", &HintController::currentTaskCollection);
  t.Field("lisenConditionCompleted", &HintController::lisenConditionCompleted);
  t.Method("ShowHint", &HintController::ShowHint);
  t.Method("SetHintGroupDone", &HintController::SetHintGroupDone);
  t.Method("GetLastTaskGroupIndex", &HintController::GetLastTaskGroupIndex);
  t.Method("HintFinished", &HintController::HintFinished);
  t.Method("AllTasksDone", &HintController::AllTasksDone);
  t.Method("RefreshComleted", &HintController::RefreshComleted);
}
