/*
 * Works on the children of a scroll view's content: it shows entries by name, locks vertical
 * scrolling while an item is moved, and remembers the selected entry. Calls that need the list do
 * nothing when it is not set, and the position query then returns a zero vector. The shared
 * `instance` is set in Awake and cleared in OnDestroy.
 */
#include "level/inventory/inventory_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "level/inventory/inventory_object_collection.h"

using Interfaces::Inventory::InventoryObjectCollection;

void InventoryController::Awake() { instance = this; }

void InventoryController::OnDestroy() {
  // Cleared only if it still points here, so destroying an old controller does not drop a newer
  // one that has already taken over.
  if (instance == this) instance.reset();
}

void InventoryController::AddToInventory(std::string interactableName) {
  engine::Debug::Log("AddToInventory: " + interactableName);
  const engine::ScrollView* list = inventoryScrollRect.get();
  const engine::RectTransform* content = list ? list->content.get() : nullptr;
  if (!content) return;
  // A copy: showing a child may change the list.
  const std::vector<engine::SceneObject*> children = content->transform().children();
  for (engine::SceneObject* child : children) {
    const auto* entry = child->GetComponent<InventoryObjectCollection>();
    // There is no early exit, so entries sharing a name are all shown; children without an entry
    // component, such as dividers, are skipped.
    if (entry && entry->interactableName == interactableName) child->SetActive(true);
  }
}

void InventoryController::StartMovingObject() {
  // Must be paired with DropObject, or the list stays locked.
  if (engine::ScrollView* list = inventoryScrollRect.get()) list->vertical = false;
}

void InventoryController::DropObject() {
  engine::Debug::Log("DropObject");
  if (engine::ScrollView* list = inventoryScrollRect.get()) list->vertical = true;
}

// Null is accepted: it logs an empty name and leaves nothing selected.
void InventoryController::InventoryObjectSelected(InventoryObjectCollection* inventoryObject) {
  engine::Debug::Log("InventoryObjectSelected: " + (inventoryObject ? inventoryObject->gameObject().name() : std::string()));
  currentlySelectedInventoryObject = inventoryObject;
}

void InventoryController::InventoryObjectDeselected() { currentlySelectedInventoryObject.reset(); }

engine::Vector3 InventoryController::GetNextFreePosition() const {
  const engine::ScrollView* list = inventoryScrollRect.get();
  const engine::RectTransform* content = list ? list->content.get() : nullptr;
  // An empty list gives the zero vector, which a caller cannot tell from a real position at the
  // origin. The first child is used whether it is shown or hidden.
  if (!content || content->transform().childCount() == 0) return {};
  return content->transform().GetChild(0)->position();
}

ENGINE_REGISTER_TYPE(InventoryController) {
  t.Field("inventoryScrollRect", &InventoryController::inventoryScrollRect);
  t.Field("currentlySelectedInventoryObject", &InventoryController::currentlySelectedInventoryObject);
  t.Method("AddToInventory", &InventoryController::AddToInventory);
  t.Method("StartMovingObject", &InventoryController::StartMovingObject);
  t.Method("DropObject", &InventoryController::DropObject);
  t.Method("InventoryObjectSelected", &InventoryController::InventoryObjectSelected);
  t.Method("InventoryObjectDeselected", &InventoryController::InventoryObjectDeselected);
  t.Method("GetNextFreePosition", &InventoryController::GetNextFreePosition);
}
