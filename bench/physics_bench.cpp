// Point queries of the 2D physics world against the raw operation they wrap: a scan of every
// collider's shape under the same nearest-z rule.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_world.h"

namespace {

using namespace engine;

// N colliders at a constant density (about one per 4 square units), with query points among them.
struct Field {
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::vector<Collider2D*> colliders;
  std::vector<Vector2> points;

  explicit Field(int n) {
    Debug::SetEnabled(false);
    Random::InitState(7);
    const float side = 2.0f * std::sqrt(float(n));
    for (int i = 0; i < n; ++i) {
      SceneObject* o = engine->scene().CreateObject("c");
      o->transform().SetPosition({Random::Range(0.0f, side), Random::Range(0.0f, side), float(Random::Range(-4, 5))});
      if (i % 2)
        o->AddComponent<BoxCollider2D>()->SetSize({Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f)});
      else
        o->AddComponent<CircleCollider2D>()->SetRadius(Random::Range(0.25f, 1.0f));
      colliders.push_back(o->GetComponent<Collider2D>());
    }
    for (int i = 0; i < 4096; ++i) points.push_back({Random::Range(0.0f, side), Random::Range(0.0f, side)});
    engine->Step(1.0 / 60);
    Physics2D::OverlapPoint(points[0]);  // the first query reads every shape once
  }
  ~Field() { Debug::SetEnabled(true); }
};

void BM_PointQuery(benchmark::State& state) {
  Field f(int(state.range(0)));
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics2D::OverlapPoint(f.points[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointQuery)->Arg(1000)->Arg(10000)->Arg(100000);

// The same colliders' world shapes in a plain array, scanned in full for each point.
void BM_BruteForceScan(benchmark::State& state) {
  Field f(int(state.range(0)));
  struct Entry {
    physics::Shape2D shape;
    float z;
    uint64_t order;
  };
  std::vector<Entry> entries;
  for (Collider2D* c : f.colliders) entries.push_back({c->WorldShape(), c->transform().position().z, c->order()});
  size_t i = 0;
  for (auto _ : state) {
    const Vector2 p = f.points[i++ & 4095];
    const Entry* best = nullptr;
    for (const Entry& e : entries) {
      if (!physics::ContainsPoint(e.shape, p)) continue;
      if (!best || e.z < best->z || (e.z == best->z && e.order > best->order)) best = &e;
    }
    benchmark::DoNotOptimize(best);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BruteForceScan)->Arg(1000)->Arg(10000)->Arg(100000);

// A query right after a transform moved: every collider's shape is refreshed first.
void BM_PointQueryAfterAMove(benchmark::State& state) {
  Field f(int(state.range(0)));
  Transform& mover = f.colliders[0]->transform();
  size_t i = 0;
  for (auto _ : state) {
    mover.SetPosition({float(i & 1), 0, 0});
    benchmark::DoNotOptimize(Physics2D::OverlapPoint(f.points[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PointQueryAfterAMove)->Arg(1000)->Arg(10000)->Arg(100000);

// One fixed step of contact bookkeeping over colliders that stand still (their pairs are found
// again and compared with the last step's).
void BM_ContactStep(benchmark::State& state) {
  Field f(int(state.range(0)));
  PhysicsWorld& world = Physics2D::world();
  world.OnFixedStep();
  for (auto _ : state) world.OnFixedStep();
  state.counters["contacts"] = double(world.contactCount());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ContactStep)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
