#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

// The room background interactable: a drag on the bare background pans the room camera, a
// press while an asset-bar item is selected starts dragging that item, and a click shows the
// tap effect. Before its first frame it hands the room camera its bounds (its 2D box collider).
class Background : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(Background, Interfaces::Interactable::InteractableObject)

 public:
  // Read by nothing.
  bool playSound = false;
  // Show the tap effect on a click.
  bool showEffect = true;

  void Start() override;

  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;
  void MouseUp(engine::Vector3 mousePosition, bool isClick) override;
};
