#include "engine/core/huge_blocks.h"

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
  std::size_t count = 0;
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
    if (kept.count > 0) return kept.blocks[--kept.count];
  }
  void* const block = ::operator new(kHugeBlockBytes, std::align_val_t(kHugeBlockBytes));
  AdviseHugePages(block, kHugeBlockBytes);
  return block;
}

void GiveHugeBlock(void* block) noexcept {
  if constexpr (kKeep) {
    Kept& kept = TheKept();
    const std::lock_guard lock(kept.mutex);
    if (kept.count < kMaxKept) {
#if defined(__linux__) && defined(MADV_FREE)
      // The pages stay until the system needs them; a write keeps a page.
      madvise(block, kHugeBlockBytes, MADV_FREE);
#endif
      kept.blocks[kept.count++] = block;
      return;
    }
  }
  ::operator delete(block, std::align_val_t(kHugeBlockBytes));
}

std::size_t KeptHugeBlocks() noexcept {
  Kept& kept = TheKept();
  const std::lock_guard lock(kept.mutex);
  return kept.count;
}

}  // namespace engine::detail
