/*
 * Registers the mask's sprite and cutoff as content fields and derives its world bounds from the
 * sprite, when one is set.
 */
#include "engine/render/sprite_mask.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_TYPE(SpriteMask) {
  t.Field("sprite", &SpriteMask::sprite);
  t.Field("alphaCutoff", &SpriteMask::alphaCutoff);
}

Bounds SpriteMask::bounds() const {
  if (!sprite) return Renderer::bounds();
  return LocalToWorld(transform(), sprite->bounds());
}

}  // namespace engine
