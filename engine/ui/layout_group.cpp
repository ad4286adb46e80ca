/*
 * Places the active children of a UI object in a row, a column or a grid, and works out how much
 * room they need. PreferredSize and Arrange both collect the children through ActiveChildren,
 * which refills one list owned by the group. Arrange shares out the leftover room by the alignment
 * fractions and hands each child's upper left corner, measured downward, to Place, which turns it
 * into anchors and a pivot position. RecordInputs writes the settings behind both as words that
 * can be compared between passes.
 */
#include "engine/ui/layout_group.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/ui/layout_inputs.h"
#include "engine/ui/rect_transform.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectOffset) {
  t.Field("left", &RectOffset::left);
  t.Field("right", &RectOffset::right);
  t.Field("top", &RectOffset::top);
  t.Field("bottom", &RectOffset::bottom);
}

ENGINE_REGISTER_TYPE(LayoutGroup) {
  t.Field("padding", &LayoutGroup::padding);
  t.Field("childAlignment", &LayoutGroup::childAlignment);
}

ENGINE_REGISTER_TYPE(HorizontalOrVerticalLayoutGroup) {
  t.Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing);
  t.Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth);
  t.Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight);
  t.Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth);
  t.Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}
// Neither subclass has a field of its own: the direction is fixed by the constructor and is not
// registered.
ENGINE_REGISTER_TYPE(VerticalLayoutGroup) {}
ENGINE_REGISTER_TYPE(HorizontalLayoutGroup) {}

ENGINE_REGISTER_ENUM(GridLayoutGroup::Corner, {"UpperLeft", GridLayoutGroup::Corner::UpperLeft},
                     {"UpperRight", GridLayoutGroup::Corner::UpperRight},
                     {"LowerLeft", GridLayoutGroup::Corner::LowerLeft},
                     {"LowerRight", GridLayoutGroup::Corner::LowerRight})
ENGINE_REGISTER_ENUM(GridLayoutGroup::Axis, {"Horizontal", GridLayoutGroup::Axis::Horizontal},
                     {"Vertical", GridLayoutGroup::Axis::Vertical})
ENGINE_REGISTER_ENUM(GridLayoutGroup::Constraint, {"Flexible", GridLayoutGroup::Constraint::Flexible},
                     {"FixedColumnCount", GridLayoutGroup::Constraint::FixedColumnCount},
                     {"FixedRowCount", GridLayoutGroup::Constraint::FixedRowCount})

ENGINE_REGISTER_TYPE(GridLayoutGroup) {
  t.Field("cellSize", &GridLayoutGroup::cellSize);
  t.Field("spacing", &GridLayoutGroup::spacing);
  t.Field("startCorner", &GridLayoutGroup::startCorner);
  t.Field("startAxis", &GridLayoutGroup::startAxis);
  t.Field("constraint", &GridLayoutGroup::constraint);
  t.Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// ---- LayoutGroup ----

void LayoutGroup::Awake() { RectTransform::Of(gameObject()); }

// The words carry no names, so two records compare correctly only if the settings are added in the
// same order each time. A setting that Arrange or PreferredSize starts to read must be added here
// too, or a change to it goes unnoticed.
void LayoutGroup::RecordInputs(LayoutInputs& out) const {
  out.Add(enabled());
  out.Add(padding.left);
  out.Add(padding.right);
  out.Add(padding.top);
  out.Add(padding.bottom);
  out.Add(childAlignment);
}

// The returned reference is to the shared list, so the next call, PreferredSize included, rewrites
// what an earlier caller still holds.
const std::vector<RectTransform*>& LayoutGroup::ActiveChildren() const {
  activeChildren_.clear();
  for (SceneObject* child : transform().children())
    if (child->activeSelf())
      if (auto* rt = child->GetComponent<RectTransform>()) activeChildren_.push_back(rt);
  return activeChildren_;
}

// Goes negative when the padding is larger than the rectangle; nothing clamps it.
Vector2 LayoutGroup::InnerSize() const {
  const UiRect r = RectTransform::Of(gameObject()).rect();
  return {r.width - float(padding.horizontal()), r.height - float(padding.vertical())};
}

// The alignment's number counts along rows of three from the upper left: 5 gives 5 % 3 = 2 and 5 /
// 3 = 1, so the fractions are 1 and 0.5, the right edge at middle height.
Vector2 LayoutGroup::AlignmentFractions() const {
  const int a = int(childAlignment);
  return {float(a % 3) * 0.5f, float(a / 3) * 0.5f};
}

// Anchored positions point to the pivot with y upward, hence the pivot share of the size and the
// minus sign. A 100 by 80 child with a centred pivot at (120, 90) gets the anchored position (170,
// -130).
void LayoutGroup::Place(RectTransform& child, Vector2 topLeft, Vector2 size) {
  const Vector2 p = child.pivot();
  child.SetPlacement({0, 1}, {0, 1}, size, {topLeft.x + size.x * p.x, -(topLeft.y + size.y * (1 - p.y))});
}

// ---- rows and columns ----

void HorizontalOrVerticalLayoutGroup::RecordInputs(LayoutInputs& out) const {
  LayoutGroup::RecordInputs(out);
  out.Add(spacing);
  out.Add(childControlWidth);
  out.Add(childControlHeight);
  out.Add(childForceExpandWidth);
  out.Add(childForceExpandHeight);
  out.Add(vertical_);
}

// Only the cross axis is ever replaced; along the row or column a child keeps the size of its own
// rectangle.
Vector2 HorizontalOrVerticalLayoutGroup::ChildSize(const RectTransform& child) const {
  Vector2 s = child.rect().size();
  const Vector2 inner = InnerSize();
  if (vertical_ && childControlWidth && childForceExpandWidth) s.x = inner.x;
  if (!vertical_ && childControlHeight && childForceExpandHeight) s.y = inner.y;
  return s;
}

Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize() const {
  const auto& children = ActiveChildren();
  float along = 0, across = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    const Vector2 s = children[i]->rect().size();
    along += vertical_ ? s.y : s.x;
    across = std::max(across, vertical_ ? s.x : s.y);
    // Spacing lies between neighbours only: three children of 40 with spacing 10 need 140.
    if (i > 0) along += spacing;
  }
  if (vertical_) return {across + float(padding.horizontal()), along + float(padding.vertical())};
  return {along + float(padding.horizontal()), across + float(padding.vertical())};
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
  const auto& children = ActiveChildren();
  const Vector2 inner = InnerSize();
  const Vector2 align = AlignmentFractions();
  float total = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    const Vector2 s = ChildSize(*children[i]);
    total += (vertical_ ? s.y : s.x) + (i > 0 ? spacing : 0);
  }
  // The leftover is negative when the children need more than the inner room, and they then stick
  // out by the same fractions: 140 in a room of 100, centred, starts 20 before the padding edge.
  float pos = vertical_ ? float(padding.top) + (inner.y - total) * align.y
                        : float(padding.left) + (inner.x - total) * align.x;
  for (RectTransform* child : children) {
    const Vector2 s = ChildSize(*child);
    if (vertical_) {
      Place(*child, {float(padding.left) + (inner.x - s.x) * align.x, pos}, s);
      pos += s.y + spacing;
    } else {
      Place(*child, {pos, float(padding.top) + (inner.y - s.y) * align.y}, s);
      pos += s.x + spacing;
    }
  }
}

