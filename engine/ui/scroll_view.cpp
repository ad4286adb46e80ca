/*
 * Moves a content rectangle behind a window and keeps scroll bars and listeners in step with it.
 * The position is not stored: it is derived from the two rectangles, both measured in the window's
 * local space, each time it is asked for. Drags and normalized sets both end in MoveContent and
 * then Changed, which refreshes the bars before it fires onValueChanged. Bars report back through
 * listeners bound in OnEnable, and they are refreshed without notifying, so the two directions do
 * not feed each other.
 */
#include "engine/ui/scroll_view.h"

#include "engine/core/registration.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_ENUM(ScrollView::MovementType, {"Unrestricted", ScrollView::MovementType::Unrestricted},
                     {"Clamped", ScrollView::MovementType::Clamped})

ENGINE_REGISTER_TYPE(ScrollView) {
  t.Field("content", &ScrollView::content);
  t.Field("viewport", &ScrollView::viewport);
  t.Field("horizontal", &ScrollView::horizontal);
  t.Field("vertical", &ScrollView::vertical);
  t.Field("movementType", &ScrollView::movementType);
  t.Field("horizontalScrollbar", &ScrollView::horizontalScrollbar);
  t.Field("verticalScrollbar", &ScrollView::verticalScrollbar);
  t.Field("onValueChanged", &ScrollView::onValueChanged);
  t.Property("verticalNormalizedPosition", &ScrollView::verticalNormalizedPosition,
             &ScrollView::SetVerticalNormalizedPosition);
  t.Property("horizontalNormalizedPosition", &ScrollView::horizontalNormalizedPosition,
             &ScrollView::SetHorizontalNormalizedPosition);
}

ScrollView::ScrollView() { UiSystem::Track(*this, true); }
ScrollView::~ScrollView() { UiSystem::Track(*this, false); }

void ScrollView::Awake() { RectTransform::Of(gameObject()); }

void ScrollView::OnEnable() {
  // Scroll bars listen for the lifetime of the enable; a bar set later is picked up here too.
  if (ScrollBar* h = horizontalScrollbar.get()) {
    // The bar is remembered with its listener id because the public field may point to another bar
    // by the time OnDisable runs.
    hBound_ = h;
    hListener_ = h->onValueChanged.AddListener([this](float v) { SetHorizontalNormalizedPosition(v); }, this);
  }
  if (ScrollBar* v = verticalScrollbar.get()) {
    vBound_ = v;
    vListener_ = v->onValueChanged.AddListener([this](float y) { SetVerticalNormalizedPosition(y); }, this);
  }
}

void ScrollView::OnDisable() {
  // Unhooks from the bars bound at enable, not from the current fields; a bar that no longer
  // exists is skipped.
  if (ScrollBar* h = hBound_.get()) h->onValueChanged.RemoveListener(hListener_);
  if (ScrollBar* v = vBound_.get()) v->onValueChanged.RemoveListener(vListener_);
  hBound_.reset();
  vBound_.reset();
  dragging_ = false;
}

RectTransform& ScrollView::view() const {
  if (RectTransform* v = viewport.get()) return *v;
  return RectTransform::Of(gameObject());
}

ScrollView::Bounds ScrollView::ViewBounds() const {
  const UiRect r = view().rect();
  return {r.min(), r.max()};
}

