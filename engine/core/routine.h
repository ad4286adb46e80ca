#pragma once

// Timed routines: C++20 coroutines owned by a component.
//
//   Routine Fade(float duration) {          // parameters are copied into the frame
//     for (float t = 0; t < duration; t += Time::deltaTime()) {
//       ...;
//       co_await WaitForFrame();
//     }
//     co_await WaitForSeconds(0.5f);
//     co_await Other();                      // nested: runs at once, this one waits for it
//   }
//   RoutineHandle h = StartRoutine(Fade(1));  // runs up to its first wait inside the call
//
// A routine ends when its owner is destroyed or its object becomes inactive in the hierarchy
// (not when the owner is merely disabled), or when stopped. Never write a coroutine lambda with
// captures (the captures die with the lambda object); pass what it needs as parameters.
// GCC 12 mishandles temporaries of a co_await's operand that live across the suspension (a
// lambda passed to a std::function parameter corrupted memory): when a nested routine's
// arguments make temporaries, make it a named local first (Routine r = Other(...); co_await r;).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class Component;
struct RoutineRecord;
namespace detail {
struct RoutineRecordCold;
}

enum class WaitKind : uint8_t { Run, Frame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, While, Async, Routine };

namespace detail {
// What the step being run stated it waits for, at its suspension: the scheduler takes it (and
// puts back Run) as soon as the step returns, so a step that starts other routines sees Run.
// A fixed place, so that stating a wait is a store the scheduler's next load finds at once.
inline thread_local WaitKind statedWait = WaitKind::Run;

// The state of a routine a frame looks at first, read as one word. An awaiter only states what
// the routine waits for; the scheduler files the wait after the step.
struct RoutineState {
  WaitKind wait = WaitKind::Run;
  uint8_t executing = 0;
  bool finished = false;
  bool stopRequested = false;
  bool nested = false;  // a nested routine's frame is on top (the outermost frame waits for it)
  bool extras = false;  // predicate, op or other may be set
  // Zero while both the outermost frame and the record are there (part of the word).
  bool frameGone = false;   // the outermost frame was destroyed
  bool recordGone = false;  // no record uses the block (none made yet, or released)
};

// Memory for the small blocks beside routine records, and apart from them for coroutine frames:
// blocks of a few sizes carved from large slabs, so that routines started together lie together
// and a frame walks them in order. (Plain operator new in sanitizer builds, which check each block.)
void* AllocateRoutineBlock(std::size_t size);
void FreeRoutineBlock(void* block, std::size_t size) noexcept;

// A coroutine frame comes in one block with a routine record's state ahead of it: the record of a
// routine started with this frame keeps its state there, so that a frame wait reads only the line
// it shares with the frame (see RoutineRecord). The block goes back when both are gone.
void* AllocateFrame(std::size_t size);
void FreeFrame(void* frame, std::size_t size) noexcept;

// Counts the holders of a routine record (handles, wait lists, an awaiting routine); the last
// one frees it. Routines live on the engine's thread, so the count is plain.
void Retain(RoutineRecord* r);
void Release(RoutineRecord* r);
}  // namespace detail

// A counted pointer to a routine record.
class RoutinePtr {
 public:
  RoutinePtr() = default;
  explicit RoutinePtr(RoutineRecord* r) : r_(r) {
    if (r_) detail::Retain(r_);
  }
  RoutinePtr(const RoutinePtr& o) : RoutinePtr(o.r_) {}
  RoutinePtr(RoutinePtr&& o) noexcept : r_(std::exchange(o.r_, nullptr)) {}
  RoutinePtr& operator=(RoutinePtr o) noexcept {
    std::swap(r_, o.r_);
    return *this;
  }
  ~RoutinePtr() {
    if (r_) detail::Release(r_);
  }
  RoutineRecord* get() const { return r_; }
  RoutineRecord* operator->() const { return r_; }
  RoutineRecord& operator*() const { return *r_; }
  explicit operator bool() const { return r_ != nullptr; }
  bool operator==(const RoutinePtr& o) const { return r_ == o.r_; }
  void reset() { *this = RoutinePtr(); }

 private:
  RoutineRecord* r_ = nullptr;
};

class Routine {
 public:
  struct NestedAwaiter;
  struct promise_type {
    detail::RoutineRecordCold* record = nullptr;  // of the routine running this frame (errors go there)

    static void* operator new(std::size_t size) { return detail::AllocateFrame(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeFrame(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    NestedAwaiter await_transform(Routine&& nested);
    NestedAwaiter await_transform(Routine& nested);
    template <class A>
    A&& await_transform(A&& awaitable) {
      return std::forward<A>(awaitable);
    }
  };
  using Handle = std::coroutine_handle<promise_type>;

  struct NestedAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    void await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return bool(h_); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  Handle h_;
};

// A handle to a started routine; tests false and stops nothing once the routine has ended.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(RoutinePtr r) : record_(std::move(r)) {}
  bool running() const;
  explicit operator bool() const { return running(); }
  const RoutinePtr& record() const { return record_; }
  bool operator==(const RoutineHandle& o) const { return record_ == o.record_; }

  // Waiting on a handle resumes once that routine has ended (checked with the frame's waits).
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}

 private:
  RoutinePtr record_;
};

// Something a routine can wait for: content and web requests derive from it.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

struct AsyncAwaiter {
  std::shared_ptr<AsyncOperation> op;
  bool await_ready() const noexcept { return !op || op->isDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
template <class Op>
  requires std::is_base_of_v<AsyncOperation, Op>
AsyncAwaiter operator co_await(const std::shared_ptr<Op>& op) {
  return AsyncAwaiter{op};
}

// Game-time seconds: resumes in the first later frame whose game time reaches start + seconds.
// A wait of 0 lasts until the next frame.
struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Unscaled real-time seconds since start-up.
struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// One frame: resumes after the updates of the next frame.
struct WaitForFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle) const noexcept { detail::statedWait = WaitKind::Frame; }
  void await_resume() const noexcept {}
};

// The end of the current frame (after late updates and rendering); from inside an
// end-of-frame resumption, the end of the next frame.
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The next fixed step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// Tested at once, then after the updates of every later frame.
struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return !predicate(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
