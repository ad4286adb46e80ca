#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "puzzles/boards/i_heap_item.h"

// One node of a board's route graph (a plain object owned by the board). The search writes its
// costs, parent and heap slot on the node and leaves them there between searches.
class KvNode : public IHeapItem<KvNode> {
 public:
  KvNode(engine::SceneObject* tPos, engine::Vector3 pos) : Position(pos), PositionTransform(tPos) {}

  // The point used for distances.
  engine::Vector3 Position;
  // The scene object the node stands for; walkers move to its world position.
  engine::Ref<engine::SceneObject> PositionTransform;
  // The node's place in its owner's node list.
  int Index = 0;
  float gCost = 0;
  // The length of the last step into the node.
  float hCost = 0;
  KvNode* parent = nullptr;
  // Reachable in one step, in the order the owner added them.
  std::vector<KvNode*> neighbours;
  // Reached but never expanded, and never a route's end.
  bool isLocked = false;
  int heapIndex = 0;

  float FCost() const { return gCost + hCost; }

  int HeapIndex() const override { return heapIndex; }
  void SetHeapIndex(int index) override { heapIndex = index; }
  // Positive when this node comes first: the lower FCost, then the lower hCost.
  int CompareTo(const KvNode& other) const override;
};