ScrollView::Bounds ScrollView::ContentBounds() const {
  RectTransform* c = content.get();
  // Without content the bounds equal the window's, so nothing is hidden and the position reads 0.
  if (!c) return ViewBounds();
  const Transform& vt = view().transform();
  // Starts inverted so that the first corner replaces both ends. All the corners are taken, since
  // content rotated or scaled against the window needs a box around its converted corners.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (const Vector3& w : c->GetWorldCorners()) {
    const Vector2 p = vt.InverseTransformPoint(w).xy();
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

Vector2 ScrollView::normalizedPosition() const { return NormalizedPosition(ViewBounds(), ContentBounds()); }

Vector2 ScrollView::NormalizedPosition(const Bounds& v, const Bounds& c) {
  Vector2 out;
  for (int axis = 0; axis < 2; ++axis) {
    const float vmin = axis ? v.min.y : v.min.x, cmin = axis ? c.min.y : c.min.x;
    const float hidden = axis ? c.size().y - v.size().y : c.size().x - v.size().x;
    // The share of the hidden length lying before the window's low edge: a window from 0 to 100
    // over content from -50 to 250 hides 200, giving 50 / 200 = 0.25. When nothing is hidden the
    // division is skipped and the result is 0 or 1, depending on whether the content starts below
    // the window's low edge.
    const float n = hidden <= 1e-3f ? (vmin > cmin + 1e-3f ? 1.0f : 0.0f) : (vmin - cmin) / hidden;
    (axis ? out.y : out.x) = n;
  }
  return out;
}

void ScrollView::MoveContent(Vector2 viewDelta) {
  RectTransform* c = content.get();
  if (!c || (viewDelta.x == 0 && viewDelta.y == 0)) return;
  const Transform& vt = view().transform();
  // Subtracting the transformed origin cancels the window's translation and leaves its rotation
  // and scale, turning a local distance into a world one.
  const Vector3 worldDelta = vt.TransformPoint({viewDelta.x, viewDelta.y, 0}) - vt.TransformPoint({0, 0, 0});
  c->transform().SetPosition(c->transform().position() + worldDelta);
}

void ScrollView::SetAxis(int axis, float n) {
  const Bounds v = ViewBounds(), c = ContentBounds();
  const float hidden = axis ? c.size().y - v.size().y : c.size().x - v.size().x;
  const float vmin = axis ? v.min.y : v.min.x, cmin = axis ? c.min.y : c.min.x;
  // The inverse of NormalizedPosition: with the window starting at 0 and 200 hidden, n = 0.25 puts
  // the content's low edge at -50.
  const float target = vmin - n * hidden;
  Vector2 d;
  (axis ? d.y : d.x) = target - cmin;
  // A move too small to matter ends here, so listeners are not called for it.
  if (std::fabs(axis ? d.y : d.x) < 1e-4f) return;
  MoveContent(d);
  Changed();
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
  // Each axis is moved and announced by itself, so listeners can be called twice, the first time
  // with only x changed.
  SetAxis(0, p.x);
  SetAxis(1, p.y);
}
void ScrollView::SetHorizontalNormalizedPosition(float v) { SetAxis(0, v); }
void ScrollView::SetVerticalNormalizedPosition(float v) { SetAxis(1, v); }

Vector2 ScrollView::ClampOffset() const {
  const Bounds v = ViewBounds(), c = ContentBounds();
  Vector2 off;
  for (int axis = 0; axis < 2; ++axis) {
    const float vmin = axis ? v.min.y : v.min.x, vmax = axis ? v.max.y : v.max.x;
    const float cmin = axis ? c.min.y : c.min.x, cmax = axis ? c.max.y : c.max.x;
    float o = 0;
    if (cmax - cmin <= vmax - vmin) {
      // Smaller than the window: kept where its pivot puts it (a top pivot keeps it at the top).
      const float pivot = content ? (axis ? content->pivot().y : content->pivot().x) : 0.5f;
      // The pivot shares out the spare room: a window from 0 to 100 and content 40 high with pivot
      // 1 put the low edge at 60, so the top sits at 100.
      o = (vmin + ((vmax - vmin) - (cmax - cmin)) * pivot) - cmin;
    } else if (cmin > vmin) {
      // Larger content is pulled back only when a gap shows at one end: content from 10 to 310 in
      // a window from 0 to 100 moves by -10.
      o = vmin - cmin;
    } else if (cmax < vmax) {
      o = vmax - cmax;
    }
    (axis ? off.y : off.x) = o;
  }
  return off;
}

Vector2 ScrollView::ViewPoint(Vector2 screen) const {
  Canvas* canvas = nullptr;
  for (const Transform* t = &view().transform(); t && !canvas; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<Canvas>(); c && c->enabled()) canvas = c;
  if (!canvas) return screen;
  auto world = UiSystem::get().ScreenToCanvasWorld(*canvas, screen);
  if (!world) return screen;
  Vector3 w = *world;
  // The point takes the window's depth before it is converted to the window's local space.
  w.z = view().transform().position().z;
  return view().transform().InverseTransformPoint(w).xy();
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
  if (!e.IsLeftButton() || !content) return;
  dragging_ = true;
  // Measured from the press, so the content stays under the finger.
  pointerStart_ = ViewPoint(e.pressPosition);
  const Bounds c = ContentBounds();
  contentStart_ = c.min;
}

void ScrollView::OnDrag(const PointerEventData& e) {
  if (!dragging_ || !e.IsLeftButton() || !content) return;
  // The target is worked out from the drag's start, not from the previous event, so rounding and
  // clamping do not build up. With a start edge of -50, a pointer move of 20 and the edge now at
  // -40, the content moves by 10 to -30.
  const Vector2 moved = ViewPoint(e.position) - pointerStart_;
  const Bounds c = ContentBounds();
  Vector2 d;
  if (horizontal) d.x = contentStart_.x + moved.x - c.min.x;
  if (vertical) d.y = contentStart_.y + moved.y - c.min.y;
  MoveContent(d);
  if (movementType == MovementType::Clamped) {
    // Has to follow the move above, because ClampOffset measures the content where it now stands.
    // A locked axis is left out of the correction too.
    Vector2 o = ClampOffset();
    if (!horizontal) o.x = 0;
    if (!vertical) o.y = 0;
    MoveContent(o);
  }
  Changed();
}

void ScrollView::OnEndDrag(const PointerEventData&) { dragging_ = false; }

void ScrollView::Changed() {
  UpdateScrollbars();
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollView::UpdateScrollbars() {
  // Stops a nested call, should refreshing a bar lead back here.
  if (updating_) return;
  updating_ = true;
  const Bounds v = ViewBounds(), c = ContentBounds();
  const Vector2 n = NormalizedPosition(v, c);
  if (ScrollBar* h = horizontalScrollbar.get()) {
    // The handle's size is the visible share of the content: a window of 100 over 300 gives a
    // third. Content without width gets a full-size handle.
    h->SetSize(c.size().x > 0 ? mathf::Clamp01(v.size().x / c.size().x) : 1);
    h->SetValueWithoutNotify(n.x);
  }
  if (ScrollBar* s = verticalScrollbar.get()) {
    s->SetSize(c.size().y > 0 ? mathf::Clamp01(v.size().y / c.size().y) : 1);
    s->SetValueWithoutNotify(n.y);
  }
  updating_ = false;
}

}  // namespace engine
