#include "shell/level_manager.h"

#include "engine/core/registration.h"
#include "shell/addressables_holder.h"
#include "shell/single_level.h"

void LevelManager::Awake() { instance = this; }

void LevelManager::OnDestroy() {
  if (instance == this) instance.reset();
}

ENGINE_REGISTER_TYPE(LevelManager) {
  t.Field("singleLevel", &LevelManager::singleLevel);
  t.Field("holders", &LevelManager::holders);
}
