#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/block_pool.h"

namespace engine {

class TypeInfo;
class Object;

namespace detail {

// Size classes of 16 bytes up to 1 KiB; of whole lines up to 1 KiB.
struct ObjectPools {
  BlockPool<16, 64> objects;
  BlockPool<64, 16> lines;
};
// Made before any code runs (a call checks no guard), and never destroyed: objects may be freed
// during static destruction.
union ObjectPoolHolder {
  constexpr ObjectPoolHolder() : pools() {}
  ~ObjectPoolHolder() {}
  ObjectPools pools;
};
extern constinit ObjectPoolHolder g_objectPools;

// Memory for objects and components: blocks of a few sizes carved in address order from large
// chunks; a chunk whose blocks are all free starts over from its beginning. Objects made one
// after another therefore lie one after another, also after a scene was torn down, and a pass
// over them in creation order walks memory forwards. Single-threaded like the object model.
// (Plain operator new in sanitizer builds, which check each block.) Taking a block is inlined:
// its size is known where an object is made.
inline void* AllocateObjectBlock(std::size_t size) { return g_objectPools.pools.objects.Allocate(size); }
void FreeObjectBlock(void* block, std::size_t size) noexcept;
// The same for blocks of whole cache lines, beginning one, apart from the others: scene objects,
// so that a pass over many of them in creation order walks their own memory forwards.
inline void* AllocateLineBlock(std::size_t size) { return g_objectPools.pools.lines.Allocate(size); }
void FreeLineBlock(void* block, std::size_t size) noexcept;

// An allocator of those blocks, for the small buffers that live and go with objects (life blocks,
// lists of components): freed with them, without the general heap.
template <class T>
struct ObjectBlockAllocator {
  using value_type = T;
  ObjectBlockAllocator() = default;
  template <class U>
  ObjectBlockAllocator(const ObjectBlockAllocator<U>&) {}  // NOLINT: rebinding
  T* allocate(std::size_t n) { return static_cast<T*>(AllocateObjectBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { FreeObjectBlock(p, n * sizeof(T)); }
  bool operator==(const ObjectBlockAllocator&) const = default;
};

// Shared between an object and every handle to it; its target is cleared when the object is
// really destroyed. Counted without atomics (the object model is single-threaded). 16 bytes: four
// to a cache line, in creation order.
struct LifeBlock {
  Object* target = nullptr;
  uint32_t holders = 0;  // the object and the handles that hold this block
};

// A counted handle to a life block, freed with the last one; shaped like a shared pointer.
class LifeHandle {
 public:
  LifeHandle() = default;
  LifeHandle(std::nullptr_t) {}  // NOLINT
  explicit LifeHandle(LifeBlock* b) noexcept : b_(b) {
    if (b_) ++b_->holders;
  }
  LifeHandle(const LifeHandle& o) noexcept : LifeHandle(o.b_) {}
  LifeHandle(LifeHandle&& o) noexcept : b_(o.b_) { o.b_ = nullptr; }
  LifeHandle& operator=(const LifeHandle& o) noexcept {
    if (o.b_) ++o.b_->holders;  // first, so that assigning a handle to itself keeps the block
    Release();
    b_ = o.b_;
    return *this;
  }
  LifeHandle& operator=(LifeHandle&& o) noexcept {
    if (this != &o) {
      Release();
      b_ = o.b_;
      o.b_ = nullptr;
    }
    return *this;
  }
  ~LifeHandle() { Release(); }

  LifeBlock* get() const { return b_; }
  LifeBlock* operator->() const { return b_; }
  explicit operator bool() const { return b_ != nullptr; }
  void reset() noexcept {
    Release();
    b_ = nullptr;
  }
  bool operator==(const LifeHandle& o) const { return b_ == o.b_; }
  bool operator==(std::nullptr_t) const { return b_ == nullptr; }

 private:
  void Release() noexcept {
    if (b_ && --b_->holders == 0) FreeObjectBlock(b_, sizeof(LifeBlock));
  }
  LifeBlock* b_ = nullptr;
};
}  // namespace detail

// Raised when code dereferences a handle whose target is gone ("a missing instance").
class MissingReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of scene objects, components and data assets.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  static void* operator new(std::size_t size) { return detail::AllocateObjectBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeObjectBlock(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t, std::align_val_t align) noexcept {
    ::operator delete(block, align);  // the sized form is missing where sized deallocation is off (clang)
  }
  static void* operator new(std::size_t, void* place) noexcept { return place; }

  // The registered type of the most derived registered class.
  virtual const TypeInfo& GetType() const;
  virtual const std::string& name() const = 0;

  const detail::LifeHandle& life() const { return life_; }
  // False once the object has been removed (after a queued destroy, at the end of the frame).
  // Read from the object itself (handles read the shared block).
  bool alive() const { return !dead_; }
  // Set by Destroy until the end of the frame removes it.
  bool destroyPending() const { return destroyPending_; }
  // Fetches the lines of the handle pointer and the flags (one or two), which marking an object
  // dead writes.
  [[gnu::always_inline]] static void PrefetchLife(const Object* o) {
    __builtin_prefetch(o, 1);
    __builtin_prefetch(&o->dead_, 1);
  }

 protected:
  friend class Scene;
  friend class Engine;
  void MarkDead() {
    life_->target = nullptr;
    dead_ = true;
  }
  // Undoes MarkDead, for a pass that marked ahead while no code could look.
  void Revive() {
    life_->target = this;
    dead_ = false;
  }

 private:
  detail::LifeHandle life_;
  bool destroyPending_ = false;
  bool dead_ = false;
};

// A weak handle to an object, component or asset; tests false once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT
  Ref(T* p) : ptr_(p) {   // NOLINT: handles are made from raw pointers everywhere
    if (p) life_ = static_cast<const Object*>(p)->life();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& o) : ptr_(o.raw()), life_(o.lifeBlock()) {}  // NOLINT

  T* get() const { return (life_ && life_->target) ? ptr_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return &**this; }
  T& operator*() const {
    T* p = get();
    if (!p) throw MissingReferenceError("The object of type reference has been destroyed or was never set");
    return *p;
  }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  // The pointer as stored, valid or not (for identity only).
  T* raw() const { return ptr_; }
  const detail::LifeHandle& lifeBlock() const { return life_; }

  template <class U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  detail::LifeHandle life_;
};

template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
  return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
