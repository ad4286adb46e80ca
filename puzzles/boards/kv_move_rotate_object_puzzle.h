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

// Pieces on a graph of slots, one slot riding a turntable. A piece is dragged from slot to slot
// along the neighbour links into empty slots; the turntable is turned by dragging and snaps to
// the first lock angle within `circleLockOffset` on release. Entering or leaving the turntable
// slot needs the turntable within 5 degrees of the other slot's accept angle. A piece keeps its
// world orientation between slots, so riding the turntable turns it. Solved when every piece
// stands on its slot within 1 degree of its angle. Angles are compared around the circle.
// Never takes the global input lock.
class KvMoveRotateObjectPuzzle : public MiniGameInputController {
  ENGINE_TYPE(KvMoveRotateObjectPuzzle, MiniGameInputController)

 public:
  static constexpr float kCircleAcceptAngle = 5.0f;
  static constexpr float kRotationTolerance = 1.0f;

  struct Slots {
    ENGINE_RECORD(Slots)

    engine::Ref<engine::SceneObject> slot;  // with a collider; a piece is its only child
    std::vector<engine::Ref<engine::SceneObject>> neighbourSlots;
    bool neighbourIsCircle = false;
    float rotationCircleCanAccept = 0;  // the turntable's local z angle that lines up with this slot
    bool isInsideRotateCircle = false;
  };
  struct Pieces {
    ENGINE_RECORD(Pieces)

    engine::Ref<engine::SceneObject> piece;
    float correctRotation = 0;
    engine::Ref<engine::SceneObject> correctSlot;
    engine::Ref<engine::SceneObject> startSlot;  // run time
    float startRotation = 0;                      // run time
  };

  bool canPlay = false;
  std::vector<Slots> slots;
  Slots activeSlot;
  Slots moveToSlot;  // not read
  engine::Ref<engine::SceneObject> slotsParent;
  engine::Ref<engine::SceneObject> circleObject;
  std::vector<float> lockRotations;
  float circleLockOffset = 0;
  int indexOfCircleSlot = 0;
  std::vector<Pieces> pieces;
  bool isHolding = false;
  bool isHoldingCircle = false;
  engine::Ref<engine::SceneObject> restartButton;
  float circleRotateDegree = 0;
  float circleRotationTime = 0;
  KvEventSystem completed;
  KvEventSystem pieceClicked;
  KvEventSystem pieceMoved;
  KvEventSystem startDragRotation;
  KvEventSystem endDragRotation;
  KvEventSystem restart;
  engine::Ref<engine::Camera> cam;
  bool canClick = true;
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  engine::Ray ray;
  engine::Vector3 direction;
  float offsetAngle = 0;
  float camZ = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void RestartGame();
  void CheckWin();
  void SetToMouseRotation(engine::Vector3 screenPosition);
  void RotatateOnDrag(engine::Vector3 screenPosition);
  // Index in `slots` of the slot `t`; 0 when none matches.
  int FindSlotIndex(const engine::SceneObject* t) const;
  bool CheckIfNeighbour(const engine::SceneObject* t) const;

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }

 private:
  engine::SceneObject* CircleSlot() const;
  // The finger's angle around the turntable's centre, in degrees.
  float FingerAngle(engine::Vector3 screenPosition);
  void TryStep(engine::SceneObject* target);
  bool UnderSlotsParent(const engine::SceneObject* o) const;
};
