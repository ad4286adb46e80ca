/*
 * Turns what the player does into progress through the level's task groups. Bus events arrive at
 * small handlers, which pass a ConditionEvent and one or two object names to Consume; it completes
 * or undoes at most one condition. RefreshTaskCollection then carries finished conditions up to
 * tasks and groups and decides whether the finish hand should run. Start has to subscribe and
 * reset the level before any of this works. The Check and Is methods ask the same question as
 * Consume without changing a condition.
 */
#include "level/tasks/single_level_controller.h"

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/drag/dont_move_droppable.h"
#include "level/drag/draggable_on_drop_object.h"
#include "level/interactables/interactable_object.h"
#include "level/interactables/interactable_object_events.h"
#include "level/interactables/interaction_controller.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/minigame/minigame_controller.h"
#include "level/tasks/task_collection.h"
#include "shell/constants.h"
#include "shell/single_level.h"
#include "shell/ui_manager.h"

namespace Interfaces {

using Interactable::InteractableObjectEvents;
using Interactable::InteractionController;
using Tasks::ConditionEvent;
using Tasks::SingleTask;
using Tasks::TaskCollection;
using Tasks::TaskCondition;

namespace {

// Log texts of the finish hand; the colour tags are part of the string, for a console that renders
// them.
constexpr const char* kShowHand = "<color=yellow>FINISH HAND : OVDE UPALI RUKU</color>";
constexpr const char* kResetHand = "<color=yellow>FINISH HAND : RESETUJ RUKU</color>";
constexpr const char* kShowReturn = "<color=yellow>FINISH HAND : SHOW FINISH HAND RETURN</color>";
constexpr const char* kStopRunning = "<color=yellow>FINISH HAND : STOP RUNNING FINISH HAND</color>";
constexpr const char* kMiniGame = "<color=yellow>FINISH HAND : MINI IGRA AKTIVNA PREKINI RUKU</color>";
constexpr const char* kHintButton = "<color=yellow>FINISH HAND : HINT BUTTON CLICKED</color>";
constexpr const char* kStopHint = "<color=yellow>FINISH HAND : STOP HINT</color>";
constexpr const char* kResetFinishHand = "<color=yellow>FINISH HAND : RESET FINISH HAND</color>";

std::string NameOf(const Interactable::InteractableObject& obj) { return obj.GetInteractableName(); }

// Returns true for a null object after logging a warning with the handler's name, so a handler can
// test and leave in one line.
bool Missing(const void* obj, const char* handler) {
  if (obj) return false;
  engine::Debug::LogWarning(std::string("SingleLevelController.") + handler + ": no object given");
  return true;
}

// The groups of the level, held for the length of one walk.
std::vector<engine::Ref<TaskCollection>> Groups(const SingleLevel* level) {
  // No level gives an empty list, so the walks below do nothing. The list is a copy, and a
  // reaction that changes the level's own array does not disturb a walk in progress. Single
  // entries can still be empty and are checked by the callers.
  if (!level) return {};
  return level->taskCollection;
}

void StopHintHand() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
}

}  // namespace

void SingleLevelController::Awake() { instance = this; }

// Subscribes first, so the controller already listens when the refresh inside Setup announces
// reactions.
void SingleLevelController::Start() {
  Subscribe();
  Setup();
}

void SingleLevelController::OnDestroy() {
  Unsubscribe();
  // Cleared only while it still points here, so destroying an old controller does not remove a
  // newer one that took over in Awake.
  if (instance == this) instance.reset();
}

