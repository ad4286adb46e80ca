#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Loose pieces, each with a target rectangle and a target rotation. A press held for
// kHoldDelay drags the piece, keeping the point where the finger grabbed it; a shorter tap turns
// it by `rotationAngle`. Solved when every piece lies strictly inside its rectangle (in its
// parent's space) at its target rotation: `completed` fires, the board closes and the marker on
// this object finishes. The rotation test is exact, without wrapping: within 1 degree of the
// target or of the alternative target, with the angle read in [0, 360) (359.5 does not match 0).
//
// Every field starts cleared: content sets `canPlay` to open the board. Waking, it runs the
// win test on the flags as authored, then computes them from the pieces.
class KvDragPuzzleOffset : public MiniGameInputController {
  ENGINE_TYPE(KvDragPuzzleOffset, MiniGameInputController)

 public:
  static constexpr float kHoldDelay = 0.1f;
  static constexpr float kRotationTolerance = 1;

  struct Pieces {
    ENGINE_RECORD(Pieces)

    engine::Ref<engine::SceneObject> puzzlePiece;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    bool inCorrectArea = false;
    bool isCorrectRotation = false;
    engine::Vector2 minXYArea;
    engine::Vector2 maxXYArea;
    float correctRotation = 0;
    bool hasAlternativeCorrectRotation = false;
    float alternativeCorrectRotation = 0;
  };

  bool canPlay = false;
  std::vector<Pieces> pieces;
  int holdingLayerOrder = 0;
  int releasedLayerOrder = 0;
  float rotationAngle = 0;
  KvEventSystem pieceClicked;
  KvEventSystem pieceDropped;
  KvEventSystem rotationClick;
  KvEventSystem completed;
  engine::Ref<engine::Camera> cam;
  // -1 before the first press as after a press on no piece: a release without a press on a
  // piece touches none.
  int clickedIndex = -1;
  bool isHolding = false;
  engine::RoutineHandle waiter;
  engine::Vector3 colClickPoint;
  engine::Vector3 clickOffsetDistance;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The first piece whose object is `object`, or -1.
  int GetPieceIndex(engine::SceneObject* object) const;
  // The drag starts kHoldDelay after the press.
  engine::Routine CheckHolding(engine::Vector3 position);
  // The grab: the finger's point (at the piece's z) less the piece's position.
  void SetToMouseRotation(engine::Vector3 position);
  void FollowDrag(engine::Vector3 position);
  // Turns the touched piece by `rotationAngle`.
  void Rotate180();
  void CheckWin();

  // The piece's local x and y strictly inside its rectangle.
  static bool InArea(const Pieces& piece);
  // Within the tolerance of the target (or, with `alternative`, of the alternative target).
  static bool AtRotation(const Pieces& piece, bool alternative);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A drag cut short (the zone closed under the finger) ends: the next press starts afresh.
  void ClearBusyLatches() override { isHolding = false; }

 private:
  Pieces* Touched();
  engine::Vector3 FingerAtPieceDepth(engine::Vector3 position, const engine::SceneObject& piece) const;
};
