#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Dials turned by dragging around them: a grabbed dial follows the finger's angle about its
// centre, with no snapping and no limit. The solution is a list of sequences of target angles
// met in order: every release tests them, and when all targets of the current sequence are met
// it completes (its `completedEvent` fires) and the next becomes current, at most one per
// release. Won when the last sequence completes: `completedMinigame` fires and the marker on
// this object finishes; the board then takes no touch. A target is met by any dial, or, with
// `eachObjectOneCorrectRotation`, by its own `correctObject`, when the angle between the dial's
// rotation and the target (0 to 180 degrees, across 0 / 360) is below its tolerance.
//
// Every release while the board is open runs the test, also one after a touch on none of the
// dials; a release changes nothing unless the dials meet the current sequence.
class KvDragRotationSequence : public MiniGameInputController {
  ENGINE_TYPE(KvDragRotationSequence, MiniGameInputController)

 public:
  static constexpr float kRadToDeg = 57.29578f;

  struct Rotations {
    ENGINE_RECORD(Rotations)

    float correctRotation = 0;
    float correctAngleOffset = 0;
    bool isPlaced = false;
    engine::Ref<engine::SceneObject> correctObject;
  };

  struct RotationSequences {
    ENGINE_RECORD(RotationSequences)

    std::vector<Rotations> rotations;
    bool isComplete = false;
    KvEventSystem completedEvent;
  };

  bool canPlay = true;
  bool eachObjectOneCorrectRotation = false;
  std::vector<engine::Ref<engine::SceneObject>> rotationObjects;
  std::vector<RotationSequences> rotationSequences;
  KvEventSystem completedMinigame;
  KvEventSystem OnDragStart;
  KvEventSystem onDragFinish;
  bool canClick = true;
  bool objectHolding = false;
  engine::Ref<engine::SceneObject> selectedObject;
  engine::Ref<engine::Camera> cam;
  float camZ = 0;
  engine::Quaternion startRot;
  float offsetAngle = 0;
  int currentSequence = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  // With events: the current sequence's `completedEvent` (while one remains), then
  // `completedMinigame`; then the host finishes the current minigame. Once per play.
  void FinishMinigame(bool includeEvents) override;

  // The finger's angle about `dial` in degrees, in the plane z = 0.
  float FingerAngle(engine::Vector3 position, const engine::SceneObject& dial) const;
  void SetToMouseRotation(engine::Vector3 position);
  void RotatateOnDrag(engine::Vector3 position);
  // The release test, any dial meeting a target.
  void CheckWin();
  // The release test, each target met by its own dial.
  void CheckWinEachObject();
  void CurrentNotPlaced(int sequence);
  bool IsSequenceCorrect(int index) const;
  void FinishGame();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completedMinigame; }
  // A turn cut short (the zone closed under the finger) ends.
  void ClearBusyLatches() override { objectHolding = false; }

 private:
  void ReleaseTest(bool eachObject);
  static bool Meets(const engine::SceneObject* dial, const Rotations& target);
};