// Passes this as the owner of every listener, which is the key Unsubscribe removes them by. The
// lambdas hold a plain pointer to the controller, so an event added here needs its line there too,
// or it could call a destroyed object. With no bus an error is logged and nothing is subscribed.
void SingleLevelController::Subscribe() {
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  if (!bus) {
    engine::Debug::LogError("SingleLevelController: no InteractableObjectEvents to listen to");
    return;
  }
  bus->interactableClicked.AddListener([this](InteractableObject* o) { InteractableClicked(o); }, this);
  bus->interactableCollected.AddListener([this](InteractableObject* o) { InteractableCollected(o); }, this);
  bus->interactableSelected.AddListener([this](InteractableObject* o) { InteractableSelected(o); }, this);
  bus->interactableDeselected.AddListener([this](InteractableObject* o) { InteractableDeselected(o); }, this);
  bus->interactableDroppedOn.AddListener(
      [this](InteractableObject* m, InteractableObject* t) { InteractableDropped(m, t); }, this);
  bus->dropIsGood.AddListener([this](InteractableObject* m, InteractableObject* t) { DropIsGood(m, t); }, this);
  bus->completeMinigame.AddListener([this](InteractableObject* o) { MinigameCompleted(o); }, this);
  bus->completeKeypad.AddListener([this](InteractableObject* o) { KeypadCompleted(o); }, this);
  bus->interactableStayingInTime.AddListener(
      [this](InteractableObject* m, InteractableObject* s) { InteractableStayingInTime(m, s); }, this);
  bus->interactableStayingOnMove.AddListener(
      [this](InteractableObject* m, InteractableObject* s) { InteractableStayingOnMove(m, s); }, this);
  bus->inventoryDragStarted.AddListener([this](InventoryObjectCollection* i) { InventoryDragStarted(i); }, this);
  bus->inventorySelect.AddListener([this](InventoryObjectCollection* i) { InventorySelect(i); }, this);
  bus->assetCrafted.AddListener([this](InventoryObjectCollection* i) { AssetCrafted(i); }, this);
  bus->objectShaken.AddListener([this](InteractableObject* o) { ObjectShaken(o); }, this);
  bus->skipMinigame.AddListener([this](InteractableObject* o) { MinigameSkipped(o); }, this);
}

void SingleLevelController::Unsubscribe() {
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  // The bus may already be gone, in which case there is nothing left to detach from.
  if (!bus) return;
  bus->interactableClicked.RemoveListeners(this);
  bus->interactableCollected.RemoveListeners(this);
  bus->interactableSelected.RemoveListeners(this);
  bus->interactableDeselected.RemoveListeners(this);
  bus->interactableDroppedOn.RemoveListeners(this);
  bus->dropIsGood.RemoveListeners(this);
  bus->completeMinigame.RemoveListeners(this);
  bus->completeKeypad.RemoveListeners(this);
  bus->interactableStayingInTime.RemoveListeners(this);
  bus->interactableStayingOnMove.RemoveListeners(this);
  bus->inventoryDragStarted.RemoveListeners(this);
  bus->inventorySelect.RemoveListeners(this);
  bus->assetCrafted.RemoveListeners(this);
  bus->objectShaken.RemoveListeners(this);
  bus->skipMinigame.RemoveListeners(this);
}

// ---- bus handlers ----

void SingleLevelController::InteractableClicked(InteractableObject* obj) {
  if (Missing(obj, "InteractableClicked")) return;
  // The result is not used: the refresh below runs whether or not the click met a condition.
  CheckAndExecuteCondition(ConditionEvent::Clicked, NameOf(*obj));
  RefreshTaskCollection();
}

void SingleLevelController::InteractableCollected(InteractableObject* obj) {
  if (Missing(obj, "InteractableCollected")) return;
  // True as well when the event undid a condition. Without a match the object stays where it is
  // and the camera is not moved.
  if (CheckAndExecuteCondition(ConditionEvent::Collected, NameOf(*obj))) {
    if (AssetBar* bar = AssetBar::instance.get()) bar->MoveToAssetbar(obj);
    ResetCameraPosition();
  }
  RefreshTaskCollection();
}

// Selection conditions come from the inventory bar only.
void SingleLevelController::InteractableSelected(InteractableObject* /*obj*/) {}
void SingleLevelController::InteractableDeselected(InteractableObject* /*obj*/) {}

