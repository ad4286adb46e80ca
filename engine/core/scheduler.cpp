#include "engine/core/scheduler.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>

#include "engine/core/block_pool.h"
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

namespace {

// Size classes of 64 bytes (cache lines) up to 1 KiB.
using RoutineBlocks = detail::BlockPool<64, 16>;

// Never destroyed: frames may be freed during static destruction.
RoutineBlocks& RoutinePool() {
  static auto* blocks = new RoutineBlocks;
  return *blocks;
}
// Frames apart from the records' other blocks (made at the same starts), so that the frames of
// routines started one after another lie back to back.
RoutineBlocks& FramePool() {
  static auto* blocks = new RoutineBlocks;
  return *blocks;
}

}  // namespace

void* detail::AllocateRoutineBlock(std::size_t size) { return RoutinePool().Allocate(size); }
void detail::FreeRoutineBlock(void* block, std::size_t size) noexcept { RoutinePool().Release(block, size); }

namespace {
// A frame's block: the state of a record (made for every frame; used once a routine is started
// with it), then the frame. The block's start is aligned to a cache line: the state and a frame of
// up to 48 bytes share that line.
constexpr std::size_t kFrameAt = sizeof(RoutineRecord);

RoutineRecord* StateOfFrame(void* frame) {
  return reinterpret_cast<RoutineRecord*>(static_cast<unsigned char*>(frame) - kFrameAt);
}

// A record for the routine whose outermost frame is h (a frame made by Routine's promise, never
// started).
RoutineRecord* NewRecord(Routine::Handle h) {
  RoutineRecord* r = StateOfFrame(h.address());
  auto* cold = new detail::RoutineRecordCold;
  cold->blockSize = static_cast<uint32_t>(r->startFrame);  // kept there until now
  cold->state = r;
  h.promise().record = cold;
  r->startFrame = 0;
  r->recordGone = false;
  return r;
}
}  // namespace

void* detail::AllocateFrame(std::size_t size) {
  const std::size_t block = size + kFrameAt;
  auto* r = ::new (FramePool().Allocate(block)) RoutineRecord;
  r->recordGone = true;
  r->startFrame = block;
  return reinterpret_cast<unsigned char*>(r) + kFrameAt;
}

void detail::FreeFrame(void* frame, std::size_t size) noexcept {
  RoutineRecord* r = StateOfFrame(frame);
  // With a record, the scheduler has moved its cold part's address out of the frame already.
  if (r->recordGone) FramePool().Release(r, size + kFrameAt);
}

void detail::Retain(RoutineRecord* r) { ++r->cold().refs; }
void detail::Release(RoutineRecord* r) {
  RoutineRecord::Cold& cold = r->cold();
  if (--cold.refs != 0) return;
  const std::size_t block = cold.blockSize;
  delete &cold;
  if (r->frameGone) FramePool().Release(r, block);
  else r->recordGone = true;
}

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

void Routine::promise_type::unhandled_exception() { record->error = std::current_exception(); }

Routine::NestedAwaiter Routine::promise_type::await_transform(Routine&& nested) { return NestedAwaiter{nested.release()}; }
Routine::NestedAwaiter Routine::promise_type::await_transform(Routine& nested) { return NestedAwaiter{nested.release()}; }

Object* RoutineRecord::liveOwner() const {
  const Ownership& o = *cold().ownership;
  return o.life && o.life->target ? o.owner : nullptr;
}

const std::string& RoutineRecord::name() const {
  static const std::string none;
  return more() ? more()->name : none;
}

namespace {
RoutineRecord& RecordOf(Routine::Handle h) { return *h.promise().record->state; }

// What the last wait left (a condition, a request, a routine), cleared when the next begins.
[[gnu::noinline]] void ClearExtras(RoutineRecord& r) {
  r.extras = false;
  if (!r.more()) return;
  r.more()->predicate = nullptr;
  r.more()->op.reset();
  r.more()->other.reset();
}

// The awaiters of waits that keep something: the last one's goes first, and the kind is stated
// last (what throws leaves no wait stated).
RoutineRecord& BeginExtras(Routine::Handle h) {
  RoutineRecord& r = RecordOf(h);
  if (r.extras) ClearExtras(r);
  return r;
}
}  // namespace

