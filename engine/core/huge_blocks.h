#pragma once

#include <cstddef>

namespace engine::detail {

// Blocks of 2 MiB, aligned to their size, in transparent huge pages where the system has them: the
// backing of large pools and of a long document's containers. A block given back is kept for the
// next taker, so that memory freed by one phase (a parsed document) serves the next (the objects
// copied from it) without the system zeroing fresh pages again. A kept block's pages are left for
// the system to take back when memory runs short, so keeping costs nothing it needs.
inline constexpr std::size_t kHugeBlockBytes = std::size_t(2) << 20;

// A block of kHugeBlockBytes: a kept one when there is one (its bytes are unspecified), else fresh.
void* TakeHugeBlock();
// Gives back a block of TakeHugeBlock (from any thread).
void GiveHugeBlock(void* block) noexcept;
// Gives every kept block back to the system (at the end of a frame).
void ReleaseKeptHugeBlocks() noexcept;
// How many blocks are kept for reuse.
std::size_t KeptHugeBlocks() noexcept;

}  // namespace engine::detail
