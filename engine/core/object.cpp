#include "engine/core/object.h"

#include <typeindex>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

namespace {
uint64_t g_nextObjectId = 1;

// The root of the registered hierarchy.
const bool g_objectRegistered = [] {
  TypeRegistry::Add(std::make_unique<TypeInfo>("Object", TypeKind::Object, std::type_index(typeid(Object)),
                                               std::nullopt));
  return true;
}();
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// Size classes of 16 bytes up to 1 KiB. Each class allocates from one current chunk: its free
// blocks first, then fresh ones in address order; a chunk that empties is rewound. Chunks are
// aligned to their size, so a block finds its chunk's header by masking its address. Chunks are
// never given back (their number follows the most objects alive at once).
class ObjectBlocks {
 public:
  static constexpr std::size_t kGrain = 16, kClasses = 64, kChunk = 64 * 1024;

  void* Allocate(std::size_t size) {
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (!kPooled || c == 0 || c > kClasses) return ::operator new(size);
    Chunk*& current = current_[c - 1];
    if (!current || !current->HasRoom()) current = NextChunk(c);
    Chunk* h = current;
    ++h->live;
    if (Free* f = h->free) {
      h->free = f->next;
      return f;
    }
    void* block = h->fresh;
    h->fresh += h->block;
    return block;
  }

  void Release(void* p, std::size_t size) noexcept {
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (!kPooled || c == 0 || c > kClasses) {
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
    if (!h->listed) {
      h->listed = true;
      open_[c - 1].push_back(h);
    }
  }

 private:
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

  Chunk* NextChunk(std::size_t c) {
    if (Chunk* old = current_[c - 1]) old->listed = false;
    std::vector<Chunk*>& open = open_[c - 1];
    while (!open.empty()) {
      Chunk* h = open.back();
      open.pop_back();
      if (h->HasRoom()) return h;
      h->listed = false;
    }
    auto* h = static_cast<Chunk*>(::operator new(kChunk, std::align_val_t(kChunk)));
    h->block = c * kGrain;
    h->live = 0;
    h->free = nullptr;
    h->fresh = h->First();
    h->listed = true;
    return h;
  }

  Chunk* current_[kClasses] = {};
  std::vector<Chunk*> open_[kClasses];
};

// Never destroyed: objects may be freed during static destruction.
ObjectBlocks& Blocks() {
  static auto* blocks = new ObjectBlocks;
  return *blocks;
}
}  // namespace

void* detail::AllocateObjectBlock(std::size_t size) { return Blocks().Allocate(size); }
void detail::FreeObjectBlock(void* block, std::size_t size) noexcept { Blocks().Release(block, size); }

Object::Object() : life_(std::make_shared<detail::LifeBlock>()), id_(g_nextObjectId++) { life_->target = this; }

Object::~Object() {
  life_->target = nullptr;
  dead_ = true;
}

const TypeInfo& Object::GetType() const { return TypeOf<Object>(); }

}  // namespace engine
