#include "engine/core/scene.h"

#include <algorithm>
#include <type_traits>
#include <unordered_set>

#include "engine/core/asset.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() { DestroyAll(); }

template <class... Names>
SceneObject* Scene::NewObject(SceneObject* parent, bool active, Names&&... names) {
  auto o = std::make_unique<SceneObject>(*this, std::forward<Names>(names)...);
  SceneObject* raw = o.get();
  ++nextOrder_;  // objects take their place in the order that numbers components
  raw->storageIndex_ = uint32_t(storage_.size());
  raw->activeSelf_ = active;
  storage_.push_back(std::move(o));
  Link(raw, parent);
  raw->activeInHierarchy_ = active && (!parent || parent->activeInHierarchy_);
  return raw;
}

SceneObject* Scene::CreateObject(std::string name, SceneObject* parent) { return NewObject(parent, true, std::move(name)); }

SceneObject* Scene::CreateInactiveObject(std::string name, SceneObject* parent) {
  return NewObject(parent, false, std::move(name));
}

void Scene::Link(SceneObject* o, SceneObject* parent, int index) {
  ++structureVersion_;
  ++membershipVersion_;
  if (!parent) {
    if (index < 0 || size_t(index) >= roots_.size() - rootHoles_) {
      o->rootSlot_ = roots_.size() + rootBase_;
      roots_.push_back(o);
    } else {
      CompactRoots();
      roots_.insert(roots_.begin() + index, o);
      RenumberRoots(size_t(index));
    }
    o->transform_.parent_ = nullptr;
    return;
  }
  auto& list = parent->transform_.children_;
  if (index < 0 || index > int(list.size()))
    list.push_back(o);
  else
    list.insert(list.begin() + index, o);
  parent->hasChildren_ = true;
  o->transform_.parent_ = parent;
  if (o->transform_.watchedBelow_) parent->transform_.CountWatches(o->transform_.watchedBelow_);
}

void Scene::Unlink(SceneObject* o) {
  ++structureVersion_;
  SceneObject* parent = o->transform_.parent_;
  if (!parent) {
    const size_t place = RootPlace(o);
    if (place >= roots_.size() || roots_[place] != o) return;
    roots_[place] = nullptr;
    ++rootHoles_;
    // Holes at the end go at once (the common removals are of the latest objects); holes inside
    // wait for the next look at the list, or until they are half of it.
    while (!roots_.empty() && !roots_.back()) {
      roots_.pop_back();
      --rootHoles_;
    }
    if (rootHoles_ > 64 && rootHoles_ * 2 > roots_.size()) CompactRoots();
    return;
  }
  auto& list = parent->transform_.children_;
  // Searched from the back: the common removals are of the latest objects.
  auto it = std::find(list.rbegin(), list.rend(), o);
  if (it != list.rend()) list.erase(std::next(it).base());
  parent->hasChildren_ = !list.empty();
  if (o->transform_.watchedBelow_) parent->transform_.CountWatches(-int64_t(o->transform_.watchedBelow_));
  o->transform_.parent_ = nullptr;
}

void Scene::CompactRoots() const {
  if (!rootHoles_) return;
  // Holes at the front (roots going oldest first) move every root after them alike: the base takes
  // that move, and only the roots after the first hole further on get new slots.
  const auto kept = std::find_if(roots_.begin(), roots_.end(), [](const SceneObject* r) { return r != nullptr; });
  const size_t lead = size_t(kept - roots_.begin());
  const size_t renumberFrom = size_t(std::find(kept, roots_.end(), nullptr) - kept);
  std::erase(roots_, nullptr);
  rootHoles_ = 0;
  rootBase_ += lead;
  RenumberRoots(renumberFrom);
}

void Scene::RenumberRoots(size_t from) const {
  for (size_t i = from; i < roots_.size(); ++i) roots_[i]->rootSlot_ = i + rootBase_;
}

void Scene::ReceiversChanged(SceneObject& o) {
  ++receiverVersion_;
  if (receiverChangesLost_) return;
  if (receiverChanges_.size() == kKeptReceiverChanges) {
    receiverChanges_.clear();
    receiverChangesLost_ = true;
    return;
  }
  receiverChanges_.emplace_back(&o);
}

