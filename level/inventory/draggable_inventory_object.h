#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/inventory/inventory_object.h"

namespace Interfaces::Inventory {

class InventoryObjectCollection;

// Drags an item out of the bar into the room: a press on a complete item followed by a move of
// the held finger more than the drag threshold to the left starts the drag (other directions
// scroll the bar or do nothing).
class DraggableInventoryObject : public InventoryObject {
  ENGINE_TYPE(DraggableInventoryObject, InventoryObject)

 public:
  // Scale of the room object while it is dragged out of the bar.
  float fromAssetBarScale = 1;
  // Pressed and not yet released.
  bool selected = false;
  bool isDragging = false;
  // World point of the press.
  engine::Vector3 mouseStartPosition;
  // The entry on the same object, taken before the first frame.
  engine::Ref<InventoryObjectCollection> inventoryObjectCollection;

  void Start() override;
  void Update() override;
  void Press() override;
  void Release() override;

  // Room camera zoom on or off.
  void SetZoom(bool b);

 private:
  // The pointer's world point through the interaction camera.
  static engine::Vector3 PointerWorld();
};

}  // namespace Interfaces::Inventory