void Routine::NestedAwaiter::await_suspend(Handle parent) {
  detail::RoutineRecordCold* cold = parent.promise().record;
  RoutineRecord* r = cold->state;
  child.promise().record = cold;
  r->extra().parents.push_back(parent);
  cold->top = child;
  r->nested = true;
  detail::statedWait = WaitKind::Run;
}

bool RoutineHandle::running() const { return record_ && !record_->finished && !record_->stopRequested; }

void RoutineHandle::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = BeginExtras(h);
  r.extra().other = record_;
  r.extras = true;
  detail::statedWait = WaitKind::Routine;
}

void AsyncAwaiter::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = BeginExtras(h);
  r.extra().op = op;
  r.extras = true;
  detail::statedWait = WaitKind::Async;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  h.promise().record->until = seconds;
  detail::statedWait = WaitKind::Seconds;
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  h.promise().record->until = seconds;
  detail::statedWait = WaitKind::RealSeconds;
}
void WaitForEndOfFrame::await_suspend(Routine::Handle) const { detail::statedWait = WaitKind::EndOfFrame; }
void WaitForFixedUpdate::await_suspend(Routine::Handle) const { detail::statedWait = WaitKind::FixedStep; }
void WaitUntil::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = BeginExtras(h);
  r.extra().predicate = predicate;
  r.extras = true;
  detail::statedWait = WaitKind::Until;
}
void WaitWhile::await_suspend(Routine::Handle h) const {
  RoutineRecord& r = BeginExtras(h);
  r.extra().predicate = predicate;
  r.extras = true;
  detail::statedWait = WaitKind::While;
}

// ---- wait lists ----

namespace {
bool EarlierDue(const double au, uint64_t aseq, const double bu, uint64_t bseq) {
  return au != bu ? au < bu : aseq < bseq;
}
// A routine that ended no longer waits; its entry only keeps the record alive.
bool Ended(const RoutineRecord& r) { return r.finished; }

// The whole state in one load or store (its first byte is the word's low byte).
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(detail::RoutineState) == 8 && offsetof(detail::RoutineState, executing) == 1 &&
              offsetof(detail::RoutineState, finished) == 2 && offsetof(detail::RoutineState, stopRequested) == 3 &&
              offsetof(detail::RoutineState, nested) == 4 && offsetof(detail::RoutineState, extras) == 5);
constexpr uint64_t StateWord(WaitKind wait, uint8_t executing) { return uint64_t(uint8_t(wait)) | uint64_t(executing) << 8; }
bool StateIs(const RoutineRecord& r, uint64_t expected) {
  uint64_t state;
  std::memcpy(&state, static_cast<const detail::RoutineState*>(&r), 8);
  return state == expected;
}
void SetState(RoutineRecord& r, uint64_t state) { std::memcpy(static_cast<void*>(static_cast<detail::RoutineState*>(&r)), &state, 8); }
// Waiting for a frame, with nothing else set: not running, not ended or stopped, its outermost
// frame on top, no condition or request kept.
constexpr uint64_t kPlainFrameWait = StateWord(WaitKind::Frame, 0);
// The same while its step runs.
constexpr uint64_t kPlainRunning = StateWord(WaitKind::Run, 1);
}  // namespace

void Scheduler::TimerHeap::Push(Timed t) {
  heap.push_back(t);
  std::push_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) {
    return EarlierDue(b.until, b.seq, a.until, a.seq);
  });
}

Scheduler::Timed Scheduler::TimerHeap::Pop() {
  std::pop_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) {
    return EarlierDue(b.until, b.seq, a.until, a.seq);
  });
  Timed t = heap.back();
  heap.pop_back();
  return t;
}

void Scheduler::TimerHeap::DropStale() {
  std::erase_if(heap, [](const Timed& t) {
    if (!Ended(*t.record)) return false;
    detail::Release(t.record);
    return true;
  });
  std::make_heap(heap.begin(), heap.end(), [](const Timed& a, const Timed& b) {
    return EarlierDue(b.until, b.seq, a.until, a.seq);
  });
  stale = 0;
}

void Scheduler::WaitList::DropStale() {
  size_t kept = 0;
  for (const Waiting& w : list) {
    if (Ended(*w.record)) detail::Release(w.record);
    else list[kept++] = w;
  }
  list.truncate(kept);
  stale = 0;
}

