#pragma once

#include <memory>
#include <typeindex>
#include <vector>

#include "engine/core/project_settings.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace engine {

class Engine;

namespace detail {
// A small number per system type, the same in every library of the program (types are matched by
// their type_info), for a lookup without hashing.
size_t SystemSlot(std::type_index type);
}  // namespace detail

// An engine module that takes part in the frame (physics, input, tweens, audio, rendering).
// Systems are made on first use through Engine::GetSystem<T>() and live as long as the engine.
class System {
 public:
  virtual ~System() = default;
  // Systems run each phase in ascending order (then creation order); input polls first.
  virtual int order() const { return 0; }
  virtual void OnFixedStep() {}          // after the FixedUpdate hooks of each fixed step
  virtual void OnPoll() {}               // input poll, before Start and Update
  virtual void OnAfterRoutines() {}      // tweens, after delayed calls and routines
  virtual void OnRender() {}             // after LateUpdate
  virtual void OnEndOfFrame() {}         // after end-of-frame routines, before destruction
  virtual void OnPause(bool /*paused*/) {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnQuit() {}               // before the scene is torn down
};

// One engine: the scene, the clocks, routines and delayed calls, and the frame loop.
//
// A frame: (1) fixed steps due by game time: FixedUpdate, systems' fixed step, fixed-step waits;
// (2) input poll; (3) pending Starts; (4) Update; (5) delayed calls, then routines waiting for a
// frame, seconds or a condition; (6) tweens; (7) LateUpdate; (8) render; (9) end-of-frame waits;
// (10) queued destruction.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine the static accessors (Time, the free functions below) use: the latest alive.
  static Engine* current();
  static Engine& get();

  Scene& scene() { return *scene_; }
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  Scheduler& scheduler() { return *scheduler_; }
  // Tags, layers and sorting layers (filled from the scene file).
  ProjectSettings& settings() { return settings_; }

  // One frame of `dt` seconds (game time advances by dt * timeScale, real time by dt).
  void Step(double dt);
  void RunFrames(int frames, double dt);
  // Frames of `dt` until `seconds` have passed (the last frame may be shorter).
  void RunFor(double seconds, double dt = 1.0 / 64);

  template <class S>
  S& GetSystem() {
    const size_t slot = SlotOf<S>();
    if (slot < systemSlots_.size() && systemSlots_[slot]) return static_cast<S&>(*systemSlots_[slot]);
    auto s = std::make_unique<S>();
    S& ref = *s;
    if (slot >= systemSlots_.size()) systemSlots_.resize(slot + 1, nullptr);
    systemSlots_[slot] = s.get();
    AddSystem(std::move(s));
    return ref;
  }
  template <class S>
  S* FindSystem() {
    const size_t slot = SlotOf<S>();
    return slot < systemSlots_.size() ? static_cast<S*>(systemSlots_[slot]) : nullptr;
  }

  // Application life cycle notifications to every enabled component on an active object.
  void SetPaused(bool paused);
  void SetFocused(bool focused);
  bool paused() const { return paused_; }
  // Sets the quitting flag, tells components and systems, then tears the scene down.
  void Quit();
  bool isQuitting() const { return quitting_; }
  // Asked for by the game; the main loop stops and calls Quit.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Component bookkeeping (used by the object model).
  void ComponentWentLive(Component& c);
  void ComponentLeftLive(Component& c);
  void ForgetComponent(Component& c);

 private:
  class HookList;
  template <class S>
  static size_t SlotOf() {
    static const size_t slot = detail::SystemSlot(std::type_index(typeid(S)));
    return slot;
  }
  void AddSystem(std::unique_ptr<System> s);
  void RunStarts();
  // A started component that went live joins the per-frame lists of its hooks.
  [[gnu::always_inline]] inline void JoinHookLists(Component& c);
  static void PrefetchForStart(const Component* c);
  void RunFixedSteps();
  template <class F>
  void ForEachSystem(F&& f);

  TimeState time_;
  ProjectSettings settings_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<HookList> updates_, lateUpdates_, fixedUpdates_;
  // Components waiting for their Start; a component that goes blanks its entry
  // (Component::startSlot). Whether they came in out of order is noted as they come, so that a
  // list in order (the usual case) is not read before the pass.
  std::vector<Component*> pendingStarts_;
  uint64_t lastPendingOrder_ = 0;
  bool pendingOutOfOrder_ = false;
  // How many of them take an Update, LateUpdate and FixedUpdate (room is made for them at once).
  size_t startsWithHook_[3] = {};
  std::vector<std::unique_ptr<System>> systems_;
  std::vector<System*> systemSlots_;  // by SlotOf<S>()
  Engine* previous_ = nullptr;
  bool paused_ = false;
  bool quitting_ = false;
  bool quitRequested_ = false;
  bool torndown_ = false;
};

// Free functions on the current engine's scene.
SceneObject* CreateObject(std::string name, SceneObject* parent = nullptr);
SceneObject* Find(std::string_view name);
void Destroy(Object* object, float delay = 0);
void DestroyImmediate(Object* object);
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent = nullptr);
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         SceneObject* parent = nullptr);

// Runs `f`, logging an exception as an error naming `what` and the object; returns false when
// it threw. Every callback boundary of the engine goes through this.
bool Guarded(const Object* context, const char* what, const std::function<void()>& f);
void LogException(const Object* context, const char* what, const std::exception_ptr& e);
// Guarded without the function object, for the hooks a pass calls for each of many components.
template <class F>
[[gnu::always_inline]] inline bool GuardedCall(const Object* context, const char* what, F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    LogException(context, what, std::current_exception());
    return false;
  }
}

}  // namespace engine
