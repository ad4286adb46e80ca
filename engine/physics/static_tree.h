#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/large_alloc.h"
#include "engine/physics/geometry_2d.h"

namespace engine::physics {

// The distance along a Hilbert curve over a 65536 x 65536 grid of the cell (x, y).
uint64_t HilbertIndex(uint32_t x, uint32_t y);

// Sorts entries of a 32-bit key in the high half and a place in the low half, given in place
// order, as std::sort does (by key, then place); `scratch` is room it may use.
void SortKeyedPlaces(LargeVector<uint64_t>& entries, LargeVector<uint64_t>& scratch);

// A bounding-box tree built once over items that stand still: the items are ordered along a
// Hilbert curve of their box centres and packed into nodes of kFanout children, level by level,
// in flat arrays (a node's children are the kFanout boxes that follow each other on the level
// below). It answers box queries with few cache lines touched; it takes no insertion, and a
// removed item is only blanked (rebuild when many are).
template <class T>
class StaticTree {
 public:
  static constexpr uint32_t kFanout = 8;
  static constexpr uint32_t kNone = ~uint32_t(0);

  struct Item {
    Aabb2 box;
    T* data;
  };
  using Items = LargeVector<Item>;

  // Replaces the contents; `placed(data, leaf)` tells where each item went (its handle for Remove).
  template <class F>
  void Build(Items& items, F&& placed);
  void Clear() {
    levels_.clear();
    data_.clear();
    live_ = 0;
  }

  // The item stops being reported.
  void Remove(uint32_t leaf) {
    if (leaf >= data_.size() || !data_[leaf]) return;
    data_[leaf] = nullptr;
    levels_[0][leaf] = Aabb2{{1, 1}, {0, 0}};  // overlaps nothing
    --live_;
  }

  // Calls f(T*) for every item whose box overlaps `box` (boundaries count).
  template <class F>
  void Query(const Aabb2& box, F&& f) const;

  // Calls f(T*, T*) once for every two items whose boxes overlap (boundaries count), by a walk
  // of the tree against itself: each node's children against each other, and the children of
  // two overlapping nodes against each other.
  template <class F>
  void ForEachOverlappingPair(F&& f) const;

  size_t size() const { return data_.size(); }
  size_t live() const { return live_; }

