#pragma once

// Test support for the level runtime: a tiny level scene built in code (reaction broadcast,
// interaction bus, level controller) with task groups owned by the test, and a recording of
// every reaction announced.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/testing/engine_fixture.h"
#include "level/camera_move_controller.h"
#include "level/interactable_collection.h"
#include "level/interactable_object.h"
#include "level/interactable_object_events.h"
#include "level/inventory_object_collection.h"
#include "level/reaction_controller.h"
#include "level/single_level_controller.h"
#include "level/task_collection.h"
#include "shell/constants.h"
#include "shell/single_level.h"

namespace level_testing {

using Interfaces::SingleLevelController;
using Interfaces::Interactable::InteractableCollection;
using Interfaces::Interactable::InteractableObject;
using Interfaces::Interactable::InteractableObjectEvents;
using Interfaces::Inventory::InventoryObjectCollection;
using Interfaces::Tasks::ConditionEvent;
using Interfaces::Tasks::SingleTask;
using Interfaces::Tasks::TaskCollection;
using Interfaces::Tasks::TaskCondition;
using CompletionType = ReactionObject::CompletionType;

inline TaskCondition Cond(ConditionEvent e, std::vector<std::string> names, std::string reaction, int amount = 1,
                          bool canBeUnfinished = false) {
  TaskCondition c;
  c.conditionEvent = e;
  c.interactableNames = std::move(names);
  c.reactionID = std::move(reaction);
  c.amount = amount;
  c.canBeUnfinished = canBeUnfinished;
  return c;
}

inline TaskCondition Click(const std::string& name, std::string reaction, int amount = 1, bool canBeUnfinished = false) {
  return Cond(ConditionEvent::Clicked, {name}, std::move(reaction), amount, canBeUnfinished);
}

inline SingleTask Task(std::vector<TaskCondition> conditions, std::string reaction = "", bool conditionLinkIsAnd = true) {
  SingleTask t;
  t.conditions = std::move(conditions);
  t.reactionID = std::move(reaction);
  t.conditionLinkIsAnd = conditionLinkIsAnd;
  return t;
}

// A level scene: ReactionController, InteractableObjectEvents and SingleLevelController on one
// object, started by the first Step().
class LevelFixture : public engine::testing::EngineFixture {
 public:
  LevelFixture() {
    Constants::loadingActive = false;
    CameraMoveController::moveEnabled = true;
    CameraMoveController::zoomEnabled = false;
    SingleLevelController::isCurrentConditionNonFlow = false;
    level = std::make_unique<SingleLevel>();
    level->levelName = "Office_Test";
    root = Create("Level");
    reactions = root->AddComponent<ReactionController>();
    bus = root->AddComponent<InteractableObjectEvents>();
    reactions->hint.AddListener([this](std::string id, CompletionType type) {
      heard.push_back(type == CompletionType::Normal ? id : id + (type == CompletionType::Undone ? ":Undone" : ":BeforeHint"));
    });
  }

  // Adds the level controller, playing `level`; it starts at the next Step().
  SingleLevelController* AddController() {
    controller = root->AddComponent<SingleLevelController>();
    controller->level = level.get();
    return controller;
  }

  TaskCollection* Group(std::string reaction, std::vector<SingleTask> tasks) {
    groups.push_back(std::make_unique<TaskCollection>());
    TaskCollection* g = groups.back().get();
    g->taskCollectionName = "Group " + std::to_string(groups.size());
    g->reactionID = std::move(reaction);
    g->tasks = std::move(tasks);
    level->taskCollection.emplace_back(g);
    return g;
  }

  // A room object with a collection of that name and one plain interactable.
  InteractableObject* Interactable(const std::string& name) {
    engine::SceneObject* o = Create(name);
    o->AddComponent<InteractableCollection>()->interactableName = name;
    auto* i = o->AddComponent<InteractableObject>();
    o->GetComponent<InteractableCollection>()->GetInteractables();
    return i;
  }

  InventoryObjectCollection* Item(const std::string& name) {
    auto* item = CreateWith<InventoryObjectCollection>("Item " + name);
    item->interactableName = name;
    return item;
  }

  std::vector<std::string> TakeHeard() { return std::exchange(heard, {}); }

  std::unique_ptr<SingleLevel> level;
  std::vector<std::unique_ptr<TaskCollection>> groups;
  engine::SceneObject* root = nullptr;
  ReactionController* reactions = nullptr;
  InteractableObjectEvents* bus = nullptr;
  SingleLevelController* controller = nullptr;
  std::vector<std::string> heard;
};

}  // namespace level_testing
