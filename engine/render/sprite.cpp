/*
 * Registers a sprite's fields and, when a sprite that names an atlas is enabled, requests that
 * atlas. Without a current engine there is no manager to ask, so nothing is requested.
 */
#include "engine/render/sprite.h"

#include "engine/core/registration.h"
#include "engine/render/sprite_atlas_manager.h"

namespace engine {

void Sprite::OnEnable() {
  if (!atlas.empty() && Engine::current()) SpriteAtlasManager::Get().RequestAtlas(atlas);
}

ENGINE_REGISTER_TYPE(Sprite) {
  t.Field("image", &Sprite::image);
  t.Field("size", &Sprite::size);
  t.Field("pivot", &Sprite::pivot);
  t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
  t.Field("color", &Sprite::color);
  t.Field("atlas", &Sprite::atlas);
}

}  // namespace engine
