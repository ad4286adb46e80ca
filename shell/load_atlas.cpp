/*
 * Turns sprite atlas requests into asynchronous content loads. Start installs a handler on the
 * atlas manager, which passes a request to RequestAtlas; the load's completion then hands the
 * atlas to the engine's callback. The callback runs only when the load succeeded and really gave a
 * sprite atlas, otherwise it is dropped uncalled.
 */
#include "shell/load_atlas.h"

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"

using engine::Debug;

void LoadAtlas::Start() {
  // The handler outlives this call, so it holds a Ref and resolves it per request; a null result
  // drops the request.
  const engine::Ref<LoadAtlas> self(this);
  engine::SpriteAtlasManager::Get().SetAtlasRequestHandler(
      [self](const std::string& name, engine::SpriteAtlasManager::Callback callback) {
        if (LoadAtlas* handler = self.get()) handler->RequestAtlas(name, std::move(callback));
      });
  registered_ = true;
}

void LoadAtlas::OnDestroy() {
  // Without registered_, a component destroyed before its Start would remove a handler it never
  // installed.
  if (registered_ && !engine::Engine::get().isQuitting()) engine::SpriteAtlasManager::Get().SetAtlasRequestHandler(nullptr);
}

void LoadAtlas::RequestAtlas(const std::string& atlasName, engine::SpriteAtlasManager::Callback callback) {
  Debug::LogError("nameOfAtlas: " + atlasName);
  auto request = engine::ContentSystem::Get().LoadAsset(atlasName);
  // Name and callback move into the closure because completion may come after this method has
  // returned.
  request->OnCompleted([atlasName, callback = std::move(callback)](engine::ContentOperation& op) {
    auto& load = static_cast<engine::LoadAssetOperation&>(op);
    if (op.status() == engine::OperationStatus::Failed) {
      Debug::LogError("LoadAtlas: the request of atlas " + atlasName + " failed");
      return;
    }
    if (op.status() != engine::OperationStatus::Succeeded) return;
    auto* atlas = load.ResultAs<engine::SpriteAtlas>();
    if (!atlas) {
      // Something else lives at that address: the engine gets nothing, as for a failure.
      Debug::LogError("LoadAtlas: the request of atlas " + atlasName + " failed: its address holds no sprite atlas");
      return;
    }
    Debug::LogError("LoadAtlas: the request of atlas " + atlasName + " succeeded");
    callback(atlas);
  });
}

ENGINE_REGISTER_TYPE(LoadAtlas) {}
