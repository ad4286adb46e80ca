#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/large_alloc.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {

class Engine;
class Scene;
class SceneObject;

namespace detail {
// Whether components of a dynamic class are a T, remembered per class in a small table (a fact
// of the program, never stale): a search over many components of a few classes pays one
// dynamic_cast per class it meets instead of one per component. Ts outside the Component tree
// (interfaces beside it) always go through dynamic_cast.
template <class T>
struct ComponentCastMemo {
  static constexpr size_t kSlots = 16;
  const std::type_info* type[kSlots] = {};
  bool is[kSlots] = {};
};

// dynamic_cast<T*>(p) through the table (T derives from From once, without virtual bases).
template <class T, class From>
T* MemoCast(From* p) {
  thread_local ComponentCastMemo<T> memo;
  const std::type_info& type = typeid(*p);
  const size_t slot = (reinterpret_cast<uintptr_t>(&type) >> 4) % ComponentCastMemo<T>::kSlots;
  if (memo.type[slot] == &type) return memo.is[slot] ? static_cast<T*>(p) : nullptr;
  T* cast = dynamic_cast<T*>(p);
  memo.type[slot] = &type;
  memo.is[slot] = cast != nullptr;
  return cast;
}

template <class T>
T* ComponentCast(Component* c) {
  if constexpr (std::is_same_v<T, Component>) {
    return c;
  } else if constexpr (!std::is_base_of_v<Component, T> || std::is_const_v<T>) {
    return dynamic_cast<T*>(c);
  } else {
    return MemoCast<T>(c);
  }
}
}  // namespace detail

// The objects of a change of the hierarchy or of a destruction, in hierarchy order, each marked
// whether its active state changed. When made `flat` it also holds their components in one list,
// read as they were when each object was added: passes over many objects walk that list in order
// and fetch ahead, instead of going from each object to its own list. The list tells an object's
// components only while the scene's structure version is the one it was read at (a component
// added or removed, and every destruction, advances it); after a change each object's components
// are read again when its turn comes, as without the list.
class HierarchyBatch {
 public:
  // A flat batch holds objects of `scene` (a subtree lies in the scene of its root).
  void Clear(bool flat, const Scene* scene = nullptr) {
    flat_ = flat && scene;
    scene_ = scene;
    version_ = ~uint64_t(0);  // no list until the first Add
    destroyHooks_ = false;
    objects_.clear();
    changed_.clear();
    components_.clear();
    ends_.clear();
    visits_.clear();
  }
  // Room for that many objects and components in all (a flat batch lists both), so that a large
  // batch does not grow its lists step by step.
  void Reserve(size_t objects, size_t components);
  void Add(SceneObject* o, bool changed);
  size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  SceneObject* object(size_t i) const { return objects_[i]; }
  bool changed(size_t i) const { return changed_[i] != 0; }
  // Calls f(object, component) for the components of each object still there (only those marked
  // changed, when asked), as its components are when its turn comes, skipping those gone since.
  // The objects must be held (Scene::MemoryHold): a call may destroy any of them.
  template <class F>
  void ForEachComponent(bool changedOnly, F&& f) const {
    Each<false>(changedOnly, f);
  }
  // The same over the changed objects for the pass before their OnDisable hooks, passing over
  // the components it has nothing to do for (SceneObject::deactivationVisits_) without reading them.
  template <class F>
  void ForEachDeactivating(F&& f) const {
    Each<true>(true, f);
  }
  // The flat list, valid: made so and the scene's structure unchanged since.
  bool Current() const;
  // The structure version moved by a change that left every object there and every component
  // list as read (unlinking the batch's own root): the flat list holds again when it held before.
  void Rebase(uint64_t before);
  // Whether an object added may have a component whose class overrides OnDestroy (one joined it).
  bool destroyHooks() const { return destroyHooks_; }
  // Every component of the flat list (valid only while Current()).
  const LargeVector<Component*>& components() const { return components_; }
  // One past the last of the i-th object's components in components().
  size_t componentsEnd(size_t i) const { return ends_[i]; }

