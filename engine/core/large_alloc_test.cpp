#include "engine/core/large_alloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
namespace {

struct alignas(64) Wide {
  uint64_t v[8];
};

template <class T>
bool AlignedTo(const T* p, std::size_t align) {
  return reinterpret_cast<std::uintptr_t>(p) % align == 0;
}

// Blocks on either side of the threshold, each written whole: a large block lies on a 2 MiB
// boundary, a small one keeps its type's alignment, and every mapping is returned when freed.
TEST(LargeAllocTest, BlocksOnEitherSideOfTheThresholdAreWholeAndReturned) {
  const std::size_t before = detail::LargeBytesMapped();
  const std::size_t sizes[] = {1, 4096, detail::kLargeBytes - 1, detail::kLargeBytes, detail::kLargeBytes + 1,
                               detail::kLargePage, detail::kLargePage + 4095, 5 * detail::kLargePage + 12345};
  for (const std::size_t bytes : sizes) {
    SCOPED_TRACE(bytes);
    LargeAllocator<unsigned char> bytesAlloc;
    unsigned char* p = bytesAlloc.allocate(bytes);
    for (std::size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(i * 7);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < bytes; ++i) wrong += p[i] != static_cast<unsigned char>(i * 7);
    EXPECT_EQ(wrong, 0u);
    if (bytes >= detail::kLargeBytes) {
      EXPECT_TRUE(AlignedTo(p, detail::kLargePage));
      EXPECT_GE(detail::LargeBytesMapped(), before + bytes);
    } else {
      EXPECT_EQ(detail::LargeBytesMapped(), before);
    }
    bytesAlloc.deallocate(p, bytes);
    EXPECT_EQ(detail::LargeBytesMapped(), before);

    LargeAllocator<Wide> wideAlloc;
    const std::size_t n = bytes / sizeof(Wide) + 1;
    Wide* w = wideAlloc.allocate(n);
    EXPECT_TRUE(AlignedTo(w, alignof(Wide)));
    w[0].v[0] = 1;
    w[n - 1].v[7] = 2;
    EXPECT_EQ(w[0].v[0] + w[n - 1].v[7], 3u);
    wideAlloc.deallocate(w, n);
    EXPECT_EQ(detail::LargeBytesMapped(), before);
  }
}

// A vector that grows past the threshold keeps what it holds and its order, as std::vector does;
// strings are moved into each new block and destroyed once.
TEST(LargeAllocTest, AGrowingListKeepsItsItemsInOrder) {
  const std::size_t before = detail::LargeBytesMapped();
  {
    LargeVector<std::string> strings;
    std::vector<std::string> expected;
    LargeVector<uint32_t> numbers;
    for (uint32_t i = 0; i < 100000; ++i) {
      std::string s = (i % 3 ? "item " : "an item long enough for the heap ") + std::to_string(i);
      strings.push_back(s);
      expected.push_back(std::move(s));
      numbers.push_back(i * 2654435761u);
    }
    EXPECT_GE(strings.capacity() * sizeof(std::string), detail::kLargeBytes);
    EXPECT_GT(detail::LargeBytesMapped(), before);
    EXPECT_TRUE(std::equal(strings.begin(), strings.end(), expected.begin(), expected.end()));
    uint32_t wrong = 0;
    for (uint32_t i = 0; i < numbers.size(); ++i) wrong += numbers[i] != i * 2654435761u;
    EXPECT_EQ(wrong, 0u);

    LargeVector<std::string> moved = std::move(strings);
    EXPECT_EQ(moved.size(), expected.size());
    moved.resize(10);
    moved.shrink_to_fit();
    EXPECT_EQ(moved.back(), expected[9]);
    numbers.clear();
    numbers.shrink_to_fit();
  }
  EXPECT_EQ(detail::LargeBytesMapped(), before);
}

// A list sized at once for a large block takes its last 2 MiB run whole; a smaller one is left as
// it is, to grow by its own steps.
TEST(LargeAllocTest, ListsReservedForALargeBlockTakeTheirLastRunWhole) {
  struct Case {
    std::size_t n;
    std::size_t capacity;  // after ReserveLarge on an empty list
  };
  const Case cases[] = {
      {10, 0},
      {detail::kLargeBytes / 8 - 1, 0},
      {detail::kLargeBytes / 8, detail::kLargePage / 8},
      {detail::kLargePage / 8 + 1, 2 * detail::kLargePage / 8},
      {3 * detail::kLargePage / 8, 3 * detail::kLargePage / 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    LargeVector<uint64_t> v;
    ReserveLarge(v, c.n);
    EXPECT_EQ(v.capacity(), c.capacity);
    v.resize(c.n, 7);
    EXPECT_EQ(v[c.n - 1], 7u);
    const std::size_t kept = v.capacity();
    ReserveLarge(v, c.n);  // room enough already
    EXPECT_EQ(v.capacity(), kept);
  }
}

}  // namespace
}  // namespace engine