// ---- Scheduler ----

Scheduler::~Scheduler() { Clear(); }

void Scheduler::File(RoutineRecord& r, bool entry) {
  const WaitKind kind = r.wait;
  RoutineRecord::Cold& c = r.cold();
  r.startFrame = time_.frameCount;
  if (!entry) ++c.refs;
  switch (kind) {
    case WaitKind::Frame:
    case WaitKind::Seconds:
    case WaitKind::RealSeconds:
    case WaitKind::EndOfFrame:
    case WaitKind::FixedStep:
      if (r.extras) ClearExtras(r);
      break;
    default: break;
  }
  switch (kind) {
    case WaitKind::Frame:
      if (entry) KeepFrameWait(&r);
      else PushFrameWait(&r);
      break;
    case WaitKind::Seconds:
      c.until = time_.time + c.until;
      timers_.Push({c.until, c.seq, &r});
      break;
    case WaitKind::RealSeconds:
      c.until = time_.realtimeSinceStartup + c.until;
      realTimers_.Push({c.until, c.seq, &r});
      break;
    case WaitKind::EndOfFrame:
      c.target = time_.phase == FramePhase::EndOfFrame ? time_.frameCount + 1 : time_.frameCount;
      ends_.list.push_back({&r});
      break;
    case WaitKind::FixedStep:
      c.target = time_.fixedStepCount + 1;
      fixed_.list.push_back({&r});
      break;
    case WaitKind::Until:
    case WaitKind::While:
    case WaitKind::Async:
    case WaitKind::Routine: polled_.list.push_back({&r}); break;
    case WaitKind::Run: detail::Release(&r); break;  // not a wait (never filed so)
  }
}

RoutineHandle Scheduler::Start(Component* owner, Routine routine, std::string name) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  RoutinePtr rec(NewRecord(h));
  RoutineRecord::Cold& c = rec->cold();
  c.seq = nextSeq_++;
  c.ownership.reset(new RoutineRecord::Ownership{owner, owner->life(), nullptr, owner->routines_, nullptr});
  if (!name.empty()) rec->extra().name = std::move(name);
  c.top = h;
  ++running_;
  if (owner->routines_) owner->routines_->cold().ownership->prev = rec.get();
  owner->routines_ = rec.get();
  owner->RanRoutines();
  Resume(*rec, false);
  return RoutineHandle(std::move(rec));
}

namespace {
WaitKind TakeStatedWait() { return std::exchange(detail::statedWait, WaitKind::Run); }

// Off the path of a plain resume: an error escaped the step.
[[gnu::cold, gnu::noinline]] void LogRoutineError(RoutineRecord& r) {
  std::exception_ptr e = std::exchange(r.cold().error, nullptr);
  Object* owner = r.liveOwner();
  const std::string what = r.name().empty() ? std::string("routine") : "routine " + r.name();
  LogException(owner, what.c_str(), e);
  r.stopRequested = true;
  r.wait = WaitKind::Run;  // whatever the step stated, it waits for nothing
}

// A frame ran to its end: the awaiting parent, if any, is next.
[[gnu::noinline]] void PopFrame(RoutineRecord& r, Routine::Handle h) {
  RoutineRecord::Cold& c = r.cold();
  if (!r.hasParents()) {
    r.ForgetFrame();
    h.destroy();
    c.top = {};
  } else {
    h.destroy();
    c.top = r.more()->parents.back();
    r.more()->parents.pop_back();
    r.nested = !r.more()->parents.empty();
  }
}
}  // namespace

// Steps the routine until it waits, ends or is stopped. The first step is written out for the
// common case (a step that reaches a wait); ResumeFrom goes on from there otherwise.
[[gnu::always_inline]] inline void Scheduler::Resume(RoutineRecord& r, bool entry) {
  ++r.executing;
  RoutineRecord::Cold& c = r.cold();
  if (!c.top || r.stopRequested) [[unlikely]] {
    if (--r.executing == 0) Destroy(r);
    if (entry) detail::Release(&r);
    return;
  }
  Routine::Handle h = c.top;
  r.wait = WaitKind::Run;
  h.resume();
  r.wait = TakeStatedWait();
  if (!c.error && !h.done() && r.wait != WaitKind::Run) [[likely]] {
    File(r, entry);
    if (--r.executing == 0 && r.stopRequested) [[unlikely]] Destroy(r);
    return;
  }
  ResumeFrom(r, h, entry);
}