// Handles every drop, good or bad. This method only tests the condition; completing it is left to
// the dropIsGood event, which comes back to DropIsGood through this controller's own subscription.
void SingleLevelController::InteractableDropped(InteractableObject* moved, InteractableObject* target) {
  // Asked before the object is moved and switched off, and before any condition changes.
  const bool good = IsDropGood(moved, target);
  if (moved) {
    const auto* onDrop = moved->GetComponent<Interactable::DraggableOnDropObject>();
    // An object without a DraggableOnDropObject is put away after any drop; one that has the
    // component is put away if its disableOnDrop is set. DontMoveDroppable skips the shift but not
    // the deactivation.
    if (!onDrop || onDrop->disableOnDrop) {
      if (!moved->GetComponent<DontMoveDroppable>()) moved->transform().Translate(disabledPositionOffset);
      moved->gameObject().SetActive(false);
    }
  }
  if (good) {
    if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->dropIsGood.Invoke(moved, target);
    ResetCameraPosition();
  }
  RefreshTaskCollection();
}

// Completes the condition for the pair, moved object first. It does not refresh the tasks, because
// InteractableDropped does that after the event returns.
void SingleLevelController::DropIsGood(InteractableObject* moved, InteractableObject* target) {
  if (Missing(moved, "DropIsGood") || Missing(target, "DropIsGood")) return;
  CheckAndExecuteCondition(ConditionEvent::DroppedOn, NameOf(*moved), NameOf(*target));
}

void SingleLevelController::MinigameCompleted(InteractableObject* obj) {
  if (Missing(obj, "MinigameCompleted")) return;
  if (CheckAndExecuteCondition(ConditionEvent::CompleteMiniGame, NameOf(*obj)))
    engine::Debug::Log("Minigame condition completed");
  RefreshTaskCollection();
}

void SingleLevelController::KeypadCompleted(InteractableObject* obj) {
  if (Missing(obj, "KeypadCompleted")) return;
  CheckAndExecuteCondition(ConditionEvent::CompleteKeypad, NameOf(*obj));
  RefreshTaskCollection();
}

void SingleLevelController::InteractableStayingInTime(InteractableObject* moved, InteractableObject* spot) {
  // A missing object is skipped without a warning here, and the refresh still runs.
  if (moved && spot) CheckAndExecuteCondition(ConditionEvent::StayInTime, NameOf(*moved), NameOf(*spot));
  RefreshTaskCollection();
}

void SingleLevelController::InteractableStayingOnMove(InteractableObject* moved, InteractableObject* spot) {
  if (moved && spot) CheckAndExecuteCondition(ConditionEvent::StayOnMove, NameOf(*moved), NameOf(*spot));
  RefreshTaskCollection();
}

// Starting to drag a different item ends the current selection: the old item gets Deselected and
// then Clicked, as in InventorySelect. Dragging the selected item keeps it selected, and the
// dragged item does not become the selection.
void SingleLevelController::InventoryDragStarted(InventoryObjectCollection* item) {
  if (Missing(item, "InventoryDragStarted")) return;
  if (InventoryObjectCollection* selected = selectedInventoryItem.get(); selected && selected != item) {
    // Copied, since the reactions set off by the first call may run code that changes or destroys
    // the item before the second call.
    const std::string name = selected->interactableName;
    CheckAndExecuteCondition(ConditionEvent::Deselected, name);
    CheckAndExecuteCondition(ConditionEvent::Clicked, name);
    selectedInventoryItem.reset();
  }
  if (InteractionController* interaction = InteractionController::instance.get())
    interaction->StartDraggingFromInventory(item);
  else
    engine::Debug::LogError("SingleLevelController: no InteractionController to hand the drag to");
  // Refreshed at once, so a level whose last step is a selection or a drag does not stall.
  RefreshTaskCollection();
}

// Selects, deselects or switches, and ends with Clicked for the item in all three cases. With the
// key selected, choosing the lamp sends Deselected key, Clicked key, Selected lamp, Clicked lamp;
// choosing the key again sends Deselected key, Clicked key.
void SingleLevelController::InventorySelect(InventoryObjectCollection* item) {
  if (Missing(item, "InventorySelect")) return;
  const std::string name = item->interactableName;
  InventoryObjectCollection* selected = selectedInventoryItem.get();
  if (!selected) {
    selectedInventoryItem = item;
    CheckAndExecuteCondition(ConditionEvent::Selected, name);
  } else if (selected == item) {
    selectedInventoryItem.reset();
    CheckAndExecuteCondition(ConditionEvent::Deselected, name);
  } else {
    const std::string old = selected->interactableName;
    CheckAndExecuteCondition(ConditionEvent::Deselected, old);
    CheckAndExecuteCondition(ConditionEvent::Clicked, old);
    CheckAndExecuteCondition(ConditionEvent::Selected, name);
    selectedInventoryItem = item;
  }
  CheckAndExecuteCondition(ConditionEvent::Clicked, name);
  RefreshTaskCollection();
}

