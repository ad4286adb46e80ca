#pragma once

#include <concepts>
#include <vector>

#include "puzzles/boards/i_heap_item.h"

// An array-backed binary heap whose first item is the one with the highest priority. The
// capacity is fixed by the constructor; the heap never grows. Equal items never swap, so among
// equal items the one added first stays ahead: searches rely on that order.
template <class T>
  requires std::derived_from<T, IHeapItem<T>>
class KvHeap {
 public:
  explicit KvHeap(int maxHeapSize) : items(size_t(maxHeapSize > 0 ? maxHeapSize : 0), nullptr) {}

  // The heap must have room (callers add each item at most once per search).
  void Add(T* item) {
    item->SetHeapIndex(currentItemCount);
    items[size_t(currentItemCount)] = item;
    SortUp(item);
    ++currentItemCount;
  }

  // The heap must not be empty. The vacated last slot is not cleared.
  T* RemoveFirst() {
    T* first = items[0];
    --currentItemCount;
    items[0] = items[size_t(currentItemCount)];
    items[0]->SetHeapIndex(0);
    SortDown(items[0]);
    return first;
  }

  int Count() const { return currentItemCount; }

  // The item's recorded slot is in use and holds that very item.
  bool Contains(const T* item) const {
    const int i = item->HeapIndex();
    return i >= 0 && i < currentItemCount && items[size_t(i)] == item;
  }

  std::vector<T*> items;
  int currentItemCount = 0;

 private:
  void SortUp(T* item) {
    while (true) {
      T* parent = items[size_t((item->HeapIndex() - 1) / 2)];
      if (item->CompareTo(*parent) > 0)
        Swap(item, parent);
      else
        return;
    }
  }

  void SortDown(T* item) {
    while (true) {
      const int left = item->HeapIndex() * 2 + 1, right = left + 1;
      if (left >= currentItemCount) return;
      int swapIndex = left;
      if (right < currentItemCount && items[size_t(left)]->CompareTo(*items[size_t(right)]) < 0) swapIndex = right;
      T* child = items[size_t(swapIndex)];
      if (item->CompareTo(*child) < 0)
        Swap(item, child);
      else
        return;
    }
  }

  void Swap(T* itemA, T* itemB) {
    items[size_t(itemA->HeapIndex())] = itemB;
    items[size_t(itemB->HeapIndex())] = itemA;
    const int a = itemA->HeapIndex();
    itemA->SetHeapIndex(itemB->HeapIndex());
    itemB->SetHeapIndex(a);
  }
};
