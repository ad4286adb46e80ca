#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A strength meter. While the handle is held the pointer sweeps up and down its scale (local y
// from `yDown` to `yUp` and back, `poitnerMoveTime` each way); the release stops it. Stopped
// strictly inside the red zone (`yDownRed` < y < `yUpRed`) it is solved and the puzzle's own
// minigame marker is finished, once per play; anywhere else it fires `badHit` and locks input for
// `disableClickDuration`. Either way the pointer then falls back to the bottom.
class KvFlipperClick : public MiniGameInputController {
  ENGINE_TYPE(KvFlipperClick, MiniGameInputController)

 public:
  static constexpr float kReturnDelay = 0.3f;
  static constexpr float kReturnTime = 0.5f;

  engine::Ref<engine::SceneObject> pointer;
  engine::Ref<engine::SceneObject> clickHandle;
  float yUp = 0;
  float yDown = 0;
  float yUpRed = 0;
  float yDownRed = 0;
  float poitnerMoveTime = 0;
  KvEventSystem goodHit;
  KvEventSystem badHit;
  KvEventSystem completed;
  float disableClickDuration = 0;

  // ---- run time ----
  engine::Vector3 upPos;
  engine::Vector3 downPos;
  bool isMoving = false;
  bool isWon = false;
  bool canclick = true;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Authored wiring: the pointer sweeps without a press (no release judges it).
  void StarMove();
  // Up from the bottom, then down, and so on until stopped.
  engine::Routine Sweep();
  engine::Routine MissLock();
  engine::Routine ReturnDown();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A sweep or a miss's lock cut short: the handle takes presses again (never after the win).
  void ClearBusyLatches() override;

 private:
  void Judge();
};