 private:
  // levels_[0] are the items' boxes; each level above has a box per kFanout of the one below; the
  // last level has at most kFanout boxes.
  static bool Apart(const Aabb2& a, const Aabb2& b) {
    return a.lo.x > b.hi.x || a.hi.x < b.lo.x || a.lo.y > b.hi.y || a.hi.y < b.lo.y;
  }
  std::vector<LargeVector<Aabb2>> levels_;
  LargeVector<T*> data_;
  size_t live_ = 0;
};

template <class T>
template <class F>
void StaticTree<T>::Build(Items& items, F&& placed) {
  Clear();
  if (items.empty()) return;
  Aabb2 all = items[0].box;
  for (const Item& it : items) {
    all.lo = {std::min(all.lo.x, it.box.lo.x), std::min(all.lo.y, it.box.lo.y)};
    all.hi = {std::max(all.hi.x, it.box.hi.x), std::max(all.hi.y, it.box.hi.y)};
  }
  const float w = all.hi.x - all.lo.x, h = all.hi.y - all.lo.y;
  const float sx = w > 0 ? 65535.0f / w : 0, sy = h > 0 ? 65535.0f / h : 0;
  // The curve's index (32 bits) above each item's place.
  LargeVector<uint64_t> order(items.size()), scratch;
  for (size_t i = 0; i < items.size(); ++i) {
    const Aabb2& b = items[i].box;
    const float cx = (b.lo.x + b.hi.x) * 0.5f - all.lo.x, cy = (b.lo.y + b.hi.y) * 0.5f - all.lo.y;
    order[i] = HilbertIndex(uint32_t(std::clamp(cx * sx, 0.0f, 65535.0f)), uint32_t(std::clamp(cy * sy, 0.0f, 65535.0f))) << 32 | i;
  }
  SortKeyedPlaces(order, scratch);

  levels_.emplace_back();
  ReserveLarge(levels_[0], items.size());
  ReserveLarge(data_, items.size());
  levels_[0].reserve(items.size());
  data_.reserve(items.size());
  for (const uint64_t entry : order) {
    const auto index = uint32_t(entry);
    levels_[0].push_back(items[index].box);
    data_.push_back(items[index].data);
    placed(items[index].data, uint32_t(data_.size() - 1));
  }
  live_ = data_.size();
  while (levels_.back().size() > kFanout) {
    const LargeVector<Aabb2>& below = levels_.back();
    LargeVector<Aabb2> up((below.size() + kFanout - 1) / kFanout);
    for (size_t i = 0; i < up.size(); ++i) {
      Aabb2 b = below[i * kFanout];
      const size_t end = std::min(below.size(), (i + 1) * kFanout);
      for (size_t k = i * kFanout + 1; k < end; ++k) {
        b.lo = {std::min(b.lo.x, below[k].lo.x), std::min(b.lo.y, below[k].lo.y)};
        b.hi = {std::max(b.hi.x, below[k].hi.x), std::max(b.hi.y, below[k].hi.y)};
      }
      up[i] = b;
    }
    levels_.push_back(std::move(up));
  }
}

template <class T>
template <class F>
void StaticTree<T>::Query(const Aabb2& box, F&& f) const {
  if (levels_.empty()) return;
  // Nodes still to open: (level, first child of the range, end of the range).
  struct Range {
    uint32_t level, begin, end;
  };
  // Each level leaves at most kFanout - 1 ranges waiting: far more room than any tree needs.
  constexpr int kStack = 256;
  Range stack[kStack];
  int top = 0;
  const uint32_t last = uint32_t(levels_.size() - 1);
  stack[top++] = {last, 0, uint32_t(levels_[last].size())};
  while (top > 0) {
    const Range r = stack[--top];
    const LargeVector<Aabb2>& level = levels_[r.level];
    for (uint32_t i = r.begin; i < r.end; ++i) {
      const Aabb2& b = level[i];
      if (Apart(b, box)) continue;
      if (r.level == 0) {
        if (T* d = data_[i]) f(d);
        continue;
      }
      const uint32_t below = uint32_t(levels_[r.level - 1].size());
      const uint32_t begin = i * kFanout;
      if (top < kStack) stack[top++] = {r.level - 1, begin, std::min(below, begin + kFanout)};
    }
  }
}

template <class T>
template <class F>
void StaticTree<T>::ForEachOverlappingPair(F&& f) const {
  if (levels_.empty()) return;
  // Node pairs still to open, by their level: a node with itself (a == b) or two that overlap.
  // Level `levels_.size()` is the root above the last level.
  struct Pair {
    uint32_t level, a, b;
  };
  std::vector<Pair> stack;
  stack.push_back({uint32_t(levels_.size()), 0, 0});
  auto childrenOf = [&](uint32_t level, uint32_t node, uint32_t& begin, uint32_t& end) {
    const uint32_t below = uint32_t(levels_[level - 1].size());
    begin = level == levels_.size() ? 0 : node * kFanout;
    end = level == levels_.size() ? below : std::min(below, begin + kFanout);
  };
  auto meet = [&](const Aabb2* boxes, uint32_t level, uint32_t x, uint32_t y) {
    if (Apart(boxes[x], boxes[y])) return;
    if (level > 0) {
      stack.push_back({level, x, y});
    } else if (T* dx = data_[x]) {
      if (T* dy = data_[y]) f(dx, dy);
    }
  };
  while (!stack.empty()) {
    const Pair p = stack.back();
    stack.pop_back();
    uint32_t aBegin, aEnd, bBegin, bEnd;
    childrenOf(p.level, p.a, aBegin, aEnd);
    const uint32_t below = p.level - 1;
    const Aabb2* boxes = levels_[below].data();
    if (p.a == p.b) {
      for (uint32_t x = aBegin; x < aEnd; ++x) {
        if (below > 0) stack.push_back({below, x, x});
        for (uint32_t y = x + 1; y < aEnd; ++y) meet(boxes, below, x, y);
      }
      continue;
    }
    childrenOf(p.level, p.b, bBegin, bEnd);
    // Only the children reaching into the other node's box can meet one of its children (those
    // lie inside it): the others are passed over, in the same order.
    const Aabb2& aBox = levels_[p.level][p.a];
    const Aabb2& bBox = levels_[p.level][p.b];
    uint32_t near[kFanout];
    uint32_t nearCount = 0;
    for (uint32_t y = bBegin; y < bEnd; ++y)
      if (!Apart(boxes[y], aBox)) near[nearCount++] = y;
    if (nearCount == 0) continue;
    for (uint32_t x = aBegin; x < aEnd; ++x) {
      if (Apart(boxes[x], bBox)) continue;
      for (uint32_t k = 0; k < nearCount; ++k) meet(boxes, below, x, near[k]);
    }
  }
}

}  // namespace engine::physics
