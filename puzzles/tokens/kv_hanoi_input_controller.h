#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/tokens/kv_hanoi_minigame.h"

// The four arrow buttons of a tilt puzzle: a press on one moves the tokens of `hanoiMg` that way.
// It tests neither the puzzle's gate nor the host (the puzzle does).
class KvHanoiInputController : public MiniGameInputController {
  ENGINE_TYPE(KvHanoiInputController, MiniGameInputController)

 public:
  engine::Ref<KvHanoiMinigame> hanoiMg;
  engine::Ref<engine::SceneObject> leftArrow;
  engine::Ref<engine::SceneObject> rightArrow;
  engine::Ref<engine::SceneObject> downArrow;
  engine::Ref<engine::SceneObject> upArrow;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
};
