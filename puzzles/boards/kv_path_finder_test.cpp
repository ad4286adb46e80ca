#include "puzzles/boards/kv_path_finder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "puzzles/boards/kv_heap.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A board of rows x cols nodes one unit apart, linked to their orthogonal neighbours in the
// order above, left, right, below (reversed with `reversed`); nodes in `locked` are locked.
struct Board {
  int rows, cols;
  std::vector<std::unique_ptr<KvNode>> owned;
  std::vector<KvNode*> nodes;

  Board(int r, int c, std::set<int> locked = {}, bool reversed = false) : rows(r), cols(c) {
    for (int i = 0; i < r * c; ++i) {
      owned.push_back(std::make_unique<KvNode>(nullptr, engine::Vector3(float(i % c), -float(i / c), 0)));
      owned.back()->Index = i;
      owned.back()->isLocked = locked.count(i) > 0;
      nodes.push_back(owned.back().get());
    }
    for (int i = 0; i < r * c; ++i) {
      const int row = i / c, col = i % c;
      std::vector<int> around;
      if (row > 0) around.push_back(i - c);
      if (col > 0) around.push_back(i - 1);
      if (col < c - 1) around.push_back(i + 1);
      if (row < r - 1) around.push_back(i + c);
      if (reversed) std::reverse(around.begin(), around.end());
      for (int n : around) nodes[size_t(i)]->neighbours.push_back(nodes[size_t(n)]);
    }
  }

  std::vector<int> Find(int from, int to, bool fullPath = true) {
    std::vector<int> out;
    for (KvNode* n : KvPathFinder::Instance().FindPath(nodes, from, to, fullPath)) out.push_back(n->Index);
    return out;
  }
};

TEST(KvPathFinderTest, RoutesAreShortestAndAvoidLockedNodes) {
  struct Case {
    const char* what;
    int rows, cols;
    std::set<int> locked;
    int from, to;
    std::vector<int> route;
  };
  // 3 x 3 boards, indexes row by row:  0 1 2 / 3 4 5 / 6 7 8
  const Case cases[] = {
      {"start is the target", 3, 3, {}, 4, 4, {}},
      {"one step", 3, 3, {}, 0, 1, {1}},
      {"straight line", 1, 4, {}, 0, 3, {1, 2, 3}},
      {"around a locked node (below: 6 and 0 tie, 6 leaves the heap first)", 3, 3, {4}, 3, 5, {6, 7, 8, 5}},
      {"a locked target", 3, 3, {8}, 0, 8, {}},
      {"walled off", 3, 3, {1, 4, 7}, 0, 2, {}},
      {"a locked start", 3, 3, {0}, 0, 2, {}},
  };
  for (const Case& c : cases) {
    Board board(c.rows, c.cols, c.locked);
    EXPECT_EQ(board.Find(c.from, c.to), c.route) << c.what;
  }
}

TEST(KvPathFinderTest, TiesGoToTheNeighbourOfferedFirst) {
  // Two routes of two steps from 0 to 3 on a 2 x 2 board: over 1 (right first) or over 2.
  EXPECT_EQ(Board(2, 2).Find(0, 3), (std::vector<int>{1, 3}));
  EXPECT_EQ(Board(2, 2, {}, /*reversed*/ true).Find(0, 3), (std::vector<int>{2, 3}));
  // Longer ties: the heap's sift order decides among the six shortest routes.
  EXPECT_EQ(Board(3, 3).Find(0, 8), (std::vector<int>{1, 4, 5, 8}));
}

TEST(KvPathFinderTest, ALaterSearchOnTheSameNodesIsAsShortAsOnFreshNodes) {
  const std::pair<int, int> searches[] = {{0, 15}, {15, 0}, {5, 6}, {12, 3}, {9, 9}, {3, 12}};
  Board reused(4, 4, {5 + 4});
  for (auto [from, to] : searches) {
    Board fresh(4, 4, {5 + 4});
    EXPECT_EQ(reused.Find(from, to).size(), fresh.Find(from, to).size()) << from << " -> " << to;
  }
}

TEST(KvPathFinderTest, WithoutFullPathAFailedSearchListsTheExpandedNodes) {
  // 0 1 2 / 3 4 5 with 2 and 4 locked: from 0, the target 5 is cut off.
  Board board(2, 3, {2, 4});
  EXPECT_EQ(board.Find(0, 5, false), (std::vector<int>{1, 3}));
  EXPECT_THAT(board.Find(0, 5, true), IsEmpty());
  EXPECT_EQ(Board(2, 3).Find(0, 5, false).back(), 5);
}

TEST(KvPathFinderTest, IndexesOutsideTheNodesThrow) {
  Board board(2, 2);
  EXPECT_THROW(board.Find(0, 4), std::out_of_range);
  EXPECT_THROW(board.Find(-1, 0), std::out_of_range);
}

TEST(KvHeapTest, TheLowestCostComesFirstInTheHeapsSiftOrder) {
  struct Costs {
    float g, h;
  };
  const Costs costs[] = {{3, 1}, {1, 1}, {2, 0}, {1, 1}, {0, 2}, {5, 0}, {1, 0.5f}};
  std::vector<std::unique_ptr<KvNode>> nodes;
  KvHeap<KvNode> heap(int(std::size(costs)));
  for (size_t i = 0; i < std::size(costs); ++i) {
    nodes.push_back(std::make_unique<KvNode>(nullptr, engine::Vector3()));
    nodes.back()->gCost = costs[i].g;
    nodes.back()->hCost = costs[i].h;
    nodes.back()->Index = int(i);
    heap.Add(nodes.back().get());
  }
  EXPECT_EQ(heap.Count(), 7);
  EXPECT_TRUE(heap.Contains(nodes[5].get()));
  std::vector<int> order;
  while (heap.Count() > 0) order.push_back(heap.RemoveFirst()->Index);
  // F costs 4, 2, 2, 2, 2, 5, 1.5: 1.5 first; among F 2 the lower h (2 with h 0), then the
  // h 1 pair (3 ahead of 1: the sift-down after the second removal lifted it), then h 2.
  EXPECT_THAT(order, ElementsAre(6, 2, 3, 1, 4, 0, 5));
  EXPECT_FALSE(heap.Contains(nodes[0].get()));
}

}  // namespace
