#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "level/tasks/condition_event.h"

namespace Interfaces::Tasks {

// One condition of a task: a kind of player action on named interactables, counted down by
// `amount`, with the reaction id broadcast when it completes (Normal) or is undone (Undone).
struct TaskCondition {
  ENGINE_RECORD(TaskCondition)

  bool completed = false;
  ConditionEvent conditionEvent = ConditionEvent::Collected;
  // [0] the interactable the action concerns (the moved item for two-name kinds), [1] the target.
  std::vector<std::string> interactableNames{std::string()};
  std::string reactionID;
  int amount = 1;
  bool canBeUnfinished = false;
  bool showPointerHint = true;

  // Tests only; change nothing.
  bool CheckCondition(ConditionEvent condition, const std::string& interactableName0) const;
  bool CheckCondition(ConditionEvent condition, const std::string& interactableName0,
                      const std::string& interactableName1) const;
  // On a match: count down, completing at 0 or below. True for every match.
  bool CheckAndExecuteCondition(ConditionEvent condition, const std::string& interactableName0);
  bool CheckAndExecuteCondition(ConditionEvent condition, const std::string& interactableName0,
                                const std::string& interactableName1);
  // On a match: undo. True for every match.
  bool CheckAndUndoneCondition(ConditionEvent condition, const std::string& interactableName0);
  bool CheckAndUndoneCondition(ConditionEvent condition, const std::string& interactableName0,
                               const std::string& interactableName1);
  void ExecuteNormalActions();
  void ExecuteUndoneActions();

  // The authored `amount` and `completed`, remembered the first time the level is reset and put
  // back at every reset, so a level replayed in the same run plays as authored.
  void RestoreAuthoredState();

 private:
  struct Authored {
    int amount;
    bool completed;
  };
  std::optional<Authored> authored_;
};

}  // namespace Interfaces::Tasks
