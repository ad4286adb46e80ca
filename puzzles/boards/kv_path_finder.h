#pragma once

#include <vector>

#include "puzzles/boards/kv_node.h"

// A best-first route search over a board's nodes. The finder keeps nothing between searches;
// what lasts is written on the nodes, so two searches must not run over the same nodes at once.
class KvPathFinder {
 public:
  static KvPathFinder& Instance();

  // The route from node `startNodeIndex` to node `targetNodeIndex` of `nodes`: the nodes after
  // the start up to the target; empty when the target is the start. When the target cannot be
  // reached (or is locked): empty with `fullPath`, else every expanded node but the start, in
  // the order the nodes were expanded. Indexes outside `nodes` throw std::out_of_range.
  std::vector<KvNode*> FindPath(const std::vector<KvNode*>& nodes, int startNodeIndex, int targetNodeIndex,
                                bool fullPath);
  // From `end` back through the parents to `start` (not included), in walking order.
  std::vector<KvNode*> RetracePath(KvNode* start, KvNode* end);
};
