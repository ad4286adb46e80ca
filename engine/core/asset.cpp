/*
 * Registers Asset as a type with no fields of its own.
 */
#include "engine/core/asset.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Asset) {}

}  // namespace engine
