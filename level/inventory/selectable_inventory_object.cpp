/*
 * Decides what a tap on an asset-bar item leads to. Start stores the neighbouring components, and
 * Click tries them in a fixed order: a zoom-zone entry comes first, then an incomplete item opens
 * its crafting zone, and what remains is sent to the bus as a selection.
 */
#include "level/inventory/selectable_inventory_object.h"

#include "engine/core/registration.h"
#include "level/input/input_manager.h"
#include "level/interactables/interactable_object_events.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/zones/zoom_zone_click_object.h"
#include "level/zones/zoom_zone_controller.h"

namespace Interfaces::Inventory {

void SelectableInventoryObject::Start() {
  inventoryObjectCollection = GetComponent<InventoryObjectCollection>();
  zoomZoneClickObject = GetComponent<ZoomZoneClickObject>();
}

bool SelectableInventoryObject::isAlreadyOpened(const std::string& interactableName) const {
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  return zones && zones->isSomethingOpened() && zones->GetOpenedZoomZoneId() == interactableName;
}

void SelectableInventoryObject::Click() {
  // With an input manager present, the tap goes on only while isBlockerActive() is true; with
  // none, it is not held back.
  if (const InputManager* input = InputManager::instance.get(); input && !input->isBlockerActive()) return;
  if (ZoomZoneClickObject* entry = zoomZoneClickObject.get()) {
    // A zone that is already on top is not opened again, and the tap still ends here without
    // selecting the item.
    if (!isAlreadyOpened(entry->GetInteractableName())) entry->InteractableClicked();
    return;
  }
  InventoryObjectCollection* item = inventoryObjectCollection.get();
  if (item && item->completeIndex > 0) {
    // Incomplete: the crafting zone of the item opens from the entry.
    if (!isAlreadyOpened(item->interactableName))
      if (ZoomZoneController* zones = ZoomZoneController::instance.get())
        zones->FindZoomZoneAndOpen(item->interactableName, item->transform().position(), false);
    return;
  }
  // The same event goes out whether or not the item is already selected, so listeners decide
  // between selecting and deselecting.
  if (auto* bus = Interactable::InteractableObjectEvents::instance.get()) bus->inventorySelect.Invoke(item);
}

}  // namespace Interfaces::Inventory

ENGINE_REGISTER_TYPE(Interfaces::Inventory::SelectableInventoryObject) {
  t.Field("inventoryObjectCollection", &SelectableInventoryObject::inventoryObjectCollection);
  t.Field("zoomZoneClickObject", &SelectableInventoryObject::zoomZoneClickObject);
  t.Method("isAlreadyOpened", &SelectableInventoryObject::isAlreadyOpened);
}
