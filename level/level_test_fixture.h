#pragma once

// Test support for the level runtime: a tiny level scene built in code (reaction broadcast,
// interaction bus, level controller) with task groups owned by the test, and a recording of
// every reaction announced.

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "level/input/input_manager.h"
#include "level/interactables/interaction_controller.h"
#include "level/camera/camera_move_controller.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/reactions/reaction_controller.h"
#include "level/tasks/single_level_controller.h"
#include "level/tasks/task_collection.h"
#include "shell/constants.h"
#include "shell/single_level.h"

namespace level_testing {

// A parameterised case's name: the letters and digits of its description.
inline std::string CaseName(const char* what) {
  std::string name;
  for (const char* p = what; *p; ++p)
    if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
  return name;
}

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

// A level scene played by touch: a 1024 x 512 screen seen by a main camera of orthographic size
// 4 at z -10 (64 pixels per world unit, exact in binary; the screen centre at the world origin), the input hub
// and the interaction controller, and a scripted touch source that the test fills frame by frame.
class TouchFixture : public LevelFixture {
 public:
  TouchFixture() {
    engine::Screen::SetSize(1024, 512);
    engine::SceneObject* cam = Create("Main Camera");
    cam->SetTag(engine::Camera::kMainCameraTag);
    cam->transform().SetPosition({0, 0, engine::Camera::kDefaultZ});
    camera = cam->AddComponent<engine::Camera>();
    camera->orthographicSize = 4;
    auto source = std::make_unique<engine::ScriptedInputSource>();
    script = source.get();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
    input = CreateWith<InputManager>("Input");
    interaction = CreateWith<Interfaces::Interactable::InteractionController>("Room");
  }

  // The screen point (pixels) of a world point.
  static engine::Vector2 Px(float x, float y) { return {512 + 64 * x, 256 + 64 * y}; }
  // The frame the next Step() plays.
  uint64_t Next() { return engine().time().frameCount + 1; }

  void Press(engine::Vector2 px, int finger = 0) {
    script->Press(Next(), px, finger);
    Step();
  }
  void Move(engine::Vector2 px, int finger = 0) {
    script->Move(Next(), px, finger);
    Step();
  }
  void Release(int finger = 0) {
    script->Release(Next(), finger);
    Step();
  }

  // A room object under the interaction controller: a 1 x 1 box at (x, y) with a collection of
  // that name; interactables added later need GetInteractables().
  engine::SceneObject* RoomObject(const std::string& name, float x, float y, float z = 0) {
    engine::SceneObject* o = Create(name, &interaction->gameObject());
    o->transform().SetPosition({x, y, z});
    o->AddComponent<engine::BoxCollider2D>();
    o->AddComponent<InteractableCollection>()->interactableName = name;
    return o;
  }

  engine::Camera* camera = nullptr;
  engine::ScriptedInputSource* script = nullptr;
  InputManager* input = nullptr;
  Interfaces::Interactable::InteractionController* interaction = nullptr;
};

}  // namespace level_testing
