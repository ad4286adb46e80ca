/*
 * Derives world placement from local values through the parents on demand and caches it until a
 * move clears it. Turns about z alone are also kept as angles, so they add and subtract without
 * passing through quaternions. A change of active flag or parent first flips the flags of the
 * affected subtree, gathering what changed in a HierarchyBatch, and then runs the components'
 * hooks over that batch. A component attached to an active object is woken on the spot instead.
 * Changes of shape advance the scene's version counters, by which a batch tells whether its flat
 * list still holds.
 */
#include "engine/core/scene_object.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"

namespace engine {

ENGINE_REGISTER_TYPE(SceneObject) { t.Method("SetActive", &SceneObject::SetActive); }

namespace {

bool IsPlanarSlow(const Vector3& e) {
  return mathf::NormalizeAngle(e.x) == 0.0f && mathf::NormalizeAngle(e.y) == 0.0f;
}

// The usual case (no turn about x or y at all) without the normalisation.
inline bool IsPlanar(const Vector3& e) { return (e.x == 0.0f && e.y == 0.0f) || IsPlanarSlow(e); }

// The z angle of a rotation about z alone, or false.
bool PureZAngle(Quaternion q, float& degrees) {
  if (q == Quaternion::identity()) {
    degrees = 0;
    return true;
  }
  q = q.normalized();
  if (std::fabs(q.x) > 1e-6f || std::fabs(q.y) > 1e-6f) return false;
  // With z and w both 0.7071, atan2 gives 45 degrees, doubled to 90. The negated quaternion gives
  // -270, the same turn, so the result has to be normalised.
  degrees = mathf::NormalizeAngle(float(2.0 * std::atan2(double(q.z), double(q.w)) * 180.0 / 3.14159265358979323846));
  return true;
}

// A divisor closer to zero than 1e-5 gives 0 instead of a huge or infinite value, so a flattened
// scale axis yields a finite local coordinate.
float SafeDiv(float a, float b) { return std::fabs(b) < 1e-5f ? 0.0f : a / b; }

}  // namespace

// ---- Transform ----

void Transform::ComputeWorld() const {
  if (!parent_) {
    world_ = {Affine3::FromTrs(localPosition_, localRotation_, localScale_), localRotation_, localScale_};
  } else if (localRotation_ == Quaternion::identity() && localScale_ == Vector3::one()) {
    // Placed only (the usual child): the parent's map moved, its turn and scale as they are
    // (the same values the full products give).
    const World& p = parent_->transform_.world();
    // The copy brings the parent's translation along too; the next line replaces it with the
    // child's own position mapped through the parent.
    world_ = p;
    world_.map.t = p.map.Apply(localPosition_);
  } else {
    const World& p = parent_->transform_.world();
    world_ = {p.map * Affine3::FromTrs(localPosition_, localRotation_, localScale_), p.rotation * localRotation_,
              Vector3::Scale(p.lossyScale, localScale_)};
  }
  worldValid_ = true;
}

// Recursion stops at a child without kept values, because nothing below it can have any either.
// Moving the same tree again before anyone reads it therefore costs little.
void Transform::InvalidateWorld() {
  // Whatever has values kept lies right under a transform that has them too.
  worldValid_ = false;
  for (SceneObject* child : children_)
    if (child->transform_.worldValid_) child->transform_.InvalidateWorld();
}

// Undoes each level from the root down, in the reverse order of its making: position, then
// rotation, then scale. With local position x = 1, scale 2 and no turn, a point at x = 5 becomes
// (5 - 1) / 2 = 2. No matrix is inverted, so a zero scale needs only SafeDiv.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 inParent = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
  const Vector3 v = Quaternion::Inverse(localRotation_) * (inParent - localPosition_);
  return {SafeDiv(v.x, localScale_.x), SafeDiv(v.y, localScale_.y), SafeDiv(v.z, localScale_.z)};
}