void Scheduler::ResumeFrom(RoutineRecord& r, Routine::Handle h, bool entry) {
  while (true) {
    if (r.cold().error) {
      LogRoutineError(r);
      break;
    }
    if (h.done()) {
      PopFrame(r, h);  // the awaiting parent (if any) goes on at once
    } else if (r.wait != WaitKind::Run) {
      File(r, entry);
      entry = false;
      break;
    }
    // (else a nested routine was pushed: it runs now)
    if (!r.cold().top || r.stopRequested) break;
    h = r.cold().top;
    r.wait = WaitKind::Run;
    h.resume();
    r.wait = TakeStatedWait();
  }
  --r.executing;
  if (r.executing == 0 && (!r.cold().top || r.stopRequested)) Destroy(r);
  if (entry) detail::Release(&r);  // last: it may free the record
}

void Scheduler::Destroy(RoutineRecord& r) {
  if (r.finished) return;
  r.finished = true;
  --running_;
  // Its entry in a wait list stays until that list is next looked at; lists that are rarely
  // looked at (timers, fixed steps) are swept at the next phase once ended entries are many.
  switch (r.wait) {
    case WaitKind::Seconds: ++timers_.stale; break;
    case WaitKind::RealSeconds: ++realTimers_.stale; break;
    case WaitKind::FixedStep: ++fixed_.stale; break;
    default: break;
  }
  // Frames are freed top first; destructors of their locals may run game code.
  Routine::Handle top = std::exchange(r.cold().top, {});
  std::vector<Routine::Handle> frames;
  if (r.more()) frames.swap(r.more()->parents);
  if (!r.frameGone) r.ForgetFrame();  // the outermost frame goes below
  if (top) top.destroy();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
  if (r.extras) ClearExtras(r);
  Unlink(r);
}

void Scheduler::Unlink(RoutineRecord& r) {
  RoutineRecord::Ownership& o = *r.cold().ownership;
  if (o.prev) o.prev->cold().ownership->next = o.next;
  else if (o.life && o.life->target && o.owner->routines_ == &r) o.owner->routines_ = o.next;
  if (o.next) o.next->cold().ownership->prev = o.prev;
  o.prev = o.next = nullptr;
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
    RoutineRecord* next = r->nextOfOwner();
    if (!r->finished && r->name() == name) {
      r->stopRequested = true;
      if (r->executing == 0) Destroy(*r);
    }
    r = next;
  }
}

void Scheduler::StopAll(const Component* owner) {
  if (!owner) return;
  for (RoutineRecord* r = owner->routines_; r;) {
    RoutineRecord* next = r->nextOfOwner();
    if (!r->finished) {
      r->stopRequested = true;
      if (r->executing == 0) Destroy(*r);
    }
    r = next;
  }
}

size_t Scheduler::routineCount() const { return running_; }

bool Scheduler::Ready(RoutineRecord& r, int phase) {
  const bool later = time_.frameCount > r.startFrame;
  switch (r.wait) {
    case WaitKind::Frame: return phase == kPhaseFrame && later;
    case WaitKind::Seconds: return phase == kPhaseFrame && later && time_.time + kTimeEpsilon >= r.cold().until;
    case WaitKind::RealSeconds:
      return phase == kPhaseFrame && later && time_.realtimeSinceStartup + kTimeEpsilon >= r.cold().until;
    case WaitKind::EndOfFrame: return phase == kPhaseEnd && time_.frameCount >= r.cold().target;
    case WaitKind::FixedStep: return phase == kPhaseFixed && time_.fixedStepCount >= r.cold().target;
    case WaitKind::Until:
    case WaitKind::While: {
      if (phase != kPhaseFrame || !later) return false;
      bool value = false;
      Object* owner = r.liveOwner();
      if (!Guarded(owner, "routine condition", [&] { value = r.more()->predicate(); })) {
        r.stopRequested = true;
        Destroy(r);
        return false;
      }
      return r.wait == WaitKind::Until ? value : !value;
    }
    case WaitKind::Async: return phase == kPhaseFrame && later && (!r.more() || !r.more()->op || r.more()->op->isDone());
    case WaitKind::Routine: {
      const RoutinePtr* other = r.more() ? &r.more()->other : nullptr;
      return phase == kPhaseFrame && (!other || !*other || (*other)->finished || (*other)->stopRequested);
    }
    case WaitKind::Run: return false;
  }
  return false;
}

