#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "engine/core/huge_blocks.h"

namespace engine::detail {

// Asks for transparent huge pages for the whole pages inside [p, p + n) where the system has them
// (advice only).
void AdviseHugePages(void* p, std::size_t n) noexcept;

// Blocks of a few sizes (multiples of Grain, up to Grain * Classes) carved in address order from
// 64 KiB chunks. Each class allocates from one current chunk: its free blocks first, then fresh
// ones in address order; a chunk that empties is rewound, so blocks made one after another lie
// one after another, also after everything was freed. Chunks are aligned to their size (a block
// finds its chunk's header by masking its address) and never given back. Blocks are aligned to
// min(Grain, 64). Chunks are cut from 2 MiB slabs; from the third on they ask for transparent huge
// pages, so that a pass over many blocks takes few address translations, while a launch (which
// touches the start of a chunk per class over two slabs) does not have 2 MiB zeroed for a few
// blocks. Single-threaded.
// Other sizes, and every size in sanitizer builds (which check each block), use the global
// operator new.
template <std::size_t Grain, std::size_t Classes>
class BlockPool {
 public:
  static constexpr std::size_t kChunk = 64 * 1024;
  static_assert(Grain >= sizeof(void*) && Grain * Classes <= kChunk / 8);

  void* Allocate(std::size_t size) {
    const std::size_t c = (size + Grain - 1) / Grain;
    if (!kPooled || c == 0 || c > Classes) return ::operator new(size);
    Chunk*& current = current_[c - 1];
    if (!current || !current->HasRoom()) current = NextChunk(c);
    Chunk* h = current;
    ++h->live;
    if (Free* f = h->free) {
      h->free = f->next;
      return f;
    }
    std::byte* const block = h->fresh;
    h->fresh += h->block;
    // Blocks handed out one after another are written one after another (a large tree's objects,
    // in memory no pass has touched for long): the lines of the next one are asked for now. Past
    // the chunk's end that is a hint only (a prefetch faults on nothing).
    const auto next = reinterpret_cast<std::uintptr_t>(h->fresh);
    for (std::size_t line = 0; line < h->block; line += 64) __builtin_prefetch(reinterpret_cast<const void*>(next + line), 1);
    return block;
  }

  void Release(void* p, std::size_t size) noexcept {
    const std::size_t c = (size + Grain - 1) / Grain;
    if (!kPooled || c == 0 || c > Classes) {
      ::operator delete(p);
      return;
    }
    Chunk* h = reinterpret_cast<Chunk*>(reinterpret_cast<std::uintptr_t>(p) & ~(kChunk - 1));
    if (--h->live == 0) {
      h->free = nullptr;
      h->fresh = h->First();
    } else {
      auto* f = static_cast<Free*>(p);
      f->next = h->free;
      h->free = f;
    }
    if (!h->listed) List(h, c);
  }

 private:
#if defined(__SANITIZE_ADDRESS__)
  static constexpr bool kPooled = false;
#else
  static constexpr bool kPooled = true;
#endif

  struct Free {
    Free* next;
  };
  struct alignas(64) Chunk {
    std::byte* fresh;  // the first block never handed out since the chunk was (re)started
    Free* free;
    std::size_t block;
    uint32_t live;
    bool listed;  // the class's current chunk, or on its list of chunks with room
    std::byte* First() { return reinterpret_cast<std::byte*>(this + 1); }
    bool HasRoom() const {
      return free || fresh + block <= reinterpret_cast<const std::byte*>(this) + kChunk;
    }
  };

  [[gnu::noinline]] void List(Chunk* h, std::size_t c) noexcept {
    h->listed = true;
    open_[c - 1].push_back(h);
  }

  [[gnu::noinline]] Chunk* NextChunk(std::size_t c) {
    if (Chunk* old = current_[c - 1]) old->listed = false;
    std::vector<Chunk*>& open = open_[c - 1];
    while (!open.empty()) {
      Chunk* h = open.back();
      open.pop_back();
      if (h->HasRoom()) return h;
      h->listed = false;
    }
    auto* h = static_cast<Chunk*>(NewChunk());
    h->block = c * Grain;
    h->live = 0;
    h->free = nullptr;
    h->fresh = h->First();
    h->listed = true;
    return h;
  }

  static constexpr std::size_t kSlab = kHugeBlockBytes;
  void* NewChunk() {
    if (slabNext_ == slabEnd_) {
      // From the third slab on, a huge block (a small program keeps to plain pages).
      auto* slab = static_cast<std::byte*>(++slabs_ > 2 ? TakeHugeBlock()
                                                         : ::operator new(kSlab, std::align_val_t(kSlab)));
      slabNext_ = slab;
      slabEnd_ = slab + kSlab;
    }
    void* chunk = slabNext_;
    slabNext_ += kChunk;
    return chunk;
  }

  std::byte* slabNext_ = nullptr;  // the part of the current slab not yet cut into chunks
  std::byte* slabEnd_ = nullptr;
  std::size_t slabs_ = 0;
  Chunk* current_[Classes] = {};
  std::vector<Chunk*> open_[Classes];
};

}  // namespace engine::detail
