#include "level/minigame/mini_game_input_controller.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"

void MiniGameInputController::OnEnable() {
  if (InputManager* input = InputManager::instance.get()) input->miniGameInputControllers.emplace_back(this);
}

void MiniGameInputController::OnDisable() {
  InputManager* input = InputManager::instance.get();
  if (!input) return;
  auto& list = input->miniGameInputControllers;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.raw() == this; });
  if (it != list.end()) list.erase(it);
}

void MiniGameInputController::SetEndFinishOwnMarker() {
  MinigameObject* marker = GetComponent<MinigameObject>();
  MinigameController* host = MinigameController::instance.get();
  if (marker && host) host->SetEndFinish(marker);
}

ENGINE_REGISTER_TYPE(MiniGameInputController) {
  t.Method("MiniGameSkipped", &MiniGameInputController::MiniGameSkipped);
}