// Inlined by force: out of line, a function that only fetches is taken for one without effect and
// its calls are dropped.
[[gnu::always_inline]] inline void Scene::PrefetchForRelease(size_t i, size_t n, const auto& at) {
  // Fetching ahead what freeing an object touches, in steps that each read what the one before
  // fetched: the object; its list of components and handle block; its components' first lines;
  // their handle blocks and further lines.
  constexpr size_t kAhead = 4;
  if (i + 4 * kAhead < n) SceneObject::PrefetchForFree(at(i + 4 * kAhead));
  if (i + 3 * kAhead < n) {
    const SceneObject* o = at(i + 3 * kAhead);
    SceneObject::PrefetchNames(o);
    __builtin_prefetch(o->components_.data(), 1);
    __builtin_prefetch(o->life().get(), 1);
  }
  if (i + 2 * kAhead < n)
    for (const auto& c : at(i + 2 * kAhead)->components_) Component::PrefetchForFree(c.get());
  if (i + kAhead < n)
    for (const auto& c : at(i + kAhead)->components_) {
      __builtin_prefetch(c->life().get(), 1);
      Component::PrefetchRestForFree(c.get());
    }
}

// An object's places in the storage and among the roots, which taking it out writes (read from
// its first line; a place past the end is not fetched).
[[gnu::always_inline]] inline void Scene::PrefetchPlaces(const SceneObject* o) const {
  if (const size_t place = o->storageIndex_; place < storage_.size()) __builtin_prefetch(storage_.data() + place, 1);
  if (o->transform_.parent_) return;
  if (const size_t place = RootPlace(o); place < roots_.size()) __builtin_prefetch(roots_.data() + place, 1);
}

void Scene::ReleaseHeldMemory() {
  // Destructors may destroy more; what they destroy is released at once (no hold is left).
  std::vector<std::unique_ptr<Component>> components;
  components.swap(heldComponents_);
  std::vector<std::unique_ptr<SceneObject>> objects;
  objects.swap(heldObjects_);
  components.clear();
  const size_t n = objects.size();
  for (size_t i = 0; i < n; ++i) {
    PrefetchForRelease(i, n, [&objects](size_t k) { return objects[k].get(); });
    objects[i].reset();
  }
}

SceneObject* Scene::Find(std::string_view name) const {
  SceneObject* found = nullptr;
  for (SceneObject* r : roots()) {
    r->VisitTree(false, [&](const SceneObject& o) {
      if (o.name() == name) found = const_cast<SceneObject*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

SceneObject* Scene::FindWithTag(std::string_view tag) const {
  SceneObject* found = nullptr;
  for (SceneObject* r : roots()) {
    r->VisitTree(false, [&](const SceneObject& o) {
      if (o.CompareTag(tag)) found = const_cast<SceneObject*>(&o);
      return found == nullptr;
    });
    if (found) break;
  }
  return found;
}

std::vector<SceneObject*> Scene::FindObjectsWithTag(std::string_view tag) const {
  std::vector<SceneObject*> out;
  ForEachObject(false, [&](SceneObject& o) {
    if (o.CompareTag(tag)) out.push_back(&o);
  });
  return out;
}

void Scene::ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& f) const {
  const std::vector<SceneObject*> copy = roots();
  for (SceneObject* r : copy)
    r->VisitTree(includeInactive, [&](const SceneObject& o) {
      f(const_cast<SceneObject&>(o));
      return true;
    });
}

void CloneMap::Index() const {
  // Open addressing at most three quarters full, by the entries' places (the first added of an
  // original is met first along its probe sequence).
  size_t slots = 2 * kFewEntries;
  while (3 * slots < 4 * entries_.size()) slots *= 2;
  index_.assign(slots, kNoEntry);
  const size_t mask = slots - 1;
  for (size_t i = 0; i < entries_.size(); ++i) {
    size_t slot = Hash(entries_[i].original, mask);
    while (index_[slot] != kNoEntry) slot = (slot + 1) & mask;
    index_[slot] = uint32_t(i);
  }
  indexed_ = entries_.size();
}

Object* CloneMap::Scan(const Object* original) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].original == original) {
      scanned_ += i + 1;
      return entries_[i].Copy();
    }
  scanned_ += entries_.size();
  return nullptr;
}

