// Per-frame dispatch of the engine against the raw operation it wraps.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

using namespace engine;

class Ticker : public Component {
 public:
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

// The raw operation: a plain loop of virtual calls over the same components.
void BM_PlainVirtualLoop(benchmark::State& state) {
  Engine e;
  std::vector<Component*> list;
  for (int i = 0; i < state.range(0); ++i) list.push_back(e.scene().CreateObject("o")->AddComponent<Ticker>());
  e.Step(1.0 / 60);
  for (auto _ : state)
    for (Component* c : list) c->Update();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

// The engine's Update phase alone (the dispatch of one frame).
void BM_EngineUpdateDispatch(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < state.range(0); ++i) e.scene().CreateObject("o")->AddComponent<Ticker>();
  e.Step(1.0 / 60);
  for (auto _ : state) e.Step(0);  // a zero-length frame: no fixed steps, every phase runs
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EngineUpdateDispatch)->Arg(10000);

class Waiter : public Component {
 public:
  Routine Loop() {
    while (true) co_await WaitForFrame();
  }
};

void BM_ResumeWaitingRoutines(benchmark::State& state) {
  Debug::SetStderr(false);
  Engine e;
  for (int i = 0; i < state.range(0); ++i) {
    auto* w = e.scene().CreateObject("w")->AddComponent<Waiter>();
    w->StartRoutine(w->Loop());
  }
  for (auto _ : state) e.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(1000)->Arg(10000)->Arg(100000);

class Sleeper : public Component {
 public:
  Routine Sleep() { co_await WaitForSeconds(1e9); }
};

// Routines waiting on a timer far in the future: a frame should not pay for them.
void BM_FarTimerRoutines(benchmark::State& state) {
  Debug::SetStderr(false);
  Engine e;
  for (int i = 0; i < state.range(0); ++i) {
    auto* s = e.scene().CreateObject("s")->AddComponent<Sleeper>();
    s->StartRoutine(s->Sleep());
  }
  for (auto _ : state) e.Step(1.0 / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FarTimerRoutines)->Arg(10000);

// The same frames with no routine at all (what the two above add to).
void BM_EmptyFrame(benchmark::State& state) {
  Engine e;
  for (int i = 0; i < state.range(0); ++i) e.scene().CreateObject("s")->AddComponent<Sleeper>();
  for (auto _ : state) e.Step(1.0 / 60);
}
BENCHMARK(BM_EmptyFrame)->Arg(10000);

// The raw operation: resuming the same number of bare coroutine frames in a loop.
struct Bare {
  struct promise_type {
    Bare get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() {}
  };
  std::coroutine_handle<promise_type> h;
};

Bare BareLoop() {
  while (true) co_await std::suspend_always{};
}

void BM_RawCoroutineResume(benchmark::State& state) {
  std::vector<std::coroutine_handle<Bare::promise_type>> frames;
  for (int i = 0; i < state.range(0); ++i) frames.push_back(BareLoop().h);
  for (auto _ : state)
    for (auto h : frames) h.resume();
  for (auto h : frames) h.destroy();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RawCoroutineResume)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
