/*
 * Resolves a minigame name to its marker once, in Start, so a marker that appears or is renamed
 * later is not picked up.
 */
#include "level/minigame/mini_game_finisher.h"

#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "level/minigame/minigame_object.h"

void MiniGameFinisher::Start() {
  for (MinigameObject* marker : gameObject().scene().FindObjectsOfType<MinigameObject>())
    if (marker->GetInteractableName() == minigameName) minigame = marker;
}

ENGINE_REGISTER_TYPE(MiniGameFinisher) {
  t.Field("minigameName", &MiniGameFinisher::minigameName);
  t.Field("minigame", &MiniGameFinisher::minigame);
}
