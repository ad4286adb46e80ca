#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/object.h"
#include "engine/render/sprite_atlas.h"

namespace engine {

// Late-bound sprite atlases. A sprite that names an atlas stays unbound until the game hands
// that atlas over: when such a sprite loads while its atlas is not bound, the manager asks the
// game's handler for the atlas by name with a callback that binds it. The game answers later,
// or never. Requests made before a handler is set wait for it; a name is asked for again only
// when a further sprite of it loads while it is still unbound.
class SpriteAtlasManager : public System {
 public:
  using Callback = std::function<void(SpriteAtlas*)>;
  using Handler = std::function<void(const std::string& atlasName, Callback bind)>;

  static SpriteAtlasManager& Get();

  // The game's handler of atlas requests (the latest set wins; an empty one removes it). Requests
  // that waited for a handler go to it at once, in the order they were made.
  void SetAtlasRequestHandler(Handler handler);
  bool hasHandler() const { return bool(handler_); }

  // Asks for the atlas unless it is bound.
  void RequestAtlas(const std::string& atlasName);
  // Binds an atlas: every sprite naming it counts as bound from now on.
  void Bind(SpriteAtlas* atlas);
  SpriteAtlas* Find(const std::string& atlasName) const;
  bool IsBound(const std::string& atlasName) const { return Find(atlasName) != nullptr; }
  // True for a sprite that names no atlas, or whose atlas is bound.
  bool IsBound(const Sprite& sprite) const { return sprite.atlas.empty() || IsBound(sprite.atlas); }
  // Names asked for so far, in order (repeats included).
  const std::vector<std::string>& requested() const { return requested_; }

  void OnQuit() override;

 private:
  void Send(const std::string& atlasName);

  Handler handler_;
  std::vector<std::string> waiting_;
  std::vector<std::string> requested_;
  std::vector<Ref<SpriteAtlas>> bound_;
};

}  // namespace engine