inline void Scheduler::PushFrameWait(RoutineRecord* r) {
  const uint64_t seq = r->cold().seq;
  if (seq < framesLastSeq_) framesInOrder_ = false;
  framesLastSeq_ = seq;
  frames_.list.push_back({r});
}

inline void Scheduler::KeepFrameWait(RoutineRecord* r) {
  if (kept_) kept_[keptCount_++] = {r};
  else PushFrameWait(r);
}

void Scheduler::MergeKept(detail::PodList<Waiting>& kept) {
  if (kept.empty()) return;
  auto bySeq = [](const Waiting& a, const Waiting& b) { return a.record->cold().seq < b.record->cold().seq; };
  detail::PodList<Waiting>& list = frames_.list;
  if (list.empty()) {
    list.swap(kept);
    framesInOrder_ = true;
  } else if (framesInOrder_ && bySeq(kept[kept.size() - 1], list[0])) {
    // What went in meanwhile started later (the common case): it follows.
    kept.append(list.begin(), list.end());
    list.swap(kept);
  } else if (framesInOrder_) {
    detail::PodList<Waiting> merged;
    const Waiting *x = kept.begin(), *y = list.begin();
    while (x != kept.end() && y != list.end()) merged.push_back(bySeq(*y, *x) ? *y++ : *x++);
    merged.append(x, kept.end());
    merged.append(y, list.end());
    list.swap(merged);
  } else {
    kept.append(list.begin(), list.end());
    list.swap(kept);
  }
  kept.clear();
  framesLastSeq_ = list[list.size() - 1].record->cold().seq;
}

// Moves the frame waits that began before `frame` into `to`, keeping the others, in order.
void Scheduler::TakeReady(WaitList& from, detail::PodList<Waiting>& to, uint64_t frame) {
  size_t kept = 0;
  for (const Waiting& w : from.list) {
    if (Ended(*w.record) || w.record->startFrame < frame) to.push_back(w);
    else from.list[kept++] = w;
  }
  from.list.truncate(kept);
  from.stale = 0;
}

void Scheduler::TakeDueTimers(TimerHeap& timers, double now) {
  parked_.clear();
  while (!timers.heap.empty() && timers.heap.front().until <= now) {
    const Timed t = timers.Pop();
    if (Ended(*t.record)) {
      if (timers.stale) --timers.stale;
      detail::Release(t.record);
      continue;
    }
    // A wait that began in this frame lasts at least until the next.
    const uint64_t frame = t.record->startFrame;
    if (frame >= time_.frameCount) parked_.push_back(t);
    else candidates_.push_back({t.record});
  }
  for (const Timed& t : parked_) timers.Push(t);
  parked_.clear();
}

void Scheduler::Requeue(RoutineRecord* r) {
  switch (r->wait) {
    case WaitKind::Frame: KeepFrameWait(r); break;
    case WaitKind::Seconds: timers_.Push({r->cold().until, r->cold().seq, r}); break;
    case WaitKind::RealSeconds: realTimers_.Push({r->cold().until, r->cold().seq, r}); break;
    case WaitKind::EndOfFrame: ends_.list.push_back({r}); break;
    case WaitKind::FixedStep: fixed_.list.push_back({r}); break;
    case WaitKind::Until:
    case WaitKind::While:
    case WaitKind::Async:
    case WaitKind::Routine: polled_.list.push_back({r}); break;
    case WaitKind::Run: detail::Release(r); break;
  }
}

void Scheduler::RunCandidate(RoutineRecord& r, int phase) {
  if (r.finished) {
    detail::Release(&r);
  } else if (r.stopRequested || r.executing) {
    Requeue(&r);
  } else if (r.wait == WaitKind::Frame ? phase == kPhaseFrame && time_.frameCount > r.startFrame : Ready(r, phase)) {
    Resume(r, true);
  } else if (!r.finished) {
    Requeue(&r);
  } else {
    detail::Release(&r);
  }
}