void SingleLevelController::AssetCrafted(InventoryObjectCollection* /*item*/) {}

void SingleLevelController::ObjectShaken(InteractableObject* obj) {
  if (Missing(obj, "ObjectShaken")) return;
  CheckAndExecuteCondition(ConditionEvent::Shaken, NameOf(*obj));
  RefreshTaskCollection();
}

void SingleLevelController::MinigameSkipped(InteractableObject* obj) {
  if (Missing(obj, "MinigameSkipped")) return;
  CheckAndExecuteCondition(ConditionEvent::MiniGameSkipped, NameOf(*obj));
  RefreshTaskCollection();
}

// ---- scans ----

template <class Match, class Undo>
bool SingleLevelController::Consume(Match match, Undo undo) {
  // Cleared at the start, so that after the call it tells whether the matched condition was a
  // non-flow one.
  isCurrentConditionNonFlow = false;
  const auto groups = Groups(level.get());
  // A match may announce reactions that run code at once: nothing is touched after a match.
  for (const auto& ref : groups) {
    TaskCollection* group = ref.get();
    // New completions are accepted only in groups that are active and not finished.
    if (!group || !group->isActive || group->isFinished) continue;
    for (SingleTask& task : group->tasks) {
      if (task.isCompleted) continue;
      // The first match ends the whole search, so one event completes one condition even if
      // several would fit. Earlier groups win over later ones, and within a group the task
      // conditions win over the non-flow ones.
      for (TaskCondition& condition : task.conditions)
        if (!condition.completed && match(condition)) return true;
    }
    // The return statement assigns on purpose: it sets the flag and returns true in one step.
    for (TaskCondition& condition : group->nonFlowConditions)
      if (!condition.completed && match(condition)) return isCurrentConditionNonFlow = true;
  }
  // Reached if no open condition matched. This pass ignores whether a group is active or finished
  // and whether a task is completed, so a condition with canBeUnfinished can be taken back later
  // on.
  for (const auto& ref : groups) {
    TaskCollection* group = ref.get();
    if (!group) continue;
    for (SingleTask& task : group->tasks)
      for (TaskCondition& condition : task.conditions)
        if (condition.completed && condition.canBeUnfinished && undo(condition)) return true;
    for (TaskCondition& condition : group->nonFlowConditions)
      if (condition.completed && condition.canBeUnfinished && undo(condition)) return isCurrentConditionNonFlow = true;
  }
  return false;
}

// The read-only counterpart of Consume. It makes a single pass that accepts open and undoable
// conditions alike, and stays within active, unfinished groups and their open tasks. The result
// tells which list the first match came from.
template <class Test>
SingleLevelController::TestResult SingleLevelController::TestScan(Test test) {
  // Open conditions, and completed ones that may be undone.
  auto matches = [&](const TaskCondition& c) { return (!c.completed || c.canBeUnfinished) && test(c); };
  for (const auto& ref : Groups(level.get())) {
    const TaskCollection* group = ref.get();
    if (!group || !group->isActive || group->isFinished) continue;
    for (const SingleTask& task : group->tasks) {
      if (task.isCompleted) continue;
      for (const TaskCondition& condition : task.conditions)
        if (matches(condition)) return TestResult::Flow;
    }
    for (const TaskCondition& condition : group->nonFlowConditions)
      if (matches(condition)) return TestResult::NonFlow;
  }
  return TestResult::None;
}

// True means that some condition changed, whether it was completed or undone; callers that need to
// know which must look at the condition itself.
bool SingleLevelController::CheckAndExecuteCondition(ConditionEvent condition, const std::string& interactableName0) {
  return Consume([&](TaskCondition& c) { return c.CheckAndExecuteCondition(condition, interactableName0); },
                 [&](TaskCondition& c) { return c.CheckAndUndoneCondition(condition, interactableName0); });
}

