#include "engine/core/engine.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/core/huge_blocks.h"
#include "engine/core/log.h"

namespace engine {

namespace {
Engine* g_current = nullptr;
}

size_t detail::SystemSlot(std::type_index type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, size_t> slots;
  std::lock_guard<std::mutex> hold(lock);
  return slots.emplace(type, slots.size()).first->second;
}

// Components with their orders, in two arrays of one block: a pass over the components reads
// only theirs (8 bytes an entry), a search reads only the orders.
class HookEntries {
 public:
  HookEntries() = default;
  HookEntries(const HookEntries&) = delete;
  HookEntries& operator=(const HookEntries&) = delete;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  size_t capacity() const { return capacity_; }
  Component** components() const { return components_; }
  const uint64_t* orders() const { return orders_; }

  // The caller made room (capacity).
  void Push(Component* c, uint64_t order) {
    components_[size_] = c;
    orders_[size_] = order;
    ++size_;
  }
  void Reserve(size_t n) {
    if (n <= capacity_) return;
    auto block = std::make_unique_for_overwrite<std::byte[]>(n * (sizeof(Component*) + sizeof(uint64_t)));
    auto* components = reinterpret_cast<Component**>(block.get());
    auto* orders = reinterpret_cast<uint64_t*>(block.get() + n * sizeof(Component*));
    if (size_) {
      std::memcpy(components, components_, size_ * sizeof(Component*));
      std::memcpy(orders, orders_, size_ * sizeof(uint64_t));
    }
    block_ = std::move(block);
    components_ = components;
    orders_ = orders;
    capacity_ = n;
  }
  void Append(const HookEntries& more) {
    if (size_ + more.size_ > capacity_) Reserve(std::max(size_ + more.size_, 2 * capacity_));
    std::memcpy(components_ + size_, more.components_, more.size_ * sizeof(Component*));
    std::memcpy(orders_ + size_, more.orders_, more.size_ * sizeof(uint64_t));
    size_ += more.size_;
  }
  // Drops the blanked entries.
  void DropBlanked() {
    size_t w = 0;
    for (size_t r = 0; r < size_; ++r)
      if (components_[r]) {
        components_[w] = components_[r];
        orders_[w++] = orders_[r];
      }
    size_ = w;
  }
  void clear() { size_ = 0; }
  void swap(HookEntries& o) noexcept {
    std::swap(block_, o.block_);
    std::swap(components_, o.components_);
    std::swap(orders_, o.orders_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }

 private:
  std::unique_ptr<std::byte[]> block_;
  Component** components_ = nullptr;
  uint64_t* orders_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};

// Components taking one per-frame hook, in component order. Additions wait until the next pass
// (what is added during a pass first runs in the next); removals blank their slot at once. A
// component knows its place among the additions (Component::listSlots_), so adding and removing
// stay constant-time however many come in at once.
class Engine::HookList {
 public:
  explicit HookList(int index) : index_(index) {}

  void Add(Component* c) {
    if (Pending(c) || Find(c) != kNone) return;
    const uint64_t order = c->order();
    c->listSlots_[index_] = uint32_t(pending_.size());
    pendingOutOfOrder_ |= order < lastPendingOrder_;
    lastPendingOrder_ = order;
    // Expect makes room for a batch; the growth for others stays out of this path.
    if (pending_.size() == pending_.capacity()) [[unlikely]] Grow();
    pending_.Push(c, order);
  }

  // Room for `more` additions, so that a large batch does not copy the list as it grows.
  void Expect(size_t more) {
    const size_t need = pending_.size() + more;
    if (need > pending_.capacity()) pending_.Reserve(std::max(need, 2 * pending_.capacity()));
  }

  void Remove(Component* c) {
    if (Pending(c)) {
      pending_.components()[c->listSlots_[index_]] = nullptr;
      c->listSlots_[index_] = kNotPending;
      pendingBlanked_ = true;
      return;
    }
    if (const size_t at = Find(c); at != kNone) {
      items_.components()[at] = nullptr;
      ++holes_;
    }
  }

  template <class F>
  void ForEach(const char* hook, F&& call) {
    Flush();
    const size_t n = items_.size();
    size_t i = 0;
    while (i < n) {
      try {
        for (; i < n; ++i) {
          // Components lie apart in memory: the ones a few places ahead are fetched meanwhile.
          if (i + kAhead < n) __builtin_prefetch(items_.components()[i + kAhead]);
          Component* c = items_.components()[i];
          if (c) call(c);
        }
      } catch (...) {
        LogException(items_.components()[i], hook, std::current_exception());
        ++i;
      }
    }
  }

