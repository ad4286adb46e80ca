#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class Component;
struct TimeState;

enum class WaitKind { Run, Frame, Seconds, RealSeconds, EndOfFrame, FixedStep, Until, While, Async, Routine };

// One started routine: its owner, the stack of nested coroutine frames and what it waits for.
class Scheduler;

struct RoutineRecord {
  Scheduler* scheduler = nullptr;
  Component* owner = nullptr;
  std::shared_ptr<detail::LifeBlock> ownerLife;
  std::string name;  // set when started by method name
  std::vector<Routine::Handle> stack;
  Routine::Handle top;  // stack.back(), kept beside the hot fields
  WaitKind wait = WaitKind::Run;
  double until = 0;
  uint64_t startFrame = 0;
  uint64_t target = 0;  // end-of-frame frame or fixed-step count to reach
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> op;
  std::shared_ptr<RoutineRecord> other;
  int executing = 0;
  bool finished = false;
  bool stopRequested = false;
  // The owner's running routines, as an intrusive list.
  RoutineRecord* prevOfOwner = nullptr;
  RoutineRecord* nextOfOwner = nullptr;
};

// Delayed calls by method name.
struct InvokeRecord {
  Component* owner = nullptr;
  std::shared_ptr<detail::LifeBlock> ownerLife;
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

  // Wait registration from the awaiters.
  void SetWait(RoutineRecord& r, WaitKind kind, double seconds = 0);

 private:
  void Resume(RoutineRecord& r);
  void Destroy(RoutineRecord& r);
  void Unlink(RoutineRecord& r);
  void RunInvokes();
  bool Ready(RoutineRecord& r, int phase);
  void RunPhase(int phase);
  void Compact();

  TimeState& time_;
  std::vector<std::shared_ptr<RoutineRecord>> routines_;
  std::vector<InvokeRecord> invokes_;
  uint64_t invokeOrder_ = 0;
  size_t finishedCount_ = 0;
};

}  // namespace engine
