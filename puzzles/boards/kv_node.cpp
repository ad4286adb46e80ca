/*
 * Compares FCost, then hCost on a tie, and negates: 3 against 5 gives 1.
 */
#include "puzzles/boards/kv_node.h"

namespace {

int Compare(float a, float b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

int KvNode::CompareTo(const KvNode& other) const {
  int compare = Compare(FCost(), other.FCost());
  if (compare == 0) compare = Compare(hCost, other.hCost);
  return -compare;
}
