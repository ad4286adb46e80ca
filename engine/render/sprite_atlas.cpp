/*
 * Registers the sheet image and the packed sprites as named fields.
 */
#include "engine/render/sprite_atlas.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(SpriteAtlas) {
  t.Field("image", &SpriteAtlas::image);
  t.Field("sprites", &SpriteAtlas::sprites);
}

}  // namespace engine
