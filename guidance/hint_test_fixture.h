#pragma once

// Test support for the hints: a room played by touch with its zoom zones (ZoneFixture), the level
// controller playing the test's task groups, the economy manager with a wallet owned by the test,
// the hint manager, and a hint hand that writes every request into one trail before acting on it.
// The trail also holds every reaction announced and every balance change, in the order they
// happen:
//   "reaction <id>", "before <id>" (a before-hint reaction), "undone <id>",
//   "hand <Event> <names...>", "tap <object>", "wallet <paid hints>/<free hints>/<skips>".

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/economy_manager.h"
#include "economy/user_inventory.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "guidance/set_hind_hand_scale_fix.h"
#include "level/zones/zoom_zone_test_fixture.h"

namespace guidance_testing {

using level_testing::Click;
using level_testing::Cond;
using level_testing::ConditionEvent;
using level_testing::InteractableCollection;
using level_testing::InventoryObjectCollection;
using level_testing::SingleTask;
using level_testing::Task;
using level_testing::TaskCollection;
using level_testing::TaskCondition;

class TrailHand : public HintHandController {
 public:
  std::vector<std::string>* trail = nullptr;
  void ShowHint(ConditionEvent e, std::vector<std::string> names) override {
    std::string text = "hand " + engine::EnumName(e);
    for (const std::string& n : names) text += " " + n;
    if (trail) trail->push_back(text);
    HintHandController::ShowHint(e, std::move(names));
  }
  void ShowPointerClickOnPosition(engine::SceneObject* target, bool loop, bool ui, bool tutorial) override {
    if (trail) trail->push_back("tap " + (target ? target->name() : std::string("none")));
    HintHandController::ShowPointerClickOnPosition(target, loop, ui, tutorial);
  }
};

// A hand's gestures: the integer "animIndex", hidden (-1) to start with.
struct HandAnimations {
  HandAnimations() {
    controller.AddParameter("animIndex", engine::AnimatorParameterType::Int).defaultInt = -1;
    controller.baseLayer().states.emplace_back("Idle");
  }
  // A hand as the scene authors it: its animator on the hand object and, two levels down, its
  // scale fix.
  void Dress(engine::SceneObject& handObject, engine::Scene& scene) {
    handObject.AddComponent<engine::Animator>()->controller = &controller;
    engine::SceneObject* pivot = scene.CreateObject("Pivot", &handObject);
    scene.CreateObject("Finger", pivot)->AddComponent<SetHindHandScaleFix>();
  }
  engine::AnimatorController controller{"Hand"};
};

class HintFixture : public level_testing::ZoneFixture {
 public:
  HintFixture() {
    hintHand = CreateWith<TrailHand>("Trail hand");
    hintHand->trail = &trail;
    animations.Dress(hintHand->gameObject(), scene());
    economy = CreateWith<Economy::EconomyManager>("Economy");
    economy->inventory = &wallet;
    manager = CreateWith<HintManager>("Hint manager");
    AddController();
    reactions->hint.AddListener([this](std::string id, level_testing::CompletionType type) {
      const char* kind = type == level_testing::CompletionType::Normal      ? "reaction "
                         : type == level_testing::CompletionType::BeforeHint ? "before "
                                                                             : "undone ";
      trail.push_back(kind + id);
    });
    Economy::EconomyManager::refreshInventory.AddListener([this] { trail.push_back("wallet " + Balances()); },
                                                          manager);
  }

  // A task group with its hint-group number.
  TaskCollection* HintGroup(int number, std::vector<SingleTask> tasks) {
    TaskCollection* g = Group("", std::move(tasks));
    g->hintGroup = number;
    return g;
  }
  // A task played in a zoom zone.
  static SingleTask InZone(std::string zone, std::vector<TaskCondition> conditions) {
    SingleTask t = Task(std::move(conditions));
    t.zoomZone = std::move(zone);
    return t;
  }
  // A room object the hand can point at (it has a collider).
  InteractableCollection* Target(const std::string& name, engine::Vector3 at) {
    engine::SceneObject* o = Create(name, &holder->gameObject());
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider2D>();
    auto* collection = o->AddComponent<InteractableCollection>();
    collection->interactableName = name;
    o->AddComponent<level_testing::InteractableObject>();
    collection->GetInteractables();
    return collection;
  }
  // The level starts, then the trail is cleared.
  void Begin() {
    RunFrames(2);
    trail.clear();
  }
  // The player taps the named object (through the interaction bus).
  void ClickOn(const std::string& name) {
    for (auto* collection : scene().FindObjectsOfType<InteractableCollection>())
      if (collection->interactableName == name && !collection->interactables.empty())
        bus->interactableClicked.Invoke(collection->interactables.front().get());
  }
  std::string Balances() {
    return std::to_string(wallet.hintsBalance) + "/" + std::to_string(wallet.freeHintsBalance) + "/" +
           std::to_string(wallet.skipsBalance);
  }
  std::vector<std::string> TakeTrail() { return std::exchange(trail, {}); }

  HandAnimations animations;
  Economy::Inventory::UserInventory wallet;
  Economy::EconomyManager* economy = nullptr;
  HintManager* manager = nullptr;
  TrailHand* hintHand = nullptr;
  std::vector<std::string> trail;
};

}  // namespace guidance_testing
