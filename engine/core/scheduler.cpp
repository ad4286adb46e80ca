#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
// Times that should be equal after float accumulation compare equal within this margin.
constexpr double kTimeEpsilon = 1e-7;

enum Phase { kPhaseFrame = 0, kPhaseEnd = 1, kPhaseFixed = 2 };
}  // namespace

// ---- Routine and its awaiters ----

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = std::exchange(o.h_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) { return NestedAwaiter{nested.release()}; }
Routine::NestedAwaiter Routine::promise_type::await_transform(Routine& nested) { return NestedAwaiter{nested.release()}; }

void Routine::NestedAwaiter::await_suspend(Handle parent) {
  RoutineRecord* r = parent.promise().record;
  child.promise().record = r;
  r->stack.push_back(child);
  r->top = child;
  r->wait = WaitKind::Run;
}

bool RoutineHandle::running() const { return record_ && !record_->finished && !record_->stopRequested; }

static Scheduler& SchedulerOf(Routine::Handle h) { return *h.promise().record->scheduler; }

void RoutineHandle::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = *h.promise().record;
  SchedulerOf(h).SetWait(r, WaitKind::Routine);
  r.other = record_;
}

void AsyncAwaiter::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = *h.promise().record;
  SchedulerOf(h).SetWait(r, WaitKind::Async);
  r.op = op;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SetWait(*h.promise().record, WaitKind::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SetWait(*h.promise().record, WaitKind::RealSeconds, seconds);
}
void WaitForFrame::await_suspend(Routine::Handle h) const { SchedulerOf(h).SetWait(*h.promise().record, WaitKind::Frame); }
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SetWait(*h.promise().record, WaitKind::EndOfFrame);
}
void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  SchedulerOf(h).SetWait(*h.promise().record, WaitKind::FixedStep);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = *h.promise().record;
  SchedulerOf(h).SetWait(r, WaitKind::Until);
  r.predicate = predicate;
}
void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = *h.promise().record;
  SchedulerOf(h).SetWait(r, WaitKind::While);
  r.predicate = predicate;
}

// ---- Scheduler ----

Scheduler::~Scheduler() { Clear(); }

void Scheduler::SetWait(RoutineRecord& r, WaitKind kind, double seconds) {
  r.wait = kind;
  r.startFrame = time_.frameCount;
  if (r.predicate) r.predicate = nullptr;
  if (r.op) r.op.reset();
  if (r.other) r.other.reset();
  switch (kind) {
    case WaitKind::Seconds: r.until = time_.time + seconds; break;
    case WaitKind::RealSeconds: r.until = time_.realtimeSinceStartup + seconds; break;
    case WaitKind::EndOfFrame:
      r.target = time_.phase == FramePhase::EndOfFrame ? time_.frameCount + 1 : time_.frameCount;
      break;
    case WaitKind::FixedStep: r.target = time_.fixedStepCount + 1; break;
    default: break;
  }
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  auto rec = std::make_shared<RoutineRecord>();
  rec->scheduler = this;
  rec->owner = owner;
  rec->ownerLife = owner->life();
  rec->name = std::move(name);
  h.promise().record = rec.get();
  rec->stack.push_back(h);
  rec->top = h;
  routines_.push_back(rec);
  rec->nextOfOwner = owner->routines_;
  if (owner->routines_) owner->routines_->prevOfOwner = rec.get();
  owner->routines_ = rec.get();
  Resume(*rec);
  return RoutineHandle(rec);
}

