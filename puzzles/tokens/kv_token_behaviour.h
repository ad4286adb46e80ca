#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/bezier_curve_transform_animation.h"
#include "puzzles/tokens/kv_tokens_order_minigame.h"

// The input of one token of a ring puzzle (KvTokensOrderMinigame), added to the token when the
// puzzle starts: a press on the token moves it into the gap beside it on the live ring, which
// changes at once; the token then glides along the track at 10 units per second. A press on a
// token that is still gliding is ignored.
//
// The ring being played is class-wide: one ring puzzle at a time.
class KvTokenBehaviour : public MiniGameInputController {
  ENGINE_TYPE(KvTokenBehaviour, MiniGameInputController)

 public:
  static constexpr float kGlideSpeed = 10;
  static constexpr float kArrivedDistance = 0.1f;

  // ---- class-wide ----
  static inline engine::Ref<KvTokensOrderMinigame> game;
  static inline engine::Ref<Bezier::BezierAnimation::BezierCurveTransformAnimation> curve;
  static inline std::vector<KvTokenOrder> current;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;
  // With events, the ring's FinishedGame(); then the host finishes the current minigame. Once per play.
  void FinishMinigame(bool includeEvents) override;

  void MoveToken();
  // The slot of the first gap beside this token on the live ring, or null.
  engine::SceneObject* GetNeighbourSlot() const;
  engine::SceneObject* GetCurrentSlot() const;
  void MoveViaCurve(engine::Ref<engine::SceneObject> startSlot, engine::Ref<engine::SceneObject> targetSlot);
  void Switch(engine::Ref<engine::SceneObject> currentSlot, engine::Ref<engine::SceneObject> targetSlot);
  engine::Routine MoveSegment(int start, int end);
  // Forward along the segment order (true) or the opposite way.
  bool GetDirection(int start, int end) const;
  void CheckFinish();
  bool Finished() const;

  bool gliding() const { return gliding_; }

 protected:
  // A glide cut short: the token takes presses again.
  void ClearBusyLatches() override { gliding_ = false; }

 private:
  int SegmentCount() const;
  engine::Routine GlideTo(engine::Vector3 point);

  bool gliding_ = false;
};