  size_t size() const { return items_.size() - holes_ + pending_.size(); }

 private:
  static constexpr size_t kNone = ~size_t(0);

  [[gnu::noinline]] void Grow() { pending_.Reserve(2 * pending_.capacity() + 16); }

  bool Pending(const Component* c) const {
    const uint32_t at = c->listSlots_[index_];
    return at < pending_.size() && pending_.components()[at] == c;
  }

  // The place of a listed component, or kNone.
  size_t Find(const Component* c) const {
    // Components join in creation order mostly: a later one than the last is not listed.
    const uint64_t order = c->order();
    const uint64_t* orders = items_.orders();
    if (items_.empty() || order > orders[items_.size() - 1]) return kNone;
    const size_t at = size_t(std::lower_bound(orders, orders + items_.size(), order) - orders);
    return (at < items_.size() && items_.components()[at] == c) ? at : kNone;
  }

  // Puts the entries from `from` on in order, and merges them with those before (in order).
  void Order(HookEntries& list, size_t from) {
    scratch_.clear();
    for (size_t k = 0; k < list.size(); ++k) scratch_.push_back({list.orders()[k], list.components()[k]});
    const auto less = [](const Slot& a, const Slot& b) { return a.order < b.order; };
    std::sort(scratch_.begin() + long(from), scratch_.end(), less);
    std::inplace_merge(scratch_.begin(), scratch_.begin() + long(from), scratch_.end(), less);
    list.clear();
    for (const Slot& s : scratch_) list.Push(s.c, s.order);
  }

  void Flush() {
    if (holes_) {
      items_.DropBlanked();
      holes_ = 0;
    }
    if (!pending_.empty()) {
      // Every addition is taken in; emptying the list ends their places (no component is read).
      // They mostly come in order (creation order) and stay: the list is read here only when not.
      if (std::exchange(pendingBlanked_, false)) pending_.DropBlanked();
      if (std::exchange(pendingOutOfOrder_, false)) Order(pending_, 0);
      if (items_.empty()) {
        items_.swap(pending_);  // the first pass after a load: nothing to merge with
      } else if (!pending_.empty()) {  // (every addition may have gone again)
        const size_t mid = items_.size();
        items_.Append(pending_);
        if (items_.orders()[mid] < items_.orders()[mid - 1]) Order(items_, mid);
      }
      pending_.clear();
      lastPendingOrder_ = 0;
    }
  }

