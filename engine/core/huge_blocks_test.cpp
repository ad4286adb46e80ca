#include "engine/core/huge_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/block_pool.h"
#include "engine/core/engine.h"

namespace engine::detail {
namespace {

bool Aligned(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % kHugeBlockBytes == 0; }

// Blocks given back serve the next takers, last first; a taken block is whole and writable.
TEST(HugeBlocksTest, BlocksGivenBackServeTheNextTakers) {
  const std::size_t before = KeptHugeBlocks();
  std::vector<void*> blocks;
  for (int i = 0; i < 3; ++i) {
    blocks.push_back(TakeHugeBlock());
    ASSERT_TRUE(Aligned(blocks.back()));
    std::memset(blocks.back(), 0x5A, kHugeBlockBytes);
  }
  EXPECT_EQ(KeptHugeBlocks(), before > 3 ? before - 3 : 0);
  for (void* b : blocks) GiveHugeBlock(b);
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "blocks go straight back under the address sanitizer";
#endif
  EXPECT_EQ(KeptHugeBlocks(), (before > 3 ? before - 3 : 0) + 3);
  for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) {
    void* again = TakeHugeBlock();
    EXPECT_EQ(again, *it);
    std::memset(again, 0xA5, kHugeBlockBytes);
  }
  for (void* b : blocks) GiveHugeBlock(b);
}

// A pool past its first two slabs takes the blocks given back before it asks for fresh memory.
TEST(HugeBlocksTest, PoolsTakeKeptBlocksForTheirSlabs) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "plain operator new under the address sanitizer";
#endif
  std::set<std::uintptr_t> given;
  {
    std::vector<void*> blocks;
    for (int i = 0; i < 4; ++i) blocks.push_back(TakeHugeBlock());
    for (void* b : blocks) {
      given.insert(reinterpret_cast<std::uintptr_t>(b));
      GiveHugeBlock(b);
    }
  }
  auto* pool = new BlockPool<64, 16>;  // never freed: its slabs are never given back
  // 64-byte blocks: 32,768 fill one slab; five slabs' worth reaches three huge ones.
  std::set<std::uintptr_t> slabs;
  for (int i = 0; i < 5 * 32768; ++i)
    slabs.insert(reinterpret_cast<std::uintptr_t>(pool->Allocate(64)) & ~(kHugeBlockBytes - 1));
  std::size_t reused = 0;
  for (const std::uintptr_t s : slabs) reused += given.count(s);
  EXPECT_GE(reused, 3u);
}

// What no one took again within the frame goes back to the system at its end.
TEST(HugeBlocksTest, BlocksStillKeptAtTheEndOfAFrameGoBack) {
  Engine engine;
  std::vector<void*> blocks;
  for (int i = 0; i < 3; ++i) blocks.push_back(TakeHugeBlock());
  for (void* b : blocks) GiveHugeBlock(b);
  void* again = TakeHugeBlock();  // taken again within the frame
  engine.Step(0.02);
  EXPECT_EQ(KeptHugeBlocks(), 0u);
  GiveHugeBlock(again);
  engine.Step(0.02);
  EXPECT_EQ(KeptHugeBlocks(), 0u);
}

}  // namespace
}  // namespace engine::detail
