#include "engine/core/object.h"

#include <typeindex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "engine/core/block_pool.h"
#include "engine/core/registry.h"

namespace engine {

namespace {
// The root of the registered hierarchy.
const bool g_objectRegistered = [] {
  TypeRegistry::Add(std::make_unique<TypeInfo>("Object", TypeKind::Object, std::type_index(typeid(Object)),
                                               std::nullopt));
  return true;
}();
}  // namespace

constinit detail::ObjectPoolHolder detail::g_objectPools;

void detail::AdviseHugePages([[maybe_unused]] void* p, [[maybe_unused]] std::size_t n) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // The whole pages inside [p, p + n).
  static const auto kPage = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(p) + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(p) + n) & ~(kPage - 1);
  if (begin < end) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

void detail::FreeObjectBlock(void* block, std::size_t size) noexcept { g_objectPools.pools.objects.Release(block, size); }
void detail::FreeLineBlock(void* block, std::size_t size) noexcept { g_objectPools.pools.lines.Release(block, size); }

// Life blocks come from the object pool too: one per object and component, freed when the last
// handle goes.
static_assert(sizeof(detail::LifeBlock) == 16);
Object::Object()
    : life_(new (detail::AllocateObjectBlock(sizeof(detail::LifeBlock))) detail::LifeBlock{this}) {}

Object::~Object() {
  life_->target = nullptr;
  dead_ = true;
}

const TypeInfo& Object::GetType() const { return TypeOf<Object>(); }

}  // namespace engine
