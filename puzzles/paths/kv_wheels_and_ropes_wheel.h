#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/pointer_event_data.h"
#include "level/minigame/mini_game_input_controller.h"

class KvWheelsAndRopes;

// One wheel of the rope grid (KvWheelsAndRopes): its place on a rope path (links both ways,
// `nextWheel` pointing away from the path's root end wheel) and the segment it uses. A straight
// run of a path shares one segment, pivoted at the run's first wheel; a corner wheel starts a new
// one; while a rope is drawn its last wheel owns a free segment that follows the finger.
//
// The rope grows as the pointer enters wheels: the engine's pointer events over colliders reach
// OnPointerEnter, which does nothing while the global input lock is on (as no touch reaches a
// minigame then). Entering a neighbour of the rope's last wheel grows the rope onto it, steps
// back, cuts another colour's rope, connects to the colour's other end wheel or joins the rope
// drawn from it.
class KvWheelsAndRopesWheel : public MiniGameInputController {
  ENGINE_TYPE(KvWheelsAndRopesWheel, MiniGameInputController)

 public:
  bool isSpecial = false;  // an end wheel
  int specialID = 0;       // its colour
  int markedID = -1;       // colour of the rope through a plain wheel, -1 while none
  engine::Vector2 gridPosition;  // (row, column)
  engine::Ref<KvWheelsAndRopes> wheelsMgController;
  engine::Ref<engine::Sprite> startSprite;
  engine::Ref<engine::SpriteRenderer> renderer;
  engine::Ref<KvWheelsAndRopesWheel> nextWheel;
  engine::Ref<KvWheelsAndRopesWheel> previousWheel;
  engine::Ref<engine::SpriteRenderer> rope;  // the segment's sprite
  engine::Ref<engine::SceneObject> ropeParent;  // the segment's pivot
  float width = 0;  // half the wheel sprite's width
  engine::Ref<engine::Camera> mainCam;
  engine::Quaternion startRot;

  void Awake() override;
  void MiniGameSkipped(std::string miniGameId) override;
  // The board's finish hook (one finish per play, whichever of the two is called).
  void FinishMinigame(bool includeEvents) override;
  void OnPointerEnter(const engine::PointerEventData& e) override;

  // ---- segments ----
  // A new segment at this wheel (the pivot under the board's ropeContainer), tinted by colour.
  void CreateRope();
  // Stretches the board's currentWheel's segment from `from` towards `to` (one neighbour distance
  // at most unless `infinity`) and turns its pivot to point there.
  void DrawRope(engine::Vector3 from, engine::Vector3 to, bool infinity);
  // Takes over the segment of the previous wheel (`reverse`: the next), or of the nearest one
  // further on that has one, stretched to this wheel.
  void SetRope(bool reverse);
  // Destroys the wheel's segment (pivot and copy) at once.
  static void DestroyRope(KvWheelsAndRopesWheel* wheel);
  // The free segment of the board's last wheel goes; currentWheel takes its previous wheel's.
  void DestroyRope();

  // ---- paths ----
  // The pressed wheel cuts its rope: an end wheel (`previous`) clears it in both directions, a
  // wheel on a rope drops what follows it.
  void DestroyConnection(bool previous);
  void ConnectRope();
  void ConnectExistingRope();
  void BreakRopeConnection();
  void CheckConnected();
  // The first end wheel met walking back is the board's startWheel.
  bool SameStartPoint();
  // Free again: no colour, own picture, no links, first rotation (segments untouched).
  void ResetToDefault();
  void WinCheck();

  engine::Vector3 Position() const { return transform().position(); }

 private:
  KvWheelsAndRopes* Board() const;
  // The segment of `other` taken over (references only).
  void TakeSegmentOf(const KvWheelsAndRopesWheel* other);
  // The three wheels lie in one row or one column.
  static bool InLine(const KvWheelsAndRopesWheel* a, const KvWheelsAndRopesWheel* b, const KvWheelsAndRopesWheel* c);
  // `other` lies in this wheel's row or column.
  bool InRowOrColumnOf(const KvWheelsAndRopesWheel* other) const;
  // No colour, own picture, no links (the rotation stays).
  static void Unmark(KvWheelsAndRopesWheel* wheel);
  // Reset and segment destroyed.
  static void Clear(KvWheelsAndRopesWheel* wheel);
  void Enter(engine::Vector3 pointer);
  void Connect(engine::Vector3 pointer);
  void StepBack(engine::Vector3 pointer);
  void GrowOnto(engine::Vector3 pointer);
  void Join();
};