  struct Slot {
    uint64_t order;
    Component* c;
  };
  static constexpr uint32_t kNotPending = Component::kNotPending;
  static constexpr size_t kAhead = 16;
  HookEntries items_;
  HookEntries pending_;
  std::vector<Slot> scratch_;  // for putting entries in order, kept for its room
  size_t holes_ = 0;
  uint64_t lastPendingOrder_ = 0;  // of the latest addition
  bool pendingBlanked_ = false, pendingOutOfOrder_ = false;
  int index_;
};

Engine::Engine()
    : scheduler_(std::make_unique<Scheduler>(time_)),
      updates_(std::make_unique<HookList>(0)),
      lateUpdates_(std::make_unique<HookList>(1)),
      fixedUpdates_(std::make_unique<HookList>(2)) {
  previous_ = g_current;
  g_current = this;
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  if (!torndown_) Quit();
  scene_.reset();
  scheduler_.reset();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::current() { return g_current; }

Engine& Engine::get() {
  if (!g_current) throw std::logic_error("no engine is running");
  return *g_current;
}

void Engine::JoinHookLists(Component& c) {
  if (c.hooks_ & kHookUpdate) updates_->Add(&c);
  if (c.hooks_ & kHookLateUpdate) lateUpdates_->Add(&c);
  if (c.hooks_ & kHookFixedUpdate) fixedUpdates_->Add(&c);
}

void Engine::ComponentWentLive(Component& c) {
  if (!c.started_) {
    // A class with no Start and no per-frame hook has nothing to wait for: it starts at once
    // (the Start pass need not visit it).
    if (!(c.hooks_ & (kHookStart | kHookUpdate | kHookLateUpdate | kHookFixedUpdate))) {
      c.started_ = true;
      return;
    }
    if (c.startSlot() == Component::kNotPending) {
      c.startSlot() = uint32_t(pendingStarts_.size());
      pendingOutOfOrder_ |= c.order() < lastPendingOrder_;
      lastPendingOrder_ = c.order();
      pendingStarts_.push_back(&c);
      startsWithHook_[0] += (c.hooks_ & kHookUpdate) != 0;
      startsWithHook_[1] += (c.hooks_ & kHookLateUpdate) != 0;
      startsWithHook_[2] += (c.hooks_ & kHookFixedUpdate) != 0;
    }
    return;
  }
  JoinHookLists(c);
}

void Engine::ComponentLeftLive(Component& c) {
  if (c.hooks_ & kHookUpdate) updates_->Remove(&c);
  if (c.hooks_ & kHookLateUpdate) lateUpdates_->Remove(&c);
  if (c.hooks_ & kHookFixedUpdate) fixedUpdates_->Remove(&c);
}

void Engine::ForgetComponent(Component& c) {
  ComponentLeftLive(c);
  // (Once started, the slot is its place among the Update additions.)
  if (!c.started_ && c.startSlot() != Component::kNotPending) {
    pendingStarts_[c.startSlot()] = nullptr;
    c.startSlot() = Component::kNotPending;
  }
}

// Every line the Start pass touches: the first 64 bytes of the component (the class pointer, the
// flags and the list places).
void Engine::PrefetchForStart(const Component* c) {
  if (c) Component::Prefetch(c);  // (blanked: it went before its Start)
}

void Engine::RunStarts() {
  // Starts queued while starting run in this same phase, in component order: each batch is what
  // was queued before it began. What a Start destroys keeps its memory until the phase ends.
  if (pendingStarts_.empty()) return;
  constexpr size_t kStartsAhead = 16;  // components lie apart: the ones ahead are fetched meanwhile
  Scene::MemoryHold hold(*scene_);
  // The entries before `done` were taken (their components no longer name them); they are left
  // as they are, as the list is emptied at the end.
  size_t done = 0;
  try {
    for (size_t begin = 0; begin < pendingStarts_.size();) {
      updates_->Expect(std::exchange(startsWithHook_[0], 0));
      lateUpdates_->Expect(std::exchange(startsWithHook_[1], 0));
      fixedUpdates_->Expect(std::exchange(startsWithHook_[2], 0));
      if (std::exchange(pendingOutOfOrder_, false)) {
        // The blanked entries go, the others are put in order (every one is here: read its order).
        const auto first = pendingStarts_.begin() + long(begin);
        pendingStarts_.erase(std::remove(first, pendingStarts_.end(), nullptr), pendingStarts_.end());
        std::sort(first, pendingStarts_.end(),
                  [](const Component* a, const Component* b) { return a->order() < b->order(); });
        for (size_t k = begin; k < pendingStarts_.size(); ++k) pendingStarts_[k]->startSlot() = uint32_t(k);
      }
      lastPendingOrder_ = 0;  // what the Starts queue forms the next batch
      const size_t end = pendingStarts_.size();
      for (size_t k = begin; k < end; ++k) {
        if (k + kStartsAhead < end) PrefetchForStart(pendingStarts_[k + kStartsAhead]);
        Component* c = pendingStarts_[k];  // blanked if it went meanwhile
        done = k + 1;
        if (!c) continue;
        c->startSlot() = Component::kNotPending;
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        GuardedCall(c, "Start", [c] { c->Start(); });
        if (c->alive() && c->live_) JoinHookLists(*c);  // (started: what ComponentWentLive does)
      }
      begin = end;
    }
  } catch (...) {
    // (Out of memory, a log that fails.) No taken entry stays for a later pass to follow into a
    // freed component.
    std::fill(pendingStarts_.begin(), pendingStarts_.begin() + long(done), nullptr);
    throw;
  }
  pendingStarts_.clear();
  lastPendingOrder_ = 0;
}

void Engine::AddSystem(std::unique_ptr<System> s) {
  const int order = s->order();
  auto at = std::find_if(systems_.begin(), systems_.end(),
                         [order](const std::unique_ptr<System>& x) { return x->order() > order; });
  systems_.insert(at, std::move(s));
}

template <class F>
void Engine::ForEachSystem(F&& f) {
  // A system made during the phase joins from the next one.
  System* list[32];
  std::vector<System*> more;
  const size_t n = systems_.size();
  System** snap = list;
  if (n > 32) {
    more.resize(n);
    snap = more.data();
  }
  for (size_t i = 0; i < n; ++i) snap[i] = systems_[i].get();
  for (size_t i = 0; i < n; ++i) {
    System* s = snap[i];
    try {
      f(*s);
    } catch (...) {
      LogException(nullptr, "engine system", std::current_exception());
    }
  }
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime;
  if (step <= 0) return;
  while (time_.fixedTime + step <= time_.time + 1e-7) {
    time_.fixedTime += step;
    ++time_.fixedStepCount;
    const double frameDelta = time_.deltaTime;
    time_.deltaTime = step;
    time_.inFixedStep = true;
    time_.phase = FramePhase::FixedStep;
    fixedUpdates_->ForEach("FixedUpdate", [](Component* c) { c->FixedUpdate(); });
    ForEachSystem([](System& s) { s.OnFixedStep(); });
    scheduler_->RunFixedStep();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
}

void Engine::Step(double dt) {
  if (torndown_) return;
  if (dt < 0) dt = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.unscaledTime += dt;
  time_.realtimeSinceStartup += dt;
  time_.time += time_.deltaTime;

  RunFixedSteps();
  time_.phase = FramePhase::Input;
  ForEachSystem([](System& s) { s.OnPoll(); });
  time_.phase = FramePhase::Start;
  RunStarts();
  time_.phase = FramePhase::Update;
  updates_->ForEach("Update", [](Component* c) { c->Update(); });
  time_.phase = FramePhase::FrameWaits;
  scheduler_->RunFrameWaits();
  time_.phase = FramePhase::Tweens;
  ForEachSystem([](System& s) { s.OnAfterRoutines(); });
  time_.phase = FramePhase::LateUpdate;
  lateUpdates_->ForEach("LateUpdate", [](Component* c) { c->LateUpdate(); });
  time_.phase = FramePhase::Render;
  ForEachSystem([](System& s) { s.OnRender(); });
  time_.phase = FramePhase::EndOfFrame;
  scheduler_->RunEndOfFrame();
  ForEachSystem([](System& s) { s.OnEndOfFrame(); });
  time_.phase = FramePhase::Destroy;
  scene_->ProcessDestroyQueue();
  detail::ReleaseKeptHugeBlocks();
  time_.phase = FramePhase::Idle;
}

void Engine::RunFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Step(dt);
}

void Engine::RunFor(double seconds, double dt) {
  double left = seconds;
  while (left > 1e-9) {
    const double d = std::min(dt, left);
    Step(d);
    left -= d;
  }
}

namespace {
template <class F>
void ForEachLive(Scene& scene, F&& f) {
  std::vector<Ref<Component>> live;
  scene.ForEachObject(false, [&](SceneObject& o) {
    for (Component* c : o.components())
      if (c->isActiveAndEnabled()) live.emplace_back(c);
  });
  for (const Ref<Component>& r : live)
    if (Component* c = r.get()) f(*c);
}
}  // namespace

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  ForEachLive(*scene_, [&](Component& c) { Guarded(&c, "OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
  ForEachSystem([&](System& s) { s.OnPause(paused); });
}

void Engine::SetFocused(bool focused) {
  ForEachLive(*scene_, [&](Component& c) { Guarded(&c, "OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
  ForEachSystem([&](System& s) { s.OnFocus(focused); });
}

void Engine::Quit() {
  if (torndown_) return;
  quitting_ = true;
  ForEachLive(*scene_, [](Component& c) { GuardedCall(&c, "OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
  ForEachSystem([](System& s) { s.OnQuit(); });
  scene_->DestroyAll();
  scheduler_->Clear();
  torndown_ = true;
}

// ---- free functions ----

SceneObject* CreateObject(std::string name, SceneObject* parent) {
  return Engine::get().scene().CreateObject(std::move(name), parent);
}
SceneObject* Find(std::string_view name) { return Engine::get().scene().Find(name); }
void Destroy(Object* object, float delay) { Engine::get().scene().Destroy(object, delay); }
void DestroyImmediate(Object* object) { Engine::get().scene().DestroyImmediate(object); }
SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
  return Engine::get().scene().Instantiate(original, parent);
}
SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, SceneObject* parent) {
  return Engine::get().scene().Instantiate(original, position, rotation, parent);
}

void LogException(const Object* context, const char* what, const std::exception_ptr& e) {
  std::string msg;
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    if (dynamic_cast<const std::out_of_range*>(&ex)) msg = std::string("out of range: ") + ex.what();
    else if (dynamic_cast<const MissingReferenceError*>(&ex)) msg = std::string("missing reference: ") + ex.what();
    else msg = std::string("error: ") + ex.what();
  } catch (...) {
    msg = "unknown error";
  }
  std::string where;
  if (context && context->alive()) where = " in " + context->GetType().name() + " on '" + context->name() + "'";
  Debug::LogError(std::string("Exception") + where + " (" + what + "): " + msg);
}

bool Guarded(const Object* context, const char* what, const std::function<void()>& f) {
  return GuardedCall(context, what, f);
}

}  // namespace engine
