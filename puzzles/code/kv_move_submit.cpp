/*
 * Moves an object step by step along a list of positions with a left and a right button, and
 * checks the chosen position on submit. Pressed picks the action from the button hit; a step
 * starts MoveObjectToPosition, and a correct submit goes to GameWon. currentPosition is the
 * logical place and already names the destination while the glide runs, which ClearBusyLatches
 * relies on.
 */
#include "puzzles/code/kv_move_submit.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/minigame/minigame_helpers.h"

// A skip changes nothing here.
void KvMoveSubmit::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

void KvMoveSubmit::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  if (!canClick || !canPlay) return;
  canClick = false;
  engine::Debug::Log("Clicked!jej");
  const engine::SceneObject* hit = hitObject ? hitObject.gameObject.get() : nullptr;
  auto is = [hit](const engine::Ref<engine::SceneObject>& button) { return hit && button.get() == hit; };
  if (is(rightButton)) {
    rightButtonClick.InvokeEvents();
    // With three positions, a press at index 2 fires the click event but moves nothing. The cast
    // to int matters for an empty list: the limit becomes -1 instead of wrapping to a huge
    // unsigned value.
    if (currentPosition >= int(positions.size()) - 1) {
      canClick = true;
      return;
    }
    StartRoutine(MoveObjectToPosition(currentPosition, currentPosition + 1));
    ++currentPosition;
  } else if (is(leftButton)) {
    leftButtonClick.InvokeEvents();
    if (currentPosition <= 0) {
      canClick = true;
      return;
    }
    StartRoutine(MoveObjectToPosition(currentPosition, currentPosition - 1));
    --currentPosition;
  } else if (is(submitButton)) {
    if (currentPosition == correctPositionIndex) {
      // A win returns with canClick still false, while a wrong submit falls through and may be
      // retried from the same position.
      GameWon();
      return;
    }
    incorectSubmit.InvokeEvents();
  }
  canClick = true;
}

engine::Routine KvMoveSubmit::MoveObjectToPosition(int start, int end) {
  LockInput();
  const int count = int(positions.size());
  // Without a time, an object or valid indices there is no glide, and the lock is released again
  // without a wait.
  if (moveTime > 0 && moveObject && start >= 0 && start < count && end >= 0 && end < count) {
    moving_ = true;
    engine::Routine glide = MinigameHelpers::Glide(moveObject, positions[size_t(start)], positions[size_t(end)], moveTime);
    co_await glide;
    moving_ = false;
  }
  UnlockInput();
  canClick = true;
}

void KvMoveSubmit::GameWon() {
  won_ = true;
  canPlay = false;
  FinishSolved(&correctSubmit);
}

void KvMoveSubmit::ClearBusyLatches() {
  // A glide cut short lands on its destination: on the way from 1 to 2, currentPosition is already
  // 2. Otherwise the object would stay between positions, out of step with the index that submit
  // checks.
  if (moving_ && moveObject && currentPosition >= 0 && currentPosition < int(positions.size()))
    moveObject->transform().SetLocalPosition(positions[size_t(currentPosition)]);
  moving_ = false;
  if (!won_) canClick = true;
}

ENGINE_REGISTER_TYPE(KvMoveSubmit) {
  t.Field("leftButton", &KvMoveSubmit::leftButton);
  t.Field("rightButton", &KvMoveSubmit::rightButton);
  t.Field("submitButton", &KvMoveSubmit::submitButton);
  t.Field("moveObject", &KvMoveSubmit::moveObject);
  t.Field("positions", &KvMoveSubmit::positions);
  t.Field("correctPositionIndex", &KvMoveSubmit::correctPositionIndex);
  t.Field("currentPosition", &KvMoveSubmit::currentPosition);
  t.Field("moveTime", &KvMoveSubmit::moveTime);
  t.Field("canPlay", &KvMoveSubmit::canPlay);
  t.Field("correctSubmit", &KvMoveSubmit::correctSubmit);
  t.Field("incorectSubmit", &KvMoveSubmit::incorectSubmit);
  t.Field("leftButtonClick", &KvMoveSubmit::leftButtonClick);
  t.Field("rightButtonClick", &KvMoveSubmit::rightButtonClick);
  t.Field("canClick", &KvMoveSubmit::canClick);
  t.Property("CanPlay", &KvMoveSubmit::CanPlay, &KvMoveSubmit::SetCanPlay);
}