 private:
  bool flat_ = false;
  bool destroyHooks_ = false;
  const Scene* scene_ = nullptr;
  uint64_t version_ = 0;
  // Large lists (an unload of a room) take huge pages, one fault a run (see ReserveLarge).
  LargeVector<SceneObject*> objects_;
  std::vector<uint8_t> changed_;
  LargeVector<Component*> components_;
  LargeVector<uint32_t> ends_;  // per object: one past its last component in components_
  std::vector<uint8_t> visits_;  // per object: its deactivationVisits_ as read

  // ForEachComponent, visiting only the components deactivationVisits_ names when kSome.
  template <bool kSome, class F>
  void Each(bool changedOnly, F&& f) const;
};

// Placement of a scene object: local position, rotation and scale, with world values derived
// through the parent chain. Children are kept in order (child order is layout order).
class Transform {
 public:
  Transform() = default;
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  // The object whose member this is (every transform is one: its place in it is fixed).
  SceneObject& gameObject() const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
  }
  Vector3 position() const;
  void SetPosition(Vector3 world);

  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  // Euler degrees, each in [0, 360). A rotation set from Euler angles reads them back exactly.
  Vector3 localEulerAngles() const;
  void SetLocalEulerAngles(Vector3 e);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 e);

  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
  }
  // World scale as the product of the chain's scales.
  Vector3 lossyScale() const;

  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }
  Vector3 forward() const { return rotation() * Vector3::forward(); }

  Vector3 TransformPoint(Vector3 local) const { return localToWorld().Apply(local); }
  // The map from this transform's local space to world space (kept until a transform on the
  // chain changes).
  const Affine3& localToWorld() const {
    if (!worldValid_) ComputeWorld();
    return world_.map;
  }
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

  // Moves by a world-space offset.
  void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }
  // Turns about the object's own axes by Euler degrees.
  void Rotate(Vector3 eulerDegrees);
  // Turns position and rotation about a world point.
  void RotateAround(Vector3 point, Vector3 axis, float degrees);

  Transform* parent() const;
  // With worldPositionStays the world position, rotation and scale are kept; otherwise the
  // local values are. The object becomes the last child of its new parent.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<SceneObject*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // True when this is `other` or lies under it.
  bool IsChildOf(const Transform& other) const;
  // Direct child by name; "a/b" walks a path.
  Transform* Find(std::string_view path) const;
  Transform& root();

  // Change stamps, for engine modules that cache world values: the epoch advances whenever any
  // transform's placement or parent changes, and a transform's stamp is the epoch of its last
  // change. The world placement may have changed since epoch E when worldChangeStamp() > E.
  static uint64_t changeEpoch() { return changeEpoch_; }
  uint64_t changeStamp() const { return changeStamp_; }
  // The latest stamp of this transform and its parents.
  uint64_t worldChangeStamp() const;

  // Watching (for the engine module that follows world placements, the 2D physics): a watched
  // transform is counted here and on every transform above it, and a change of placement of any
  // transform with something watched on or under it is listed by its scene
  // (Scene::TakeWatchedMoves), once until taken.
  void Watch(bool on);
  // Watches on this transform, and on it and everything under it.
  uint32_t watchCount() const { return watched_; }
  uint32_t watchCountBelow() const { return watchedBelow_; }

 private:
  friend class SceneObject;
  friend class Scene;

  static constexpr uint32_t kNotListed = ~uint32_t(0);
  void Touch() {
    changeStamp_ = ++changeEpoch_;
    if (worldValid_) InvalidateWorld();
    if (watchedBelow_ && movedSlot_ == kNotListed) ListMove();
  }
  void ListMove();
  // The world values of this transform, worked out from its parent's on first use after a change.
  // A transform whose values are not kept has none kept under it either, so a change stops going
  // down at the first transform below it that has nothing kept.
  struct World {
    Affine3 map;
    Quaternion rotation;
    Vector3 lossyScale;
  };
  const World& world() const {
    if (!worldValid_) ComputeWorld();
    return world_;
  }
  void ComputeWorld() const;
  void InvalidateWorld();
  // Adds `n` watches (or takes them away) on every transform from this one up.
  void CountWatches(int64_t n);
  static inline uint64_t changeEpoch_ = 0;

  // The object's third to fifth cache lines (see SceneObject): first what walking, unlinking and
  // watching read, then the local values and the world values made from them, which a frame reads.
  SceneObject* parent_ = nullptr;
  std::vector<SceneObject*> children_;
  uint32_t watched_ = 0, watchedBelow_ = 0;
  uint32_t movedSlot_ = kNotListed;  // place in the scene's list of watched moves
  mutable bool worldValid_ = false;
  bool eulerValid_ = true;
  uint64_t changeStamp_ = 0;
  Vector3 localPosition_{};
  Quaternion localRotation_{};
  Vector3 localScale_{1, 1, 1};
  Vector3 localEuler_{};
  mutable World world_;
};