// Needs the parent's placement alone, so reading it does not compute this transform's own world
// values.
Vector3 Transform::position() const { return parent_ ? parent_->transform_.TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
  localPosition_ = parent_ ? parent_->transform_.InverseTransformPoint(world) : world;
  Touch();
}

void Transform::SetLocalRotation(Quaternion q) {
  localRotation_ = q.normalized();
  Touch();
  float z;
  // Angles are kept only for a turn about z. For other rotations localEulerAngles works them out
  // from the quaternion, and the planar shortcuts that test eulerValid_ are off.
  if (PureZAngle(localRotation_, z)) {
    localEuler_ = {0, 0, z};
    eulerValid_ = true;
  } else {
    eulerValid_ = false;
  }
}

Quaternion Transform::rotation() const {
  return parent_ ? parent_->transform_.world().rotation * localRotation_ : localRotation_;
}

void Transform::SetRotation(Quaternion world) {
  world = world.normalized();
  if (!parent_) {
    SetLocalRotation(world);
    return;
  }
  // World rotation is parent times local, so the parent's inverse goes on the left.
  SetLocalRotation(Quaternion::Inverse(parent_->transform_.rotation()) * world);
}

Vector3 Transform::localEulerAngles() const {
  if (eulerValid_)
    return {mathf::NormalizeAngle(localEuler_.x), mathf::NormalizeAngle(localEuler_.y),
            mathf::NormalizeAngle(localEuler_.z)};
  return localRotation_.eulerAngles();
}

void Transform::SetLocalEulerAngles(Vector3 e) {
  localRotation_ = Quaternion::Euler(e);
  Touch();
  // Kept as given, not normalised: a z of 450 is stored as 450, and localEulerAngles reads it as
  // 90.
  localEuler_ = e;
  eulerValid_ = true;
}

Vector3 Transform::eulerAngles() const {
  // A chain of turns about z alone adds up exactly.
  float z = 0;
  // One transform in the chain without kept angles, or turned about x or y, makes the sum
  // meaningless, and the quaternion answers instead. A child at 30 under a parent at 45 gives 75.
  bool planar = true;
  for (const Transform* t = this; t && planar; t = t->parent()) {
    if (!t->eulerValid_ || !IsPlanar(t->localEuler_)) planar = false;
    else z += t->localEuler_.z;
  }
  if (planar) return {0, 0, mathf::NormalizeAngle(z)};
  return rotation().eulerAngles();
}

void Transform::SetEulerAngles(Vector3 e) {
  if (IsPlanar(e)) {
    const float parentZ = parent_ ? parent_->transform_.eulerAngles().z : 0.0f;
    const Quaternion parentRot = parent_ ? parent_->transform_.rotation() : Quaternion::identity();
    float pz;
    // Only the test matters here and pz is dropped: the subtraction uses parentZ, which comes from
    // the kept angles when they are there. Asking for 90 under a parent at 30 stores a local 60. A
    // parent turned about x or y falls through to the quaternion.
    if (PureZAngle(parentRot, pz)) {
      SetLocalEulerAngles({0, 0, mathf::NormalizeAngle(e.z - parentZ)});
      return;
    }
  }
  SetRotation(Quaternion::Euler(e));
}

Vector3 Transform::lossyScale() const {
  return parent_ ? Vector3::Scale(parent_->transform_.world().lossyScale, localScale_) : localScale_;
}

void Transform::Rotate(Vector3 e) {
  if (eulerValid_ && IsPlanar(localEuler_) && IsPlanar(e)) {
    // The sum is stored unnormalised: 350 turned by 20 is kept as 370 and read as 10.
    SetLocalEulerAngles({0, 0, localEuler_.z + e.z});
    return;
  }
  SetLocalRotation(localRotation_ * Quaternion::Euler(e));
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  SetPosition(point + q * (position() - point));
  const Vector3 n = axis.normalized();
  // For an axis along z the turn is added as an angle, negated when the axis points to -z: 30
  // degrees about (0, 0, -1) takes 30 from z. Other axes, or a transform already turned out of the
  // plane, go by quaternion.
  if (std::fabs(n.x) < 1e-6f && std::fabs(n.y) < 1e-6f && n.z != 0) {
    const Vector3 e = eulerAngles();
    if (IsPlanar(e)) {
      SetEulerAngles({0, 0, e.z + (n.z > 0 ? degrees : -degrees)});
      return;
    }
  }
  SetRotation(q * rotation());
}

