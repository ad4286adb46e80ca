#include "engine/core/object.h"

#include <typeindex>
#include <vector>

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
// Size classes of 16 bytes up to 1 KiB; of whole lines up to 1 KiB.
struct Pools {
  detail::BlockPool<16, 64> objects;
  detail::BlockPool<64, 16> lines;
};

// Made before any code runs (a call checks no guard), and never destroyed: objects may be freed
// during static destruction.
union PoolHolder {
  constexpr PoolHolder() : pools() {}
  ~PoolHolder() {}
  Pools pools;
};
constinit PoolHolder g_pools;
}  // namespace

void* detail::AllocateObjectBlock(std::size_t size) { return g_pools.pools.objects.Allocate(size); }
void detail::FreeObjectBlock(void* block, std::size_t size) noexcept { g_pools.pools.objects.Release(block, size); }
void* detail::AllocateLineBlock(std::size_t size) { return g_pools.pools.lines.Allocate(size); }
void detail::FreeLineBlock(void* block, std::size_t size) noexcept { g_pools.pools.lines.Release(block, size); }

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