// An object of the scene: name, tag, layer, its own active flag, a transform, ordered children
// and ordered components.
class SceneObject final : public Object {
  ENGINE_TYPE(SceneObject, Object)

 public:
  SceneObject(Scene& scene, std::string&& name);
  // With a name and a tag copied from another object's (a copy of a tree).
  SceneObject(Scene& scene, const std::string& name, const std::string& tag);
  ~SceneObject() override;
  // Objects take whole cache lines, so that each begins one: the fields are laid out by line.
  // (Their blocks lie apart from components of the same size.)
  static void* operator new(std::size_t size) { return detail::AllocateLineBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeLineBlock(block, size); }

  const std::string& name() const override { return name_; }
  void SetName(std::string n) {
    name_ = std::move(n);
    NoteNames(name_);
  }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) {
    tag_ = std::move(t);
    NoteNames(tag_);
  }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int l) { layer_ = l; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Synchronous: the enable or disable hooks of the subtree run before this returns.
  void SetActive(bool active);
  // Sets several objects active as one change: every flag flips first, then the Awake and
  // OnEnable hooks run in the order of the list (hierarchy order inside each object), so a hook
  // of the first finds the last already active (content loading wakes a document's roots so).
  static void ActivateTogether(const std::vector<SceneObject*>& objects);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return scene_; }

  template <class T>
  T* AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), ComputeHooks<T>(), LinesReadWhenFreed<T>());
    return raw;
  }
  // A component of a registered type (content loading); null when the type cannot be made.
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (T* p = detail::ComponentCast<T>(c.get())) return p;
    return nullptr;
  }
  // The first component whose class is exactly T (subclasses do not count).
  template <class T>
  T* GetComponentExact() const {
    for (const auto& c : components_) {
      const Component& component = *c;
      if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (T* p = detail::ComponentCast<T>(c.get())) out.push_back(p);
    return out;
  }
  // This object and its descendants in hierarchy order; inactive ones only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitTree(includeInactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    VisitTree(includeInactive, [&](const SceneObject& o) {
      for (const auto& c : o.components_)
        if (T* p = detail::ComponentCast<T>(c.get())) out.push_back(p);
      return true;
    });
    return out;
  }
  // This object, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->transform_.parent_)
      if (T* p = o->GetComponent<T>()) return p;
    return nullptr;
  }
  std::vector<Component*> components() const;
  int componentCount() const { return int(components_.size()); }
  // The component at `index` in component order, without copying the list.
  Component* GetComponentAtIndex(int index) const { return components_[size_t(index)].get(); }

  // Calls every registered method of that name taking no arguments on each component, in order.
  // Routine methods start as routines of their component. No receiver is no error.
  void SendMessage(std::string_view method);

  // Depth-first over this object and its descendants; `visit` returns false to stop. Inactive
  // subtrees are skipped unless `includeInactive`.
  template <class F>
  bool VisitTree(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    if (!hasChildren_) return true;
    for (SceneObject* child : transform_.children_)
      if (!child->VisitTree(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  friend class Engine;
  friend class HierarchyBatch;

  void Attach(std::unique_ptr<Component>&& c, uint32_t hooks, uint8_t linesFreed);
  // Awake and OnEnable of a component that joined this object while active.
  void WakeAttached(Component* c);
  // The passes of a teardown over many objects each fetch only their lines: the walk reads the
  // first (flags, component list, whether there are children), and the children of an object that
  // has any; taking an object out of storage also its links (the transform's first line); freeing
  // it also its names, when they hold memory. Inlined by force: out of line, a function that only
  // fetches is taken for one without effect and its calls are dropped.
  [[gnu::always_inline]] static void PrefetchForWalk(const SceneObject* o) { __builtin_prefetch(o, 1); }
  [[gnu::always_inline]] static void PrefetchForRemoval(const SceneObject* o) {
    __builtin_prefetch(o, 1);
    __builtin_prefetch(&o->transform_, 1);
  }
  [[gnu::always_inline]] static void PrefetchForFree(const SceneObject* o) { PrefetchForRemoval(o); }
  // The names' line, which freeing reads only when they hold memory of their own (told by the
  // first line, which must have come).
  [[gnu::always_inline]] static void PrefetchNames(const SceneObject* o) {
    if (o->namesOnHeap_) __builtin_prefetch(&o->name_, 1);
  }
  // What walking, unlinking and freeing an object read and write (but the names, see above).
  [[gnu::always_inline]] static void Prefetch(const SceneObject* o) { PrefetchForFree(o); }
  // Notes whether `s`, one of the names just set, holds memory of its own (the flag stays set).
  void NoteNames(const std::string& s) {
    const auto at = reinterpret_cast<uintptr_t>(&s), data = reinterpret_cast<uintptr_t>(s.data());
    namesOnHeap_ |= data < at || data >= at + sizeof(s);
  }
  void RefreshHierarchyState(bool parentActive);
  // The objects are held by the caller's Scene::MemoryHold: a hook may destroy any of them, and
  // each is asked alive() before its turn.
  void CollectHierarchyChanges(bool now, HierarchyBatch& changed);
  // The hooks of the objects of `changed` marked changed. After a deactivation, false when none
  // of their components can have routines left (none had any at its OnDisable turn, and the
  // structure held).
  static bool RunHierarchyHooks(Engine& engine, const HierarchyBatch& changed, bool now);
  // The two passes of a deactivation: OnHierarchyDeactivating, then OnDisable with the stop of
  // routines (its answer is RunHierarchyHooks'). The first tells whether the second would run no
  // code: no component has routines, and none live would run an OnDisable that does something.
  // A teardown passes its scene as `owing` (see Scene::OweUnwatch).
  static bool RunDeactivatingHooks(const HierarchyBatch& changed, Scene* owing = nullptr);
  static bool RunDisableHooks(Engine& engine, const HierarchyBatch& changed);

  // Five cache lines (an object begins a line, see operator new): the first holds, after the
  // header, what a teardown and a change of the active state read of every object, and its places
  // in the scene; the second the names (whose release reads them only when they hold memory); the
  // transform takes the rest.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyHooks_ = false;  // a component whose class overrides OnDestroy joined (stays set)
  bool hasChildren_ = false;   // transform_.children_ is not empty (told without its line)
  bool namesOnHeap_ = false;   // name_ or tag_ may hold memory of its own (see the names below)
  // The components the pass before the OnDisable hooks of a deactivation must visit: bit k for
  // the k-th, the last bit for all from there on. Set for a class that overrides
  // OnHierarchyDeactivating or OnDisable, and for all once one of them ran routines (it counts
  // for the pass then). The others are told apart without their lines.
  uint8_t deactivationVisits_ = 0;
  static constexpr int kLastVisitBit = 7;
  static constexpr uint8_t kVisitAll = 0xFF;
  static constexpr uint8_t VisitBit(size_t index) { return uint8_t(1u << std::min<size_t>(index, kLastVisitBit)); }
  // In the object pool (a list of a few pointers, freed with the object).
  std::vector<std::unique_ptr<Component>, detail::ObjectBlockAllocator<std::unique_ptr<Component>>> components_;
  uint32_t storageIndex_ = 0;
  int layer_ = 0;
  size_t rootSlot_ = 0;  // place in the scene's roots while a root (see Scene::RootPlace)
  // The names are destroyed by hand, and only when one may hold memory (namesOnHeap_): freeing
  // an object with short names leaves their line unread.
  union {
    std::string name_;
  };
  union {
    std::string tag_ = "Untagged";
  };
  Transform transform_;
  Scene& scene_;
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"  // a fixed offset in GCC and clang alike
inline SceneObject& Transform::gameObject() const {
  return *reinterpret_cast<SceneObject*>(reinterpret_cast<uintptr_t>(this) - offsetof(SceneObject, transform_));
}
#pragma GCC diagnostic pop

inline Transform& Component::transform() const { return object_->transform(); }

inline void Component::RanRoutines() {
  if (object_) object_->deactivationVisits_ = SceneObject::kVisitAll;
}

template <bool kSome, class F>
void HierarchyBatch::Each(bool changedOnly, F&& f) const {
  // Components lie apart: the ones ahead are fetched meanwhile; for a pass that visits only some,
  // those of the objects a few on.
  constexpr size_t kAhead = 16, kObjectsAhead = 8;
  constexpr size_t kInline = 8;
  Component* inlineList[kInline];
  std::vector<Component*> more;
  auto first = [this](size_t i) -> size_t { return i ? ends_[i - 1] : 0; };
  auto visits = [&](size_t i, size_t k) { return !kSome || (visits_[i] & SceneObject::VisitBit(k - first(i))); };
  auto fetchVisited = [&](size_t i) {
    if (changedOnly && !changed_[i]) return;
    for (size_t k = first(i); k < ends_[i]; ++k)
      if (visits(i, k)) Component::Prefetch(components_[k]);
  };
  if (Current()) {
    if constexpr (kSome)
      for (size_t i = 0; i < kObjectsAhead && i < objects_.size(); ++i) fetchVisited(i);
    else
      for (size_t k = 0; k < kAhead && k < components_.size(); ++k) Component::Prefetch(components_[k]);
  }
  for (size_t i = 0; i < objects_.size(); ++i) {
    if constexpr (kSome)
      if (i + kObjectsAhead < objects_.size() && Current()) fetchVisited(i + kObjectsAhead);
    if (changedOnly && !changed_[i]) continue;
    SceneObject* o = objects_[i];
    if (Current()) {
      const size_t end = ends_[i];
      for (size_t k = first(i); k < end; ++k) {
        if constexpr (!kSome)
          if (k + kAhead < components_.size()) Component::Prefetch(components_[k + kAhead]);
        Component* c = components_[k];
        if (visits(i, k) && c->alive()) f(*o, *c);
      }
      continue;
    }
    if (!o->alive()) continue;
    const size_t n = o->components_.size();
    Component** list = inlineList;
    if (n > kInline) {
      more.resize(n);
      list = more.data();
    }
    for (size_t k = 0; k < n; ++k) list[k] = o->components_[k].get();
    for (size_t k = 0; k < n; ++k)
      if (list[k]->alive()) f(*o, *list[k]);
  }
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return object_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return object_->GetComponentInParent<T>();
}

}  // namespace engine
