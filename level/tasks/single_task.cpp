/*
 * Turns the completed flags of a task's conditions into one verdict and announces the change from
 * open to done. CheckConditions compares the verdict of AreAllConditionFinished with the stored
 * isCompleted and then overwrites it, so the conditions have to be updated before the call.
 */
#include "level/tasks/single_task.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "guidance/hint_manager.h"
#include "level/reactions/reaction_controller.h"

namespace Interfaces::Tasks {

bool SingleTask::AreAllConditionFinished() const {
  auto done = [](const TaskCondition& c) { return c.completed; };
  if (conditionLinkIsAnd) return std::all_of(conditions.begin(), conditions.end(), done);
  return std::any_of(conditions.begin(), conditions.end(), done);
}

void SingleTask::CheckConditions() {
  const bool finished = AreAllConditionFinished();
  // Repeated checks of a done task stay quiet. If a condition is undone, isCompleted drops to
  // false below and a later completion announces again.
  if (finished && !isCompleted) {
    if (ReactionController* rc = ReactionController::instance.get())
      rc->InvokeReaction(reactionID, ReactionObject::CompletionType::Normal);
    else if (HintManager* hints = HintManager::instance.get())
      hints->TasksChanged();
  }
  isCompleted = finished;
}

}  // namespace Interfaces::Tasks

ENGINE_REGISTER_TYPE(Interfaces::Tasks::SingleTask) {
  t.Field("taskName", &SingleTask::taskName);
  t.Field("zoomZone", &SingleTask::zoomZone);
  t.Field("reactionID", &SingleTask::reactionID);
  t.Field("foldTask", &SingleTask::foldTask);
  t.Field("isCompleted", &SingleTask::isCompleted);
  t.Field("conditionLinkIsAnd", &SingleTask::conditionLinkIsAnd);
  t.Field("conditions", &SingleTask::conditions);
}
