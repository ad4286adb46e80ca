/*
 * Passes atlas requests to the game's handler and keeps the atlases it answers with. Names
 * requested before a handler exists wait, once each, and are sent when one is set. The answer may
 * come later, through the callback that Send passes along.
 */
#include "engine/render/sprite_atlas_manager.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

SpriteAtlasManager& SpriteAtlasManager::Get() { return Engine::get().GetSystem<SpriteAtlasManager>(); }

void SpriteAtlasManager::SetAtlasRequestHandler(Handler handler) {
  handler_ = std::move(handler);
  if (!handler_) return;
  // The list is emptied before sending, so a handler that causes new requests cannot change the
  // list being walked.
  const std::vector<std::string> waiting = std::exchange(waiting_, {});
  for (const std::string& name : waiting)
    if (!IsBound(name)) Send(name);
}

void SpriteAtlasManager::RequestAtlas(const std::string& atlasName) {
  if (atlasName.empty() || IsBound(atlasName)) return;
  if (!handler_) {
    if (std::find(waiting_.begin(), waiting_.end(), atlasName) == waiting_.end()) waiting_.push_back(atlasName);
    return;
  }
  Send(atlasName);
}

void SpriteAtlasManager::Send(const std::string& atlasName) {
  requested_.push_back(atlasName);
  // The handler may be replaced from inside itself; call a copy.
  const Handler handler = handler_;
  handler(atlasName, [this, engine = &Engine::get(), atlasName](SpriteAtlas* atlas) {
    // Checked before anything touches this, since the manager belongs to that engine.
    if (Engine::current() != engine) return;  // answered after its engine went
    if (!atlas) {
      Debug::LogWarning("Sprite atlas " + atlasName + " was answered with nothing; its sprites stay unbound");
      return;
    }
    Bind(atlas);
  });
}

void SpriteAtlasManager::Bind(SpriteAtlas* atlas) {
  // The first atlas bound under a name stays; later ones are ignored.
  if (!atlas || IsBound(atlas->name())) return;
  bound_.emplace_back(atlas);
}

SpriteAtlas* SpriteAtlasManager::Find(const std::string& atlasName) const {
  for (const Ref<SpriteAtlas>& a : bound_)
    if (a && a->name() == atlasName) return a.get();
  return nullptr;
}

void SpriteAtlasManager::OnQuit() {
  handler_ = nullptr;
  waiting_.clear();
  bound_.clear();
}

}  // namespace engine