void Scheduler::Resume(RoutineRecord& r) {
  ++r.executing;
  while (r.top && !r.stopRequested) {
    Routine::Handle h = r.top;
    r.wait = WaitKind::Run;
    h.resume();
    if (h.promise().error) {
      std::exception_ptr e = std::exchange(h.promise().error, nullptr);
      Object* owner = r.ownerLife && r.ownerLife->target ? r.owner : nullptr;
      const std::string what = r.name.empty() ? std::string("routine") : "routine " + r.name;
      LogException(owner, what.c_str(), e);
      r.stopRequested = true;
      break;
    }
    if (h.done()) {
      h.destroy();
      r.stack.pop_back();
      r.top = r.stack.empty() ? Routine::Handle{} : r.stack.back();
      continue;  // the awaiting parent (if any) goes on at once
    }
    if (r.wait == WaitKind::Run) continue;  // a nested routine was pushed
    break;
  }
  --r.executing;
  if (r.executing == 0 && (!r.top || r.stopRequested)) Destroy(r);
}

void Scheduler::Destroy(RoutineRecord& r) {
  if (r.finished) return;
  r.finished = true;
  ++finishedCount_;
  // Frames are freed top first; destructors of their locals may run game code.
  std::vector<Routine::Handle> frames;
  frames.swap(r.stack);
  r.top = {};
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
  r.predicate = nullptr;
  r.op.reset();
  r.other.reset();
  Unlink(r);
}

void Scheduler::Unlink(RoutineRecord& r) {
  if (r.prevOfOwner) r.prevOfOwner->nextOfOwner = r.nextOfOwner;
  else if (r.ownerLife && r.ownerLife->target && r.owner->routines_ == &r) r.owner->routines_ = r.nextOfOwner;
  if (r.nextOfOwner) r.nextOfOwner->prevOfOwner = r.prevOfOwner;
  r.prevOfOwner = r.nextOfOwner = nullptr;
}

void Scheduler::Stop(const RoutineHandle& h) {
  RoutineRecord* r = h.record().get();
  if (!r || r->finished) return;
  r->stopRequested = true;
  if (r->executing == 0) Destroy(*r);
}

void Scheduler::StopNamed(const Component* owner, std::string_view name) {
  if (!owner) return;
  for (RoutineRecord* r = owner->routines_; r;) {
    RoutineRecord* next = r->nextOfOwner;
    if (!r->finished && r->name == name) {
      r->stopRequested = true;
      if (r->executing == 0) Destroy(*r);
    }
    r = next;
  }
}

void Scheduler::StopAll(const Component* owner) {
  if (!owner) return;
  for (RoutineRecord* r = owner->routines_; r;) {
    RoutineRecord* next = r->nextOfOwner;
    if (!r->finished) {
      r->stopRequested = true;
      if (r->executing == 0) Destroy(*r);
    }
    r = next;
  }
}

size_t Scheduler::routineCount() const {
  return size_t(std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return !r->finished; }));
}

bool Scheduler::Ready(RoutineRecord& r, int phase) {
  const bool later = time_.frameCount > r.startFrame;
  switch (r.wait) {
    case WaitKind::Frame: return phase == kPhaseFrame && later;
    case WaitKind::Seconds: return phase == kPhaseFrame && later && time_.time + kTimeEpsilon >= r.until;
    case WaitKind::RealSeconds:
      return phase == kPhaseFrame && later && time_.realtimeSinceStartup + kTimeEpsilon >= r.until;
    case WaitKind::EndOfFrame: return phase == kPhaseEnd && time_.frameCount >= r.target;
    case WaitKind::FixedStep: return phase == kPhaseFixed && time_.fixedStepCount >= r.target;
    case WaitKind::Until:
    case WaitKind::While: {
      if (phase != kPhaseFrame || !later) return false;
      bool value = false;
      Object* owner = r.ownerLife && r.ownerLife->target ? r.owner : nullptr;
      if (!Guarded(owner, "routine condition", [&] { value = r.predicate(); })) {
        r.stopRequested = true;
        Destroy(r);
        return false;
      }
      return r.wait == WaitKind::Until ? value : !value;
    }
    case WaitKind::Async: return phase == kPhaseFrame && later && (!r.op || r.op->isDone());
    case WaitKind::Routine: return phase == kPhaseFrame && (!r.other || r.other->finished || r.other->stopRequested);
    case WaitKind::Run: return false;
  }
  return false;
}

