#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <type_traits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
struct TimeState;

class Scheduler;

namespace detail {
// A growable array of plain values whose append is a compare and a store (the wait lists are
// filled by every routine every frame).
template <class T>
class PodList {
 public:
  PodList() = default;
  PodList(const PodList&) = delete;
  PodList& operator=(const PodList&) = delete;
  ~PodList() { std::free(data_); }

  void push_back(const T& x) {
    if (size_ == capacity_) [[unlikely]] Grow();
    data_[size_++] = x;
  }
  void append(const T* from, const T* to) {
    for (; from != to; ++from) push_back(*from);
  }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }
  T& operator[](size_t i) { return data_[i]; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  void clear() { size_ = 0; }
  // Keeps the first n.
  void truncate(size_t n) { size_ = n < size_ ? n : size_; }
  void swap(PodList& o) noexcept {
    std::swap(data_, o.data_);
    std::swap(size_, o.size_);
    std::swap(capacity_, o.capacity_);
  }

 private:
  [[gnu::noinline]] void Grow() {
    const size_t capacity = capacity_ ? capacity_ * 2 : 64;
    T* data = static_cast<T*>(std::malloc(capacity * sizeof(T)));
    if (!data) throw std::bad_alloc();
    if (size_) std::memcpy(static_cast<void*>(data), data_, size_ * sizeof(T));
    std::free(data_);
    data_ = data;
    capacity_ = capacity;
  }
  static_assert(std::is_trivially_copyable_v<T>);
  T* data_ = nullptr;
  size_t size_ = 0, capacity_ = 0;
};
}  // namespace detail

// One started routine: its coroutine frames (the running one and those awaiting it), what it
// waits for, and apart from these its owner. It comes in two parts. The state a frame looks at
// (this struct: 16 bytes) lies in the block of the routine's outermost frame, just ahead of the
// frame (see detail::AllocateFrame), and is made only there: a routine that waits for frames and
// runs its outermost frame is read in the one line it shares with a small frame. The rest (Cold)
// is a block of its own, found through the outermost frame's promise, and once that frame is
// gone through the place of startFrame (a finished routine begins no wait).
struct RoutineRecord : detail::RoutineState {
  static void* operator new(std::size_t) = delete;

  uint64_t startFrame = 0;  // frame the current wait began in

  // What only some routines have (a name, nested frames, a condition, a request, a routine to
  // wait for), made on first use.
  struct More {
    static void* operator new(std::size_t size) { return detail::AllocateRoutineBlock(size); }
    static void operator delete(void* block, std::size_t size) noexcept { detail::FreeRoutineBlock(block, size); }
    std::string name;  // set when started by method name
    std::vector<Routine::Handle> parents;  // frames awaiting `top`, outermost first
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> op;
    RoutinePtr other;
  };
  struct Ownership;
  using Cold = detail::RoutineRecordCold;
  Cold& cold() const;
  // Keeps the cold part's address in the place of startFrame, before the outermost frame goes.
  void ForgetFrame();

  Component* owner() const;
  // The owner while it is not destroyed, else null.
  Object* liveOwner() const;
  RoutineRecord* nextOfOwner() const;

  More* more() const;
  More& extra();
  const std::string& name() const;
  bool hasParents() const { return more() && !more()->parents.empty(); }
  // The outermost frame (it lies right behind the record's state).
  Routine::Handle outermost() const {
    return Routine::Handle::from_address(const_cast<unsigned char*>(reinterpret_cast<const unsigned char*>(this)) +
                                         sizeof(RoutineRecord));
  }
};
static_assert(sizeof(RoutineRecord) == 16, "a routine's state and a 48-byte frame fill one cache line");

// The part of a record a frame wait does not read.
struct detail::RoutineRecordCold {
  static void* operator new(std::size_t size) { return detail::AllocateRoutineBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeRoutineBlock(block, size); }
  uint32_t refs = 0;       // holders (see RoutinePtr)
  uint32_t blockSize = 0;  // of the outermost frame's block
  Routine::Handle top;     // the frame that runs next
  uint64_t seq = 0;        // start order
  union {
    double until = 0;  // Seconds and RealSeconds (the length asked for, until filed)
    uint64_t target;   // EndOfFrame and FixedStep: the frame or fixed-step count to reach
  };
  std::unique_ptr<RoutineRecord::Ownership> ownership;  // made at the start, kept as long as the record
  std::exception_ptr error;                             // escaped the step that ran last
  RoutineRecord* state = nullptr;                       // the part beside the outermost frame
};

inline RoutineRecord::Cold& RoutineRecord::cold() const {
  if (frameGone) [[unlikely]] return *reinterpret_cast<Cold*>(static_cast<uintptr_t>(startFrame));
  return *outermost().promise().record;
}
inline void RoutineRecord::ForgetFrame() {
  Cold& c = cold();
  startFrame = reinterpret_cast<uintptr_t>(&c);
  frameGone = true;
}

// The owner and the routine's place among the owner's running routines (an intrusive list), and
// what only some routines have: looked at when a routine starts, ends, fails, stops by owner or
// waits for something other than time, never by a frame's waits, so it lies apart.
struct RoutineRecord::Ownership {
  static void* operator new(std::size_t size) { return detail::AllocateRoutineBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeRoutineBlock(block, size); }
  Component* owner = nullptr;
  detail::LifeHandle life;
  RoutineRecord* prev = nullptr;
  RoutineRecord* next = nullptr;
  std::unique_ptr<RoutineRecord::More> more;
};
inline Component* RoutineRecord::owner() const { return cold().ownership->owner; }
inline RoutineRecord* RoutineRecord::nextOfOwner() const { return cold().ownership->next; }
inline RoutineRecord::More* RoutineRecord::more() const { return cold().ownership->more.get(); }
inline RoutineRecord::More& RoutineRecord::extra() {
  Ownership& o = *cold().ownership;
  if (!o.more) o.more.reset(new More);
  return *o.more;
}

