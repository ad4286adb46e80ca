/*
 * Matches player events against one condition, counts the matches down and broadcasts the
 * condition's reaction when it completes or is undone. The executing and undoing methods first
 * test with CheckCondition, then change amount and completed, and broadcast last, when the new
 * state is already in place. Without a reaction controller the state still changes and only the
 * broadcast is dropped.
 */
#include "level/tasks/task_condition.h"

#include "engine/core/registration.h"
#include "level/reactions/reaction_controller.h"

namespace Interfaces::Tasks {

namespace {
void Broadcast(const std::string& reactionId, ReactionObject::CompletionType type) {
  if (ReactionController* rc = ReactionController::instance.get()) rc->InvokeReaction(reactionId, type);
}
}  // namespace

// Compares only the first name, so a one-name event also matches a condition that lists a target
// as well. An empty name list matches nothing.
bool TaskCondition::CheckCondition(ConditionEvent condition, const std::string& interactableName0) const {
  return !interactableNames.empty() && interactableNames[0] == interactableName0 && conditionEvent == condition;
}

bool TaskCondition::CheckCondition(ConditionEvent condition, const std::string& interactableName0,
                                   const std::string& interactableName1) const {
  // The size test has to come first, as it guards the access to [1].
  return interactableNames.size() >= 2 && interactableNames[1] == interactableName1 &&
         CheckCondition(condition, interactableName0);
}

bool TaskCondition::CheckAndExecuteCondition(ConditionEvent condition, const std::string& interactableName0) {
  if (!CheckCondition(condition, interactableName0)) return false;
  // With amount 3, matches leave 2, 1 and 0, and the third completes the condition. Further
  // matches count on below 0 and broadcast Normal each time, since completed is not consulted.
  if (--amount <= 0) ExecuteNormalActions();
  return true;
}

bool TaskCondition::CheckAndExecuteCondition(ConditionEvent condition, const std::string& interactableName0,
                                             const std::string& interactableName1) {
  if (!CheckCondition(condition, interactableName0, interactableName1)) return false;
  if (--amount <= 0) ExecuteNormalActions();
  return true;
}

bool TaskCondition::CheckAndUndoneCondition(ConditionEvent condition, const std::string& interactableName0) {
  if (!CheckCondition(condition, interactableName0)) return false;
  ExecuteUndoneActions();
  return true;
}

bool TaskCondition::CheckAndUndoneCondition(ConditionEvent condition, const std::string& interactableName0,
                                            const std::string& interactableName1) {
  if (!CheckCondition(condition, interactableName0, interactableName1)) return false;
  ExecuteUndoneActions();
  return true;
}

void TaskCondition::ExecuteNormalActions() {
  completed = true;
  Broadcast(reactionID, ReactionObject::CompletionType::Normal);
}

void TaskCondition::ExecuteUndoneActions() {
  completed = false;
  // One further match completes the condition again, even if it was authored with a higher amount.
  amount = 1;
  Broadcast(reactionID, ReactionObject::CompletionType::Undone);
}

void TaskCondition::RestoreAuthoredState() {
  // The first call takes the current values as the authored ones, so it has to come before play
  // changes them. A condition authored with amount 3 and open, then played down to 0 and
  // completed, is back at 3 and open after the next call.
  if (!authored_) authored_ = Authored{amount, completed};
  amount = authored_->amount;
  completed = authored_->completed;
}

}  // namespace Interfaces::Tasks

ENGINE_REGISTER_TYPE(Interfaces::Tasks::TaskCondition) {
  t.Field("completed", &TaskCondition::completed);
  t.Field("conditionEvent", &TaskCondition::conditionEvent);
  t.Field("interactableNames", &TaskCondition::interactableNames);
  t.Field("reactionID", &TaskCondition::reactionID);
  t.Field("amount", &TaskCondition::amount);
  t.Field("canBeUnfinished", &TaskCondition::canBeUnfinished);
  t.Field("showPointerHint", &TaskCondition::showPointerHint);
}
