#include "engine/core/object.h"

#include <typeindex>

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
}  // namespace

Object::Object() : life_(std::make_shared<detail::LifeBlock>()), id_(g_nextObjectId++) { life_->target = this; }

Object::~Object() {
  life_->target = nullptr;
  dead_ = true;
}

const TypeInfo& Object::GetType() const { return TypeOf<Object>(); }

}  // namespace engine
