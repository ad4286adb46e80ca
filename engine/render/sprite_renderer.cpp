/*
 * Exposes the renderer's settings to content by name and works out its tint and rectangle. World
 * bounds are built from the local ones, so draw mode, size and flips reach them through one path.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_ENUM(SpriteDrawMode, {"Simple", SpriteDrawMode::Simple}, {"Sliced", SpriteDrawMode::Sliced},
                     {"Tiled", SpriteDrawMode::Tiled})

// What its destructor reads lies on the first two lines (offsetof on this class is a compiler
// extension here).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(SpriteRenderer::kLinesReadWhenFreed == 0b11 &&
              offsetof(SpriteRenderer, sortingLayerName) + sizeof(std::string) <= 128 &&
              offsetof(SpriteRenderer, sharedMaterial) + sizeof(Ref<Material>) <= 128 &&
              offsetof(SpriteRenderer, sprite) + sizeof(Ref<Sprite>) <= 128);
#pragma GCC diagnostic pop

ENGINE_REGISTER_TYPE(SpriteRenderer) {
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("color", &SpriteRenderer::color);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("drawMode", &SpriteRenderer::drawMode);
  t.Field("size", &SpriteRenderer::size);
  t.Field("maskInteraction", &SpriteRenderer::maskInteraction);
  t.Method("SetAlpha", &SpriteRenderer::SetAlpha);
}

Color SpriteRenderer::drawColor() const {
  const Color m = sharedMaterial ? sharedMaterial->color : Color::white();
  return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

Bounds SpriteRenderer::localBounds() const {
  const Sprite* s = sprite.get();
  if (!s) return {};
  Bounds b = s->bounds();
  // The pivot sits at the local origin, so the centre moves away from it: size 4 by 2 with pivot
  // (0, 0) gives centre (2, 1) and half-size (2, 1).
  if (drawMode != SpriteDrawMode::Simple)
    b = Bounds(Vector3((0.5f - s->pivot.x) * size.x, (0.5f - s->pivot.y) * size.y, 0),
               Vector3(size.x / 2, size.y / 2, 0));
  // Mirroring about the origin only moves the centre; the half-size stays as it is.
  if (flipX) b.center.x = -b.center.x;
  if (flipY) b.center.y = -b.center.y;
  return b;
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite) return Renderer::bounds();
  return LocalToWorld(transform(), localBounds());
}

}  // namespace engine
