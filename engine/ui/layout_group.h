#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/ui/text_layout.h"

namespace engine {

class LayoutInputs;
class RectTransform;

struct RectOffset {
  ENGINE_RECORD(RectOffset)
  int left = 0, right = 0, top = 0, bottom = 0;
  constexpr int horizontal() const { return left + right; }
  constexpr int vertical() const { return top + bottom; }
};

// Places the active children of its object at each canvas update; inactive children are left
// out and keep their place. Placed children are anchored at the upper left corner and keep their
// own sizes unless the group controls them. When the children need more or less room than the
// rectangle has, the child alignment decides where they sit.
class LayoutGroup : public Component {
  ENGINE_TYPE(LayoutGroup, Component)

 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;

  void Awake() override;
  // The size the active children need, padding included.
  virtual Vector2 PreferredSize() const = 0;
  // Positions the active children inside this object's current rectangle.
  virtual void Arrange() = 0;
  // Writes out the settings Arrange and PreferredSize read (the children's rectangles aside).
  virtual void RecordInputs(LayoutInputs& out) const;

 protected:
  // The active children with a rectangle, in child order; the list is the group's own, filled
  // again at each call.
  const std::vector<RectTransform*>& ActiveChildren() const;
  Vector2 InnerSize() const;
  // Horizontal and vertical fractions of the alignment: 0 = left/top, 1 = right/bottom.
  Vector2 AlignmentFractions() const;
  // Puts a child's upper left corner at `topLeft` (from the rectangle's upper left corner,
  // y downward) with the given size.
  static void Place(RectTransform& child, Vector2 topLeft, Vector2 size);

 private:
  mutable std::vector<RectTransform*> activeChildren_;
};

// Children in one row or column, `spacing` apart.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup)

 public:
  float spacing = 0;
  // With both flags of an axis set, children are stretched across the group on the cross axis.
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  Vector2 PreferredSize() const override;
  void Arrange() override;
  void RecordInputs(LayoutInputs& out) const override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  Vector2 ChildSize(const RectTransform& child) const;
  bool vertical_;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup)

 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

// Children in cells of `cellSize`, filled along the start axis.
class GridLayoutGroup : public LayoutGroup {
  ENGINE_TYPE(GridLayoutGroup, LayoutGroup)

 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  Corner startCorner = Corner::UpperLeft;
  Axis startAxis = Axis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  Vector2 PreferredSize() const override;
  void Arrange() override;
  void RecordInputs(LayoutInputs& out) const override;

 private:
  // Columns and rows for n children.
  std::pair<int, int> Grid(int n) const;
};

}  // namespace engine
