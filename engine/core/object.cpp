#include "engine/core/object.h"

#include <typeindex>
#include <vector>

#include "engine/core/block_pool.h"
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
// Size classes of 16 bytes up to 1 KiB.
using ObjectBlocks = detail::BlockPool<16, 64>;

// Never destroyed: objects may be freed during static destruction.
ObjectBlocks& ObjectPool() {
  static auto* blocks = new ObjectBlocks;
  return *blocks;
}
}  // namespace

void* detail::AllocateObjectBlock(std::size_t size) { return ObjectPool().Allocate(size); }
void detail::FreeObjectBlock(void* block, std::size_t size) noexcept { ObjectPool().Release(block, size); }

// Life blocks come from the object pool too: one per object and component, freed when the last
// handle goes.
Object::Object()
    : life_(new (detail::AllocateObjectBlock(sizeof(detail::LifeBlock))) detail::LifeBlock{this, g_nextObjectId++}) {}

Object::~Object() {
  life_->target = nullptr;
  dead_ = true;
}

const TypeInfo& Object::GetType() const { return TypeOf<Object>(); }

}  // namespace engine
