// The match-3 board on a 9 x 9 grid: one refill pass after the bottom row is destroyed (every
// token of the board falls one row, nine new ones enter) and the board-wide match scans, against
// the same work on a plain array of ints.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "puzzles/boards/kv_match3.h"

namespace {

constexpr int kSize = 9;
constexpr int kKinds = 5;

// A 9 x 9 board of five kinds, filled and still. Moves land at once (no speed), so a refill runs
// to its end inside the call that starts it; one goal that never fills keeps the board in play.
struct Board {
  std::unique_ptr<engine::Engine> engine;
  KvMatch3* match3 = nullptr;

  explicit Board(KvMatch3::MatchType type) {
    engine::Debug::SetEnabled(false);
    engine::Random::InitState(1);
    engine = std::make_unique<engine::Engine>();
    engine::Scene& scene = engine->scene();
    engine::SceneObject* root = scene.CreateInactiveObject("Match3");
    engine::SceneObject* kinds = scene.CreateInactiveObject("Kinds");
    engine::SceneObject* grid = scene.CreateObject("Grid", root);
    engine::SceneObject* spawns = scene.CreateObject("Spawns", root);
    for (int n = 0; n < kSize * kSize; ++n) {
      engine::SceneObject* cell = scene.CreateObject("Cell", grid);
      cell->transform().SetLocalPosition({float(n % kSize), -float(n / kSize), 0});
      cell->AddComponent<engine::BoxCollider2D>();
    }
    for (int j = 0; j < kSize; ++j) scene.CreateObject("Spawn", spawns)->transform().SetLocalPosition({float(j), 1, 0});
    match3 = root->AddComponent<KvMatch3>();
    match3->type = type;
    match3->gridHolder = grid;
    match3->spawnPositionHolder = spawns;
    match3->maxConnectionDistance = 1.5f;
    for (int k = 0; k < kKinds; ++k) {
      engine::SceneObject* t = scene.CreateObject(std::string(1, char('A' + k)), kinds);
      t->AddComponent<engine::SpriteRenderer>();
      match3->tokens.push_back({t, false, {}, 0, 0});
    }
    KvMatch3::Collectable goal;
    goal.token = match3->tokens[0].token;
    goal.amount = 1 << 30;
    match3->tokensToCollect.push_back(goal);
    root->SetActive(true);
    engine->Step(1.0 / 64);  // set-up fills the board
  }

  // The kinds in a pattern with no chain and no swap anywhere: each scan visits every cell.
  void Quiet() {
    for (int i = 0; i < kSize; ++i)
      for (int j = 0; j < kSize; ++j)
        match3->TokenAt({i, j})->SetName(std::string(1, char('A' + (2 * i + j) % kKinds)));
  }
};

void BM_Match3RefillPass(benchmark::State& state) {
  Board b(KvMatch3::MatchType::Connect);
  std::vector<KvMatch3::Index> bottom;
  for (int j = 0; j < kSize; ++j) bottom.push_back({kSize - 1, j});
  for (auto _ : state) {
    b.match3->StartRoutine(b.match3->DestroyTokens(bottom));
    state.PauseTiming();
    b.engine->scene().ProcessDestroyQueue();
    state.ResumeTiming();
  }
  state.SetLabel("destroy a row, one pass, the full-board pass");
}
BENCHMARK(BM_Match3RefillPass)->Unit(benchmark::kMicrosecond);

// The anchor of the refill pass: the same tokens moved directly, each token of the board set to
// the world position of the cell one row down (the bottom row's to the top row), with no parent
// changed and no token made or destroyed.
void BM_Match3DirectMove(benchmark::State& state) {
  Board b(KvMatch3::MatchType::Connect);
  std::vector<engine::Transform*> tokens;
  std::vector<engine::Vector3> down, up;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      tokens.push_back(&b.match3->TokenAt({i, j})->transform());
      down.push_back(b.match3->grid[size_t((i + 1) % kSize)][size_t(j)].cell->transform().position());
      up.push_back(b.match3->grid[size_t(i)][size_t(j)].cell->transform().position());
    }
  const size_t n = tokens.size();
  bool back = false;  // every other pass moves them back up, the same work
  for (auto _ : state) {
    const std::vector<engine::Vector3>& to = back ? up : down;
    for (size_t k = 0; k < n; ++k) tokens[k]->SetPosition(to[k]);
    back = !back;
  }
  state.SetLabel("every token one row down");
}
BENCHMARK(BM_Match3DirectMove)->Unit(benchmark::kMicrosecond);

void BM_Match3MatchScan(benchmark::State& state) {
  const auto type = state.range(0) ? KvMatch3::MatchType::Swap : KvMatch3::MatchType::Connect;
  Board b(type);
  b.Quiet();
  for (auto _ : state) {
    bool found = b.match3->HasMatches();
    for (int i = 0; i < kSize; ++i)
      for (int j = 0; j < kSize; ++j) found |= !b.match3->NeighborsToDestroy({i, j}).empty();
    benchmark::DoNotOptimize(found);
  }
  state.SetLabel(state.range(0) ? "Swap: moves and line sweep" : "Connect: moves and line sweep");
}
BENCHMARK(BM_Match3MatchScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The anchor: the same pass and scan on ints (a row dropped, new kinds on top, every cell tested
// for a line of three both ways).
void BM_PlainGridRefillAndScan(benchmark::State& state) {
  std::array<std::array<int, kSize>, kSize> g{};
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) g[size_t(i)][size_t(j)] = (2 * i + j) % kKinds;
  uint32_t seed = 1;
  for (auto _ : state) {
    for (int i = kSize - 1; i > 0; --i) g[size_t(i)] = g[size_t(i - 1)];
    for (int j = 0; j < kSize; ++j) {
      seed = seed * 1664525u + 1013904223u;
      g[0][size_t(j)] = int(seed >> 28) % kKinds;
    }
    int lines = 0;
    for (int i = 0; i < kSize; ++i) {
      for (int j = 0; j < kSize; ++j) {
        const int k = g[size_t(i)][size_t(j)];
        if (j + 2 < kSize && g[size_t(i)][size_t(j + 1)] == k && g[size_t(i)][size_t(j + 2)] == k) ++lines;
        if (i + 2 < kSize && g[size_t(i + 1)][size_t(j)] == k && g[size_t(i + 2)][size_t(j)] == k) ++lines;
      }
    }
    benchmark::DoNotOptimize(lines);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_PlainGridRefillAndScan)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
