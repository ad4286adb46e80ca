// Point queries of the 2D physics world against the raw operation they wrap (a scan of every
// collider's shape under the same nearest-z rule) and against Box2D's own world query over the
// same shapes; contact bookkeeping of colliders that stand still, and of colliders leaving.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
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
  struct Shape {
    Vector3 position;
    Vector2 size;  // a box's, or (radius, 0) for a circle
    bool box;
  };
  std::vector<Shape> shapes;

  explicit Field(int n) {
    Debug::SetEnabled(false);
    Random::InitState(7);
    const float side = 2.0f * std::sqrt(float(n));
    for (int i = 0; i < n; ++i) {
      SceneObject* o = engine->scene().CreateObject("c");
      const Vector3 p{Random::Range(0.0f, side), Random::Range(0.0f, side), float(Random::Range(-4, 5))};
      o->transform().SetPosition(p);
      if (i % 2) {
        const Vector2 size{Random::Range(0.5f, 2.0f), Random::Range(0.5f, 2.0f)};
        o->AddComponent<BoxCollider2D>()->SetSize(size);
        shapes.push_back({p, size, true});
      } else {
        const float r = Random::Range(0.25f, 1.0f);
        o->AddComponent<CircleCollider2D>()->SetRadius(r);
        shapes.push_back({p, {r, 0}, false});
      }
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

// Hears its exits.
class ExitSensor : public Component {
 public:
  int exits = 0;
  void OnTriggerExit2D(Collider2D&) override { ++exits; }
};

// The world's share of an unload: the colliders of N standing trigger pairs (a sensor on one side
// of each), laid out as the teardown benchmark's room, switched off one by one in creation order;
// each leaves the world and reports its pair's exit (the cost per pair should not grow).
void BM_CollidersLeavingStandingPairs(benchmark::State& state) {
  Debug::SetEnabled(false);
  const int pairs = int(state.range(0));
  for (auto _ : state) {
    auto e = std::make_unique<Engine>();
    std::vector<Collider2D*> colliders;
    for (int i = 0; i < pairs; ++i) {
      const Vector3 at{float(i % 100) * 4, float(i / 100) * 4, 0};
      for (int k = 0; k < 2; ++k) {
        SceneObject* o = e->scene().CreateObject("Thing");
        o->transform().SetLocalPosition(at + Vector3{k * 0.5f, 0, 0});
        auto* c = o->AddComponent<BoxCollider2D>();
        c->SetIsTrigger(true);
        if (k == 0) o->AddComponent<ExitSensor>();
        colliders.push_back(c);
      }
    }
    e->Step(0.02);
    const auto t0 = std::chrono::steady_clock::now();
    for (Collider2D* c : colliders) c->SetEnabled(false);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    state.counters["contacts"] = double(pairs);
  }
  Debug::SetEnabled(true);
}
BENCHMARK(BM_CollidersLeavingStandingPairs)->Arg(3000)->Arg(30000)->UseManualTime()->Unit(benchmark::kMillisecond);

// The anchor: Box2D's world over the same shapes (one static body each), queried the way Box2D
// users do (an AABB query around the point, then each fixture's point test), under the same
// nearest-z rule.
struct Box2DField {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bodies;
  struct Tag {
    float z;
    uint64_t order;
  };
  std::vector<Tag> tags;

  explicit Box2DField(const Field& f) {
    tags.reserve(f.shapes.size());
    for (size_t i = 0; i < f.shapes.size(); ++i) {
      const Field::Shape& s = f.shapes[i];
      tags.push_back({s.position.z, uint64_t(i)});
      b2BodyDef def;
      def.position.Set(s.position.x, s.position.y);
      b2Body* body = world.CreateBody(&def);
      b2FixtureDef fd;
      b2PolygonShape box;
      b2CircleShape circle;
      if (s.box) {
        box.SetAsBox(s.size.x * 0.5f, s.size.y * 0.5f);
        fd.shape = &box;
      } else {
        circle.m_radius = s.size.x;
        fd.shape = &circle;
      }
      fd.userData.pointer = reinterpret_cast<uintptr_t>(&tags.back());
      body->CreateFixture(&fd);
      bodies.push_back(body);
    }
  }

  struct Nearest : b2QueryCallback {
    b2Vec2 p;
    b2Fixture* best = nullptr;
    const Tag* bestTag = nullptr;
    bool ReportFixture(b2Fixture* f) override {
      if (!f->TestPoint(p)) return true;
      const Tag* t = reinterpret_cast<const Tag*>(f->GetUserData().pointer);
      if (!best || t->z < bestTag->z || (t->z == bestTag->z && t->order > bestTag->order)) {
        best = f;
        bestTag = t;
      }
      return true;
    }
  };

  b2Fixture* Query(Vector2 point) {
    Nearest q;
    q.p.Set(point.x, point.y);
    b2AABB box;
    box.lowerBound.Set(point.x - physics::kTouchSlop, point.y - physics::kTouchSlop);
    box.upperBound.Set(point.x + physics::kTouchSlop, point.y + physics::kTouchSlop);
    world.QueryAABB(&q, box);
    return q.best;
  }
};

void BM_Box2DPointQuery(benchmark::State& state) {
  Field f(int(state.range(0)));
  Box2DField b(f);
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(b.Query(f.points[i++ & 4095]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Box2DPointQuery)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_Box2DPointQueryAfterAMove(benchmark::State& state) {
  Field f(int(state.range(0)));
  Box2DField b(f);
  b2Body* mover = b.bodies[0];
  size_t i = 0;
  for (auto _ : state) {
    mover->SetTransform(b2Vec2(float(i & 1), 0), 0);
    benchmark::DoNotOptimize(b.Query(f.points[i++ & 4095]));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Box2DPointQueryAfterAMove)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
