/*
 * Registers the rectangle mask component, which has no settings to list.
 */
#include "engine/ui/rect_mask.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(RectMask) {}

}  // namespace engine
