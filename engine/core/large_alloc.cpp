#include "engine/core/large_alloc.h"

#include <atomic>
#include <cstdint>

#include "engine/core/block_pool.h"

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace engine {

namespace {
std::atomic<std::size_t> g_mapped{0};

// Whole pages: the kernel backs only the 2 MiB runs that lie wholly inside a mapping with huge
// pages, so the tail of a block takes no more memory than it touches.
std::size_t MappedSize(std::size_t bytes) {
#if defined(__linux__)
  static const auto kPage = std::size_t(sysconf(_SC_PAGESIZE));
#else
  constexpr std::size_t kPage = 4096;
#endif
  return (bytes + kPage - 1) & ~(kPage - 1);
}
}  // namespace

#if defined(__linux__)

void* detail::AllocateLarge(std::size_t bytes) {
  const std::size_t size = MappedSize(bytes);
  if (size < bytes) throw std::bad_alloc();
  // One page more than asked, so that a run of `size` aligned to kLargePage lies inside; the
  // rest is unmapped again.
  void* const m = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(m);
  const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
  if (aligned > start) munmap(m, aligned - start);
  munmap(reinterpret_cast<void*>(aligned + size), start + kLargePage - aligned);
  AdviseHugePages(reinterpret_cast<void*>(aligned), size);
  g_mapped.fetch_add(size, std::memory_order_relaxed);
  return reinterpret_cast<void*>(aligned);
}

void detail::FreeLarge(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  const std::size_t size = MappedSize(bytes);
  munmap(p, size);
  g_mapped.fetch_sub(size, std::memory_order_relaxed);
}

#else

void* detail::AllocateLarge(std::size_t bytes) {
  const std::size_t size = MappedSize(bytes);
  if (size < bytes) throw std::bad_alloc();
  void* const p = ::operator new(size, std::align_val_t(kLargePage));
  g_mapped.fetch_add(size, std::memory_order_relaxed);
  return p;
}

void detail::FreeLarge(void* p, std::size_t bytes) noexcept {
  if (!p) return;
  ::operator delete(p, std::align_val_t(kLargePage));
  g_mapped.fetch_sub(MappedSize(bytes), std::memory_order_relaxed);
}

#endif

std::size_t detail::LargeBytesMapped() noexcept { return g_mapped.load(std::memory_order_relaxed); }

}  // namespace engine
