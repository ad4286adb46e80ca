#include "guidance/hint_hand_controller.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "level/interactables/interactable_collection.h"
#include "level/inventory/inventory_object_collection.h"

using Interfaces::Interactable::InteractableCollection;
using Interfaces::Inventory::InventoryObjectCollection;

namespace {
template <class T>
void RemoveFirst(std::vector<engine::Ref<T>>& list, const T* item) {
  auto it = std::find_if(list.begin(), list.end(), [item](const auto& r) { return r.raw() == item; });
  if (it != list.end()) list.erase(it);
}
}  // namespace

void HintHandController::Awake() { instance = this; }

void HintHandController::OnDestroy() {
  if (instance == this) instance.reset();
}

void HintHandController::StopHint() {
  StopRoutine(currentHintHandCoroutine);
  hintActive = false;
}

void HintHandController::Setup() {
  disableHintCompletely = false;
  StopAllRoutines();
  StopHint();
}

void HintHandController::StopAndHoldHint() { hintHandEnabled = false; }

void HintHandController::LevelFinished() { disableHintCompletely = true; }

void HintHandController::ShowHint(Interfaces::Tasks::ConditionEvent /*conditionEvent*/,
                                  std::vector<std::string> /*interactableNames*/) {
  // The hands are not part of the screen yet: there is nothing to point with, only the running
  // hint to end.
  StopHint();
}

void HintHandController::ShowPointerClickOnPosition(engine::SceneObject* /*posObject*/, bool /*loop*/, bool /*ui*/,
                                                    bool /*tutorial*/) {
  // The hands are not part of the screen yet: there is no tap to show, only the running hint to end.
  StopHint();
}

void HintHandController::AddInteractableCollection(InteractableCollection* collection) {
  interactableCollections.emplace_back(collection);
}

void HintHandController::RemoveInteractableCollection(InteractableCollection* collection) {
  RemoveFirst(interactableCollections, collection);
}

void HintHandController::AddInventoryCollection(InventoryObjectCollection* collection) {
  inventoryCollections.emplace_back(collection);
}

void HintHandController::RemoveInventoryCollection(InventoryObjectCollection* collection) {
  RemoveFirst(inventoryCollections, collection);
}

ENGINE_REGISTER_TYPE(HintHandController) {
  t.Field("hintActive", &HintHandController::hintActive);
  t.Field("hintHandEnabled", &HintHandController::hintHandEnabled);
  t.Field("interactableCollections", &HintHandController::interactableCollections);
  t.Field("disableHintCompletely", &HintHandController::disableHintCompletely);
  t.Field("inventoryCollections", &HintHandController::inventoryCollections);
  t.Field("spriteMask", &HintHandController::spriteMask);
  t.Method("StopHint", &HintHandController::StopHint);
  t.Method("StopAndHoldHint", &HintHandController::StopAndHoldHint);
  t.Method("Setup", &HintHandController::Setup);
  t.Method("LevelFinished", &HintHandController::LevelFinished);
  t.Method("ShowPointerClickOnPosition", &HintHandController::ShowPointerClickOnPosition);
  t.Method("AddInteractableCollection", &HintHandController::AddInteractableCollection);
  t.Method("RemoveInteractableCollection", &HintHandController::RemoveInteractableCollection);
  t.Method("AddInventoryCollection", &HintHandController::AddInventoryCollection);
  t.Method("RemoveInventoryCollection", &HintHandController::RemoveInventoryCollection);
}