// Takes the newest stamp from here to the root, so a change of an ancestor counts for everything
// under it. The cost grows with the depth.
uint64_t Transform::worldChangeStamp() const {
  uint64_t latest = 0;
  for (const Transform* t = this; t; t = t->parent()) latest = std::max(latest, t->changeStamp_);
  return latest;
}

Transform* Transform::parent() const { return parent_ ? &parent_->transform_ : nullptr; }

// Watches are counted, so each start needs its own end; an end without a start is ignored and the
// count cannot drop below zero.
void Transform::Watch(bool on) {
  if (!on && watched_ == 0) return;
  watched_ += on ? 1 : -1;
  CountWatches(on ? 1 : -1);
}

// Starts at this transform, so watchedBelow_ includes its own watches. The sum is made in signed
// 64 bits, so that a negative n lowers the unsigned count: 3 and -1 give 2.
void Transform::CountWatches(int64_t n) {
  for (Transform* t = this; t; t = t->parent()) t->watchedBelow_ = uint32_t(int64_t(t->watchedBelow_) + n);
}

void Transform::ListMove() {
  std::vector<Transform*>& list = gameObject().scene_.watchedMoves_;
  // The slot is this transform's place in the list, so it must be read before the push.
  // TakeWatchedMoves resets it before its callback, which lets a move made there be listed again.
  movedSlot_ = uint32_t(list.size());
  list.push_back(this);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  SceneObject& self = gameObject();
  SceneObject* np = newParent ? &newParent->gameObject() : nullptr;
  // With the same parent only the sibling place changes, to the last one; a root given no parent
  // keeps its place.
  if (np == parent_) {
    if (np) SetAsLastSibling();
    return;
  }
  // IsChildOf counts the transform itself, so making an object its own parent is refused here too.
  // A cycle would keep the walks up the parents from ending.
  if (np && newParent->IsChildOf(*this)) {
    Debug::LogError("Cannot make '" + self.name() + "' a child of its own descendant '" + np->name() + "'");
    return;
  }
  Scene& scene = self.scene_;
  scene.ReceiversChanged(self);  // a body above may be another now
  if (!worldPositionStays) {
    scene.Unlink(&self);
    scene.Link(&self, np);
    Touch();
    // Comes last, because hooks run in it and must find the links and versions already settled.
    self.RefreshHierarchyState(!np || np->activeInHierarchy_);
    return;
  }
  // The reference points at cached values that are recomputed once the parent changes, so the
  // parts needed are copied out before unlinking.
  const World& was = world();
  const Vector3 worldPos = was.map.t;
  const Quaternion worldRot = was.rotation;
  const Vector3 worldScale = was.lossyScale;
  const Vector3 worldEuler = eulerAngles();

  scene.Unlink(&self);
  scene.Link(&self, np);
  Touch();

  localPosition_ = np ? np->transform_.InverseTransformPoint(worldPos) : worldPos;
  // Turns about z alone keep their angles exactly (see SetEulerAngles); other turns go by quaternion.
  const Vector3 parentEuler = np ? np->transform_.eulerAngles() : Vector3::zero();
  const Quaternion parentRot = np ? np->transform_.world().rotation : Quaternion::identity();
  const bool planar = IsPlanar(worldEuler) && eulerValid_ && IsPlanar(localEuler_) && IsPlanar(parentEuler);
  float parentZ;
  // A world z of 90 under a parent at 30 becomes a local 60, taken from angles. It needs this
  // transform, its old chain and the new parent to be turned about z alone.
  if (planar && PureZAngle(parentRot, parentZ)) {
    const float z = mathf::NormalizeAngle(worldEuler.z - parentEuler.z);
    localRotation_ = Quaternion::Euler(0, 0, z);
    localEuler_ = {0, 0, z};
    eulerValid_ = true;
  } else {
    const Quaternion q = (planar ? Quaternion::Euler(worldEuler) : worldRot).normalized();
    SetLocalRotation(np ? Quaternion::Inverse(parentRot) * q : q);
  }
  const Vector3 ps = np ? np->transform_.world().lossyScale : Vector3::one();
  // Divides axis by axis: a world scale of 2 under a parent's 4 becomes 0.5, and a parent axis
  // near zero gives 0.
  localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
  // Position and scale were written after the first Touch, so the change has to be announced again
  // before any hook reads the placement.
  Touch();
  self.RefreshHierarchyState(!np || np->activeInHierarchy_);
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= int(children_.size())) return nullptr;
  return &children_[size_t(index)]->transform_;
}

