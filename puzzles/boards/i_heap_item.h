#pragma once

// The item contract of KvHeap: an item keeps its own slot in the heap and orders itself against
// another item (CompareTo > 0: this item comes first).
template <class T>
class IHeapItem {
 public:
  virtual ~IHeapItem() = default;
  virtual int HeapIndex() const = 0;
  virtual void SetHeapIndex(int index) = 0;
  virtual int CompareTo(const T& other) const = 0;
};
