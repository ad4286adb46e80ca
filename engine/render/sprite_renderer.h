#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace engine {

// Simple draws the sprite at its own size; sliced and tiled stretch or repeat it over `size`.
enum class SpriteDrawMode { Simple, Sliced, Tiled };

// Draws a sprite, tinted by `color` (and by its material's colour).
class SpriteRenderer : public Renderer {
  ENGINE_TYPE(SpriteRenderer, Renderer)

 public:
  // Its destructor reads the first two lines (see LinesReadWhenFreed).
  static constexpr uint8_t kLinesReadWhenFreed = 0b11;
  using LinesReadWhenFreedBy = SpriteRenderer;

  // Its own (every member of the class and its bases has an initialiser): its factory makes it
  // without first zeroing the whole block, as value-initialisation would.
  SpriteRenderer() {}

  Ref<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false;
  bool flipY = false;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  Vector2 size{1, 1};  // world units, used by sliced and tiled
  SpriteMaskInteraction maskInteraction = SpriteMaskInteraction::None;

  // Alpha-only writes keep red, green and blue.
  float alpha() const { return color.a; }
  void SetAlpha(float a) { color.a = a; }
  // The colour as drawn: the renderer's colour times its material's.
  Color drawColor() const;
  // The drawn rectangle in the object's local space (flips mirror it about the pivot).
  Bounds localBounds() const;
  Bounds bounds() const override;
};

}  // namespace engine
