#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace engine {

class SceneObject;
class Transform;
class Collider2D;
struct Collision2D;
struct PointerEventData;

// Base of everything attached to a scene object. Every hook is empty by default; the engine
// calls Update, LateUpdate and FixedUpdate only on classes that override them.
class Component : public Object {
  ENGINE_TYPE(Component, Object)

 public:
  Component() = default;
  ~Component() override;
  // A component whose pool block (a multiple of 16 bytes) is at most 16 bytes short of whole cache
  // lines takes whole lines: it begins a line, so the state every pass reads (the first 64 bytes)
  // lies on one line, not across two. Others keep their size.
  static constexpr std::size_t BlockSize(std::size_t size) {
    const std::size_t block = (size + 15) & ~std::size_t(15), lines = (size + 63) & ~std::size_t(63);
    return size > 64 && lines - block <= 16 ? lines : size;
  }
  using Object::operator new;
  using Object::operator delete;
  static void* operator new(std::size_t size) { return detail::AllocateObjectBlock(BlockSize(size)); }
  static void operator delete(void* block, std::size_t size) noexcept {
    detail::FreeObjectBlock(block, BlockSize(size));
  }

  // ---- lifecycle hooks ----
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  // 2D contacts (delivered to the components of both objects whose class overrides one of them).
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

  // Pointer events over this object's collider or UI element.
  virtual void OnPointerDown(const PointerEventData& /*e*/) {}
  virtual void OnPointerUp(const PointerEventData& /*e*/) {}
  virtual void OnPointerClick(const PointerEventData& /*e*/) {}
  virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
  virtual void OnPointerExit(const PointerEventData& /*e*/) {}

  // Engine modules: called on every component of a subtree that is about to go inactive (or be
  // destroyed), after the active flags changed and before any OnDisable of the subtree runs.
  virtual void OnHierarchyDeactivating() {}

  // ---- state ----
  SceneObject& gameObject() const { return *object_; }
  // False only while a component is being made, before it joins its object.
  bool attached() const { return object_ != nullptr; }
  Transform& transform() const;
  const std::string& name() const override;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  // Its Start has run; a class that overrides neither Start nor a per-frame hook counts as started
  // once it first goes live.
  bool started() const { return started_; }
  uint64_t order() const { return order_; }
  // The HookBits of the hooks this component's class overrides.
  uint32_t hookBits() const { return hooks_; }
  // Fetches the lines of the state the engine keeps in every component, with a small subclass's
  // fields (the lifecycle passes over many components read and write them): the first 64 bytes,
  // on one line, or two in a block that does not begin one (see BlockSize).
  [[gnu::always_inline]] static void Prefetch(const Component* c) {
    __builtin_prefetch(c, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 63, 1);
  }

  // Fetches what destroying a component reads: its first four lines (the hooks and destructors of
  // a sprite and a collider read fields on all of them).
  [[gnu::always_inline]] static void PrefetchForDestroy(const Component* c) {
    for (int line = 0; line < 4; ++line) __builtin_prefetch(reinterpret_cast<const char*>(c) + 64 * line, 1);
  }
  // Fetches what freeing a component reads, in two steps: its first two lines; then, once the
  // first has come, the further lines its class reads (see LinesReadWhenFreed).
  [[gnu::always_inline]] static void PrefetchForFree(const Component* c) {
    __builtin_prefetch(c, 1);
    __builtin_prefetch(reinterpret_cast<const char*>(c) + 64, 1);
  }
  [[gnu::always_inline]] static void PrefetchRestForFree(const Component* c) {
    for (unsigned lines = c->linesFreed_ >> 2, line = 2; lines; lines >>= 1, ++line)
      if (lines & 1) __builtin_prefetch(reinterpret_cast<const char*>(c) + 64 * line, 1);
  }

  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  bool CompareTag(std::string_view tag) const;

  // ---- routines (owned by this component) ----
  RoutineHandle StartRoutine(Routine routine);
  // By registered method name (0 or 1 argument); StopRoutine(name) stops only routines started so.
  RoutineHandle StartRoutine(std::string_view method);
  RoutineHandle StartRoutine(std::string_view method, const Value& arg);
  void StopRoutine(const RoutineHandle& h);
  void StopRoutine(std::string_view method);
  void StopAllRoutines();