Object* CloneMap::Find(const Object* original) const {
  // Most references a copy meets point outside the copied tree (assets, other objects).
  if (!Covers(original)) return nullptr;
  if (entries_.size() <= kFewEntries) return Scan(original);
  if (indexed_ != entries_.size()) {
    // A copy usually looks up few originals: an index pays only after many searches.
    if (scanned_ < kScansBeforeIndex * entries_.size()) return Scan(original);
    Index();
  }
  const size_t mask = index_.size() - 1;
  for (size_t slot = Hash(original, mask);; slot = (slot + 1) & mask) {
    const uint32_t i = index_[slot];
    if (i == kNoEntry) return nullptr;
    if (entries_[i].original == original) return entries_[i].Copy();
  }
}

Object* detail::CloneOf(const CloneMap& map, const Object* original) {
  // Only scene objects and components are copied; an asset (what most references name) is not
  // looked up. (`original` is alive: a field's reference.)
  if (!map.Covers(original) || original->GetType().kind() == TypeKind::Asset) return nullptr;
  return map.Find(original);
}

namespace {

void Remap(Value& v, const CloneMap& map) {
  switch (v.kind()) {
    case Value::Kind::Object: {
      if (Object* copy = map.Find(v.ObjectIdentity())) v = Value::FromObject(copy);
      break;
    }
    case Value::Kind::Array:
      for (Value& e : v.AsArray()) Remap(e, map);
      break;
    case Value::Kind::Record:
      for (auto& [k, e] : v.AsRecord()) Remap(e, map);
      break;
    default: break;
  }
}

}  // namespace

SceneObject* Scene::CloneTree(const SceneObject& original, SceneObject* parent, const Vector3* worldPos,
                              CloneMap* mapOut, const Quaternion* worldRot) {
  CloneMap localMap;
  CloneMap& map = mapOut ? *mapOut : localMap;
  // The size of the tree first, so that the lists below grow once.
  size_t objects = 0, components = 0;
  original.VisitTree(true, [&](const SceneObject& o) {
    ++objects;
    components += o.components_.size();
    return true;
  });
  map.Reserve(objects + components);
  const size_t firstEntry = map.size();
  if (storage_.size() + objects > storage_.capacity())
    storage_.reserve(std::max(storage_.size() + objects, 2 * storage_.capacity()));

  // Structure first, with the root inactive so nothing wakes before its fields are set.
  auto build = [&](auto&& self, const SceneObject& src, SceneObject* dstParent, bool isRoot) -> SceneObject* {
    SceneObject* dst;
    if (isRoot) {
      dst = NewObject(dstParent, false, src.name() + "(Clone)");
      dst->SetTag(src.tag_);
    } else {
      dst = NewObject(dstParent, src.activeSelf(), src.name_, src.tag_);
    }
    map.Add(&src, dst);
    dst->layer_ = src.layer_;
    dst->transform_.localPosition_ = src.transform_.localPosition_;
    dst->transform_.localRotation_ = src.transform_.localRotation_;
    dst->transform_.localScale_ = src.transform_.localScale_;
    dst->transform_.localEuler_ = src.transform_.localEuler_;
    dst->transform_.eulerValid_ = src.transform_.eulerValid_;
    // Attach makes room for two at the first component.
    if (src.components_.size() > 2) dst->components_.reserve(src.components_.size());
    dst->transform_.children_.reserve(src.transform_.children_.size());
    for (const auto& c : src.components_) {
      const Component& original = *c;
      const TypeInfo& type = original.GetType();
      if (!type.canCreate() || type.cppType() != std::type_index(typeid(original))) {
        Debug::LogWarning("Cannot copy a component of unregistered type on '" + src.name() + "'");
        continue;
      }
      Component* copy = dst->AddComponent(type);
      if (!copy) continue;
      copy->enabled_ = c->enabled_;
      map.Add(c.get(), copy, true);
    }
    // Siblings ahead are fetched meanwhile: first the object, then its list of components, then
    // the components (a large tree's originals were made long before).
    constexpr size_t kAhead = 16;
    const std::vector<SceneObject*>& children = src.transform_.children_;
    for (size_t j = 0; j < children.size(); ++j) {
      if (j + kAhead < children.size()) SceneObject::PrefetchForWalk(children[j + kAhead]);
      if (j + kAhead / 2 < children.size()) __builtin_prefetch(children[j + kAhead / 2]->components_.data());
      if (j + kAhead / 4 < children.size())
        for (const auto& c : children[j + kAhead / 4]->components_) __builtin_prefetch(c.get());
      self(self, *children[j], dst, false);
    }
    return dst;
  };
  SceneObject* root = build(build, original, parent, true);

  ConvertContext ctx;
  map.ForEachComponent(firstEntry, [&](const Component* src, Component* dst) {
    const TypeInfo& type = src->GetType();
    for (const FieldInfo* f : type.AllFields()) {
      if (f->copy) {
        f->copy(static_cast<const Object*>(src), static_cast<Object*>(dst), map);
        continue;
      }
      Value v = f->get(static_cast<const Object*>(src));
      Remap(v, map);
      if (auto err = f->set(static_cast<Object*>(dst), v, ctx))
        Debug::LogError("Copying " + type.name() + "." + f->name + " of '" + original.name() +
                        "': " + err->ToString());
    }
  });

  if (worldPos) root->transform_.SetPosition(*worldPos);
  if (worldRot) root->transform_.SetRotation(*worldRot);
  if (original.activeSelf()) root->SetActive(true);
  return root;
}