void Scheduler::RunPhase(int phase) {
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // Records are owned by the list and freed only by Compact below, so a raw pointer is safe
    // even when a resumed routine starts others (which may grow the list).
    RoutineRecord* r = routines_[i].get();
    // An owner's routines are stopped before it is freed, so a live record has a live owner.
    if (r->finished || r->stopRequested || r->executing) continue;
    if (Ready(*r, phase)) Resume(*r);
  }
  Compact();
}

void Scheduler::Compact() {
  if (finishedCount_ == 0) return;
  finishedCount_ = 0;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->finished; }),
                  routines_.end());
}

void Scheduler::RunFixedStep() { RunPhase(kPhaseFixed); }

void Scheduler::RunFrameWaits() {
  RunInvokes();
  RunPhase(kPhaseFrame);
}

void Scheduler::RunEndOfFrame() { RunPhase(kPhaseEnd); }

void Scheduler::Invoke(Component* owner, std::string method, double delay, double period) {
  InvokeRecord rec;
  rec.owner = owner;
  rec.ownerLife = owner->life();
  rec.method = std::move(method);
  rec.due = time_.time + (delay > 0 ? delay : 0);
  rec.period = period;
  rec.scheduledFrame = time_.frameCount;
  rec.order = invokeOrder_++;
  invokes_.push_back(std::move(rec));
}

void Scheduler::RunInvokes() {
  if (invokes_.empty()) return;
  struct Due {
    double due;
    uint64_t order;
    size_t index;
  };
  std::vector<Due> due;
  const size_t n = invokes_.size();
  for (size_t i = 0; i < n; ++i) {
    const InvokeRecord& r = invokes_[i];
    if (r.cancelled || !r.ownerLife || !r.ownerLife->target) continue;
    if (time_.frameCount <= r.scheduledFrame || r.lastFiredFrame == time_.frameCount) continue;
    if (time_.time + kTimeEpsilon >= r.due) due.push_back({r.due, r.order, i});
  }
  std::sort(due.begin(), due.end(), [](const Due& a, const Due& b) {
    return a.due != b.due ? a.due < b.due : a.order < b.order;
  });
  for (const Due& d : due) {
    InvokeRecord& r = invokes_[d.index];
    if (r.cancelled || !r.ownerLife || !r.ownerLife->target) continue;
    Component* owner = r.owner;
    const std::string method = r.method;
    if (r.period >= 0) {
      r.due += r.period;
      r.lastFiredFrame = time_.frameCount;
    } else {
      r.cancelled = true;
    }
    const MethodInfo* m = owner->GetType().FindMethod(method, 0);
    if (!m) continue;
    MethodResult res;
    Guarded(owner, m->name.c_str(), [&] { res = m->call(owner, {}); });
    if (res.routine && owner->alive() && owner->gameObject().activeInHierarchy())
      Start(owner, std::move(*res.routine), method);
  }
  invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(),
                                [](const InvokeRecord& r) { return r.cancelled || !r.ownerLife || !r.ownerLife->target; }),
                 invokes_.end());
}

void Scheduler::CancelInvoke(const Component* owner) {
  for (InvokeRecord& r : invokes_)
    if (r.owner == owner) r.cancelled = true;
}

void Scheduler::CancelInvoke(const Component* owner, std::string_view method) {
  for (InvokeRecord& r : invokes_)
    if (r.owner == owner && r.method == method) r.cancelled = true;
}

bool Scheduler::IsInvoking(const Component* owner) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](const InvokeRecord& r) { return r.owner == owner && !r.cancelled; });
}

bool Scheduler::IsInvoking(const Component* owner, std::string_view method) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeRecord& r) {
    return r.owner == owner && !r.cancelled && r.method == method;
  });
}

void Scheduler::Clear() {
  for (auto& r : routines_)
    if (!r->finished) {
      r->stopRequested = true;
      if (r->executing == 0) Destroy(*r);
    }
  routines_.clear();
  invokes_.clear();
}

}  // namespace engine
