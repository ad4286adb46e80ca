#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/render/sprite_atlas_manager.h"

// Answers the engine's requests for late-bound sprite atlases: each request fetches the atlas
// whose content address is its name and hands it to the engine's callback. Nothing is cached;
// a failed request leaves the atlas unbound and is not retried.
class LoadAtlas : public engine::Component {
  ENGINE_TYPE(LoadAtlas, engine::Component)

 public:
  void Start() override;
  void OnDestroy() override;

  // The handler of one request.
  void RequestAtlas(const std::string& atlasName, engine::SpriteAtlasManager::Callback callback);

 private:
  bool registered_ = false;
};
