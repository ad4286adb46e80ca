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

// Circular pieces turned by dragging a finger around them. A press on a piece's own collider
// takes hold of it; while held, the piece keeps the angle it had at the press plus the change of
// the finger's angle about its centre since then (DialHelpers), its mini panel copies its world
// rotation, and each of its neighbours turns by the opposite change (a `goReverse` neighbour by
// the same change); neighbours of neighbours stay.
//
// Every release of a held piece runs the check under the global input lock: each piece with a
// target must stand within its `allowedAngleOffset` of `correctAngle`, each piece marked
// `allNeighborsSameRot` must find every piece within its offset of its own angle. A failed check
// gives the lock back at once and changes nothing. A passed one closes the board: the targeted
// pieces ease onto their targets over their `rotationTime` (0: at once), and after the largest
// of those times the lock is given back, `onFinish` fires and the board's marker is finished,
// once per play.
class KvDragRotationWN : public MiniGameInputController {
  ENGINE_TYPE(KvDragRotationWN, MiniGameInputController)

 public:
  struct Neighbor {
    ENGINE_RECORD(Neighbor)

    engine::Ref<engine::SceneObject> neighbor;  // the linked piece: the `obj` of an entry of `obj`
    bool goReverse = false;                     // turns the same way as the dragged piece
  };

  struct ObjRotation {
    ENGINE_RECORD(ObjRotation)

    engine::Ref<engine::SceneObject> obj;           // the piece; a press must hit its own collider
    engine::Ref<engine::SceneObject> minipanelObj;  // optional: copies the piece's rotation in drags
    float allowedAngleOffset = 0;
    float correctAngle = 0;
    float rotationTime = 0;             // seconds of the easing onto correctAngle on the win
    bool allNeighborsSameRot = false;   // no target: every piece within the offset of this one
    std::vector<Neighbor> neighbor;     // the pieces that turn with this one while it is dragged

    // The piece's world angle about the view axis in [0, 360); 0 without a piece.
    float GetCurrentRot() const;
  };

  bool canPlay = true;
  std::vector<ObjRotation> obj;
  KvEventSystem onClick;
  KvEventSystem onStartDrag;
  KvEventSystem onEndDrag;
  KvEventSystem onFinish;

  // ---- run time ----
  engine::Ref<engine::SceneObject> selectedObj;
  int selectedObjIndex = -1;
  engine::Ref<engine::Camera> cam;
  float camZ = 0;
  bool canRotate = false;  // set when the board starts, cleared by the win
  bool isRotating = false;  // a piece is held
  engine::Vector3 startPos;
  engine::Quaternion startRot;
  engine::Quaternion toMouseRot;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Takes hold of piece `index` at a screen position.
  void SetRotationObject(int index, engine::Vector3 mousePos);
  // Turns the held piece (and its neighbours) after the finger.
  void Drag(engine::Vector3 mousePos);
  // Turns the held piece's neighbours by `zAngle` (the held piece's angle before minus after).
  void RotateNeighbours(float zAngle);
  // The release check (above).
  void WinCheck();
  // Every piece within piece `index`'s offset of piece `index`'s angle.
  bool AllHaveSameRot(int index) const;
  engine::Routine RotateFinish(engine::Ref<engine::SceneObject> piece, float newAngle, float time);
  engine::Routine WaitToFinish(float time);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A drag or a win cut short: the finger no longer holds a piece, and a board that had not
  // finished takes the next release's check again.
  void ClearBusyLatches() override;

 private:
  // Entry of `obj` whose piece is `o`, or -1.
  int IndexOf(const engine::SceneObject* o) const;
  float PointerAngle(engine::Vector3 mousePos, const engine::SceneObject& piece) const;
};