void Scheduler::RunCandidates(int phase, bool sorted) {
  // In start order, as if every routine were looked at in turn; only the ones below could be
  // ready (a routine's wait changes only when it runs, and time stands still in a phase).
  if (!sorted) {
    // Each start order is looked up once (in the cold part): the check and the sort read copies,
    // in the timers' scratch (free here).
    parked_.clear();
    bool inOrder = true;
    for (const Waiting& w : candidates_) {
      const uint64_t seq = w.record->cold().seq;
      if (!parked_.empty() && seq < parked_[parked_.size() - 1].seq) inOrder = false;
      parked_.push_back({0, seq, w.record});
    }
    if (!inOrder) {
      std::sort(parked_.begin(), parked_.end(), [](const Timed& a, const Timed& b) { return a.seq < b.seq; });
      for (size_t i = 0; i < parked_.size(); ++i) candidates_[i] = {parked_[i].record};
    }
    parked_.clear();
  }
  // Taken out first: what runs may wait again, into the same lists.
  detail::PodList<Waiting> batch;
  batch.swap(candidates_);
  Waiting* const entries = batch.begin();
  Waiting* const savedKept = std::exchange(kept_, entries);
  const size_t savedKeptCount = std::exchange(keptCount_, 0);
  // The line of the state and the outermost frame of the records a few places ahead is fetched
  // while these run. (Small batches stay in the cache and go without.)
  constexpr size_t kRecordsAhead = 32, kPrefetchFrom = 2048;
  const size_t count = batch.size();
  Waiting* const prefetchEnd = entries + (count >= kPrefetchFrom ? count - kRecordsAhead : 0);
  // Frame waits that began before this bound resume (none outside the frame phase).
  const uint64_t resumeBefore = phase == kPhaseFrame ? time_.frameCount : 0;
  Waiting* kept = entries;  // kept_ + keptCount_, in a register while no other code runs
  Waiting* const end = entries + count;
  for (Waiting* it = entries; it != end; ++it) {
    if (it < prefetchEnd) {
      __builtin_prefetch(it[kRecordsAhead].record);
    }
    RoutineRecord& r = *it->record;
    if (StateIs(r, kPlainFrameWait)) {
      // The common case in one look (the record's cold part is not read).
      if (resumeBefore > r.startFrame) [[likely]] {
        SetState(r, kPlainRunning);
        const Routine::Handle h = r.outermost();
        h.resume();
        // A frame wait stated means the step ended suspended there (neither done nor failed);
        // the routine cannot have ended meanwhile (an end waits for the step to be over).
        const WaitKind stated = TakeStatedWait();
        if (stated == WaitKind::Frame && StateIs(r, kPlainRunning)) [[likely]] {
          // Another frame wait: the entry goes on to it, in place.
          SetState(r, kPlainFrameWait);
          r.startFrame = resumeBefore;  // this frame
          *kept++ = {&r};
          continue;
        }
        r.wait = stated;
        keptCount_ = size_t(kept - entries);
        ResumeFrom(r, h, true);
        kept = entries + keptCount_;
      } else {
        *kept++ = {&r};
      }
      continue;
    }
    keptCount_ = size_t(kept - entries);
    RunCandidate(r, phase);
    kept = entries + keptCount_;
  }
  keptCount_ = size_t(kept - entries);
  batch.truncate(keptCount_);
  kept_ = savedKept;
  keptCount_ = savedKeptCount;
  MergeKept(batch);
  batch.clear();
  // Kept for its capacity unless something refilled the scratch meanwhile.
  if (candidates_.empty()) candidates_.swap(batch);
}

namespace {
// Moves the entries whose target (a frame or fixed-step count) is reached, and ended ones, into
// `to`, keeping the others in order.
template <class List, class Out>
void TakeReached(List& from, Out& to, uint64_t reached) {
  size_t kept = 0;
  for (const auto& w : from.list) {
    if (Ended(*w.record) || w.record->cold().target <= reached) to.push_back(w);
    else from.list[kept++] = w;
  }
  from.list.truncate(kept);
  from.stale = 0;
}
}  // namespace

