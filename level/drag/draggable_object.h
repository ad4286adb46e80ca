#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// An interactable that the finger drags around the room. A collectable in the room takes taps
// first: its draggable side starts inactive and wakes when an inventory drag turns it on. Without
// a droppable side the object vanishes at its release.
class DraggableObject : public InteractableObject {
  ENGINE_TYPE(DraggableObject, InteractableObject)

 public:
  // The finger's scene point and the object's position at the press.
  engine::Vector3 mouseStartPosition;
  engine::Vector3 objectStartPosition;

  void Start() override;
  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;

  void ReturnToStartPosition();

  // A screen position seen through the interaction controller's camera (the main camera when
  // there is none; the position itself without any camera).
  static engine::Vector3 ScenePoint(engine::Vector3 screenPosition);
  // An object's position at the press moved by the finger's travel since the press.
  static engine::Vector3 DraggedPoint(engine::Vector3 objectStart, engine::Vector3 mouseStart,
                                      engine::Vector3 screenPosition);
};

}  // namespace Interfaces::Interactable
