#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Masks sprite renderers whose mask interaction asks for it, by the shape of its sprite
// (pixels with alpha above the cutoff). Disabling it lifts the mask.
class SpriteMask : public Renderer {
  ENGINE_TYPE(SpriteMask, Renderer)

 public:
  Ref<Sprite> sprite;
  float alphaCutoff = 0.2f;

  Bounds bounds() const override;
};

}  // namespace engine