SceneObject* Scene::Instantiate(const SceneObject& original, SceneObject* parent) {
  return CloneTree(original, parent, nullptr, nullptr);
}

SceneObject* Scene::Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                                SceneObject* parent) {
  return CloneTree(original, parent, &position, nullptr, &rotation);
}

void Scene::Destroy(Object* object, float delay) {
  // Many objects queued at once are mostly queued one after another through memory, in either
  // direction: the one as many steps on again is fetched, which this reads of it and of its handle
  // block (a guess that costs a fetch when wrong).
  constexpr uintptr_t kStepsAhead = 8;
  if (object) {
    const auto at = reinterpret_cast<uintptr_t>(object), life = reinterpret_cast<uintptr_t>(object->life().get());
    __builtin_prefetch(reinterpret_cast<const void*>(at + kStepsAhead * (at - lastQueued_)));
    __builtin_prefetch(reinterpret_cast<const void*>(life + kStepsAhead * (life - lastQueuedLife_)), 1);
    lastQueued_ = at;
    lastQueuedLife_ = life;
  }
  if (!object || !object->alive()) return;
  if (dynamic_cast<Asset*>(object)) {
    Debug::LogWarning("Destroying the asset '" + object->name() + "' is not supported; ignored");
    return;
  }
  if (delay > 0) {
    timedDestroys_.push_back({engine_.time().time + delay, Ref<Object>(object)});
    return;
  }
  if (object->destroyPending_) return;
  object->destroyPending_ = true;
  destroyQueue_.emplace_back(object);
}

void Scene::DestroyImmediate(Object* object) {
  if (!object || !object->alive()) return;
  if (auto* o = dynamic_cast<SceneObject*>(object))
    DestroyObjectNow(o);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponentNow(c);
  else
    Debug::LogWarning("Destroying the asset '" + object->name() + "' is not supported; ignored");
}

