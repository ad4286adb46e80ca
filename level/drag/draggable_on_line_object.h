#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

namespace Interfaces::Interactable {

// A handle the finger slides along a straight segment between `startPosition` and `endPosition`:
// the finger's x (or y) drives the position within the segment's range, the line gives the other.
class DraggableOnLineObject : public InteractableObject {
  ENGINE_TYPE(DraggableOnLineObject, InteractableObject)

 public:
  // Slope and intercept of y = slope * x + intercept.
  engine::Vector2 lineFormula;
  // Minimum and maximum of the segment in x and in y.
  engine::Vector2 xLimits;
  engine::Vector2 yLimits;
  bool xIsPreferred = false;
  engine::Vector3 mouseStartPosition;
  engine::Vector3 objectStartPosition;
  engine::Vector3 startPosition{-1, 0, 0};
  engine::Vector3 endPosition{1, 0, 0};
  engine::Vector3 myCurrentPosition;

  // Slope used for a vertical segment.
  static constexpr float kVerticalSlope = 1000;

  void Start() override;
  void MouseDown(engine::Vector3 mousePosition) override;
  void MouseDrag(engine::Vector3 mousePosition) override;

  // Works out the limits and the line from the two ends.
  void SetupLine();
  // Set-up for a freshly placed handle: a segment of 2 units centred on the object.
  void Reset();
  void UpdatePositionInEditor();
  void ReturnToStartPosition();
};

}  // namespace Interfaces::Interactable
