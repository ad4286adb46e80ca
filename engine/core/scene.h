#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/scene_object.h"

namespace engine {

class Engine;

// The objects of a copied tree (its objects and components) and their copies, in the order they
// were copied; looked up once the copy is complete. A look outside the range of the originals'
// addresses needs no search; inside it, a large map is searched in order until the searches have
// read a few times its entries, and indexed by the originals' addresses from then on.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy, bool component = false) {
    entries_.push_back({original, reinterpret_cast<uintptr_t>(copy) | uintptr_t(component)});
    if (original < lowest_) lowest_ = original;
    if (original > highest_) highest_ = original;
  }
  void Reserve(size_t n) { entries_.reserve(entries_.size() + n); }
  size_t size() const { return entries_.size(); }
  // False when `original` cannot have been copied (it lies outside the originals' addresses).
  bool Covers(const Object* original) const { return original >= lowest_ && original <= highest_; }
  // The copy, or null when `original` was not copied (the first copy when it was copied twice).
  Object* Find(const Object* original) const;
  // Calls f(original, copy) for each component added from the `from`-th entry on, in order. The
  // first lines of both, which a copy of the fields reads and writes, are fetched a few entries
  // ahead (a large tree's originals were made long before).
  template <class F>
  void ForEachComponent(size_t from, F&& f) const {
    constexpr size_t kAhead = 8, kLines = 4;
    for (size_t i = from; i < entries_.size(); ++i) {
      if (i + kAhead < entries_.size() && (entries_[i + kAhead].copy & 1)) {
        const auto* original = reinterpret_cast<const char*>(entries_[i + kAhead].original);
        const auto* copy = reinterpret_cast<const char*>(entries_[i + kAhead].copy - 1);
        for (size_t line = 0; line < kLines; ++line) {
          __builtin_prefetch(original + 64 * line);
          __builtin_prefetch(copy + 64 * line, 1);
        }
      }
      if (entries_[i].copy & 1)
        f(static_cast<const Component*>(entries_[i].original), reinterpret_cast<Component*>(entries_[i].copy - 1));
    }
  }

 private:
  struct Entry {
    const Object* original;
    uintptr_t copy;  // the copy's address, its lowest bit set for a component
    Object* Copy() const { return reinterpret_cast<Object*>(copy & ~uintptr_t(1)); }
  };
  static constexpr size_t kFewEntries = 16;  // always searched in order
  // Searches in order read at most this many times the entries in all before the map is indexed
  // (an index costs about that much to make).
  static constexpr size_t kScansBeforeIndex = 4;
  static constexpr uint32_t kNoEntry = ~uint32_t(0);
  static size_t Hash(const Object* o, size_t mask) {
    return size_t((uint64_t(reinterpret_cast<uintptr_t>(o)) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  Object* Scan(const Object* original) const;
  void Index() const;
  std::vector<Entry> entries_;
  const Object* lowest_ = reinterpret_cast<const Object*>(~uintptr_t(0));
  const Object* highest_ = nullptr;
  mutable std::vector<uint32_t> index_;  // places in entries_, kNoEntry where free
  mutable size_t indexed_ = 0;           // entries in index_
  mutable size_t scanned_ = 0;           // entries read by searches in order
};

// The one scene: owns every scene object, keeps root order, finds objects and components,
// instantiates copies and destroys objects (queued to the end of the frame, or at once).
class Scene {
 public:
  explicit Scene(Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }

  // A new active, empty object, last child of `parent` (a root when null), local values zero.
  SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
  // A new object that starts inactive (used to build a tree before it wakes).
  SceneObject* CreateInactiveObject(std::string name, SceneObject* parent = nullptr);

  // The root objects in order.
  const std::vector<SceneObject*>& roots() const {
    if (rootHoles_) CompactRoots();
    return roots_;
  }
  size_t objectCount() const { return storage_.size(); }

  // Advances whenever the shape of the scene changes: an object comes, goes, moves to another
  // parent or sibling place, or has its own active flag set; a component is added or removed.
  // Modules that cache what they found in the tree compare it with the value they saw.
  uint64_t structureVersion() const { return structureVersion_; }
  void StructureChanged() { ++structureVersion_; }
  // Advances when an object comes, moves to another parent or sibling place, or a component is
  // added (not when an active flag changes, nor when something is destroyed). A list of what a
  // search that includes inactive objects found holds while this stays the same, less what was
  // destroyed meanwhile (which its handles tell).
  uint64_t membershipVersion() const { return membershipVersion_; }
  // Advances when a component that hears contacts (or a 2D body) comes or goes, or an object
  // moves to another parent: what the 2D physics keeps of who hears a collider holds until then.
  uint64_t receiverVersion() const { return receiverVersion_; }
  // Who hears the contacts of the colliders on `o` or under it may have changed (a receiver or a
  // body came or went on it, or it moved to another parent): advances the version and notes `o`.
  void ReceiversChanged(SceneObject& o);
  // Calls `f` with each object noted since the last call (the 2D physics of the scene's engine is
  // the one reader), skipping those destroyed since; the list empties. `f` must not change the
  // scene. False when more were noted than the list keeps: anything may have changed then. A
  // destruction advances the version without a note: the colliders it concerns (on or under what
  // is destroyed) have left the physics before.
  template <class F>
  bool TakeReceiverChanges(F&& f) {
    for (const Ref<SceneObject>& o : receiverChanges_)
      if (SceneObject* live = o.get()) f(*live);
    receiverChanges_.clear();
    const bool kept = !receiverChangesLost_;
    receiverChangesLost_ = false;
    return kept;
  }
  static constexpr uint32_t kReceiverBits = kHookTrigger | kHookCollision | kKindRigidbody2D;

  // The transforms with watches on or under them whose placement changed since the last call
  // (see Transform::Watch), each once, in the order of their first change; the list empties.
  template <class F>
  void TakeWatchedMoves(F&& f) {
    // By index: a call may list further moves, which are taken in this same pass.
    for (size_t i = 0; i < watchedMoves_.size(); ++i)
      if (Transform* t = watchedMoves_[i]) {
        t->movedSlot_ = Transform::kNotListed;
        f(*t);
      }
    watchedMoves_.clear();
  }
  // For the module that ends the watch of `c`'s transform as `c` leaves (Transform::Watch(false)):
  // true when the teardown whose exits pass called `c`'s hook takes it over, and the caller leaves
  // the counts as they are. Everything in the tree goes with it (also what its hooks move out), so
  // its counts are not read again, and unlinking each part takes its watches, these with them,
  // away from the objects above; until then they count more than the world holds (a move there
  // is listed for nothing).
  bool OweUnwatch(const Component& c) {
    if (unwatchOf_ != &c) return false;
    unwatchOf_ = nullptr;
    return true;
  }

  // While a hold lasts, objects and components destroyed at once run their hooks and test as
  // gone as usual, but their memory is released only when the last hold ends: a module that
  // delivers callbacks over raw pointers can still ask alive() of what a callback destroyed.
  class MemoryHold {
   public:
    explicit MemoryHold(Scene& scene) : scene_(&scene) { ++scene.memoryHolds_; }
    ~MemoryHold() {
      if (--scene_->memoryHolds_ == 0) scene_->ReleaseHeldMemory();
    }
    MemoryHold(const MemoryHold&) = delete;
    MemoryHold& operator=(const MemoryHold&) = delete;

   private:
    Scene* scene_;
  };

  // A HierarchyBatch cleared for use (see HierarchyBatch::Clear) that keeps its room: taken from
  // the scene's spare ones and given back at the end of the scope. A hook may start another
  // change meanwhile, which takes its own.
  class BatchRoom {
   public:
    BatchRoom(Scene& scene, bool flat);
    ~BatchRoom();
    BatchRoom(const BatchRoom&) = delete;
    BatchRoom& operator=(const BatchRoom&) = delete;
    HierarchyBatch& operator*() { return *batch_; }

   private:
    Scene& scene_;
    HierarchyBatch* batch_;
  };

  // Active objects only, in hierarchy order.
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  std::vector<SceneObject*> FindObjectsWithTag(std::string_view tag) const;

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    std::vector<T*> all = FindObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }
  // Components of type T in hierarchy order; without includeInactive only enabled components on
  // active objects.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (SceneObject* r : roots())
      for (T* c : r->GetComponentsInChildren<T>(includeInactive))
        if (includeInactive || c->enabled()) out.push_back(c);
    return out;
  }

  // Depth-first over every object (inactive ones only when asked).
  void ForEachObject(bool includeInactive, const std::function<void(SceneObject&)>& f) const;

  // A copy of the template's tree with its registered field values, references inside the tree
  // pointing at the copies. The copy's name is the template's + "(Clone)". Keeps the template's
  // local placement under `parent`.
  SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
  // Placed at a world position and rotation (under `parent` when given).
  SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                           SceneObject* parent = nullptr);
  // Copies a component's object and returns the copy's matching component.
  template <class T>
  T* Instantiate(const T& component, SceneObject* parent = nullptr) {
    CloneMap map;
    CloneTree(component.gameObject(), parent, nullptr, &map);
    return static_cast<T*>(map.Find(&component));
  }

  // Queued destruction: the object stays valid until the end of this frame (or until `delay`
  // seconds of game time have passed), then its hooks run and it goes.
  void Destroy(Object* object, float delay = 0);
  void DestroyImmediate(Object* object);
  // Runs the queued destructions (end of frame).
  void ProcessDestroyQueue();
  // Destroys every object (shutdown), roots last to first.
  void DestroyAll();

 private:
  friend class SceneObject;
  friend class Transform;

  // `names` make the object's name (and tag), see SceneObject's constructors.
  template <class... Names>
  SceneObject* NewObject(SceneObject* parent, bool active, Names&&... names);
  SceneObject* CloneTree(const SceneObject& original, SceneObject* parent, const Vector3* worldPos, CloneMap* map,
                         const Quaternion* worldRot = nullptr);
  void DestroyObjectNow(SceneObject* o);
  void DestroyLateChildren(const HierarchyBatch& subtree);
  void DestroyComponentNow(Component* c);
  void Unlink(SceneObject* o);
  void Link(SceneObject* o, SceneObject* parent, int index = -1);
  // Closes the holes unlinked roots left (each root knows its slot, so unlinking one is constant
  // time in whatever order they go) and gives the roots after them their new slots.
  void CompactRoots() const;
  void RenumberRoots(size_t from) const;
  // A root's place in roots_ (meaningless for an object that is not a root there).
  size_t RootPlace(const SceneObject* o) const { return o->rootSlot_ - rootBase_; }

  Engine& engine_;
  std::vector<std::unique_ptr<SceneObject>> storage_;
  size_t componentCount_ = 0;  // on the objects of storage_
  mutable std::vector<SceneObject*> roots_;  // null where a root was unlinked (see CompactRoots)
  mutable size_t rootHoles_ = 0;
  mutable size_t rootBase_ = 0;  // a root's slot less this is its place in roots_
  std::vector<Ref<Object>> destroyQueue_;
  uintptr_t lastQueued_ = 0, lastQueuedLife_ = 0;  // the object Destroy was last given, its handle block
  struct Timed {
    double due;
    Ref<Object> target;
  };
  std::vector<Timed> timedDestroys_;
  void ReleaseHeldMemory();
  // Fetches ahead what freeing at(i + ...) of the objects at(0) .. at(n - 1), freed in that order, touches.
  static void PrefetchForRelease(size_t i, size_t n, const auto& at);
  void PrefetchPlaces(const SceneObject* o) const;

  uint64_t nextOrder_ = 1;
  uint64_t structureVersion_ = 0;
  uint64_t membershipVersion_ = 0;
  uint64_t receiverVersion_ = 0;
  // The objects noted by ReceiversChanged since the last TakeReceiverChanges, at most
  // kKeptReceiverChanges (beyond, only that some were lost).
  static constexpr size_t kKeptReceiverChanges = 256;
  std::vector<Ref<SceneObject>> receiverChanges_;
  bool receiverChangesLost_ = false;
  std::vector<Transform*> watchedMoves_;
  // The component whose deactivation hook a teardown's exits pass is calling (see OweUnwatch).
  const Component* unwatchOf_ = nullptr;
  int memoryHolds_ = 0;
  std::vector<std::unique_ptr<SceneObject>> heldObjects_;
  std::vector<std::unique_ptr<Component>> heldComponents_;
  // The batches of BatchRoom, used as a stack: the first batchesInUse_ are taken (rooms end in
  // the reverse order of their start).
  std::vector<std::unique_ptr<HierarchyBatch>> batches_;
  size_t batchesInUse_ = 0;
};

}  // namespace engine
