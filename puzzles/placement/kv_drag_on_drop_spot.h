#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Pieces dragged onto spots of their own. Dropping a piece on one of its spots that is not done
// yet marks the spot done and runs its events (they show the placed result); the piece always
// springs back to where it started. Won when every piece has all of its spots done: `onComplete`
// fires, then the marker on this object finishes; the board then takes no further press.
//
// The carried piece's collider is off, so the hit at the release is the spot under the finger.
class KvDragOnDropSpot : public MiniGameInputController {
  ENGINE_TYPE(KvDragOnDropSpot, MiniGameInputController)

 public:
  // One drop spot of a piece, kept in place in the piece's list.
  struct DraggableObject {
    ENGINE_RECORD(DraggableObject)

    engine::Ref<engine::SceneObject> dropSpot;
    std::vector<KvEvent> onDrop;
    bool IsCompleted = false;

    // Done; every `onDrop` entry starts on the scene event runner, each after its own delay.
    void OnDrop();
  };

  // One piece.
  struct Drag {
    ENGINE_RECORD(Drag)

    engine::Ref<engine::SceneObject> objToDrag;
    std::vector<DraggableObject> dropSpot;
    KvEventSystem onDrag;
    KvEventSystem onRelease;
    KvEventSystem onComplete;
    engine::Vector3 startLocalPos;
    int dropAmount = 0;

    // Every spot is done (a piece without spots is complete from the start).
    bool IsCompleted() const { return dropAmount == int(dropSpot.size()); }
    // One more spot done; `onComplete` fires at the last.
    void OnDrop();
  };

  bool canPlay = true;
  int addLayerOrderOnDrag = 0;
  std::vector<Drag> draggableObject;
  KvEventSystem onComplete;
  bool canClick = true;
  bool isDragging = false;
  engine::Ref<engine::SceneObject> dragObj;
  int dragId = 0;
  engine::Ref<engine::Camera> mainCam;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The first piece whose `objToDrag` is `obj`, or -1.
  int DraggableObjId(engine::SceneObject* obj) const;
  // Ready for the next press while a piece is unfinished; otherwise the win.
  void WinCheck();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onComplete; }
  // A drag cut short (the zone closed under the finger): the piece goes home as after a release
  // on nothing, without its events, and the board takes presses again unless it was won.
  void ClearBusyLatches() override;

 private:
  Drag* Dragged();
  // The carried piece back at its start, collider on, sorting order down again.
  void PutBack(Drag& piece);
};