int Transform::GetSiblingIndex() const {
  const SceneObject& self = gameObject();
  if (!parent_) {
    // Calling roots() first closes the holes and renumbers the slots; a place read before that
    // could be out of date. The check below also catches an object that is not linked as a root,
    // whose slot means nothing.
    const auto& roots = self.scene_.roots();
    const size_t slot = self.scene_.RootPlace(&self);
    return slot < roots.size() && roots[slot] == &self ? int(slot) : -1;
  }
  const auto& list = parent_->transform_.children_;
  auto it = std::find(list.begin(), list.end(), &self);
  return it == list.end() ? -1 : int(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
  SceneObject& self = gameObject();
  Scene& scene = self.scene_;
  // With holes left in the list, the index would count empty places as siblings.
  if (!parent_) scene.CompactRoots();
  auto& list = parent_ ? parent_->transform_.children_ : scene.roots_;
  auto it = std::find(list.begin(), list.end(), &self);
  if (it == list.end()) return;
  const int from = int(it - list.begin());
  list.erase(it);
  // Clamped after the erase, so the index refers to the list without this object. In A, B, C,
  // moving A to 5 clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, int(list.size()));
  list.insert(list.begin() + index, &self);
  // Only roots from the lower of the two places on can have shifted; those before it keep their
  // slots.
  if (!parent_) scene.RenumberRoots(size_t(std::min(from, index)));
  scene.StructureChanged();
  ++scene.membershipVersion_;
}

void Transform::SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// True for the transform itself as well as for its ancestors.
bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &other) return true;
  return false;
}

// Follows names separated by slashes, one level of children at a time, inactive ones included. The
// first child with a matching name is taken and later namesakes are not tried if the rest of the
// path fails under it. An empty path gives this transform, and "a/" gives the same as "a".
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (SceneObject* c : cur->children_)
      if (c->name() == part) {
        next = &c->transform_;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(cur);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent()) t = t->parent();
  return *t;
}

// ---- SceneObject ----

SceneObject::SceneObject(Scene& scene, const std::string& name, const std::string& tag)
    : name_(name), tag_(tag), scene_(scene) {
  NoteNames(name_);
  NoteNames(tag_);
}

SceneObject::SceneObject(Scene& scene, std::string&& name) : name_(std::move(name)), scene_(scene) {
  NoteNames(name_);
  // The lines of the fields' comments (offsetof on this class is a compiler extension here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
  static_assert(offsetof(SceneObject, components_) + sizeof(components_) <= 64);
  // Holds the layout to 64-byte lines: components_ ends within the first, the names fill at most
  // the second, and the transform starts at byte 128 of 320. Adding or moving a field may stop the
  // build here.
  static_assert(offsetof(SceneObject, name_) == 64 && offsetof(SceneObject, tag_) + sizeof(tag_) <= 128);
  static_assert(offsetof(SceneObject, transform_) == 128 && sizeof(SceneObject) == 5 * 64);
  static_assert(offsetof(Transform, changeStamp_) + sizeof(uint64_t) <= 64);
#pragma GCC diagnostic pop
}

