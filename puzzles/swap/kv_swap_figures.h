#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "level/events/kv_event.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/bezier_curve_transform_animation.h"

// Figure swap: figures stand on numbered positions. The player taps a figure and then another
// (or, in the drag kind, drags one onto another) and the two exchange positions along authored
// paths, in a straight line, or along a line with a middle control point, under the global input
// lock. Solved when every figure stands on its correct position or one of its additional ones;
// the win reports through the board's own minigame marker, with no event list.
class KvSwapFigures : public MiniGameInputController {
  ENGINE_TYPE(KvSwapFigures, MiniGameInputController)

 public:
  enum class SwapType : int32_t { Bezier = 0, Linear = 1, BezierWithMiddlePoint = 2, Drag = 3 };

  struct Figure {
    ENGINE_RECORD(Figure)

    engine::Ref<engine::SceneObject> figure;  // with a 2D collider
    int correctPosition = 0;
    std::vector<int> additionalCorrectPosition;
    int currentPosition = 0;  // authored start; swaps exchange it
    std::vector<KvEvent> onSelect;
    std::vector<KvEvent> onDeselect;
  };
  // The authored path from one position to another.
  struct Bezier {
    ENGINE_RECORD(Bezier)

    std::string name;
    int bezierStartPos = 0;
    int bezierEndPos = 0;
    engine::Ref<::Bezier::BezierAnimation::BezierCurveTransformAnimation> bezier;
  };

  engine::Ref<engine::BoxCollider2D> bounds;  // confines a dragged figure
  float ballRadius = 0;
  bool canPlay = true;
  bool scaleOnSelect = false;
  float timeToScale = 0;
  engine::Vector3 scaleTo{1, 1, 1};
  SwapType swap = SwapType::Bezier;
  float swapSpeed = 1;  // seconds per unit of distance
  float midPointDistance = 1;
  int addFigureLayerOnDrag = 10;
  int addFirstFigureLayer = 0;
  int addSecondFigureLayer = 0;
  std::vector<Figure> figure;
  std::vector<Bezier> bezier;
  KvEventSystem onClick;
  KvEventSystem onSkip;
  std::vector<KvEvent> onPathStart;
  std::vector<KvEvent> onPathEnd;

  // ---- run time ----
  int selectedFigureId = -1;
  bool canSwitch = true;  // the busy latch
  engine::Vector3 selectedObjScale;
  engine::Ref<engine::Camera> cam;
  engine::Vector3 selectedFigurePos;  // where a dragged figure was picked up

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void OnDisable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The index of the figure whose object is `o`, or -1.
  int FigureIndex(const engine::SceneObject* o) const;
  // The exchange of figure a (the picked one) with figure b.
  void Exchange(int a, int b);
  bool IsCorrect(const Figure& f) const;
  void CheckWin();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onSkip; }
  void ClearBusyLatches() override {
    if (!finished()) canSwitch = true;
  }

 private:
  void Pick(int k);
  const Bezier* PathFrom(int from, int to) const;
  engine::Routine ScaleFigure(engine::Ref<engine::SceneObject> o, engine::Vector3 from, engine::Vector3 to);
  engine::Routine Move(engine::Ref<engine::SceneObject> a, engine::Ref<engine::SceneObject> b, engine::Vector3 aEnd,
                       engine::Vector3 bEnd, float time);
  engine::Routine WaitExchange(int a, int b, float time);

  bool releasing_ = false;
};
