#pragma once

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/event_to_invoke.h"
#include "level/minigame/mini_game_input_controller.h"

// A building block of larger puzzles: a press on its own object turns `objectToRotate` about the
// view axis, at once to `angle` (lerpTime 0) or by `angle` over lerpTime seconds under the global
// input lock, and starts its delayed events. It has no win test and finishes nothing by itself.
class KvSimpleRotate : public MiniGameInputController {
  ENGINE_TYPE(KvSimpleRotate, MiniGameInputController)

 public:
  bool useTasks = false;  // presses are ignored; only authored wiring turns the object
  engine::Ref<engine::SceneObject> objectToRotate;
  float angle = 0;     // the absolute angle (lerpTime 0) or the relative turn
  float lerpTime = 0;  // seconds of a relative turn; 0 selects the absolute setting
  // Started on every accepted press; only their delay and event list are used.
  std::vector<EventToInvoke> eventsToInvoke;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The object's local rotation: `an` degrees about the view axis, at once.
  void SetAngle(float an);
  // A relative turn by `angle` (the argument plays no part).
  void LerpForAngle(float an);
  // lerpTime = `speed` (a duration in seconds).
  void SetLerpSpeed(float speed) { lerpTime = speed; }
  engine::Routine LerpAngle(float an);
  engine::Routine InvokeEvent(float delayTime, engine::EventList<> ue);
};
