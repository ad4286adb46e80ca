/*
 * Filters the UI pointer events of a bar entry and passes them to the virtual Click, Press and
 * Release, which derived behaviours override. `isAcitve` is tested at each event, so switching it
 * off between down and up suppresses the Release.
 */
#include "level/inventory/inventory_object.h"

#include "engine/core/registration.h"
#include "engine/ui/pointer_event_data.h"

namespace Interfaces::Inventory {

void InventoryObject::OnPointerClick(const engine::PointerEventData& e) {
  if (e.IsLeftButton() && isAcitve) Click();
}

void InventoryObject::OnPointerDown(const engine::PointerEventData& e) {
  if (e.IsLeftButton() && isAcitve) Press();
}

void InventoryObject::OnPointerUp(const engine::PointerEventData& e) {
  if (e.IsLeftButton() && isAcitve) Release();
}

}  // namespace Interfaces::Inventory

ENGINE_REGISTER_TYPE(Interfaces::Inventory::InventoryObject) {
  t.Field("isAcitve", &InventoryObject::isAcitve);
  t.Method("Click", &InventoryObject::Click);
  t.Method("Press", &InventoryObject::Press);
  t.Method("Release", &InventoryObject::Release);
}