  // ---- delayed calls by method name, in game time ----
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float firstDelay, float period);
  void CancelInvoke();
  void CancelInvoke(std::string_view method);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view method) const;

 protected:
  // For a class that overrides OnDisable: the class keeps this set while a call now would do
  // nothing (a teardown then need not call it). Heeded only for the class named by its
  // `DisableIdleOwner` alias and the subclasses that keep its OnDisable (kHookDisableMayIdle).
  // Kept with the flags: a teardown reads it on the line it reads of every component.
  void SetDisableIdle(bool idle) { disableIdle_ = idle; }
  // Whether a call of OnDisable now may do something.
  bool DisableMayAct() const {
    return (hooks_ & kHookDisable) && !((hooks_ & kHookDisableMayIdle) && disableIdle_);
  }

 private:
  friend class SceneObject;
  friend class Scene;
  friend class Engine;
  friend class Scheduler;
  friend class HookList;

  static constexpr uint32_t kNotPending = ~uint32_t(0);
  uint32_t& startSlot() { return listSlots_[0]; }  // read only until started_
  // From now on the deactivation passes visit every component of its object (this one runs routines).
  inline void RanRoutines();

  // Everything the lifecycle passes (Start, the per-frame lists, deactivation and teardown) read
  // and write lies, with the class pointer and the object's handle and flags, in 60 bytes: a
  // subclass's first four bytes of fields take the rest of the 64-byte block and line.
  bool live_ : 1 = false;  // OnEnable ran and OnDisable has not
  bool started_ : 1 = false;
  bool enabled_ : 1 = true;
  bool awoken_ : 1 = false;
  bool destroyed_ : 1 = false;  // OnDestroy ran
  bool disableIdle_ : 1 = false;  // see SetDisableIdle
  uint8_t linesFreed_ = 0b1111;  // LinesReadWhenFreed of its class, once attached
  uint32_t hooks_ = 0;
  RoutineRecord* routines_ = nullptr;  // running routines (intrusive list)
  SceneObject* object_ = nullptr;
  uint64_t order_ = 0;
  // Places in the engine's waiting lists. Until started_, [0] is the place among the components
  // waiting for their Start (kNotPending when not waiting). Then [0], [1] and [2] are the places
  // among the additions waiting for the Update, LateUpdate and FixedUpdate lists (a place counts
  // only while that entry names this component: a pass empties the additions at once).
  uint32_t listSlots_[3] = {kNotPending, kNotPending, kNotPending};
};

// Hooks a class overrides, found at compile time from the member types.
template <class T>
constexpr uint32_t ComputeHooks() {
  uint32_t h = 0;
  // A class whose Start names something else (a nested type, overloads) counts as overriding it.
  if constexpr (requires { &T::Start; }) {
    if constexpr (!std::is_same_v<decltype(&T::Start), void (Component::*)()>) h |= kHookStart;
  } else {
    h |= kHookStart;
  }
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) h |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
  using PointerHook = void (Component::*)(const PointerEventData&);
  if constexpr (!std::is_same_v<decltype(&T::OnPointerDown), PointerHook>) h |= kHookPointerDown;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerUp), PointerHook>) h |= kHookPointerUp;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerClick), PointerHook>) h |= kHookPointerClick;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerEnter), PointerHook>) h |= kHookPointerEnter;
  if constexpr (!std::is_same_v<decltype(&T::OnPointerExit), PointerHook>) h |= kHookPointerExit;
  using TriggerHook = void (Component::*)(Collider2D&);
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter2D), TriggerHook> ||
                !std::is_same_v<decltype(&T::OnTriggerStay2D), TriggerHook> ||
                !std::is_same_v<decltype(&T::OnTriggerExit2D), TriggerHook>)
    h |= kHookTrigger;
  using CollisionHook = void (Component::*)(const Collision2D&);
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter2D), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionStay2D), CollisionHook> ||
                !std::is_same_v<decltype(&T::OnCollisionExit2D), CollisionHook>)
    h |= kHookCollision;
  if constexpr (!std::is_same_v<decltype(&T::OnDestroy), void (Component::*)()>) h |= kHookDestroy;
  if constexpr (!std::is_same_v<decltype(&T::OnDisable), void (Component::*)()>) h |= kHookDisable;
  if constexpr (!std::is_same_v<decltype(&T::OnHierarchyDeactivating), void (Component::*)()>) h |= kHookDeactivating;
  if constexpr (requires { typename T::DisableIdleOwner; })
    if constexpr (std::is_same_v<decltype(&T::OnDisable), void (T::DisableIdleOwner::*)()>) h |= kHookDisableMayIdle;
  if constexpr (requires { T::kCollider2D; }) h |= kKindCollider2D;
  if constexpr (requires { T::kRigidbody2D; }) h |= kKindRigidbody2D;
  return h;
}

// The lines of a component's block its destructors read (bit k: the line at byte 64 k), which a
// teardown fetches ahead: as the class tells (`kLinesReadWhenFreed`, heeded only where the alias
// `LinesReadWhenFreedBy` names the class itself, as a subclass may read more), else the first four.
template <class T>
constexpr uint8_t LinesReadWhenFreed() {
  if constexpr (requires { typename T::LinesReadWhenFreedBy; })
    if constexpr (std::is_same_v<typename T::LinesReadWhenFreedBy, T>) {
      static_assert(Component::BlockSize(sizeof(T)) % 64 == 0, "lines are counted from a line's beginning");
      return T::kLinesReadWhenFreed;
    }
  return 0b1111;
}

}  // namespace engine