bool SingleLevelController::CheckAndExecuteCondition(ConditionEvent condition, const std::string& interactableName0,
                                                     const std::string& interactableName1) {
  return Consume(
      [&](TaskCondition& c) { return c.CheckAndExecuteCondition(condition, interactableName0, interactableName1); },
      [&](TaskCondition& c) { return c.CheckAndUndoneCondition(condition, interactableName0, interactableName1); });
}

// Changes no condition but does overwrite isCurrentConditionNonFlow, so a query made after an
// event replaces that event's answer. The version with two names leaves the flag as it is.
bool SingleLevelController::CheckCondition(ConditionEvent condition, const std::string& interactableName0) {
  const TestResult result =
      TestScan([&](const TaskCondition& c) { return c.CheckCondition(condition, interactableName0); });
  isCurrentConditionNonFlow = result == TestResult::NonFlow;
  return result != TestResult::None;
}

bool SingleLevelController::CheckCondition(ConditionEvent condition, const std::string& interactableName0,
                                           const std::string& interactableName1) {
  return TestScan([&](const TaskCondition& c) {
           return c.CheckCondition(condition, interactableName0, interactableName1);
         }) != TestResult::None;
}

bool SingleLevelController::IsDropGood(InteractableObject* moved, InteractableObject* target) {
  // With either object missing the drop counts as bad, and the names are not read.
  if (!moved || !target) return false;
  return CheckCondition(ConditionEvent::DroppedOn, NameOf(*moved), NameOf(*target));
}

bool SingleLevelController::IsCollectibleValid(InteractableObject* obj) {
  // A null object returns false before the check, which also leaves isCurrentConditionNonFlow
  // untouched.
  return obj && CheckCondition(ConditionEvent::Collected, NameOf(*obj));
}

bool SingleLevelController::CollectibleClickPossible(InteractableObject* obj) {
  return obj && CheckCondition(ConditionEvent::Collected, NameOf(*obj));
}

// ---- evaluation ----

void SingleLevelController::ResetLevelStats() {
  for (const auto& ref : Groups(level.get())) {
    TaskCollection* group = ref.get();
    if (!group) continue;
    // Comes first, so that the values set below win over whatever it puts back.
    group->RestoreAuthoredState();
    group->isActive = true;
    group->isFinished = false;
    for (SingleTask& task : group->tasks) {
      task.isCompleted = false;
      for (TaskCondition& condition : task.conditions) condition.completed = false;
    }
  }
}

// Carries progress upwards after an event: conditions decide tasks, tasks decide groups, and the
// outcome decides on the finish hand. Handlers call it even without a match.
void SingleLevelController::RefreshTaskCollection() {
  const auto groups = Groups(level.get());
  for (const auto& ref : groups) {
    TaskCollection* group = ref.get();
    if (!group) continue;
    // Indexed: the reactions announced here run code at once.
    for (size_t i = 0; i < group->tasks.size(); ++i) group->tasks[i].CheckConditions();
    // Needs the state of the group's tasks, so it follows the loop that has just checked them.
    group->CheckTasks();
  }
  // Once more: a group finished late in the array activates earlier groups that depend on it.
  for (const auto& ref : groups)
    if (TaskCollection* group = ref.get()) group->CheckTasks();

  HintManager* hints = HintManager::instance.get();
  // While finishing the level stays the next step, every refresh comes through here;
  // ShowFinishHand returns early if the hand is already running. As soon as it is no longer the
  // next step, a running hand is stopped.
  if (hints && hints->IsFinishLevelNext()) {
    engine::Debug::Log(kShowHand);
    ShowFinishHand();
  } else if (finishHandActive) {
    engine::Debug::Log(kResetHand);
    ResetFinishHand();
  }
}

// The reset must come first, or the refresh would evaluate progress left from the previous run.
void SingleLevelController::Setup() {
  ResetLevelStats();
  RefreshTaskCollection();
}

void SingleLevelController::ResetCameraPosition() {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->ResetCameraPostionAndZoomWithEvent();
}