SceneObject::~SceneObject() {
  // Skipping the destructors loses nothing while both strings keep their characters inside the
  // object. The flag must therefore be set whenever either one owns heap memory, or that memory
  // leaks.
  if (!namesOnHeap_) return;
  name_.~basic_string();
  tag_.~basic_string();
}

// A snapshot of raw pointers: it stays iterable while components come and go, but does not keep
// them alive.
std::vector<Component*> SceneObject::components() const {
  std::vector<Component*> out;
  out.reserve(components_.size());
  for (const auto& c : components_) out.push_back(c.get());
  return out;
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_.StructureChanged();
  const bool parentActive = !transform_.parent_ || transform_.parent_->activeInHierarchy_;
  // Under an inactive parent the effective state stays as it was, so this returns without running
  // hooks; the flag takes effect when the parent wakes.
  RefreshHierarchyState(parentActive);
}

// ---- HierarchyBatch ----

void HierarchyBatch::Reserve(size_t objects, size_t components) {
  ReserveLarge(objects_, objects);
  objects_.reserve(objects);
  changed_.reserve(objects);
  if (!flat_) return;
  ReserveLarge(components_, components);
  components_.reserve(components);
  ReserveLarge(ends_, objects);
  ends_.reserve(objects);
  visits_.reserve(objects);
}

// A flat batch copies the components into one array and notes where each object's run ends:
// objects with 2, 0 and 3 components give ends 2, 2 and 5. The structure version noted with them
// tells later whether the copy still matches.
void HierarchyBatch::Add(SceneObject* o, bool changed) {
  objects_.push_back(o);
  changed_.push_back(changed);
  destroyHooks_ |= o->destroyHooks_;
  if (!flat_) return;
  version_ = scene_->structureVersion();
  for (const auto& c : o->components_) components_.push_back(c.get());
  ends_.push_back(uint32_t(components_.size()));
  visits_.push_back(o->deactivationVisits_);
}

bool HierarchyBatch::Current() const { return flat_ && scene_->structureVersion() == version_; }

// Carries the list over a change its caller knows to be harmless to it. A list already out of date
// at `before` stays so.
void HierarchyBatch::Rebase(uint64_t before) {
  if (flat_ && version_ == before) version_ = scene_->structureVersion();
}

// Brings the cached hierarchy flags of this subtree up to date and runs the hooks of what changed.
void SceneObject::RefreshHierarchyState(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  if (now == activeInHierarchy_) return;
  // Declared before the batch, so it ends after it: what hooks destroy stays in memory while the
  // batch still points at it.
  Scene::MemoryHold hold(scene_);
  Scene::BatchRoom changed(scene_, !now);  // deactivation runs three passes: over the flat list
  CollectHierarchyChanges(now, *changed);
  RunHierarchyHooks(scene_.engine(), *changed, now);
}

void SceneObject::ActivateTogether(const std::vector<SceneObject*>& objects) {
  std::vector<std::unique_ptr<Scene::MemoryHold>> holds;  // of each scene the objects are in
  std::vector<const Scene*> held;
  HierarchyBatch changed;
  changed.Clear(false);
  for (SceneObject* o : objects) {
    if (!o || o->activeSelf_) continue;
    if (std::find(held.begin(), held.end(), &o->scene_) == held.end()) {
      held.push_back(&o->scene_);
      holds.push_back(std::make_unique<Scene::MemoryHold>(o->scene_));
    }
    o->activeSelf_ = true;
    o->scene_.StructureChanged();
    const bool parentActive = !o->transform_.parent_ || o->transform_.parent_->activeInHierarchy_;
    // The order of the list does not matter. A child named before its inactive parent only gets
    // its own flag here and is collected with the parent; named after it, it is collected by
    // itself. Either way it is added once.
    if (parentActive && !o->activeInHierarchy_) o->CollectHierarchyChanges(true, changed);
  }
  // One engine serves the whole pass, so the objects' scenes have to share it.
  if (!changed.empty()) RunHierarchyHooks(changed.object(0)->scene_.engine(), changed, true);
}

