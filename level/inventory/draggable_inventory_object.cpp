/*
 * Turns a held press on a bar entry into a drag into the room. Press stores the start point and
 * switches the room camera's zoom off, Update watches the pointer each frame until it has moved
 * far enough left, and then the event bus and the asset bar are told once. Release switches zoom
 * back on if no zoom zone is open.
 */
#include "level/inventory/draggable_inventory_object.h"

#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "level/inventory/asset_bar.h"
#include "level/camera/camera_move_controller.h"
#include "level/interactables/interactable_object_events.h"
#include "level/interactables/interaction_controller.h"
#include "level/inventory/inventory_controller.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/zones/zoom_zone_controller.h"

namespace Interfaces::Inventory {

void DraggableInventoryObject::Start() { inventoryObjectCollection = GetComponent<InventoryObjectCollection>(); }

// Without an interaction camera the raw screen point is returned, so the drag distance is then
// measured in pixels.
engine::Vector3 DraggableInventoryObject::PointerWorld() {
  const engine::Vector3 screen = engine::Input::mousePosition();
  const auto* interaction = Interactable::InteractionController::instance.get();
  const engine::Camera* view = interaction ? interaction->interactionCamera.get() : nullptr;
  return view ? view->ScreenToWorldPoint(screen) : screen;
}

void DraggableInventoryObject::Press() {
  mouseStartPosition = PointerWorld();
  selected = true;
  SetZoom(false);
}

void DraggableInventoryObject::Release() {
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  if (zones && !zones->isSomethingOpened()) SetZoom(true);
}

void DraggableInventoryObject::Update() {
  // Read from the input directly, because Release is not called while `isAcitve` is off and the
  // flags must still clear.
  if (engine::Input::GetMouseButtonUp(0)) {
    selected = false;
    isDragging = false;
  }
  if (!selected || isDragging || !engine::Input::GetMouseButton(0)) return;
  // A second finger cancels the press, and a new Press is needed before a drag can start.
  if (engine::Input::touchCount() > 1) {
    selected = false;
    return;
  }
  InventoryObjectCollection* item = inventoryObjectCollection.get();
  // Only leftward movement counts, and it must exceed the threshold: with a threshold of 1 and a
  // press at x 5, x 4 does nothing and x 3.5 starts the drag.
  if (mouseStartPosition.x - PointerWorld().x <= InventoryController::dragThreshold || !item || !item->complete) return;
  isDragging = true;
  if (auto* bus = Interactable::InteractableObjectEvents::instance.get()) bus->inventoryDragStarted.Invoke(item);
  if (AssetBar* bar = AssetBar::instance.get()) bar->InventoryObjectPulled();
}

void DraggableInventoryObject::SetZoom(bool b) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->SetZoomEnabled(b);
}

}  // namespace Interfaces::Inventory

ENGINE_REGISTER_TYPE(Interfaces::Inventory::DraggableInventoryObject) {
  t.Field("fromAssetBarScale", &DraggableInventoryObject::fromAssetBarScale);
  t.Field("selected", &DraggableInventoryObject::selected);
  t.Field("isDragging", &DraggableInventoryObject::isDragging);
  t.Field("mouseStartPosition", &DraggableInventoryObject::mouseStartPosition);
  t.Field("inventoryObjectCollection", &DraggableInventoryObject::inventoryObjectCollection);
  t.Method("SetZoom", &DraggableInventoryObject::SetZoom);
}