void Scene::ProcessDestroyQueue() {
  if (!timedDestroys_.empty()) {
    const double now = engine_.time().time + 1e-7;
    std::vector<Timed> due;
    auto it = std::stable_partition(timedDestroys_.begin(), timedDestroys_.end(),
                                    [&](const Timed& t) { return t.due > now && t.target; });
    due.assign(it, timedDestroys_.end());
    timedDestroys_.erase(it, timedDestroys_.end());
    for (const Timed& t : due)
      if (Object* o = t.target.get()) Destroy(o);
  }
  while (!destroyQueue_.empty()) {
    std::vector<Ref<Object>> batch;
    batch.swap(destroyQueue_);
    // Fetched ahead of each destruction, in steps that each read what the one before fetched:
    // the handle's block, the object's first line, a scene object's other lines and its list of
    // components, its components (which the hooks, the physics and the destructors read; their
    // handle blocks mostly share the line of the object's, made just before them). Each
    // destruction of a few objects is short: a step spans two.
    const size_t n = batch.size();
    constexpr size_t kStep = 2;
    auto sceneObjectAt = [&batch](size_t k) -> const SceneObject* {
      const Object* ahead = batch[k].get();
      return ahead && typeid(*ahead) == typeid(SceneObject) ? static_cast<const SceneObject*>(ahead) : nullptr;
    };
    for (size_t i = 0; i < n; ++i) {
      if (i + 5 * kStep < n) __builtin_prefetch(batch[i + 5 * kStep].lifeBlock().get());
      if (i + 4 * kStep < n)
        if (const Object* ahead = batch[i + 4 * kStep].get()) Object::PrefetchLife(ahead);
      if (i + 3 * kStep < n)
        if (const SceneObject* ahead = sceneObjectAt(i + 3 * kStep)) {
          SceneObject::Prefetch(ahead);
          __builtin_prefetch(ahead->components_.data());
        }
      if (i + 2 * kStep < n)
        if (const SceneObject* ahead = sceneObjectAt(i + 2 * kStep)) {
          SceneObject::PrefetchNames(ahead);
          for (const auto& c : ahead->components_) Component::PrefetchForDestroy(c.get());
          PrefetchPlaces(ahead);
        }
      if (Object* o = batch[i].get()) DestroyImmediate(o);
      batch[i].reset();  // its block is at hand now
    }
  }
}