// Flips the flags of this object and of the descendants with their own flag set, in hierarchy
// order, adding each to `changed`.
void SceneObject::CollectHierarchyChanges(bool now, HierarchyBatch& changed) {
  if (!hasChildren_) {  // a single object: no walk
    if (activeInHierarchy_ != now) {
      activeInHierarchy_ = now;
      changed.Add(this, true);
    }
    return;
  }
  std::vector<SceneObject*> stack{this};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    // An object with its own flag off cuts off its subtree, which stays inactive. The starting
    // object is exempt, since its caller has already worked out `now`.
    if (o != this && !o->activeSelf_) continue;
    if (o->activeInHierarchy_ == now) continue;
    o->activeInHierarchy_ = now;
    changed.Add(o, true);
    if (!o->hasChildren_) continue;
    // Pushed in reverse so that the first child is popped first: a root with A (holding A1) and B
    // is visited as root, A, A1, B.
    for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it) stack.push_back(*it);
  }
}

bool SceneObject::RunHierarchyHooks(Engine& engine, const HierarchyBatch& changed, bool now) {
  // Each object's components as they are when its turn comes.
  auto eachComponent = [&](auto&& f) { changed.ForEachComponent(true, f); };

  if (now) {
    // A hook may destroy its component or its object at once (a second singleton does): alive()
    // says whether both are still there.
    eachComponent([&](SceneObject& o, Component& c) {
      // Asked again for each component, since a hook run earlier in this pass may have put the
      // object back to sleep.
      if (!o.activeInHierarchy_ || c.destroyed_) return;
      if (!c.awoken_) {
        // Set before the call, so that Awake runs once even if it switches its own object off and
        // on.
        c.awoken_ = true;
        GuardedCall(&c, "Awake", [&] { c.Awake(); });
        if (!c.alive()) return;
      }
      if (c.enabled_ && !c.live_ && o.activeInHierarchy_ && c.alive()) {
        c.live_ = true;
        GuardedCall(&c, "OnEnable", [&] { c.OnEnable(); });
        // OnEnable may have disabled or destroyed the component; the engine is told only of one
        // that is still live.
        if (c.alive() && c.live_) engine.ComponentWentLive(c);
      }
    });
    return true;
  }
  // This pass covers the whole batch before the first OnDisable, so its hooks run before this
  // deactivation has taken any component out of the live state.
  RunDeactivatingHooks(changed);
  return RunDisableHooks(engine, changed);
}

// With `owing` given, that scene's OweUnwatch can answer for the component whose hook is running,
// and for no other, as the pointer is cleared after each call. The result is true when no visited
// component has routines or is live with a disable that may act.
bool SceneObject::RunDeactivatingHooks(const HierarchyBatch& changed, Scene* owing) {
  bool quiet = true;
  changed.ForEachDeactivating([&](SceneObject&, Component& c) {
    if (c.live_) {
      if (owing) owing->unwatchOf_ = &c;
      GuardedCall(&c, "OnHierarchyDeactivating", [&] { c.OnHierarchyDeactivating(); });
      if (owing) owing->unwatchOf_ = nullptr;
    }
    if (c.routines_ || (c.live_ && c.DisableMayAct())) quiet = false;
  });
  return quiet;
}