void Scheduler::Sweep() {
  if (timers_.stale > timers_.heap.size() / 2 + 64) timers_.DropStale();
  if (realTimers_.stale > realTimers_.heap.size() / 2 + 64) realTimers_.DropStale();
  if (fixed_.stale > fixed_.list.size() / 2 + 64) fixed_.DropStale();
}

void Scheduler::RunFixedStep() {
  Sweep();
  if (fixed_.list.empty()) return;
  candidates_.clear();
  TakeReached(fixed_, candidates_, time_.fixedStepCount);
  RunCandidates(kPhaseFixed);
}

void Scheduler::RunFrameWaits() {
  RunInvokes();
  Sweep();
  candidates_.clear();
  const double now = time_.time + kTimeEpsilon, realNow = time_.realtimeSinceStartup + kTimeEpsilon;
  auto due = [](const TimerHeap& t, double at) { return !t.heap.empty() && t.heap.front().until <= at; };
  if (polled_.list.empty() && !due(timers_, now) && !due(realTimers_, realNow)) {
    // Only frame waits: their list is the batch (RunCandidates puts back what began this frame).
    if (frames_.list.empty()) return;
    candidates_.swap(frames_.list);
    const bool sorted = framesInOrder_;
    framesInOrder_ = true;
    framesLastSeq_ = 0;
    RunCandidates(kPhaseFrame, sorted);
    return;
  }
  TakeReady(frames_, candidates_, time_.frameCount);
  TakeDueTimers(timers_, time_.time + kTimeEpsilon);
  TakeDueTimers(realTimers_, time_.realtimeSinceStartup + kTimeEpsilon);
  candidates_.append(polled_.list.begin(), polled_.list.end());
  polled_.list.clear();
  polled_.stale = 0;
  if (!candidates_.empty()) RunCandidates(kPhaseFrame);
}

void Scheduler::RunEndOfFrame() {
  if (ends_.list.empty()) return;
  candidates_.clear();
  TakeReached(ends_, candidates_, time_.frameCount);
  RunCandidates(kPhaseEnd);
}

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
  using Due = DueInvoke;
  std::vector<Due>& due = dueInvokes_;
  due.clear();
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
    // The call may add invokes (r is not read after it); the method's own name outlives it.
    struct Call {
      Component* owner;
      const MethodInfo* method;
      MethodResult result;
    } call{r.owner, r.owner->GetType().FindMethod(r.method, 0), {}};
    if (r.period >= 0) {
      r.due += r.period;
      r.lastFiredFrame = time_.frameCount;
    } else {
      r.cancelled = true;
    }
    if (!call.method) continue;
    // One captured pointer: the guard's function holds it without a heap block.
    Guarded(call.owner, call.method->name.c_str(), [&call] { call.result = call.method->call(call.owner, {}); });
    if (call.result.routine && call.owner->alive() && call.owner->gameObject().activeInHierarchy())
      Start(call.owner, std::move(*call.result.routine), call.method->name);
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
  // Every waiting routine, stopped in start order. Destroying frames may start or queue more
  // (destructors of their locals run game code); those go too, within a few rounds.
  for (int round = 0; round < 8; ++round) {
    struct Entry {
      uint64_t seq;
      RoutineRecord* record;
    };
    std::vector<Entry> all;
    auto take = [&](detail::PodList<Waiting>& list) {
      for (const Waiting& w : list) all.push_back({w.record->cold().seq, w.record});
      list.clear();
    };
    take(frames_.list);
    framesInOrder_ = true;
    framesLastSeq_ = 0;
    take(ends_.list);
    take(fixed_.list);
    take(polled_.list);
    take(candidates_);
    for (TimerHeap* t : {&timers_, &realTimers_}) {
      for (const Timed& e : t->heap) all.push_back({e.seq, e.record});
      t->heap.clear();
      t->stale = 0;
    }
    if (all.empty()) break;
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) { return a.seq < b.seq; });
    for (const Entry& w : all) {
      RoutineRecord& r = *w.record;
      if (!r.finished) {
        r.stopRequested = true;
        if (r.executing == 0) Destroy(r);
      }
    }
    for (const Entry& w : all) detail::Release(w.record);
  }
  invokes_.clear();
}

}  // namespace engine
