#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/bezier_curve_transform_animation.h"

// Piece swap: pieces sit one in each slot (a slot's first child). A tap picks a piece (it is
// highlighted, may grow and wobble); a tap on another piece exchanges the two, at once or by two
// random curved flights of `swapDuration` under the global input lock. Solved when every slot
// holds the piece its `pieceName` names. A mini panel elsewhere may mirror the board with small
// copies of the pieces after every swap.
class KvPuzzle : public MiniGameInputController {
  ENGINE_TYPE(KvPuzzle, MiniGameInputController)

 public:
  using RandomTangent = Bezier::BezierAnimation::BezierCurveTransformAnimation::RandomTangent;

  struct PuzzleSlot {
    ENGINE_RECORD(PuzzleSlot)

    engine::Ref<engine::SceneObject> slot;  // its first child is the piece it holds
    std::string pieceName;                  // the piece that belongs there
  };

  bool canPlay = false;
  int additionalLayerOrder = 50;        // the picked piece's raise
  int secondAdditionalLayerOrder = 49;  // the other piece's raise during a swap
  bool instantSwap = false;
  float swapDuration = 0.5f;
  RandomTangent startTangentConstraints{{-3, 1}, {-2, 2}, {-2, 1}};
  RandomTangent endTangentConstraints{{0, 0}, {0, 0}, {0, 0}};
  bool useHighlight = true;
  bool useScaleAnimation = false;
  float scaleTime = 0;
  engine::Vector3 maxScale{1, 1, 1};  // absolute local scale of a grown piece
  bool useRotateAnimation = false;
  float rotateTime = 0;  // one swing; not above 0 means no wobble
  float rotateAngle = 0;
  std::vector<PuzzleSlot> puzzleSlot;
  KvEventSystem completed;
  KvEventSystem onClick;
  KvEventSystem onSelect;
  KvEventSystem onSwap;
  bool hasMinipanel = false;
  std::string suffix = "_small";
  std::vector<engine::Ref<engine::SceneObject>> minipanelSlots;   // mini slot i mirrors board slot i
  std::vector<engine::Ref<engine::SceneObject>> minipanelPieces;  // every mini piece
  engine::Ref<engine::SceneObject> selectedPiece;

  // ---- run time ----
  bool canSwap = true;  // clear from a swap's start until its win test fails, and after a win
  bool win = false;
  engine::Color selectedPieceColor;
  // Saved when the wobble and the growth begin; only what was saved is written back.
  engine::Quaternion originalPieceRotation;
  engine::Vector3 originalPieceScale;
  int originalPieceLayerOrder = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  void OnDisable() override;

  // The picked piece's growth and wobble; both end on the first frame with no picked piece.
  engine::Routine ScaleAnimation(engine::Ref<engine::SceneObject> piece);
  engine::Routine RotateAnimation(engine::Ref<engine::SceneObject> piece);
  // Takes the highlight off and writes back the saved rotation; with `clear`, drops the pick.
  void Deselect(bool clear);
  // The picked piece and `piece` exchange slots.
  void Swap(engine::SceneObject* piece);
  engine::Routine WaitSwapToFinish(engine::Ref<engine::SceneObject> picked, engine::Ref<engine::SceneObject> other,
                                   engine::Vector3 pickedLocal, engine::Vector3 otherLocal);
  void CheckWin();
  void UpdateMinipanel();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  void ClearBusyLatches() override {
    if (!win) canSwap = true;
  }

 private:
  bool IsPiece(const engine::SceneObject* o) const;
  void RestoreSavedPose(engine::SceneObject& piece);

  bool rotationSaved_ = false;
  bool scaleSaved_ = false;
  bool layerOrderSaved_ = false;
  // Counts picks and disables: a growth whose pick was written back by a disable leaves the pose.
  int pick_ = 0;
  // The two flights of a swap, stopped when it lands.
  std::vector<engine::Ref<Bezier::BezierAnimation::BezierCurveTransformAnimation>> flights_;
};
