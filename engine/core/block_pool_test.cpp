#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

namespace engine::detail {
namespace {

struct Block {
  std::byte* at;
  std::size_t size;
  uint8_t stamp;
};

// Blocks of three classes, interleaved, over several slabs (2 MiB each) and many chunks: none
// overlaps another, none is overwritten by another's making or going, and every one goes back.
TEST(BlockPoolTest, BlocksOverManySlabsStayApartAndIntact) {
  BlockPool<16, 8> pool;
  const std::size_t sizes[] = {16, 48, 128};
  std::vector<Block> blocks;
  auto make = [&](std::size_t i) {
    const std::size_t size = sizes[i % 3];
    auto* at = static_cast<std::byte*>(pool.Allocate(size));
    const auto stamp = uint8_t(i * 7 + 1);
    std::memset(at, stamp, size);
    blocks.push_back({at, size, stamp});
  };
  auto intact = [](const Block& b) {
    for (std::size_t k = 0; k < b.size; ++k)
      if (b.at[k] != std::byte{b.stamp}) return false;
    return true;
  };
  for (std::size_t i = 0; i < 100000; ++i) make(i);  // about 6.4 MB
  // Every other block goes, then as many come again (from the freed places first).
  std::vector<Block> kept;
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    if (i % 2) pool.Release(blocks[i].at, blocks[i].size);
    else kept.push_back(blocks[i]);
  }
  blocks.swap(kept);
  for (std::size_t i = 0; i < 50000; ++i) make(i + 7);

  std::map<uintptr_t, uintptr_t> spans;
  for (const Block& b : blocks) {
    ASSERT_TRUE(intact(b));
    ASSERT_TRUE(spans.emplace(reinterpret_cast<uintptr_t>(b.at), reinterpret_cast<uintptr_t>(b.at) + b.size).second);
  }
  uintptr_t end = 0;
  for (const auto& [b, e] : spans) {
    ASSERT_GE(b, end);
    end = e;
  }
  for (const Block& b : blocks) pool.Release(b.at, b.size);
}

// Blocks made one after another lie one after another, across the chunks of a slab and from one
// slab to the next; after all went, the same places come again in the same order.
TEST(BlockPoolTest, BlocksOfAClassLieInOrderAndComeAgainAfterAllWent) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "plain operator new under the address sanitizer";
#else
  BlockPool<64, 4> pool;
  constexpr std::size_t kCount = 80000;  // 5 MB of 64-byte blocks: three slabs
  std::vector<void*> first;
  for (std::size_t i = 0; i < kCount; ++i) first.push_back(pool.Allocate(64));
  std::size_t forward = 0, sameChunk = 0;
  for (std::size_t i = 1; i < kCount; ++i) {
    const auto step = reinterpret_cast<uintptr_t>(first[i]) - reinterpret_cast<uintptr_t>(first[i - 1]);
    sameChunk += step == 64;
    forward += step < 4096;
    ASSERT_EQ(reinterpret_cast<uintptr_t>(first[i]) % 64, 0u);
  }
  EXPECT_GT(sameChunk, kCount * 95 / 100);
  // Chunks are cut from a slab one after another: only a step to the next slab goes further.
  EXPECT_LE(kCount - 1 - forward, 3u);
  for (void* p : first) pool.Release(p, 64);
  std::vector<void*> again;
  for (std::size_t i = 0; i < kCount; ++i) again.push_back(pool.Allocate(64));
  // The chunks come back from the pool's list of open chunks: each is rewound, so blocks within
  // a chunk are in order again, and no new memory was taken.
  using Pool = BlockPool<64, 4>;
  auto chunkOf = [](void* p) { return reinterpret_cast<uintptr_t>(p) & ~uintptr_t(Pool::kChunk - 1); };
  std::map<uintptr_t, int> chunks;
  for (void* p : first) chunks[chunkOf(p)] = 1;
  std::size_t outside = 0;
  for (void* p : again) outside += chunks.count(chunkOf(p)) == 0;
  EXPECT_EQ(outside, 0u);
  std::size_t inOrder = 0;
  for (std::size_t i = 1; i < kCount; ++i)
    inOrder += reinterpret_cast<uintptr_t>(again[i]) - reinterpret_cast<uintptr_t>(again[i - 1]) == 64;
  EXPECT_GT(inOrder, kCount * 95 / 100);
  for (void* p : again) pool.Release(p, 64);
#endif
}

}  // namespace
}  // namespace engine::detail
