/*
 * Registers the texture's size, depth, mip count and format by name; the created flag is not among
 * the registered fields.
 */
#include "engine/render/render_texture.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(RenderTexture) {
  t.Field("width", &RenderTexture::width);
  t.Field("height", &RenderTexture::height);
  t.Field("depth", &RenderTexture::depth);
  t.Field("mipCount", &RenderTexture::mipCount);
  t.Field("format", &RenderTexture::format);
}

}  // namespace engine
