#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class LayoutInputs;

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  constexpr bool operator==(const UiRect&) const = default;
};

// The rectangle of a UI object inside its parent's rectangle.
//
// The anchors are fractions of the parent rectangle (min = lower left, max = upper right). The
// anchored position is the pivot's offset from the anchor reference point (the anchors blended by
// the pivot), and the size delta is what the rectangle adds to the distance between the anchors.
// The rectangle places the object: setting any value writes the object's local position (the
// pivot's position in the parent's space); moving the transform directly moves the anchored
// position by the same amount. Children follow a resized parent at the next canvas update.
class RectTransform : public Component {
  ENGINE_TYPE(RectTransform, Component)

 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vector2 v);
  Vector2 pivot() const { return pivot_; }
  void SetPivot(Vector2 v);

  // Edges relative to the anchors: lower left and upper right.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Sets the anchors, size delta and anchored position together (one write of the position).
  void SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition);

  // In the object's own space (the pivot at the origin).
  UiRect rect() const;
  // The parent's rectangle in the parent's own space (empty when the parent has none).
  UiRect parentRect() const;
  // Corners in world space: lower left, upper left, upper right, lower right. Under a
  // screen-space canvas world space is screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The world rectangle spanned by the corners (rotation ignored).
  UiRect worldRect() const;
  // A world point in the rectangle, taken in the object's plane.
  bool ContainsWorldPoint(Vector3 world) const;

  // Writes the local position from the rectangle's values (canvas updates call it).
  void Apply();
  // Places a root canvas: its world position and size are set by the canvas.
  void PlaceAt(Vector3 worldPosition, Vector2 size, float scale);

  // The rectangle of an object, added when missing.
  static RectTransform& Of(SceneObject& object);

  // Writes out what Apply and the rectangle read of this object: which rectangle it is, which one
  // is its parent's (not the parent's values) and its own values.
  void RecordInputs(LayoutInputs& out) const;

 private:
  void Absorb() const;
  // The rectangle of the parent object, kept for as long as the scene keeps its shape.
  const RectTransform* ParentRectTransform() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};
  Vector2 pivot_{0.5f, 0.5f};
  // The local position last written; a different one means the transform was moved directly.
  mutable Vector2 written_{};
  mutable bool synced_ = false;
  mutable const RectTransform* parent_ = nullptr;
  mutable uint64_t parentSeen_ = ~uint64_t(0);  // the scene's structure version parent_ was read at
};

}  // namespace engine
