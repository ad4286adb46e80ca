/*
 * Expands nodes from a heap, cheapest first, writing cost and parent on each neighbour; once the
 * target is taken out, RetracePath follows those parents back. A leftover gCost on the start
 * enters all costs alike.
 */
#include "puzzles/boards/kv_path_finder.h"

#include <algorithm>
#include <unordered_set>

#include "puzzles/boards/kv_heap.h"

KvPathFinder& KvPathFinder::Instance() {
  static KvPathFinder instance;
  return instance;
}

std::vector<KvNode*> KvPathFinder::FindPath(const std::vector<KvNode*>& nodes, int startNodeIndex,
                                            int targetNodeIndex, bool fullPath) {
  KvNode* start = nodes.at(size_t(startNodeIndex));
  KvNode* target = nodes.at(size_t(targetNodeIndex));
  std::vector<KvNode*> result;
  KvHeap<KvNode> open(int(nodes.size()));
  std::unordered_set<const KvNode*> closed;
  open.Add(start);
  while (open.Count() > 0) {
    KvNode* current = open.RemoveFirst();
    closed.insert(current);
    if (current->isLocked) continue;
    if (!fullPath && current != start) result.push_back(current);
    if (current == target) return RetracePath(start, target);
    for (KvNode* neighbour : current->neighbours) {
      if (closed.count(neighbour)) continue;
      const float step = engine::Vector3::Distance(neighbour->Position, current->Position);
      const float cost = current->gCost + step;
      const bool inOpen = open.Contains(neighbour);
      // A node outside the heap is overwritten whatever it holds, since its gCost may date from an
      // earlier search: an old 2 gives way to a new 5.
      if (cost < neighbour->gCost || !inOpen) {
        neighbour->gCost = cost;
        neighbour->hCost = step;
        neighbour->parent = current;
        // A node already in the heap keeps its slot when its cost drops.
        if (!inOpen) open.Add(neighbour);
      }
    }
  }
  return result;
}

std::vector<KvNode*> KvPathFinder::RetracePath(KvNode* start, KvNode* end) {
  std::vector<KvNode*> path;
  // Stopping at `start` matters because its own parent may be left from an earlier search.
  for (KvNode* current = end; current && current != start; current = current->parent) path.push_back(current);
  std::reverse(path.begin(), path.end());
  return path;
}
