/*
 * Lays out the scene's canvases at the render step and turns pointer samples into events at the
 * poll. Layout runs from a survey of the canvases to a cached plan for each root, and skips a root
 * whose recorded inputs match what its last, settled layout left. Pointer handling runs from
 * samples through a hit test to hover, press, drag and release, with the state of each pointer
 * kept by id between polls. The halves meet in the hit test, which takes its root canvases from
 * the same plans and surveys first, so a canvas created since the last update is found too.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <tuple>
#include <typeinfo>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace engine {

UiSystem& UiSystem::get() { return Engine::get().GetSystem<UiSystem>(); }

void UiSystem::OnRender() { UpdateCanvases(); }

namespace {

// Everything of a kind alive, in no particular order, with a count of changes.
template <class T>
struct Census {
  std::vector<T*> all;
  // Counts removals as well as additions, so one component destroyed and another created still
  // shows, though the size of `all` is the same.
  uint64_t changes = 0;
  void Track(T* x, bool exists) {
    ++changes;
    if (exists) {
      all.push_back(x);
    } else if (auto it = std::find(all.begin(), all.end(), x); it != all.end()) {
      *it = all.back();
      all.pop_back();
    }
  }
};
// Never destroyed: components may outlive static destruction order.
Census<Canvas>& Canvases() {
  static auto* c = new Census<Canvas>;
  return *c;
}
Census<ScrollView>& ScrollViews() {
  static auto* c = new Census<ScrollView>;
  return *c;
}

// The place of a component in the scene's hierarchy order (depth-first, components in object
// order before the children): the sibling indices from the root down, then the component's index.
std::vector<int> HierarchyKey(const Component& c) {
  std::vector<int> key;
  const SceneObject& o = c.gameObject();
  for (const Transform* t = &o.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
  std::reverse(key.begin(), key.end());
  int index = 0;
  while (index < o.componentCount() && o.GetComponentAtIndex(index) != &c) ++index;
  // Keys compare element by element, so this last entry must sort below every sibling index. For
  // an object at {0, 2}, its component 1 has {0, 2, -1073741823} and its first child's component 0
  // has {0, 2, 0, -1073741824}; the object's own comes first because -1073741823 is less than 0.
  key.push_back(index - (1 << 30));
  return key;
}

// The components of a census that belong to `scene`, in hierarchy order.
template <class T>
std::vector<T*> InScene(const Census<T>& census, const Scene& scene) {
  // Keys are built once for each component; otherwise the sort would have to walk up the parents
  // at every comparison.
  std::vector<std::pair<std::vector<int>, T*>> keyed;
  for (T* x : census.all) {
    const Component& c = *x;
    // Only what is on an active object: an object becomes active only through a change of shape.
    if (c.alive() && c.attached() && &c.gameObject().scene() == &scene && c.gameObject().activeInHierarchy())
      keyed.emplace_back(HierarchyKey(c), x);
  }
  std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<T*> out;
  out.reserve(keyed.size());
  for (auto& [key, x] : keyed) out.push_back(x);
  return out;
}

// Takes disabled components too. The users of these lists check `enabled` when they run, so
// switching a component on or off needs no new list.
template <class T>
void CollectComponents(const SceneObject& o, std::vector<T*>& out) {
  for (int i = 0, n = o.componentCount(); i < n; ++i)
    if (auto* c = dynamic_cast<T*>(o.GetComponentAtIndex(i))) out.push_back(c);
}

// Children fitted first, so a parent's preferred size sees their final sizes.
void CollectFitters(const SceneObject& o, std::vector<ContentSizeFitter*>& out) {
  // An inactive child leaves out its whole branch, but a nested canvas does not stop the walk: its
  // fitters belong to the root's plan as well.
  for (SceneObject* child : o.transform().children())
    if (child->activeSelf()) CollectFitters(*child, out);
  CollectComponents(o, out);
}

}  // namespace

void UiSystem::Track(Canvas& canvas, bool exists) { Canvases().Track(&canvas, exists); }
void UiSystem::Track(ScrollView& view, bool exists) { ScrollViews().Track(&view, exists); }

bool UiSystem::CanvasPlan::isRoot() const {
  // The enabled flags are read at each call, so disabling an outer canvas makes this one a root
  // without another survey.
  for (Canvas* c : above)
    if (c->enabled()) return false;
  return true;
}

void UiSystem::Survey() {
  const Scene& scene = Engine::get().scene();
  // Both counters only grow, so their sum changes whenever either of them does.
  const uint64_t census = Canvases().changes + ScrollViews().changes;
  if (scene.structureVersion() == surveyedVersion_ && census == surveyedCensus_ && &scene == surveyedScene_) return;
  surveyedVersion_ = scene.structureVersion();
  surveyedCensus_ = census;
  surveyedScene_ = &scene;
  std::vector<CanvasPlan> old;
  old.swap(plans_);
  for (Canvas* c : InScene(Canvases(), scene)) {
    CanvasPlan plan;
    plan.canvas = c;
    // Carries the last layout's record over, matched by the canvas's address. The build versions
    // keep their initial value, so the fitter and arrange lists, whose pointers may be out of date
    // after a change of shape, are read again.
    for (CanvasPlan& o : old)
      if (o.canvas == c) {
        plan.laidOut.swap(o.laidOut);
        plan.settled = o.settled;
      }
    // Starts at the parent: a canvas listed above itself could not be a root while enabled.
    for (const Transform* p = c->transform().parent(); p; p = p->parent()) CollectComponents(p->gameObject(), plan.above);
    plans_.push_back(std::move(plan));
  }
  scrollViews_ = InScene(ScrollViews(), scene);
}

void UiSystem::BuildFitters(CanvasPlan& plan, uint64_t version) {
  std::vector<ContentSizeFitter*> fitters;
  CollectFitters(plan.canvas->gameObject(), fitters);
  plan.fitters.clear();
  for (ContentSizeFitter* f : fitters)
    plan.fitters.push_back({f, f->GetComponent<RectTransform>(), f->GetComponent<LayoutGroup>(), f->GetComponent<Text>()});
  // Both may be null. For an overlay canvas UpdateCanvases then gets the rectangle through
  // RectTransform::Of and leaves the scale factor as it is.
  plan.rect = plan.canvas->GetComponent<RectTransform>();
  plan.scaler = plan.canvas->GetComponent<CanvasScaler>();
  plan.fittersBuilt = version;
}

void UiSystem::BuildArranges(CanvasPlan& plan, uint64_t version) {
  plan.arranges.clear();
  const bool overlay = plan.canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
  // The root's own rectangle is placed by the canvas (overlay) or by the scene (world space).
  struct Walk {
    std::vector<CanvasPlan::Arrange>& out;
    void operator()(const SceneObject& o, bool isRoot) {
      auto* rt = o.GetComponent<RectTransform>();
      // An object's rectangle goes in before its groups, and both go in before its children. When
      // a child's rectangle is applied, the parent's rectangle and groups have therefore had their
      // turn.
      if (!isRoot && rt) out.push_back({rt, nullptr, nullptr});
      for (int i = 0, n = o.componentCount(); i < n; ++i)
        if (auto* g = dynamic_cast<LayoutGroup*>(o.GetComponentAtIndex(i))) out.push_back({nullptr, g, rt});
      for (SceneObject* child : o.transform().children())
        if (child->activeSelf()) (*this)(*child, false);
    }
  };
  // An overlay canvas is passed as the root, which leaves its rectangle out because UpdateCanvases
  // places it directly. In the other modes the canvas's rectangle, if it has one, becomes the
  // first entry.
  Walk{plan.arranges}(plan.canvas->gameObject(), overlay);
  plan.arrangesBuilt = version;
  plan.arrangesOverlay = overlay;
}

namespace {
// The layout groups whose settings RecordInputs writes out in full.
bool Recordable(const LayoutGroup& g) {
  // typeid compares the exact type, so a class derived from one of these three is not recordable,
  // although a dynamic_cast would accept it. Settings added by such a class would otherwise change
  // without showing in the record.
  const std::type_info& t = typeid(g);
  return t == typeid(VerticalLayoutGroup) || t == typeid(HorizontalLayoutGroup) || t == typeid(GridLayoutGroup);
}
}  // namespace

// When this returns false, `out` holds only part of the record, so the result must be checked
// before `out` is compared or kept.
bool UiSystem::RecordInputs(const CanvasPlan& plan, LayoutInputs& out) {
  out.Clear();
  // The shape of the tree is written as the plan's parts in their order, each rectangle with its
  // parent's and each group and fitter with the rectangle of its object: a layout group's
  // children are then the rectangles whose parent is the group's. A change of shape elsewhere in
  // the scene does not show.
  out.Add(static_cast<const void*>(&FontMetrics::Current()));
  const Canvas& canvas = *plan.canvas;
  out.Add(canvas.renderMode);
  const RectTransform& root = plan.rect ? *plan.rect : canvas.rectTransform();
  root.RecordInputs(out);
  // The parent's rectangle lies outside the canvas's own tree, so a change there would go
  // unnoticed if its bounds were not written out here.
  const UiRect above = root.parentRect();
  out.Add(above.min());
  out.Add(above.size());
  out.Add(uint32_t(plan.fitters.size()));
  for (const CanvasPlan::Fitting& f : plan.fitters) {
    // Null addresses are written as well, so adding a text or a group to the fitter's object, or
    // removing one, changes the record.
    out.Add(static_cast<const void*>(f.fitter));
    out.Add(static_cast<const void*>(f.rect));
    out.Add(static_cast<const void*>(f.group));
    out.Add(static_cast<const void*>(f.text));
    f.fitter->RecordInputs(out);
    if (f.group) {
      if (!Recordable(*f.group)) return false;
      f.group->RecordInputs(out);
    }
    if (f.text) f.text->RecordInputs(out);
  }
  for (const CanvasPlan::Arrange& a : plan.arranges) {
    if (a.rect) {
      // The 1 here and the 2 below mark which kind of entry follows, so a rectangle's values
      // cannot pass for a group's.
      out.Add(1);
      a.rect->RecordInputs(out);
    } else {
      if (!Recordable(*a.group)) return false;
      out.Add(2);
      out.Add(static_cast<const void*>(a.group));
      out.Add(static_cast<const void*>(a.groupRect));
      a.group->RecordInputs(out);
    }
  }
  return true;
}

std::vector<Canvas*> UiSystem::RootCanvases() const {
  // The survey only refreshes cached plans, so const queries such as RaycastAll can run it between
  // two updates.
  const_cast<UiSystem*>(this)->Survey();
  std::vector<Canvas*> out;
  for (const CanvasPlan& p : plans_)
    if (p.canvas->isActiveAndEnabled() && p.isRoot()) out.push_back(p.canvas);
  return out;
}

void UiSystem::UpdateCanvases() {
  Survey();
  const Scene& scene = Engine::get().scene();
  const Vector2 screen{float(Screen::width()), float(Screen::height())};
  // These pointers lead into plans_. A Survey that rebuilds plans_ while the loop below runs would
  // leave them dangling.
  roots_.clear();
  for (CanvasPlan& p : plans_)
    if (p.canvas->isActiveAndEnabled() && p.isRoot()) roots_.push_back(&p);
  for (CanvasPlan* plan : roots_) {
    Canvas* canvas = plan->canvas;
    const bool overlay = canvas->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
    // Reads the lists again only when they are stale. The render mode is compared beside the
    // version because it decides whether the canvas's own rectangle is in the arrange list.
    auto readPlan = [&] {
      if (plan->fittersBuilt != scene.structureVersion()) BuildFitters(*plan, scene.structureVersion());
      if (plan->arrangesBuilt != scene.structureVersion() || plan->arrangesOverlay != overlay)
        BuildArranges(*plan, scene.structureVersion());
    };
    readPlan();
    if (overlay) {
      if (CanvasScaler* scaler = plan->scaler; scaler && scaler->enabled())
        canvas->scaleFactor = scaler->ComputeScaleFactor(screen);
      // A factor of 0 or less counts as 1, which keeps the division below defined. On a 1920 x
      // 1080 screen with a factor of 2, the rectangle is 960 x 540 units centred at (960, 540),
      // and the scale of 2 makes it cover the screen.
      const float sf = canvas->scaleFactor > 0 ? canvas->scaleFactor : 1;
      RectTransform& rt = plan->rect ? *plan->rect : RectTransform::Of(canvas->gameObject());
      rt.PlaceAt({screen.x * 0.5f, screen.y * 0.5f, 0}, screen / sf, sf);
    }
    const bool recorded = RecordInputs(*plan, before_);
    // After a text change, say, the record differs and the canvas is laid out. If that moved any
    // recorded size, after_ differs from before_ and the next update lays out again. Once a pass
    // leaves its inputs as they were, the update after it stops here.
    if (recorded && plan->settled && before_ == plan->laidOut) continue;
    for (const CanvasPlan::Fitting& f : plan->fitters)
      if (f.fitter->enabled()) f.fitter->Fit();
    // A fitter may add a missing rectangle, so the arranging part is read again after fitting.
    readPlan();
    for (const CanvasPlan::Arrange& a : plan->arranges) {
      if (a.rect) a.rect->Apply();
      else if (a.group->enabled()) a.group->Arrange();
    }
    // Cleared first, so a canvas that cannot be recorded never counts as settled and is laid out
    // at every update.
    plan->settled = false;
    if (recorded && RecordInputs(*plan, after_)) {
      // Must come before the swap, after which after_ holds the older record.
      plan->settled = after_ == before_;
      plan->laidOut.swap(after_);
    }
  }
  // Runs after all canvases are laid out, and also for views whose canvas was skipped above, since
  // the `continue` there passes over that canvas's layout alone.
  for (ScrollView* sv : scrollViews_)
    if (sv->isActiveAndEnabled()) sv->UpdateScrollbars();
}

std::optional<Vector3> UiSystem::ScreenToCanvasWorld(const Canvas& canvas, Vector2 screen) const {
  Canvas& root = const_cast<Canvas&>(canvas).rootCanvas();
  // The root's mode decides, also for a nested canvas. An overlay canvas is placed in screen
  // pixels by UpdateCanvases, so the screen point already is the world point.
  if (root.renderMode == CanvasRenderMode::ScreenSpaceOverlay) return Vector3{screen.x, screen.y, 0};
  if (screenToWorld) return screenToWorld(screen);
  // By default through the main camera (orthographic: the point lies on the canvas plane).
  if (Camera* cam = Camera::main()) {
    const Vector3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    return Vector3{p.x, p.y, root.transform().position().z};
  }
  return std::nullopt;
}

std::vector<Graphic*> UiSystem::RaycastAll(Vector2 screen) const {
  using Key = std::tuple<int, int, int, int>;  // overlay, sorting layer, sorting order, hierarchy order
  std::vector<std::pair<Key, Graphic*>> hits;
  // Runs on across all root canvases, so objects of a later canvas rank above those of an earlier
  // one when the other parts of the key are equal. It counts objects, so graphics on one object
  // share a number.
  int order = 0;
  const ProjectSettings& settings = Engine::get().settings();
  for (Canvas* root : RootCanvases()) {
    root->gameObject().VisitTree(false, [&](const SceneObject& o) {
      ++order;
      for (Graphic* g : o.GetComponents<Graphic>()) {
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!g->ContainsScreenPoint(screen)) continue;
        if (!CanvasGroup::AllowsRaycasts(o)) continue;
        // The walk starts at the graphic's own object and goes past its canvas to the top, and
        // every enabled mask on the way must contain the point. A point that cannot be brought
        // into world space counts as clipped.
        bool clipped = false;
        for (const Transform* t = &o.transform(); t && !clipped; t = t->parent())
          if (auto* m = t->gameObject().GetComponent<RectMask>(); m && m->enabled()) {
            Canvas* c = g->canvas();
            auto world = c ? ScreenToCanvasWorld(*c, screen) : std::nullopt;
            clipped = !world || !RectTransform::Of(t->gameObject()).ContainsWorldPoint(*world);
          }
        if (clipped) continue;
        Canvas& sorting = g->canvas()->sortingCanvas();
        const bool overlay = root->renderMode == CanvasRenderMode::ScreenSpaceOverlay;
        // Sorting layers do not rank overlay canvases, and an unknown layer name counts as layer
        // 0. An overlay graphic with key (1, 0, 0, 7) still beats a world-space one with (0, 3,
        // 50, 9), because the first element decides.
        const int layer = overlay ? 0 : settings.SortingLayerIndex(sorting.sortingLayerName).value_or(0);
        hits.push_back({Key{overlay ? 1 : 0, layer, sorting.sortingOrder, order}, g});
      }
      return true;
    });
  }
  // Sorts the largest key first. Being stable, it keeps graphics with equal keys in the order they
  // were found.
  std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<Graphic*> out;
  out.reserve(hits.size());
  for (auto& h : hits) out.push_back(h.second);
  return out;
}

SceneObject* UiSystem::Raycast(Vector2 screen) const {
  auto all = RaycastAll(screen);
  return all.empty() ? nullptr : &all.front()->gameObject();
}

SceneObject* UiSystem::ColliderAt(Vector2 screen) const {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  const Vector3 world = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
  // The masks are intersected, so a collider needs a layer that the camera draws and that the
  // default raycast layers include.
  RaycastHit2D hit = Physics2D::OverlapPoint(world.xy(), cam->cullingMask & Physics2D::kDefaultRaycastLayers);
  return hit ? hit.gameObject.get() : nullptr;
}

SceneObject* UiSystem::PointerTarget(Vector2 screen, bool& isUi) const {
  SceneObject* hit = Raycast(screen);
  isUi = hit != nullptr;
  return hit ? hit : ColliderAt(screen);
}

bool UiSystem::IsPointerOverUI(int id) const {
  // A negative id matches every pointer, so passing kMousePointer asks about the touches as well.
  for (const auto& [pid, st] : pointers_)
    if ((id < 0 || pid == id) && st.seen && st.data.pointerEnter && st.overUi) return true;
  return false;
}

// The result points into the pointer's map entry, so it must not be kept past a poll, which erases
// pointers that are gone.
const PointerEventData* UiSystem::pointerData(int id) const {
  auto it = pointers_.find(id);
  return it == pointers_.end() ? nullptr : &it->second.data;
}

// The sample stays until it is replaced or removed and is reported again at every poll; an
// unchanged position then gives a zero delta.
void UiSystem::SetPointer(int id, Vector2 position, bool held, bool touch) {
  fed_[id] = PointerSample{id, position, held, touch};
}
// Takes effect at the next poll, which finds the pointer gone, releases it if it was held and ends
// its hover.
void UiSystem::RemovePointer(int id) { fed_.erase(id); }
// An empty function switches back to the fed pointers.
void UiSystem::SetPointerSource(std::function<std::vector<PointerSample>()> source) { source_ = std::move(source); }

namespace {

// The first object from `o` upward with an active, enabled component overriding the hook.
SceneObject* HandlerOf(SceneObject* o, uint32_t hook) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    for (Component* c : o->components())
      if ((c->hookBits() & hook) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

// Drag handlers are found by type instead of hook bits, and the search is separate from the one
// for the press: a pressed button and the draggable panel around it can be two different objects.
SceneObject* DragHandlerOf(SceneObject* o) {
  for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
    for (Component* c : o->components())
      if (dynamic_cast<UiDragHandler*>(c) && c->isActiveAndEnabled()) return o;
  return nullptr;
}

template <class F>
void Send(SceneObject* o, uint32_t hook, const char* what, F&& f) {
  if (!o) return;
  // Targets are gathered before the first call, because a handler may add, remove or destroy
  // components while the object's list would still be iterated. Each one is checked again just
  // before its own call, so one disabled by an earlier handler is passed over.
  std::vector<Ref<Component>> targets;
  for (Component* c : o->components())
    if (c->hookBits() & hook) targets.emplace_back(c);
  for (const Ref<Component>& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled()) Guarded(c, what, [&] { f(*c); });
}

template <class F>
void SendDrag(SceneObject* o, const char* what, F&& f) {
  if (!o) return;
  std::vector<Ref<Component>> targets;
  for (Component* c : o->components())
    if (dynamic_cast<UiDragHandler*>(c)) targets.emplace_back(c);
  for (const Ref<Component>& r : targets)
    if (Component* c = r.get(); c && c->isActiveAndEnabled())
      Guarded(c, what, [&] { f(*dynamic_cast<UiDragHandler*>(c)); });
}

// Innermost object first. Hover sends exits in this order and enters in the reverse.
std::vector<SceneObject*> Chain(SceneObject* o) {
  std::vector<SceneObject*> out;
  for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) out.push_back(o);
  return out;
}

}  // namespace

void UiSystem::Hover(PointerState& st, SceneObject* hit, bool hitIsUi) {
  std::vector<SceneObject*> now = Chain(hit);
  auto contains = [](const std::vector<SceneObject*>& v, SceneObject* o) {
    return std::find(v.begin(), v.end(), o) != v.end();
  };
  std::vector<Ref<SceneObject>> before = st.hovered;
  // Set before any event goes out, so an OnPointerExit handler already sees the new element here.
  st.data.pointerEnter = hit;
  st.overUi = hit && hitIsUi;
  for (const Ref<SceneObject>& r : before)
    if (SceneObject* o = r.get(); o && !contains(now, o))
      Send(o, kHookPointerExit, "OnPointerExit", [&](Component& c) { c.OnPointerExit(st.data); });
  std::vector<SceneObject*> old;
  for (const Ref<SceneObject>& r : before)
    if (r) old.push_back(r.get());
  st.hovered.clear();
  for (SceneObject* o : now) st.hovered.emplace_back(o);
  // Enters go from the outermost object inward. Moving from C to D, both children of B, sends an
  // exit to C and an enter to D; B and its parents are in both chains and get nothing.
  for (auto it = now.rbegin(); it != now.rend(); ++it)
    if (!contains(old, *it))
      Send(*it, kHookPointerEnter, "OnPointerEnter", [&](Component& c) { c.OnPointerEnter(st.data); });
}

void UiSystem::Release(PointerState& st, SceneObject* hit) {
  PointerEventData& d = st.data;
  d.pointerPress = st.press.get();
  Send(st.press.get(), kHookPointerUp, "OnPointerUp", [&](Component& c) { c.OnPointerUp(d); });
  // The handlers are compared, not the elements hit: pressing a button's label and releasing over
  // its icon still clicks, since both lead up to the same button.
  SceneObject* upClick = HandlerOf(hit, kHookPointerClick);
  if (st.click && st.click.get() == upClick && d.eligibleForClick)
    Send(upClick, kHookPointerClick, "OnPointerClick", [&](Component& c) { c.OnPointerClick(d); });
  if (d.dragging) SendDrag(st.drag.get(), "OnEndDrag", [&](UiDragHandler& h) { h.OnEndDrag(d); });
  // Cleared only after the events, so their handlers can still read the drag state and the pressed
  // object.
  d.dragging = false;
  d.eligibleForClick = false;
  d.pointerPress = d.pointerDrag = d.rawPointerPress = nullptr;
  st.press.reset();
  st.click.reset();
  st.drag.reset();
  st.raw.reset();
}

void UiSystem::Process(const PointerSample& s, PointerState& st) {
  PointerEventData& d = st.data;
  d.pointerId = s.id;
  d.button = PointerButton::Left;
  // Must be read before the position is overwritten. From (100, 50) to (103, 50) it is (3, 0); at
  // a pointer's first sample there is no earlier position, so it is zero.
  d.delta = st.tracked ? s.position - d.position : Vector2{};
  d.position = s.position;
  st.seen = st.tracked = true;
  bool hitIsUi = false;
  SceneObject* hit = PointerTarget(s.position, hitIsUi);
  // Press and release are changes against the previous poll, so `st.held` may be updated only
  // after both are worked out.
  const bool pressed = s.held && !st.held;
  const bool released = !s.held && st.held;
  st.held = s.held;

  // A touch that is neither held nor just released does not hover. On release the hover is updated
  // first, so it matches the element used for the click test.
  if (!s.touch || s.held || released) Hover(st, hit, hitIsUi);

  if (pressed) {
    d.pressPosition = s.position;
    d.eligibleForClick = true;
    d.dragging = false;
    SceneObject* down = HandlerOf(hit, kHookPointerDown);
    SceneObject* click = HandlerOf(hit, kHookPointerClick);
    st.raw = hit;
    // An object that handles clicks but not presses still becomes the pressed object, so the
    // release is addressed to it. OnPointerDown goes to `down` alone.
    st.press = down ? down : click;
    st.click = click;
    st.drag = DragHandlerOf(hit);
    d.rawPointerPress = hit;
    d.pointerPress = st.press.get();
    d.pointerDrag = st.drag.get();
    Send(down, kHookPointerDown, "OnPointerDown", [&](Component& c) { c.OnPointerDown(d); });
    return;
  }

  if (s.held) {
    // The distance is the straight line from the press, not the path travelled: an offset of (6,
    // 8) has length 10 and reaches the default threshold.
    if (st.drag && !d.dragging && (s.position - d.pressPosition).magnitude() >= dragThreshold) {
      d.dragging = true;
      d.pointerDrag = st.drag.get();
      SendDrag(st.drag.get(), "OnBeginDrag", [&](UiDragHandler& h) { h.OnBeginDrag(d); });
      // With a button inside a draggable panel, the button gets OnPointerUp now. Dropping the
      // press keeps Release from sending it a second one, and clearing the eligibility rules out a
      // click.
      if (st.press.get() != st.drag.get()) {
        d.pointerPress = st.press.get();
        Send(st.press.get(), kHookPointerUp, "OnPointerUp", [&](Component& c) { c.OnPointerUp(d); });
        st.press.reset();
        d.pointerPress = nullptr;
        d.eligibleForClick = false;
      }
    }
    // Can follow OnBeginDrag in the same poll. The delta covers the move since the last poll, not
    // since the press, and a pointer at rest sends nothing.
    if (d.dragging && (d.delta.x != 0 || d.delta.y != 0))
      SendDrag(st.drag.get(), "OnDrag", [&](UiDragHandler& h) { h.OnDrag(d); });
    return;
  }

  if (released) {
    Release(st, hit);
    // Comes after Release, so the exit events reach the touched objects after their release and
    // click.
    if (s.touch) Hover(st, nullptr, false);
  }
}

// The pointers of the input module: every touch, or the mouse when no finger is down.
std::vector<PointerSample> UiSystem::InputPointers() {
  std::vector<PointerSample> out;
  const InputSystem& in = Input::system();
  for (const Touch& t : in.touches()) {
    // A lifted finger is left out rather than reported as not held; OnPoll then finds its pointer
    // missing and releases it where it was last seen.
    if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled) continue;
    out.push_back({t.fingerId, t.position, true, true});
  }
  // Testing `touches` as well as `out` keeps the mouse silent at a poll where the last finger is
  // just ending and `out` is already empty.
  if (out.empty() && in.touches().empty() && in.mouseSeen()) out.push_back({kMousePointer, in.pointerPosition(), in.button(0), false});
  return out;
}

void UiSystem::OnPoll() {
  std::vector<PointerSample> samples;
  if (source_) {
    samples = source_();
  } else if (!fed_.empty()) {
    for (const auto& [id, s] : fed_) samples.push_back(s);
  } else {
    samples = InputPointers();
  }
  // Until a pointer is processed below, IsPointerOverUI does not count it, even when a handler
  // asks in the middle of the poll.
  for (auto& entry : pointers_) entry.second.seen = false;
  std::vector<int> present;
  for (const PointerSample& s : samples) {
    present.push_back(s.id);
    // The first sample of an id creates its state here. Map entries stay in place when others are
    // added, so the reference holds throughout Process.
    Process(s, pointers_[s.id]);
  }
  // Pointers that are gone: a held one is released where it was last seen, and hovering ends.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    if (std::find(present.begin(), present.end(), it->first) != present.end()) {
      ++it;
      continue;
    }
    PointerState& st = it->second;
    bool isUi = false;
    // The hit test is repeated at the last position, so a click can still follow here. Hover comes
    // second, as it clears the element under the pointer.
    if (st.held) Release(st, PointerTarget(st.data.position, isUi));
    Hover(st, nullptr, false);
    // Erasing the state means that an id which comes back starts afresh, with a zero delta and no
    // press.
    it = pointers_.erase(it);
  }
}

}  // namespace engine