// ---- grid ----

void GridLayoutGroup::RecordInputs(LayoutInputs& out) const {
  LayoutGroup::RecordInputs(out);
  out.Add(cellSize);
  out.Add(spacing);
  out.Add(startCorner);
  out.Add(startAxis);
  out.Add(constraint);
  out.Add(constraintCount);
}

// Returns columns first, then rows. The counted side is rounded up, so 7 children in 3 fixed rows
// take (7 + 2) / 3 = 3 columns.
std::pair<int, int> GridLayoutGroup::Grid(int n) const {
  if (n <= 0) return {0, 0};
  int cols = 1, rows = 1;
  // At least 1, because the count is a divisor below.
  const int count = std::max(1, constraintCount);
  switch (constraint) {
    case Constraint::FixedColumnCount:
      cols = count;
      rows = (n + cols - 1) / cols;
      break;
    case Constraint::FixedRowCount:
      rows = count;
      cols = (n + rows - 1) / rows;
      break;
    case Constraint::Flexible: {
      const float w = InnerSize().x;
      const float step = cellSize.x + spacing.x;
      // The last column has no spacing after it, so one spacing is added to the width: 340 wide
      // with cells of 100 and spacing 20 gives 360 / 120 = 3. The small extra keeps a column that
      // rounding would drop, and a step of zero or less falls back to one column.
      cols = step > 0 ? std::max(1, int((w + spacing.x + 1e-3f) / step)) : 1;
      // Without this cap, a few children in a wide group would be aligned as if the empty columns
      // were filled. The fixed counts are not capped and do reserve their empty columns.
      cols = std::min(cols, n);
      rows = (n + cols - 1) / cols;
      break;
    }
  }
  return {cols, rows};
}

Vector2 GridLayoutGroup::PreferredSize() const {
  const auto [cols, rows] = Grid(int(ActiveChildren().size()));
  const float w = cols > 0 ? float(cols) * cellSize.x + float(cols - 1) * spacing.x : 0;
  const float h = rows > 0 ? float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0;
  return {w + float(padding.horizontal()), h + float(padding.vertical())};
}

void GridLayoutGroup::Arrange() {
  // Measured first: PreferredSize refills the list of children.
  const Vector2 used = PreferredSize() - Vector2{float(padding.horizontal()), float(padding.vertical())};
  const auto& children = ActiveChildren();
  const auto [cols, rows] = Grid(int(children.size()));
  // Without children both counts are 0, and the divisions below must not be reached.
  if (cols == 0) return;
  const Vector2 inner = InnerSize();
  const Vector2 align = AlignmentFractions();
  const float x0 = float(padding.left) + (inner.x - used.x) * align.x;
  const float y0 = float(padding.top) + (inner.y - used.y) * align.y;
  const bool right = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
  const bool bottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
  for (size_t i = 0; i < children.size(); ++i) {
    int col, row;
    if (startAxis == Axis::Horizontal) {
      col = int(i) % cols;
      row = int(i) / cols;
    } else {
      row = int(i) % rows;
      col = int(i) / rows;
    }
    // Cells are numbered from the upper left, then mirrored: with 3 columns, column 0 becomes 2
    // when filling starts at a right corner.
    if (right) col = cols - 1 - col;
    if (bottom) row = rows - 1 - row;
    Place(*children[i], {x0 + float(col) * (cellSize.x + spacing.x), y0 + float(row) * (cellSize.y + spacing.y)},
          cellSize);
  }
}

}  // namespace engine
