#pragma once

#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/event_to_invoke.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Mirrors that each face one of their targets: a tap turns a mirror to face its next target (its
// up axis pointing at it, at once), and the board is solved when every mirror faces its correct
// target. Light is shown by authored events: each mirror has one for a correct and one for a wrong
// placement, and a mirror may depend on other mirrors (it counts as lit only when all of them face
// their correct targets). Events run after their own delays; their reaction ids are not announced.
//
// There is no busy latch and no play gate; taps keep turning mirrors after the solve. The solve is
// reported once per play: the finish events start, then the host hears the marker on this object.
class KvLightReflection : public MiniGameInputController {
  ENGINE_TYPE(KvLightReflection, MiniGameInputController)

 public:
  struct RotatableObject {
    ENGINE_RECORD(RotatableObject)

    engine::Ref<engine::SceneObject> rotatableObject;  // the mirror; a tap hits its collider
    std::vector<engine::Ref<engine::SceneObject>> lookAtPositions;  // the targets, in tap order
    engine::Ref<engine::SceneObject> correctLookAt;
    engine::Ref<engine::SceneObject> currentlyLookingAt;
    int correctDepenencies = 0;  // dependants correct at the last count
    int lookAtCount = 0;         // index of the current target
    EventToInvoke onCorrectPlacement;
    EventToInvoke onWronfPlacement;
    // Mirrors (their rotatableObject) this mirror's light depends on.
    std::vector<engine::Ref<engine::SceneObject>> dependants;
  };

  std::vector<RotatableObject> objectsToRotate;
  std::vector<EventToInvoke> finishEvents;  // the solve, each after its own delay
  KvEventSystem onClick;
  KvEventSystem onRotate;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  // Nothing while no current minigame is active or this play has finished; otherwise the finish
  // events start (with `includeEvents`) and the host finishes the current minigame.
  void FinishMinigame(bool includeEvents) override;

  // The placement check of the mirror whose rotatableObject is `mirror` (none: nothing).
  void CheckOtherObjectPosition(engine::SceneObject* mirror);
  // The placement check of every mirror but `mirror`.
  void CheckAllOtherObjectsPositions(engine::SceneObject* mirror);

  // The mirror turns at once so that its up axis points at `target`.
  static void SetRotation(engine::SceneObject& mirror, const engine::SceneObject& target);
  // Waits `delay` seconds on the game clock, then invokes `events`.
  engine::Routine InvokeEvent(float delay, engine::EventList<> events);

 private:
  RotatableObject* Find(const engine::SceneObject* mirror);
  // The next target of the mirror, faced; then its placement check, the count and the finish test.
  void RotateObject(RotatableObject& r);
  void Face(RotatableObject& r);
  // The mirror faces its correct target; an object that is no mirror is not correct.
  bool CheckState(const engine::SceneObject* mirror);
  void CheckDependencies();
  void CheckPosition(RotatableObject& r);
  void CheckIFinished();
  // The record's event list after its delay; nothing when the list is empty.
  void StartEvent(const EventToInvoke& e);
};
