#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Slots that all turn together, each carrying a piece as its first child. The left button turns
// every slot by rotationDegree in its local space over rotationTime, the right one by its
// negative, with clicks blocked and the global input lock on for that time. A press on a slot's
// own collider takes up its piece, which follows the finger (keeping the slot's z); released on
// the drop spot, the piece is accepted when the slot's world angle is below 1 degree from its
// correctRotation or, for a paired slot, from its alternativeCorrectRotation, as long as the
// pair is placed consistently (both at their primary angles or both at their alternative ones).
// An accepted piece is hidden and its slot counts as placed (clicks blocked for
// correctPlaceEventDuration); any other release puts the piece back on its slot. When every slot
// is placed, `completed` fires and the board's marker is finished, once per play; the buttons go
// on turning the slots.
class KvSlotRotationPuzzle : public MiniGameInputController {
  ENGINE_TYPE(KvSlotRotationPuzzle, MiniGameInputController)

 public:
  static constexpr float kAcceptAngle = 1.0f;
  static constexpr const char* kNoPairLog =
      ": the pair of a slot with an alternative angle is not one of the slots; the first slot stands in for it";

  struct Slots {
    ENGINE_RECORD(Slots)

    engine::Ref<engine::SceneObject> rotationSlot;  // turns in its local space; its first child is its piece
    float startRotation = 0;
    float correctRotation = 0;  // world angle
    KvEventSystem correct;
    bool hasAlternativeCorrectRotation = false;
    float alternativeCorrectRotation = 0;  // world angle
    engine::Ref<engine::SceneObject> alternativeRotationPairObject;  // the rotationSlot of the pair
    KvEventSystem alternativeCorrect;
    bool isPlaced = false;             // run time
    bool isPlacedAlternative = false;  // run time
  };

  bool canPlay = false;
  float rotationDegree = 0;
  float rotationTime = 0;
  std::vector<Slots> slots;
  float correctPlaceEventDuration = 0;
  engine::Ref<engine::SceneObject> dropSpotObject;
  engine::Ref<engine::SceneObject> rotateLeftButton;
  engine::Ref<engine::SceneObject> rotateRightButton;
  KvEventSystem leftClickEvent;
  KvEventSystem rightClickEvent;
  KvEventSystem completed;
  KvEventSystem pieceDroppedCorrect;
  KvEventSystem pieceDroppedIncorrect;

  // ---- run time ----
  bool canClick = true;
  engine::Ref<engine::SceneObject> activeSlot;
  engine::Ref<engine::SceneObject> activeChild;
  int activeSlotIndex = -1;
  bool isHolding = false;
  engine::Ref<engine::Camera> cam;
  engine::Vector3 pos;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Every slot turns by rotationDegree, under a click block of rotationTime.
  void RotateSlots();
  engine::Routine RotateAnimation(engine::Ref<engine::SceneObject> slot);
  engine::Routine BlockClickFor(float seconds);
  // Takes up the piece of the slot `slot` unless that slot is placed.
  void CheckClickedSlot(engine::SceneObject* slot);
  void MoveChildToPoint(engine::Vector3 mousePos);
  // Judges the drop of the held piece on the drop spot.
  void CheckIfCorrectRotation();
  // The held slot has no alternative angle, or its pair is not placed at its alternative.
  bool CheckAlternative() const;
  // Index of the first slot whose rotationSlot is `rotObject`; 0 when none.
  int GetIndex(const engine::SceneObject* rotObject) const;
  void CheckWin();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A block cut short: clicks are taken again; a piece held when the zone closed goes back.
  void ClearBusyLatches() override;

 private:
  // Degrees between the slot's world rotation and `angle` about the view axis, in [0, 180].
  static float AngleTo(const Slots& s, float angle);
  void ReturnPiece();
  void ClearHeld();
};
