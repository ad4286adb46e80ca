#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/animation_curve.h"
#include "engine/ui/button.h"

// A simple turning wheel: the spin button speeds it up along `speedUpCurve` (the step per frame,
// 1 = 15 degrees), the stop button slows it down by `slowDownCurve` (the fraction the step loses
// each frame) until the step is below 0.1 degree, and the spin button is usable again. It grants
// nothing.
class KvDailyRewardDialog : public engine::Component {
  ENGINE_TYPE(KvDailyRewardDialog, engine::Component)

 public:
  // Not read.
  std::vector<int32_t> prize;
  // The time of the key set-up adds to both curves, and the curve value at which a phase ends.
  float accelerationTime = 1;
  engine::AnimationCurve speedUpCurve;
  engine::AnimationCurve slowDownCurve;
  engine::Ref<engine::SceneObject> wheelHolder;
  engine::Ref<engine::Button> spinButton;
  engine::Ref<engine::Button> stopSpinningButton;
  // Degrees per frame.
  float angle = 0.1f;
  bool spinning = false;
  bool speedUp = false;
  bool slowDown = false;

  void OnEnable() override;
  // Ends the curves at (accelerationTime, 1) and flattens their ends.
  void Start() override;
  void OnDisable() override;

  void StartSpinning();
  void StopSpining();
  // One turn per frame until the wheel stands still.
  engine::Routine Spining();

 private:
  engine::ListenerId spinListener_ = 0;
  engine::ListenerId stopListener_ = 0;
  engine::RoutineHandle spin_;
};
