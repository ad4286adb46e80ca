#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace engine {

namespace detail {

// Blocks of kLargeBytes or more are mappings of their own: aligned to 2 MiB, their whole 2 MiB runs
// in transparent huge pages where the system has them (one fault a run instead of 512), and
// returned to the system whole when freed. Smaller blocks come from the heap.
inline constexpr std::size_t kLargeBytes = std::size_t(1) << 20;
inline constexpr std::size_t kLargePage = std::size_t(2) << 20;

// The bytes a block of `bytes` may as well take: a large one to the end of its last 2 MiB run,
// which then takes one fault too, but all of that run's memory once touched.
constexpr std::size_t LargeRoom(std::size_t bytes) {
  return bytes < kLargeBytes ? bytes : (bytes + kLargePage - 1) & ~(kLargePage - 1);
}

void* AllocateLarge(std::size_t bytes);  // throws std::bad_alloc
void FreeLarge(void* p, std::size_t bytes) noexcept;
// Bytes of the mappings made by AllocateLarge and not yet freed.
std::size_t LargeBytesMapped() noexcept;

template <std::size_t Align>
void* AllocateListBlock(std::size_t bytes) {
  if (bytes >= kLargeBytes) return AllocateLarge(bytes);
  if constexpr (Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    return ::operator new(bytes, std::align_val_t(Align));
  else
    return ::operator new(bytes);
}

template <std::size_t Align>
void FreeListBlock(void* p, std::size_t bytes) noexcept {
  if (bytes >= kLargeBytes) return FreeLarge(p, bytes);
  if constexpr (Align > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
    ::operator delete(p, std::align_val_t(Align));  // unsized: clang has sized deletes only on request
  else
    ::operator delete(p);
}

}  // namespace detail

// std::allocator for lists that may grow large (see detail::kLargeBytes).
template <class T>
struct LargeAllocator {
  using value_type = T;

  LargeAllocator() = default;
  template <class U>
  LargeAllocator(const LargeAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(detail::AllocateListBlock<alignof(T)>(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { detail::FreeListBlock<alignof(T)>(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const LargeAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T>
using LargeVector = std::vector<T, LargeAllocator<T>>;

// Room for `n` items when they take a large block, to the end of its last 2 MiB run (LargeRoom),
// so that a list sized at once takes one fault a run; a smaller list is left to grow as it does.
template <class T>
void ReserveLarge(LargeVector<T>& v, std::size_t n) {
  if (n > v.capacity() && n >= detail::kLargeBytes / sizeof(T)) v.reserve(detail::LargeRoom(n * sizeof(T)) / sizeof(T));
}

}  // namespace engine
