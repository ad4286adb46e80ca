#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/tasks/condition_event.h"

class SingleLevel;
namespace Interfaces::Interactable {
class InteractableObject;
}
namespace Interfaces::Inventory {
class InventoryObjectCollection;
}

namespace Interfaces {

// The task engine of the level being played: turns every event of the interaction bus into a
// condition event of the level's task script, re-evaluates the tasks and groups (which announces
// the reactions of what completed) and runs the finish hand.
class SingleLevelController : public engine::Component {
  ENGINE_TYPE(SingleLevelController, engine::Component)

 public:
  using InteractableObject = Interfaces::Interactable::InteractableObject;
  using InventoryObjectCollection = Interfaces::Inventory::InventoryObjectCollection;

  static inline engine::Ref<SingleLevelController> instance;

  engine::Ref<SingleLevel> level;
  static inline engine::Ref<SingleLevel> staticLevel;
  engine::Vector3 disabledPositionOffset{100, 100, 0};
  engine::Ref<engine::SceneObject> puffEffect;
  engine::Ref<InventoryObjectCollection> selectedInventoryItem;
  bool finishHandActive = false;
  engine::RoutineHandle finishHand;
  // The last consuming scan, or the last one-name test scan, matched a non-flow condition.
  static inline bool isCurrentConditionNonFlow = false;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Bus handlers.
  void InteractableClicked(InteractableObject* obj);
  void InteractableCollected(InteractableObject* obj);
  void InteractableSelected(InteractableObject* obj);
  void InteractableDeselected(InteractableObject* obj);
  void InteractableDropped(InteractableObject* moved, InteractableObject* target);
  void DropIsGood(InteractableObject* moved, InteractableObject* target);
  void MinigameCompleted(InteractableObject* obj);
  void KeypadCompleted(InteractableObject* obj);
  void InteractableStayingInTime(InteractableObject* moved, InteractableObject* spot);
  void InteractableStayingOnMove(InteractableObject* moved, InteractableObject* spot);
  void InventoryDragStarted(InventoryObjectCollection* item);
  void InventorySelect(InventoryObjectCollection* item);
  void AssetCrafted(InventoryObjectCollection* item);
  void ObjectShaken(InteractableObject* obj);
  void MinigameSkipped(InteractableObject* obj);

  // The consuming scan: the first open condition that matches takes the event; failing that, a
  // completed condition that may be undone and matches is undone.
  bool CheckAndExecuteCondition(Tasks::ConditionEvent condition, const std::string& interactableName0);
  bool CheckAndExecuteCondition(Tasks::ConditionEvent condition, const std::string& interactableName0,
                                const std::string& interactableName1);
  // The test scan; changes no task state.
  bool CheckCondition(Tasks::ConditionEvent condition, const std::string& interactableName0);
  bool CheckCondition(Tasks::ConditionEvent condition, const std::string& interactableName0,
                      const std::string& interactableName1);
  bool IsDropGood(InteractableObject* moved, InteractableObject* target);
  bool IsCollectibleValid(InteractableObject* obj);
  bool CollectibleClickPossible(InteractableObject* obj);

  // Every group active and not finished, every task and condition not completed; authored
  // amounts and non-flow conditions restored.
  void ResetLevelStats();
  void RefreshTaskCollection();
  void Setup();
  void ResetCameraPosition();
  void GeneratePuff(engine::Vector3 position);
  void ShowFinishHand();
  void ResetFinishHand();

 private:
  enum class TestResult { None, Flow, NonFlow };
  template <class Match, class Undo>
  bool Consume(Match match, Undo undo);
  template <class Test>
  TestResult TestScan(Test test);
  engine::Routine FinishHandRoutine();
  void Subscribe();
  void Unsubscribe();
};

}  // namespace Interfaces
