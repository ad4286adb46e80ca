#include "engine/render/sprite.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Sprite) {
  t.Field("image", &Sprite::image);
  t.Field("size", &Sprite::size);
  t.Field("pivot", &Sprite::pivot);
  t.Field("pixelsPerUnit", &Sprite::pixelsPerUnit);
  t.Field("color", &Sprite::color);
}

}  // namespace engine