void Scene::DestroyComponentNow(Component* c) {
  Ref<Component> ref(c);
  if (c->live_) {
    GuardedCall(c, "OnHierarchyDeactivating", [c] { c->OnHierarchyDeactivating(); });
    if (!ref) return;
    c->live_ = false;
    engine_.ComponentLeftLive(*c);
    GuardedCall(c, "OnDisable", [c] { c->OnDisable(); });
    if (!ref) return;
  }
  if (c->awoken_ && !c->destroyed_) {
    c->destroyed_ = true;
    GuardedCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    if (!ref) return;
  }
  c->destroyed_ = true;
  engine_.scheduler().StopAll(c);
  engine_.scheduler().CancelInvoke(c);
  engine_.ForgetComponent(*c);
  SceneObject* o = c->object_;
  auto it = std::find_if(o->components_.begin(), o->components_.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it == o->components_.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  // The visits of the components after it move down a place (the last bit keeps covering the rest).
  const uint8_t below = uint8_t(SceneObject::VisitBit(size_t(it - o->components_.begin())) - 1);
  const uint8_t visits = o->deactivationVisits_;
  o->deactivationVisits_ = uint8_t((visits & below) | ((visits >> 1) & ~below) | (visits & SceneObject::VisitBit(SceneObject::kLastVisitBit)));
  o->components_.erase(it);
  --componentCount_;
  ++structureVersion_;
  if (owned->hooks_ & kReceiverBits) ReceiversChanged(*o);
  owned->MarkDead();
  if (memoryHolds_) heldComponents_.push_back(std::move(owned));
  owned.reset();
}

// Objects the hooks of a teardown put under its tree (made there, or moved there from outside)
// were not walked: they go with the tree, each with a teardown of its own, before the tree's
// memory can go.
void Scene::DestroyLateChildren(const HierarchyBatch& subtree) {
  std::unordered_set<const SceneObject*> listed;
  for (size_t i = 0; i < subtree.size(); ++i) listed.insert(subtree.object(i));
  for (std::vector<SceneObject*> late;; late.clear()) {
    for (size_t i = 0; i < subtree.size(); ++i) {
      const SceneObject* x = subtree.object(i);
      if (!x->alive() || !x->hasChildren_) continue;  // gone: it went with its own subtree
      for (SceneObject* child : x->transform_.children_)
        if (!listed.contains(child)) late.push_back(child);
    }
    if (late.empty()) return;
    for (SceneObject* child : late) {
      listed.insert(child);  // a child whose hooks keep it alive is not taken twice
      if (child->alive()) DestroyObjectNow(child);
    }
  }
}

void Scene::DestroyObjectNow(SceneObject* o) {
  // What the hooks below destroy keeps its memory until this ends, so the lists hold plain
  // pointers and ask alive() (no handle per object or component).
  MemoryHold hold(*this);
  // The subtree in hierarchy order, with its components. What is active in it goes inactive as a
  // deactivation of the root would: the flags flip first, then the hooks run (exits first, then
  // OnDisable).
  BatchRoom room(*this, true);
  HierarchyBatch& subtree = *room;
  // At most the whole scene (an unload of a room takes most of it); a single object needs no room.
  if (o->hasChildren_) subtree.Reserve(storage_.size(), componentCount_);
  bool deactivates = false, allChange = true;
  auto visit = [&](auto&& self, SceneObject* x, bool parentChanged) -> void {
    const bool changed = parentChanged && (x == o || x->activeSelf_) && x->activeInHierarchy_;
    if (changed) x->activeInHierarchy_ = false;
    deactivates |= changed;
    allChange &= changed;
    subtree.Add(x, changed);
    if (!x->hasChildren_) return;
    // Siblings ahead are fetched meanwhile: first the object, then its list of components (and
    // its children, when it has any).
    constexpr size_t kAhead = 32;
    const std::vector<SceneObject*>& children = x->transform_.children_;
    for (size_t j = 0; j < children.size(); ++j) {
      if (j + kAhead < children.size()) SceneObject::PrefetchForWalk(children[j + kAhead]);
      if (j + kAhead / 2 < children.size()) {
        const SceneObject* ahead = children[j + kAhead / 2];
        __builtin_prefetch(ahead->components_.data());
        if (ahead->hasChildren_) __builtin_prefetch(&ahead->transform_.children_);
      }
      self(self, children[j], changed);
    }
  };
  visit(visit, o, true);
  // What went meanwhile went with its own subtree and is skipped from here on.
  auto forget = [this](Component& c) {
    if (c.hooks_ & kReceiverBits) ++receiverVersion_;
    c.destroyed_ = true;
    engine_.scheduler().StopAll(&c);
    engine_.scheduler().CancelInvoke(&c);
    engine_.ForgetComponent(c);
  };
  auto forgetAndMark = [&forget](Component& c) {
    forget(c);
    c.MarkDead();
  };
  // Walks the flat list (valid only while subtree.Current()) in order, calling `done` with each
  // object after its components (which marks it dead; a `done` that answers false ends the walk
  // there). Each component's handle block lies apart
  // from it: `far` fetches the component (or the part of it that points at the block) 2 * ahead
  // on, and its block is fetched `ahead` on, once that has come; the objects' the same way.
  auto eachListed = [&subtree](size_t ahead, auto&& far, auto&& f, auto&& done) {
    const auto& all = subtree.components();
    const size_t n = subtree.size();
    constexpr size_t kObjectsAhead = 8;
    size_t k = 0;
    for (size_t i = 0; i < n; ++i) {
      if (i + 2 * kObjectsAhead < n) Object::PrefetchLife(subtree.object(i + 2 * kObjectsAhead));
      if (i + kObjectsAhead < n) __builtin_prefetch(subtree.object(i + kObjectsAhead)->life().get(), 1);
      for (const size_t end = subtree.componentsEnd(i); k < end; ++k) {
        if (k + 2 * ahead < all.size()) far(all[k + 2 * ahead]);
        if (k + ahead < all.size()) __builtin_prefetch(all[k + ahead]->life().get(), 1);
        f(*all[k]);
      }
      if constexpr (std::is_same_v<decltype(done(*subtree.object(i))), bool>) {
        if (!done(*subtree.object(i))) return;
      } else {
        done(*subtree.object(i));
      }
    }
  };
  // Fetches for `far`, as lambdas: a call through a function pointer of a function that only
  // fetches is taken for one without effect and dropped (see PrefetchForRelease).
  auto fetchComponent = [](const Component* c) { Component::Prefetch(c); };
  auto fetchLife = [](const Component* c) { Object::PrefetchLife(c); };
  // Where no code runs from the marking of the components on, the objects are marked dead in the
  // same pass, and their memory can go as they leave the storage (see below).
  bool objectsMarked = false;
  auto markObject = [](SceneObject& x) { x.MarkDead(); };
  // Stopping a routine may destroy its frame, whose locals may look at alive(), so components are
  // marked dead in a pass after the forget pass. Unless none has routines: then no code runs in
  // the forget pass and they are marked in it. (None has when every object went inactive here,
  // none had any at its OnDisable turn and the structure held since: routines start only on
  // active objects.) When moreover no OnDisable of the subtree would do anything, as seen after
  // each component's exits, and no OnDestroy is to run, no code runs after the exits: the
  // OnDisable pass is folded into the forget pass, each component's state going as that pass
  // would have left it.
  bool routinesLeft = !allChange;  // whether a component below may still have routines
  bool routinesSeen = false;       // some had routines at their OnDisable turn
  bool folded = false;
  if (deactivates) {
    const bool self = o->activeSelf_;
    o->activeSelf_ = false;
    const bool quiet = SceneObject::RunDeactivatingHooks(subtree, this);
    if (quiet && allChange && subtree.Current() && !subtree.destroyHooks()) {
      folded = true;
      // The objects are marked as the pass goes while no code has run in it; before an OnDisable
      // runs, those marked are made alive again (nothing could have seen them dead) and the
      // objects are marked after the pass, as without the folding.
      objectsMarked = true;
      size_t marked = 0;
      eachListed(32, fetchComponent, [&](Component& c) {
        if (c.live_) {
          c.live_ = false;  // forgetting takes it off the per-frame lists
          // Seen idle after its exits; only a hook that called its OnEnable itself makes it busy.
          if (c.DisableMayAct()) {
            if (objectsMarked) {
              for (size_t i = 0; i < marked; ++i) subtree.object(i)->Revive();
              objectsMarked = false;
            }
            engine_.ComponentLeftLive(c);
            GuardedCall(&c, "OnDisable", [&c] { c.OnDisable(); });
          }
        }
        forgetAndMark(c);
      }, [&](SceneObject& x) {
        if (!objectsMarked) return;
        x.MarkDead();
        ++marked;
      });
    } else {
      routinesSeen = SceneObject::RunDisableHooks(engine_, subtree);
      routinesLeft |= routinesSeen;
    }
    if (objectsMarked || o->alive()) o->activeSelf_ = self;
  }
  // When routines are in doubt only for objects that were inactive already (a tree that was
  // inactive, as the content's templates are) and the structure is as read, the forget pass marks
  // as it goes as though no code were to run, until a component that has routines or an OnDestroy
  // to run: no code has run by then, so the marks are undone and the passes below run as without
  // the try (forgetting again those it passed changes nothing more; their OnDestroy turns were
  // none). Not tried where woken components went inactive here and a class of the tree has an
  // OnDestroy: it would stop at the first.
  bool fused = false;
  const bool destroyHooks = subtree.destroyHooks();
  if (!folded && routinesLeft && !routinesSeen && !(deactivates && destroyHooks) && subtree.Current()) {
    bool stopped = false;
    size_t forgotten = 0, marked = 0;
    eachListed(32, fetchComponent, [&](Component& c) {
      if (stopped || (stopped = c.routines_ || (destroyHooks && c.awoken_ && !c.destroyed_))) return;
      forgetAndMark(c);
      ++forgotten;
    }, [&](SceneObject& x) {
      if (stopped) return false;
      x.MarkDead();
      ++marked;
      return true;
    });
    if (!stopped) {
      fused = true;
      objectsMarked = true;
    } else {
      for (size_t k = 0; k < forgotten; ++k) subtree.components()[k]->Revive();
      for (size_t i = 0; i < marked; ++i) subtree.object(i)->Revive();
    }
  }
  // With no OnDestroy to call, no routine to stop and the structure as read, no code runs from
  // here on: the pass that marks the components destroyed before the calls is left to the forget
  // pass, which marks them too.
  if (!folded && !fused && (routinesLeft || !subtree.Current() || subtree.destroyHooks())) {
    subtree.ForEachComponent(false, [](SceneObject&, Component& c) {
      if (!c.awoken_ || c.destroyed_) return;
      c.destroyed_ = true;
      GuardedCall(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    });
    if (!o->alive()) return;
  }
  if (!subtree.Current()) {
    DestroyLateChildren(subtree);
    if (!o->alive()) return;
  }

  const bool markNow = folded || fused || (!routinesLeft && subtree.Current());
  if (!folded && !fused) {
    if (markNow) {
      eachListed(32, fetchComponent, forgetAndMark, markObject);
      objectsMarked = true;
    } else
      subtree.ForEachComponent(false, [&](SceneObject&, Component& c) { forget(c); });
  }
  const uint64_t linked = structureVersion_;
  Unlink(o);
  subtree.Rebase(linked);
  // Everything is marked dead before any memory goes (destructors see dead handles); freed
  // deepest first. No hook runs from here on.
  const bool flat = subtree.Current();  // then every object is still there, its components as listed
  if (flat && !markNow) {  // a short step each: far enough ahead to cover a miss
    eachListed(32, fetchLife, [](Component& c) { c.MarkDead(); }, markObject);
    objectsMarked = true;
  }
  // Destructors run when the last hold ends. When that is this one and nothing else is held, each
  // object is freed as it leaves the storage, in the order the release would take, with no hold
  // left meanwhile as there: what it touches is fetched once.
  const bool freeNow = flat && objectsMarked && memoryHolds_ == 1 && heldObjects_.empty() && heldComponents_.empty();
  const size_t n = subtree.size();
  auto deepestFirst = [&subtree, n](size_t k) { return subtree.object(n - 1 - k); };
  for (size_t k = 0; k < n; ++k) {
    constexpr size_t kAhead = 16;
    if (freeNow) {
      if (k + kAhead < n) __builtin_prefetch(&deepestFirst(k + kAhead)->storageIndex_, 1);
      PrefetchForRelease(k, n, deepestFirst);
    } else {
      if (k + kAhead < n) SceneObject::PrefetchForRemoval(deepestFirst(k + kAhead));
      if (flat && k + kAhead / 2 < n) __builtin_prefetch(deepestFirst(k + kAhead / 2)->life().get(), 1);
    }
    if (k + kAhead / 2 < n) PrefetchPlaces(deepestFirst(k + kAhead / 2));
    SceneObject* x = deepestFirst(k);
    if (!flat) {
      if (!x->alive()) continue;
      for (auto& c : x->components_) c->MarkDead();
      // A hook moved it out of the tree: it goes with the tree, out of the place it was moved to.
      if (!x->transform_.IsChildOf(o->transform_)) Unlink(x);
    }
    if (!objectsMarked) x->MarkDead();
    const size_t idx = x->storageIndex_;
    std::unique_ptr<SceneObject> owned = std::move(storage_[idx]);
    if (idx != storage_.size() - 1) {
      storage_[idx] = std::move(storage_.back());
      storage_[idx]->storageIndex_ = uint32_t(idx);
    }
    storage_.pop_back();
    componentCount_ -= owned->components_.size();
    owned->transform_.children_.clear();
    owned->hasChildren_ = false;
    if (owned->transform_.movedSlot_ != Transform::kNotListed) watchedMoves_[owned->transform_.movedSlot_] = nullptr;
    if (!freeNow) {
      heldObjects_.push_back(std::move(owned));  // freed as the hold ends, deepest first
      continue;
    }
    // Its parent's list names it no longer (the parent, in the subtree too, comes later).
    if (SceneObject* parent = owned->transform_.parent_) {
      parent->transform_.children_.clear();
      parent->hasChildren_ = false;
    }
    --memoryHolds_;
    owned.reset();
    ++memoryHolds_;
  }
}

Scene::BatchRoom::BatchRoom(Scene& scene, bool flat) : scene_(scene) {
  if (scene.batchesInUse_ == scene.batches_.size()) scene.batches_.push_back(std::make_unique<HierarchyBatch>());
  batch_ = scene.batches_[scene.batchesInUse_++].get();
  batch_->Clear(flat, &scene);
}

Scene::BatchRoom::~BatchRoom() { --scene_.batchesInUse_; }

void Scene::DestroyAll() {
  while (!roots_.empty()) DestroyObjectNow(roots_.back());
  destroyQueue_.clear();
  timedDestroys_.clear();
}

}  // namespace engine
