#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace engine {

// A sheet of packed sprites, known by its name. Sprites that name an atlas (`Sprite::atlas`) are
// bound late: the engine asks the game for the atlas when it meets one of them (see
// SpriteAtlasManager).
class SpriteAtlas : public Asset {
  ENGINE_TYPE(SpriteAtlas, Asset)

 public:
  SpriteAtlas() = default;
  explicit SpriteAtlas(std::string name) : Asset(std::move(name)) {}

  std::string image;                // the sheet inside the content folder, may be empty
  std::vector<Ref<Sprite>> sprites;  // the sprites packed into it
};

}  // namespace engine
