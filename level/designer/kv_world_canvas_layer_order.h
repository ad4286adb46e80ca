#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Canvas;
class SpriteRenderer;
}  // namespace engine

// Keeps a world-space canvas on the sorting layer of a sprite renderer.
class KvWorldCanvasLayerOrder : public engine::Component {
  ENGINE_TYPE(KvWorldCanvasLayerOrder, engine::Component)

 public:
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;

  void OnEnable() override;
};
