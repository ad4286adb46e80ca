#include "engine/core/huge_blocks.h"

#include <atomic>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "engine/core/block_pool.h"

namespace engine::detail {

namespace {

// At most this many blocks are kept; past it, a block given back goes to the system.
constexpr std::size_t kMaxKept = 256;

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer checks each block: none is kept.
constexpr bool kKeep = false;
#else
constexpr bool kKeep = true;
#endif

struct Kept {
  std::mutex mutex;
  std::atomic<std::size_t> count = 0;  // written under the mutex
  void* blocks[kMaxKept];
};

// Never destroyed: blocks may be given back while statics are torn down.
Kept& TheKept() {
  static Kept* const kept = new Kept;
  return *kept;
}

}  // namespace

void* TakeHugeBlock() {
  if constexpr (kKeep) {
    Kept& kept = TheKept();
    const std::lock_guard lock(kept.mutex);
    if (const std::size_t n = kept.count.load(std::memory_order_relaxed); n > 0) {
      kept.count.store(n - 1, std::memory_order_relaxed);
      return kept.blocks[n - 1];
    }
  }
  void* const block = ::operator new(kHugeBlockBytes, std::align_val_t(kHugeBlockBytes));
  AdviseHugePages(block, kHugeBlockBytes);
  return block;
}

void GiveHugeBlock(void* block) noexcept {
  if constexpr (kKeep) {
    Kept& kept = TheKept();
    const std::lock_guard lock(kept.mutex);
    if (const std::size_t n = kept.count.load(std::memory_order_relaxed); n < kMaxKept) {
#if defined(__linux__) && defined(MADV_FREE)
      // The pages stay until the system needs them; a write keeps a page.
      madvise(block, kHugeBlockBytes, MADV_FREE);
#endif
      kept.blocks[n] = block;
      kept.count.store(n + 1, std::memory_order_relaxed);
      return;
    }
  }
  ::operator delete(block, std::align_val_t(kHugeBlockBytes));
}

void ReleaseKeptHugeBlocks() noexcept {
  Kept& kept = TheKept();
  if (kept.count.load(std::memory_order_relaxed) == 0) return;  // most frames
  const std::lock_guard lock(kept.mutex);
  for (std::size_t n = kept.count.load(std::memory_order_relaxed); n > 0; --n)
    ::operator delete(kept.blocks[n - 1], std::align_val_t(kHugeBlockBytes));
  kept.count.store(0, std::memory_order_relaxed);
}

std::size_t KeptHugeBlocks() noexcept { return TheKept().count.load(std::memory_order_relaxed); }

}  // namespace engine::detail
