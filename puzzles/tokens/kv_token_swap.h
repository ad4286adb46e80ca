#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/bezier_curve_animation.h"

// Sliding tokens whose every link is an authored curved path: a tap on a slot holding a token
// sends the token along the path to the first empty neighbour (priority order). The records change
// at the tap; the win (every slot holding its own final token, compared as objects) is tested when
// a flight ends. Input is locked for `inputBlockDuration` seconds from the tap, or, with -1, until
// the flight's end (the lock is not counted: overlapping flights share it).
class KvTokenSwap : public MiniGameInputController {
  ENGINE_TYPE(KvTokenSwap, MiniGameInputController)

 public:
  static constexpr float kColliderDelay = 0.06f;

  struct TokenNeighbour {
    ENGINE_RECORD(TokenNeighbour)

    engine::Ref<engine::SceneObject> neighbour;
    // Its object carries the transform path animation that flies the token.
    engine::Ref<Bezier::BezierAnimation::BezierCurveAnimation> pathToNeighbour;
  };
  struct TokenSlot {
    ENGINE_RECORD(TokenSlot)

    bool isEmpty = false;
    engine::Ref<engine::SceneObject> currentlyHolds;
    engine::Ref<engine::SceneObject> slot;  // with the 2D collider that is tapped
    engine::Ref<engine::SceneObject> startingToken;
    engine::Ref<engine::SceneObject> finalToken;
    std::vector<TokenNeighbour> neighbours;
  };

  bool canPlay = false;
  float inputBlockDuration = 0;  // -1: until the flight ends
  std::vector<TokenSlot> tokens;
  KvEventSystem finishEvent;

  void CanPlay(bool state) { canPlay = state; }

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void Initialise();
  void ClickToken(int slot);
  // The index of the first empty neighbour slot of `slot`, or -1.
  int CheckNeighbour(int slot) const;
  void MoveToken(int slot, int link, int freeSlot);
  engine::Routine LateColliderStateChange(engine::Ref<engine::SceneObject> obj, bool state);
  void KvTokenSwap_onAnimationEndEvent();
  void WinCheck();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &finishEvent; }
  // Collider changes cut short land at once: a slot's collider is on while it holds a token.
  void ClearBusyLatches() override;

 private:
  int SlotOf(const engine::SceneObject* slot) const;

  struct Subscription {
    engine::Ref<engine::Component> path;
    engine::ListenerId id = 0;
  };
  std::vector<Subscription> subscriptions_;
};
