#include "engine/physics/static_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"

namespace engine::physics {
namespace {

struct Thing {
  Aabb2 box;
};

std::vector<Thing*> Found(const StaticTree<Thing>& tree, const Aabb2& q) {
  std::vector<Thing*> out;
  tree.Query(q, [&](Thing* t) { out.push_back(t); });
  std::sort(out.begin(), out.end());
  return out;
}

using ThingPair = std::pair<Thing*, Thing*>;

std::vector<ThingPair> FoundPairs(const StaticTree<Thing>& tree) {
  std::vector<ThingPair> out;
  tree.ForEachOverlappingPair([&](Thing* a, Thing* b) { out.push_back(a < b ? ThingPair{a, b} : ThingPair{b, a}); });
  std::sort(out.begin(), out.end());  // a pair told twice shows up as two entries
  return out;
}

std::vector<ThingPair> ScanPairs(std::vector<Thing>& things, const std::vector<bool>& removed) {
  std::vector<ThingPair> out;
  for (size_t i = 0; i < things.size(); ++i)
    for (size_t j = i + 1; j < things.size(); ++j)
      if (!removed[i] && !removed[j] && things[i].box.Overlaps(things[j].box)) out.emplace_back(&things[i], &things[j]);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<Thing*> Scan(std::vector<Thing>& things, const std::vector<bool>& removed, const Aabb2& q) {
  std::vector<Thing*> out;
  for (size_t i = 0; i < things.size(); ++i)
    if (!removed[i] && things[i].box.Overlaps(q)) out.push_back(&things[i]);
  std::sort(out.begin(), out.end());
  return out;
}

// Every query answers what a scan of every box answers, and the overlapping pairs are those of a
// scan of every two boxes (each once), for trees of one leaf to several levels, with boxes stacked
// on one point, and after removals.
TEST(StaticTreeTest, AnswersAsAScanOfEveryBoxAtEverySizeAndAfterRemovals) {
  Random::InitState(11);
  for (int n : {1, 7, 8, 9, 64, 65, 1000, 5000}) {
    SCOPED_TRACE(n);
    std::vector<Thing> things(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // A tenth share one spot, the rest spread out; sizes from points to wide boxes.
      const Vector2 at = i % 10 == 0 ? Vector2{5, 5} : Vector2{Random::Range(-100.0f, 100.0f), Random::Range(-60.0f, 60.0f)};
      const Vector2 half{Random::Range(0.0f, 4.0f), Random::Range(0.0f, 4.0f)};
      things[size_t(i)].box = {at - half, at + half};
    }
    StaticTree<Thing>::Items items;
    for (Thing& t : things) items.push_back({t.box, &t});
    StaticTree<Thing> tree;
    std::vector<uint32_t> leafOf(things.size(), StaticTree<Thing>::kNone);
    tree.Build(items, [&](Thing* t, uint32_t leaf) { leafOf[size_t(t - things.data())] = leaf; });
    ASSERT_EQ(tree.size(), size_t(n));
    for (uint32_t leaf : leafOf) ASSERT_NE(leaf, StaticTree<Thing>::kNone);

    std::vector<bool> removed(things.size(), false);
    for (int round = 0; round < 2; ++round) {
      for (int q = 0; q < 300; ++q) {
        const Vector2 c = q % 7 == 0 ? Vector2{5, 5} : Vector2{Random::Range(-110.0f, 110.0f), Random::Range(-70.0f, 70.0f)};
        const float r = q % 2 ? 0.0f : Random::Range(0.0f, 10.0f);
        const Aabb2 query{c - Vector2{r, r}, c + Vector2{r, r}};
        ASSERT_EQ(Found(tree, query), Scan(things, removed, query)) << "round " << round << " query " << q;
      }
      ASSERT_EQ(FoundPairs(tree), ScanPairs(things, removed)) << "round " << round;
      for (size_t i = 0; i < things.size(); i += 3) {
        tree.Remove(leafOf[i]);
        removed[i] = true;
      }
      tree.Remove(leafOf[0]);  // twice is once
    }
    EXPECT_EQ(tree.live(), size_t(std::count(removed.begin(), removed.end(), false)));
  }
}

// The index walks a Hilbert curve: from the corner cell (0, 0) to (65535, 0), and every aligned
// block of 64 x 64 cells takes a run of 4096 indices that steps from each cell to a neighbour.
TEST(StaticTreeTest, HilbertIndexWalksEachBlockCellByCell) {
  EXPECT_EQ(HilbertIndex(0, 0), 0u);
  EXPECT_EQ(HilbertIndex(65535, 0), (uint64_t(1) << 32) - 1);
  Random::InitState(5);
  std::vector<std::pair<uint32_t, uint32_t>> corners{{0, 0}, {65472, 0}, {0, 65472}, {65472, 65472}};
  for (int k = 0; k < 12; ++k) corners.emplace_back(uint32_t(Random::Range(0, 1024)) * 64, uint32_t(Random::Range(0, 1024)) * 64);
  for (const auto& [x0, y0] : corners) {
    SCOPED_TRACE(std::to_string(x0) + ", " + std::to_string(y0));
    std::vector<std::pair<uint64_t, std::pair<uint32_t, uint32_t>>> cells;
    for (uint32_t y = y0; y < y0 + 64; ++y)
      for (uint32_t x = x0; x < x0 + 64; ++x) cells.push_back({HilbertIndex(x, y), {x, y}});
    std::sort(cells.begin(), cells.end());
    ASSERT_EQ(cells[0].first % 4096, 0u);
    for (size_t i = 1; i < cells.size(); ++i) {
      ASSERT_EQ(cells[i].first, cells[i - 1].first + 1);
      const auto [ax, ay] = cells[i - 1].second;
      const auto [bx, by] = cells[i].second;
      ASSERT_EQ((ax > bx ? ax - bx : bx - ax) + (ay > by ? ay - by : by - ay), 1u) << "index " << cells[i].first;
    }
  }
}

// The curve's keys with their places sort as std::sort sorts them (by key, then place), at sizes
// on both sides of the short-list cut, for keys that differ in one digit only, in several, or
// not at all.
TEST(StaticTreeTest, KeyedPlacesSortAsStdSortDoes) {
  struct Case {
    const char* name;
    size_t n;
    uint32_t mask;  // the key bits that vary
  };
  const Case cases[] = {
      {"empty", 0, ~0u},          {"one", 1, ~0u},
      {"short", 255, ~0u},        {"long, all bits", 256, ~0u},
      {"all bits", 5000, ~0u},    {"one key", 3000, 0},
      {"lowest digit", 3000, 0x7ffu},  {"middle digit", 3000, 0x3ff800u},
      {"highest digit", 3000, 0xffc00000u}, {"few keys", 3000, 0x80100401u},
  };
  Random::InitState(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LargeVector<uint64_t> entries, scratch;
    for (size_t i = 0; i < c.n; ++i) {
      const uint32_t key = (uint32_t(Random::Range(0, 1 << 16)) << 16 | uint32_t(Random::Range(0, 1 << 16))) & c.mask;
      entries.push_back(uint64_t(key) << 32 | i);
    }
    LargeVector<uint64_t> expected = entries;
    std::sort(expected.begin(), expected.end());
    SortKeyedPlaces(entries, scratch);
    EXPECT_EQ(entries, expected);
  }
}

TEST(StaticTreeTest, EmptyAndClearedTreesFindNothing) {
  StaticTree<Thing> tree;
  int calls = 0;
  tree.Query({{-1e9f, -1e9f}, {1e9f, 1e9f}}, [&](Thing*) { ++calls; });
  Thing t{{{0, 0}, {1, 1}}};
  StaticTree<Thing>::Items items{{t.box, &t}};
  tree.Build(items, [](Thing*, uint32_t) {});
  tree.Query({{0.5f, 0.5f}, {0.5f, 0.5f}}, [&](Thing*) { ++calls; });
  EXPECT_EQ(calls, 1);
  tree.ForEachOverlappingPair([&](Thing*, Thing*) { ++calls; });  // one item pairs with none
  tree.Clear();
  tree.Query({{0.5f, 0.5f}, {0.5f, 0.5f}}, [&](Thing*) { ++calls; });
  tree.ForEachOverlappingPair([&](Thing*, Thing*) { ++calls; });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(tree.size(), 0u);
}

}  // namespace
}  // namespace engine::physics
