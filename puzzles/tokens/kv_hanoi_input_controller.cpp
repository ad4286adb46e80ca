/*
 * Turns a press on one of four arrow objects into a move call on the linked puzzle, matching by
 * object identity. The puzzle itself refuses moves it cannot take, so no state is kept here.
 */
#include "puzzles/tokens/kv_hanoi_input_controller.h"

#include "engine/core/registration.h"

void KvHanoiInputController::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  KvHanoiMinigame* game = hanoiMg.get();
  const engine::SceneObject* hit = hitObject.gameObject.get();
  // Without a puzzle or a hit object, only the base class handling has run.
  if (!game || !hit) return;
  if (hit == leftArrow.get()) {
    game->GoLeft();
  } else if (hit == rightArrow.get()) {
    game->GoRight();
  } else if (hit == upArrow.get()) {
    game->GoUp();
  } else if (hit == downArrow.get()) {
    game->GoDown();
  }
}

ENGINE_REGISTER_TYPE(KvHanoiInputController) {
  t.Field("hanoiMg", &KvHanoiInputController::hanoiMg);
  t.Field("leftArrow", &KvHanoiInputController::leftArrow);
  t.Field("rightArrow", &KvHanoiInputController::rightArrow);
  t.Field("downArrow", &KvHanoiInputController::downArrow);
  t.Field("upArrow", &KvHanoiInputController::upArrow);
}
