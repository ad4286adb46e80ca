#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/bounds.h"

namespace engine {

// A picture: a rectangle of an image file, its pivot and its scale in pixels per world unit.
// A sprite with no image file draws as a labelled coloured box.
class Sprite : public Asset {
  ENGINE_TYPE(Sprite, Asset)

 public:
  Sprite() = default;
  explicit Sprite(std::string name) : Asset(std::move(name)) {}

  std::string image;              // image file inside the content folder, may be empty
  Vector2 size{100, 100};         // pixels
  Vector2 pivot{0.5f, 0.5f};      // normalized, (0,0) bottom left
  float pixelsPerUnit = 100;
  Color color = Color::white();   // fill of the box drawn when there is no image
  // The atlas whose sheet holds the picture; empty when none. Such a sprite is bound late: when it
  // loads while its atlas is not bound, the engine asks the game for the atlas.
  std::string atlas;

  void OnEnable() override;

  // Size in world units.
  Vector2 worldSize() const { return pixelsPerUnit > 0 ? size / pixelsPerUnit : Vector2{}; }
  // The picture's own box in world units around its pivot (unscaled by any transform).
  Bounds bounds() const {
    const Vector2 s = worldSize();
    return Bounds(Vector3((0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y, 0), Vector3(s.x / 2, s.y / 2, 0));
  }
};

}  // namespace engine
