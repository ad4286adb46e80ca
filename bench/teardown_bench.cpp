// Tearing scenes down: N roots with a sprite and a box collider each, destroyed in creation order
// and in reverse (the cost per object should not grow with N), and a root holding standing contact
// pairs unloaded at once (the cost per pair should not grow with the pairs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite_renderer.h"

namespace {

using namespace engine;

// Hears its exits.
class Sensor : public Component {
 public:
  int exits = 0;
  void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

SceneObject* Thing(Scene& s, SceneObject* parent, Vector3 at) {
  SceneObject* o = s.CreateObject("Thing", parent);
  o->transform().SetLocalPosition(at);
  o->AddComponent<SpriteRenderer>();
  o->AddComponent<BoxCollider2D>();
  return o;
}

// N roots in rows of 200, each box overlapping the next one in its row (a standing pair per
// object, about), destroyed at the end of a frame, oldest first (range(1) == 0) or newest first.
void BM_DestroyObjects(benchmark::State& state) {
  Debug::SetEnabled(false);
  const int n = int(state.range(0));
  const bool newestFirst = state.range(1) != 0;
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    std::vector<SceneObject*> roots;
    roots.reserve(size_t(n));
    for (int i = 0; i < n; ++i) roots.push_back(Thing(e->scene(), nullptr, {float(i % 200) * 0.9f, float(i / 200) * 3, 0}));
    e->Step(0.02);  // one fixed step: the pairs are found
    state.counters["contacts"] = double(e->GetSystem<PhysicsWorld>().contactCount());
    const auto t0 = std::chrono::steady_clock::now();
    if (newestFirst)
      for (auto it = roots.rbegin(); it != roots.rend(); ++it) e->scene().Destroy(*it);
    else
      for (SceneObject* o : roots) e->scene().Destroy(o);
    e->scene().ProcessDestroyQueue();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["objects"] = n;
  state.SetLabel(newestFirst ? "newest first" : "oldest first");
  Debug::SetEnabled(true);
}
BENCHMARK(BM_DestroyObjects)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One root holding pairs of overlapping triggers (a sensor on one side of each), standing after a
// fixed step, destroyed at the end of a frame: every pair reports its exit.
void BM_UnloadStandingPairs(benchmark::State& state) {
  Debug::SetEnabled(false);
  const int pairs = int(state.range(0));
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    SceneObject* root = e->scene().CreateObject("Room");
    for (int i = 0; i < pairs; ++i) {
      const Vector3 at{float(i % 100) * 4, float(i / 100) * 4, 0};
      for (int k = 0; k < 2; ++k) {
        SceneObject* o = Thing(e->scene(), root, at + Vector3{k * 0.5f, 0, 0});
        o->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        if (k == 0) o->AddComponent<Sensor>();
      }
    }
    e->Step(0.02);
    const double contacts = double(e->GetSystem<PhysicsWorld>().contactCount());
    const auto t0 = std::chrono::steady_clock::now();
    e->scene().Destroy(root);
    e->scene().ProcessDestroyQueue();
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.counters["contacts"] = contacts;
  }
  Debug::SetEnabled(true);
}
BENCHMARK(BM_UnloadStandingPairs)->Arg(3000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