void SingleLevelController::GeneratePuff(engine::Vector3 position) {
  // Without a puff effect assigned, the call does nothing.
  if (const engine::SceneObject* puff = puffEffect.get())
    engine::Instantiate(*puff, position, engine::Quaternion::identity());
}

// ---- finish hand ----

void SingleLevelController::ShowFinishHand() {
  if (finishHandActive) {
    engine::Debug::Log(kShowReturn);
    return;
  }
  // Leaves before the flag is set, so on a tutorial level the hand does not count as active.
  if (HintManager* hints = HintManager::instance.get(); hints && hints->CheckIfTutorialLevel()) return;
  // Must be set before the routine starts, because its loop tests the flag first.
  finishHandActive = true;
  // The routine can clear the flag itself and still be waiting for its last frame, so an old one
  // is stopped here; two at once would both press the hint button.
  if (finishHand) {
    engine::Debug::Log(kStopRunning);
    StopRoutine(finishHand);
  }
  finishHand = StartRoutine(FinishHandRoutine());
}

// Repeats until the flag is cleared. In normal play the hint is pressed after 8 seconds and its
// hand taken away at 10, then pressed again at 18 and taken away at 20.
engine::Routine SingleLevelController::FinishHandRoutine() {
  while (finishHandActive) {
    co_await engine::WaitForSeconds(8);
    // Looked up again after each wait, since these objects may have come or gone in the meantime.
    const MinigameController* minigames = MinigameController::instance.get();
    const UIManager* dialogs = UIManager::instance.get();
    if (minigames && minigames->IsMiniGameActive()) {
      engine::Debug::Log(kMiniGame);
      // Ends the loop without touching the hint hand. A later refresh can start the routine again
      // if finishing the level is still the next step.
      finishHandActive = false;
    } else if (dialogs && dialogs->IsInGamePlay() && !Constants::loadingActive) {
      engine::Debug::Log(kHintButton);
      if (HintManager* hints = HintManager::instance.get()) hints->HintButtonClicked();
      co_await engine::WaitForSeconds(2);
      engine::Debug::Log(kStopHint);
      StopHintHand();
    } else {
      // Outside normal play or during loading the routine also ends, but takes the hint hand away
      // as well.
      finishHandActive = false;
      engine::Debug::Log(kStopHint);
      StopHintHand();
    }
  }
  co_await engine::WaitForFrame();
}

// Ends the finish hand from outside. Stopping the routine during its two second wait skips the
// call that hides the hand, so that is made up for here.
void SingleLevelController::ResetFinishHand() {
  engine::Debug::Log(kResetFinishHand);
  finishHandActive = false;
  StopRoutine(finishHand);
  if (HintHandController::instance) {
    engine::Debug::Log(kStopHint);
    StopHintHand();
  }
}

}  // namespace Interfaces

// Makes these fields and methods reachable by name. The strings are the names used for lookup, so
// renaming a member in C++ leaves them as they are unless they are edited too.
ENGINE_REGISTER_TYPE(Interfaces::SingleLevelController) {
  t.Field("level", &SingleLevelController::level);
  t.Field("disabledPositionOffset", &SingleLevelController::disabledPositionOffset);
  t.Field("puffEffect", &SingleLevelController::puffEffect);
  t.Field("selectedInventoryItem", &SingleLevelController::selectedInventoryItem);
  t.Field("finishHandActive", &SingleLevelController::finishHandActive);
  t.Method("ResetLevelStats", &SingleLevelController::ResetLevelStats);
  t.Method("RefreshTaskCollection", &SingleLevelController::RefreshTaskCollection);
  t.Method("Setup", &SingleLevelController::Setup);
  t.Method("ResetCameraPosition", &SingleLevelController::ResetCameraPosition);
  t.Method("GeneratePuff", &SingleLevelController::GeneratePuff);
  t.Method("ShowFinishHand", &SingleLevelController::ShowFinishHand);
  t.Method("ResetFinishHand", &SingleLevelController::ResetFinishHand);
  t.Method("IsDropGood", &SingleLevelController::IsDropGood);
  t.Method("IsCollectibleValid", &SingleLevelController::IsCollectibleValid);
  t.Method("CollectibleClickPossible", &SingleLevelController::CollectibleClickPossible);
}
