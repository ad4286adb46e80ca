#include "puzzles/boards/slide_board_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

using Verdict = SlideBoardLayout::Verdict;
constexpr int E = SlideBoardLayout::kEmpty;

// Whether some sequence of slides solves `start`, by searching every arrangement reached.
bool SolvableBySearch(int rows, int cols, const std::vector<bool>& onBoard, const std::vector<int>& expected,
                      const std::vector<int>& start) {
  auto solved = [&](const std::vector<int>& a) {
    for (size_t n = 0; n < a.size(); ++n)
      if (a[n] != E && a[n] != expected[n]) return false;
    return true;
  };
  std::set<std::vector<int>> seen{start};
  std::deque<std::vector<int>> open{start};
  while (!open.empty()) {
    const std::vector<int> at = open.front();
    open.pop_front();
    if (solved(at)) return true;
    for (int n = 0; n < rows * cols; ++n) {
      if (!onBoard[size_t(n)] || at[size_t(n)] != E) continue;
      for (int m : {n - cols, n + cols, n % cols ? n - 1 : -1, n % cols + 1 < cols ? n + 1 : -1}) {
        if (m < 0 || m >= rows * cols || !onBoard[size_t(m)] || at[size_t(m)] == E) continue;
        std::vector<int> next = at;
        std::swap(next[size_t(n)], next[size_t(m)]);
        if (seen.insert(next).second) open.push_back(next);
      }
    }
  }
  return false;
}

// Every arrangement of the blocks over the slots on the board, the verdict against the search:
// the rectangle rules (parity, two blocks of a kind, two empty slots) and the search alike.
TEST(SlideBoardLayoutTest, TheVerdictAgreesWithASearchOnEveryArrangement) {
  struct Case {
    const char* what;
    int rows, cols;
    std::vector<bool> onBoard;
    std::vector<int> expected;  // per slot; kinds 0.. , -1 none
    std::vector<int> blocks;    // the kinds on the board, one per block
  };
  const std::vector<bool> all(6, true);
  const Case cases[] = {
      {"2 x 3, one empty slot", 2, 3, all, {0, 1, 2, 3, 4, -1}, {0, 1, 2, 3, 4}},
      {"2 x 3, two blocks of a kind", 2, 3, all, {0, 0, 1, 2, 3, -1}, {0, 0, 1, 2, 3}},
      {"2 x 3, two empty slots", 2, 3, all, {0, 1, -1, 2, 3, -1}, {0, 1, 2, 3}},
      {"2 x 3, a kind expected by two slots", 2, 3, all, {0, 1, 2, 3, 3, 4}, {0, 1, 2, 3, 4}},
      {"2 x 2, one empty slot", 2, 2, {true, true, true, true}, {0, 1, 2, -1}, {0, 1, 2}},
      {"1 x 4: a line", 1, 4, {true, true, true, true}, {0, 1, 2, -1}, {0, 1, 2}},
      {"2 x 3 without a corner", 2, 3, {false, true, true, true, true, true}, {-1, 0, 1, 2, 3, -1}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SlideBoardLayout layout(c.rows, c.cols, c.onBoard, c.expected);
    std::vector<int> slots;
    for (int n = 0; n < c.rows * c.cols; ++n)
      if (c.onBoard[size_t(n)]) slots.push_back(n);
    std::vector<int> content = c.blocks;  // the blocks and the empty slots, permuted over the slots
    content.resize(slots.size(), E);
    std::sort(content.begin(), content.end());
    int solvable = 0, total = 0;
    do {
      std::vector<int> a(size_t(c.rows * c.cols), E);
      for (size_t k = 0; k < slots.size(); ++k) a[size_t(slots[k])] = content[k];
      const bool expected = SolvableBySearch(c.rows, c.cols, c.onBoard, c.expected, a);
      ASSERT_EQ(layout.Reachable(a, 100000), expected ? Verdict::Solvable : Verdict::Unsolvable) << total;
      if (layout.ParityDecides(a) && !expected) {
        std::vector<int> swapped = a;
        SlideBoardLayout::SwapFirstTwo(swapped);
        EXPECT_TRUE(SolvableBySearch(c.rows, c.cols, c.onBoard, c.expected, swapped)) << total;
      }
      solvable += expected ? 1 : 0;
      ++total;
    } while (std::next_permutation(content.begin(), content.end()));
    EXPECT_GT(solvable, 0);
    EXPECT_LE(solvable, total);
  }
}

TEST(SlideBoardLayoutTest, ASearchPastItsBudgetIsUndecidedAndTheScrambleAlwaysSolves) {
  // A 3 x 3 ring round a hole: only rotations of the blocks solve it.
  std::vector<bool> ring(9, true);
  ring[4] = false;
  const std::vector<int> expected = {0, 1, 2, 3, -1, 4, 5, 6, -1};
  const SlideBoardLayout layout(3, 3, ring, expected);
  const std::vector<int> swapped = {1, 0, 2, 3, E, 4, 5, 6, E};
  EXPECT_EQ(layout.Reachable(swapped, 100000), Verdict::Unsolvable);
  EXPECT_EQ(layout.Reachable(swapped, 3), Verdict::Unknown);
  EXPECT_FALSE(layout.ParityDecides(swapped));
  for (uint64_t seed = 1; seed <= 20; ++seed) {
    engine::Random::InitState(seed);
    const std::vector<int> mixed = layout.Scramble(swapped, 50);
    EXPECT_EQ(mixed[4], E);
    EXPECT_TRUE(SolvableBySearch(3, 3, ring, expected, mixed)) << seed;
  }
  // Blocks that no slot expects, and a board without an empty slot, have no way out.
  EXPECT_FALSE(layout.HasSolution({7, 0, 2, 3, E, 4, 5, 6, E}));
  EXPECT_EQ(layout.Reachable({7, 0, 2, 3, E, 4, 5, 6, E}, 100000), Verdict::Unsolvable);
  const SlideBoardLayout full(1, 2, {true, true}, {0, 1});
  EXPECT_EQ(full.EmptySlots({1, 0}), 0);
  EXPECT_EQ(full.Reachable({1, 0}, 100000), Verdict::Unsolvable);
}

}  // namespace
