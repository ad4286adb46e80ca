#pragma once

#include "engine/render/renderer.h"

namespace engine {

// Draws a mesh that another component builds (world text, skeletons); it holds the draw order,
// the material and the mesh's local box.
class MeshRenderer : public Renderer {
  ENGINE_TYPE(MeshRenderer, Renderer)

 public:
  Bounds localBounds;

  Bounds bounds() const override;
};

}  // namespace engine