// Delayed calls by method name.
struct InvokeRecord {
  Component* owner = nullptr;
  detail::LifeHandle ownerLife;
  std::string method;
  double due = 0;
  double period = -1;  // repeating when >= 0
  uint64_t scheduledFrame = 0;
  uint64_t lastFiredFrame = 0;
  uint64_t order = 0;
  bool cancelled = false;
};

class Scheduler {
 public:
  explicit Scheduler(TimeState& time) : time_(time) {}
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // Runs the routine's first step at once; returns an empty handle when it ended in that step.
  RoutineHandle Start(Component* owner, Routine routine, std::string name = {});
  void Stop(const RoutineHandle& h);
  void StopNamed(const Component* owner, std::string_view name);
  void StopAll(const Component* owner);
  size_t routineCount() const;

  void Invoke(Component* owner, std::string method, double delay, double period);
  void CancelInvoke(const Component* owner);
  void CancelInvoke(const Component* owner, std::string_view method);
  bool IsInvoking(const Component* owner) const;
  bool IsInvoking(const Component* owner, std::string_view method) const;

  // Frame phases.
  void RunFixedStep();
  void RunFrameWaits();  // delayed calls, then routines waiting for frames, seconds, conditions
  void RunEndOfFrame();

  // Drops every routine and delayed call (shutdown).
  void Clear();

 private:
  // A routine in a wait list; it holds one count on its record (plain copies move it; whoever
  // drops an entry releases it). The start order and the frame the wait began are in the record.
  struct Waiting {
    Waiting(RoutineRecord* r) : record(r) {}  // NOLINT: made from records throughout
    RoutineRecord* record;
  };
  // Routines waiting on a timer: a min-heap on (due, start order).
  struct Timed {
    double until;
    uint64_t seq;
    RoutineRecord* record;
  };
  struct TimerHeap {
    std::vector<Timed> heap;
    size_t stale = 0;  // entries of routines that ended before their time
    void Push(Timed t);
    Timed Pop();
    void DropStale();
  };
  // A wait list with a count of entries whose routine ended while waiting.
  struct WaitList {
    detail::PodList<Waiting> list;
    size_t stale = 0;
    void DropStale();
  };

  // Steps the routine until it waits, ends or is stopped, and files the wait it reached. With
  // `entry`, the caller's list entry holds a count on the record: it goes to that wait's entry,
  // or is released. (Defined in scheduler.cpp, used only there.)
  inline void Resume(RoutineRecord& r, bool entry);
  // The rest of a resumption after the first step did more than reach a plain wait.
  void ResumeFrom(RoutineRecord& r, Routine::Handle h, bool entry);
  // Puts a routine that reached a wait in the list of that wait.
  void File(RoutineRecord& r, bool entry);
  void Destroy(RoutineRecord& r);
  void Unlink(RoutineRecord& r);
  void RunInvokes();
  bool Ready(RoutineRecord& r, int phase);
  // Resumes the candidates that are ready, in start order; those that are not go back to the
  // list their wait names.
  void RunCandidates(int phase, bool sorted = false);  // sorted: known to be in start order
  // One candidate that is not a plain frame wait: resumed if ready, else put back.
  void RunCandidate(RoutineRecord& r, int phase);
  // Puts a candidate that is not resumed back in the list its wait names.
  void Requeue(RoutineRecord* r);
  void PushFrameWait(RoutineRecord* r);
  // A frame wait of the candidate being run: it takes that candidate's place in the batch, which
  // is rebuilt in place (in start order) into the next frame's list.
  void KeepFrameWait(RoutineRecord* r);
  // Puts the kept frame waits of a batch (in start order) into the frame list, keeping it in
  // order when it can.
  void MergeKept(detail::PodList<Waiting>& kept);
  // Drops the entries of ended routines from the timer heaps and the fixed-step list when many.
  void Sweep();
  void TakeDueTimers(TimerHeap& timers, double now);
  static void TakeReady(WaitList& from, detail::PodList<Waiting>& to, uint64_t frame);

  TimeState& time_;
  // Every routine that waits sits in the one list of its kind of wait: the list is all a phase
  // looks at, so a routine waiting on a far timer costs nothing until its time.
  WaitList frames_, ends_, fixed_, polled_;  // polled: conditions, requests, other routines
  // Whether the frame waits went in in start order (then a frame need not check).
  bool framesInOrder_ = true;
  uint64_t framesLastSeq_ = 0;
  TimerHeap timers_, realTimers_;
  detail::PodList<Waiting> candidates_;  // scratch of a phase
  detail::PodList<Timed> parked_;
  // Where the batch being run keeps its frame waits (its own entries, already looked at).
  Waiting* kept_ = nullptr;
  size_t keptCount_ = 0;
  uint64_t nextSeq_ = 0;
  size_t running_ = 0;
  std::vector<InvokeRecord> invokes_;
  struct DueInvoke {
    double due;
    uint64_t order;
    size_t index;
  };
  std::vector<DueInvoke> dueInvokes_;
  uint64_t invokeOrder_ = 0;
};

}  // namespace engine
