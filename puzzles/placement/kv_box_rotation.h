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

// A box drawn in three views: its front face and the faces either side. Two arrows turn it one
// face to the left or right; objects are dragged onto a drop spot, and one dropped there is taken
// only when it belongs to the face in front (it then disappears). Won when every face has its
// object: the board closes, `complete` fires and the marker on this object finishes.
//
// After an arrow, and after a face takes its object, input is locked for the given seconds.
// The dragged object's collider is off, so the hit at the release is what lies under it.
class KvBoxRotation : public MiniGameInputController {
  ENGINE_TYPE(KvBoxRotation, MiniGameInputController)

 public:
  static constexpr const char* kReleasedLog = "Released object je";
  static constexpr const char* kInSpotLog = "U dropspotu je";
  static constexpr const char* kNotInSpotLog = "Nije u dropspotu";

  // One face, in turning order.
  struct Slots {
    ENGINE_RECORD(Slots)

    engine::Ref<engine::SceneObject> correctObject;
    engine::Ref<engine::SceneObject> leftView;
    engine::Ref<engine::SceneObject> frontView;
    engine::Ref<engine::SceneObject> rightView;
    bool isPlaced = false;
    KvEventSystem placedEvent;
    float placeEventDuration = 0;
  };

  bool canPlay = false;
  bool canClick = true;
  engine::Ref<engine::SceneObject> dropSpot;
  engine::Ref<engine::SceneObject> leftArrow;
  engine::Ref<engine::SceneObject> rightArrow;
  std::vector<Slots> slots;
  int activeSlotIndex = 0;
  int spriteOrderOnDrag = 0;
  KvEventSystem leftButtonClick;
  KvEventSystem rightButtonClick;
  float ArrowClickEventDuration = 0;
  KvEventSystem complete;
  engine::Ref<engine::SceneObject> selectedObject;
  engine::Vector3 selectObjectStartPos;
  int selectedObjectRenderOrder = 0;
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

  // The next face comes to the front.
  void MoveLeft();
  // The previous face comes to the front.
  void MoveRight();
  // The front view of the front face and the side views of its neighbours, hidden or shown.
  void TurnOffSlots();
  void TurnOnSlots();
  // Picks `object` up when it is some face's object.
  void CheckObject(engine::SceneObject* object);
  void MoveObjectToPoint(engine::Vector3 screenPosition);
  // The dropped object is taken by the front face, or goes back.
  void CheckIfCorrectObject();
  void CheckWin();
  // Input locked (and presses refused) for `seconds` of game time.
  engine::Routine BlockClickFor(float seconds);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &complete; }
  // Presses are taken again (a won board stays closed by `canPlay`); an object dragged when the
  // zone closed goes back where it was picked up.
  void ClearBusyLatches() override;

 private:
  // (a + by) modulo the number of faces, in 0 .. n-1.
  int FaceIndex(int a, int by) const;
  void ShowViews(bool on);
  // The dragged object back where it was picked up.
  void ReturnSelected();
};