bool SceneObject::RunDisableHooks(Engine& engine, const HierarchyBatch& changed) {
  auto eachComponent = [&](auto&& f) { changed.ForEachComponent(true, f); };
  // Routines start only on active objects, and these are inactive now: unless the structure
  // changed meanwhile (an object woke again), only what had routines at its OnDisable turn can
  // have any at the stop pass.
  std::vector<Component*> withRoutines;
  eachComponent([&](SceneObject&, Component& c) {
    if (c.routines_) withRoutines.push_back(&c);
    if (!c.live_) return;
    // Cleared before the engine and the hook hear of it, so a nested deactivation from OnDisable
    // does not run the hook a second time.
    c.live_ = false;
    engine.ComponentLeftLive(c);
    GuardedCall(&c, "OnDisable", [&] { c.OnDisable(); });
  });
  if (changed.Current()) {
    // The pointers may name components destroyed by a hook meanwhile. Asking alive() of them
    // relies on their memory still being held, as RefreshHierarchyState does with its MemoryHold.
    for (Component* c : withRoutines)
      if (c->alive() && c->routines_) engine.scheduler().StopAll(c);
    return !withRoutines.empty();
  }
  // The structure changed during the hooks, so any component may have started routines since its
  // turn; all are looked at again.
  eachComponent([&](SceneObject&, Component& c) {
    if (c.routines_) engine.scheduler().StopAll(&c);
  });
  return true;
}

void SceneObject::Attach(std::unique_ptr<Component>&& c, uint32_t hooks, uint8_t linesFreed) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->order_ = scene_.nextOrder_++;
  raw->hooks_ = hooks;
  raw->linesFreed_ = linesFreed;
  if (hooks & kHookDestroy) destroyHooks_ = true;
  // Must come before the push: until then size() is the index the new component will have.
  if (hooks & (kHookDeactivating | kHookDisable)) deactivationVisits_ |= VisitBit(components_.size());
  // Most objects carry a component or two: one allocation for both.
  if (components_.capacity() == 0) components_.reserve(2);
  components_.push_back(std::move(c));
  ++scene_.componentCount_;
  scene_.StructureChanged();
  ++scene_.membershipVersion_;
  if (hooks & Scene::kReceiverBits) scene_.ReceiversChanged(*this);
  // Left until the component is fully listed and counted, since its hooks may search the scene,
  // add further components or destroy this one.
  if (activeInHierarchy_) WakeAttached(raw);
}

[[gnu::noinline]] void SceneObject::WakeAttached(Component* raw) {
  Ref<Component> ref(raw);
  raw->awoken_ = true;
  GuardedCall(raw, "Awake", [raw] { raw->Awake(); });
  // No MemoryHold is taken here, so Awake may have freed the component: the handle is asked before
  // `raw` is read.
  if (!ref || raw->destroyed_) return;
  if (raw->enabled_ && activeInHierarchy_ && !raw->live_) {
    raw->live_ = true;
    GuardedCall(raw, "OnEnable", [raw] { raw->OnEnable(); });
    if (ref && raw->live_) scene_.engine().ComponentWentLive(*raw);
  }
}

Component* SceneObject::AddComponent(const TypeInfo& type) {
  if (type.kind() != TypeKind::Component || !type.canCreate()) {
    Debug::LogError("Cannot add a component of type " + type.name());
    return nullptr;
  }
  std::unique_ptr<Object> o = type.Create();
  auto* c = o ? detail::MemoCast<Component>(o.get()) : nullptr;
  if (!c) return nullptr;
  // Ownership is given up only once the cast has succeeded; on the return above, the object is
  // still freed by `o`.
  o.release();
  std::unique_ptr<Component> owned(c);
  Attach(std::move(owned), type.hooks(), type.linesReadWhenFreed());
  return c;
}

void SceneObject::SendMessage(std::string_view method) {
  // Handles are gathered first because a called method may add or destroy components, which would
  // upset a loop over components_. Those destroyed meanwhile are skipped, and those added are not
  // called.
  std::vector<Ref<Component>> comps;
  for (auto& c : components_) comps.emplace_back(c.get());
  for (const Ref<Component>& rc : comps) {
    Component* c = rc.get();
    if (!c) continue;
    const MethodInfo* m = c->GetType().FindMethod(method, 0);
    if (!m) continue;
    MethodResult r;
    Guarded(c, m->name.c_str(), [&] { r = m->call(c, {}); });
    if (r.routine && c->gameObject().activeInHierarchy())
      scene_.engine().scheduler().Start(c, std::move(*r.routine), std::string(method));
  }
}

}  // namespace engine
