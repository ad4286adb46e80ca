/*
 * Keeps a UI rectangle and the local position of its transform in step, in both directions. A
 * setter first calls Absorb, which takes over any direct move of the transform, then stores its
 * value and calls Apply, which writes the resulting position. The last position written is the
 * shared state that tells the two kinds of change apart. Sizes are not stored: rect works them out
 * by asking each parent in turn up the hierarchy.
 */
#include "engine/ui/rect_transform.h"

#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/ui/layout_inputs.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectTransform) {
  t.Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin);
  t.Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax);
  t.Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot);
  t.Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta);
  t.Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
}

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 Lerp2(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
}  // namespace

// The first call only notes where the transform is. After that, a difference counts as a direct
// move: written at (10, -20) and found at (15, -15), it adds (5, 5) to the anchored position. It
// is const because the getter needs it too.
void RectTransform::Absorb() const {
  const Vector2 local = transform().localPosition().xy();
  if (!synced_) {
    synced_ = true;
    written_ = local;
    return;
  }
  if (local != written_) {
    anchoredPosition_ += local - written_;
    written_ = local;
  }
}

Vector2 RectTransform::anchoredPosition() const {
  Absorb();
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  // Must come before the new value is stored: Apply absorbs as well and would add a pending move
  // to v.
  Absorb();
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetAnchorMin(Vector2 v) {
  Absorb();
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Absorb();
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Absorb();
  sizeDelta_ = v;
  Apply();
}
void RectTransform::SetPlacement(Vector2 anchorMin, Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition) {
  Absorb();
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  sizeDelta_ = sizeDelta;
  anchoredPosition_ = anchoredPosition;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  Absorb();
  pivot_ = v;
  Apply();
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vector2{1, 1} - pivot_); }

// Moves the lower left edges and leaves the upper right ones in place. With a centred pivot,
// moving the left edge by 100 takes 100 off the size and shifts the pivot by 50. Reading offsetMin
// absorbs pending moves before the fields are used directly.
void RectTransform::SetOffsetMin(Vector2 v) {
  const Vector2 d = v - offsetMin();
  sizeDelta_ -= d;
  SetAnchoredPosition(anchoredPosition_ + Mul(d, Vector2{1, 1} - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 v) {
  const Vector2 d = v - offsetMax();
  sizeDelta_ += d;
  SetAnchoredPosition(anchoredPosition_ + Mul(d, pivot_));
}

// Subtracts the span between the anchors, since the size delta is only what comes on top of it:
// 1770 wide in a parent of 1920 with anchors 0 and 1 gives -150.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const Vector2 parent = parentRect().size();
  Vector2 d = sizeDelta_;
  if (axis == Axis::Horizontal)
    d.x = size - parent.x * (anchorMax_.x - anchorMin_.x);
  else
    d.y = size - parent.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(d);
}

// Looks at the direct parent only. A null result is kept as well, until the scene's structure
// version changes.
const RectTransform* RectTransform::ParentRectTransform() const {
  const uint64_t version = gameObject().scene().structureVersion();
  if (parentSeen_ != version) {
    parentSeen_ = version;
    Transform* p = transform().parent();
    parent_ = p ? p->gameObject().GetComponent<RectTransform>() : nullptr;
  }
  return parent_;
}

UiRect RectTransform::parentRect() const {
  const RectTransform* p = ParentRectTransform();
  return p ? p->rect() : UiRect{};
}

// Without a parent rectangle the parent's size is zero, so the size delta alone is the size.
UiRect RectTransform::rect() const {
  const Vector2 parent = parentRect().size();
  const Vector2 size = Mul(parent, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

void RectTransform::Apply() {
  Absorb();
  const UiRect p = parentRect();
  // For a 1920 by 1080 parent with a centred pivot, both anchors at (0, 1) give the reference
  // point (-960, 540).
  const Vector2 ref = p.min() + Mul(p.size(), Lerp2(anchorMin_, anchorMax_, pivot_));
  const Vector2 local = ref + anchoredPosition_;
  const Vector3 old = transform().localPosition();
  // Unchanged places are not written: a write counts as a move for everything that follows moves.
  if (old.x != local.x || old.y != local.y) transform().SetLocalPosition({local.x, local.y, old.z});
  // Noted even when nothing was written, so that the next Absorb does not mistake this position
  // for a direct move.
  written_ = local;
}

void RectTransform::PlaceAt(Vector3 worldPosition, Vector2 size, float scale) {
  anchorMin_ = anchorMax_ = Vector2{0, 0};
  pivot_ = {0.5f, 0.5f};
  sizeDelta_ = size;
  Transform& t = transform();
  if (t.localScale() != Vector3{scale, scale, 1}) t.SetLocalScale({scale, scale, 1});
  const Vector3 local = t.parent() ? t.parent()->InverseTransformPoint(worldPosition) : worldPosition;
  if (t.localPosition() != local) t.SetLocalPosition(local);
  // Read back from the transform so that it matches exactly what is stored there. With both
  // anchors at 0 and no parent rectangle the reference point is the origin, so the anchored
  // position equals the local one.
  written_ = transform().localPosition().xy();
  anchoredPosition_ = written_;
  synced_ = true;
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  const UiRect r = rect();
  const Transform& t = transform();
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
          t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

// For a rotated rectangle this is the upright box around it, which is larger than the rectangle
// itself.
UiRect RectTransform::worldRect() const {
  const auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& v : c) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
  world.z = transform().position().z;
  return rect().Contains(transform().InverseTransformPoint(world).xy());
}

// The fields are read without absorbing; a pending direct move still shows, because both the last
// written and the current position are recorded. The array length must match the list, as a
// shorter list would be filled up with zeros.
void RectTransform::RecordInputs(LayoutInputs& out) const {
  using B = LayoutInputs;
  const auto self = B::Bits(this), parent = B::Bits(ParentRectTransform());
  const Vector3 local = transform().localPosition();
  out.Add(std::array<uint32_t, 19>{self[0], self[1], parent[0], parent[1], B::Bits(anchorMin_.x), B::Bits(anchorMin_.y),
                                   B::Bits(anchorMax_.x), B::Bits(anchorMax_.y), B::Bits(anchoredPosition_.x),
                                   B::Bits(anchoredPosition_.y), B::Bits(sizeDelta_.x), B::Bits(sizeDelta_.y),
                                   B::Bits(pivot_.x), B::Bits(pivot_.y), B::Bits(written_.x), B::Bits(written_.y),
                                   uint32_t(synced_), B::Bits(local.x), B::Bits(local.y)});
}

RectTransform& RectTransform::Of(SceneObject& object) {
  if (auto* rt = object.GetComponent<RectTransform>()) return *rt;
  return *object.AddComponent<RectTransform>();
}

}  // namespace engine
