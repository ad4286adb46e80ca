#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/rotation/notch_mover.h"

// Switches on vertical tracks, each tap moving a switch one notch (|startPos.y - endPos.y| /
// segments) up or down over its animationDuration, bouncing between notches 0 and segments - 1.
// All switches share one direction: between the ends a switch moves the way the last switch to
// reach an end turned. A tap on a switch still moving starts its next move from where it stands
// toward one notch beyond the move it was making, so switches always come to rest on notches.
// Solved when every switch stands at its finalSegment at the end of a move: the board's marker
// is finished, once per play; taps go on moving the switches afterwards.
class KvSwitcher : public MiniGameInputController {
  ENGINE_TYPE(KvSwitcher, MiniGameInputController)

 public:
  struct Switcher {
    ENGINE_RECORD(Switcher)

    engine::Ref<engine::Collider2D> coll;  // a tap counts when it hits this collider's object
    engine::Ref<engine::SceneObject> obj;  // moves in its local space
    engine::Vector3 startPos;
    engine::Vector3 endPos;
    uint32_t finalSegment = 0;
    int segments = 0;
    float animationDuration = 0;
    std::vector<KvEventSystem> eventsOnSegment;  // entry n fires when a move toward notch n begins
    int currSegment = 0;                         // authored: the starting notch
  };

  bool canPlay = true;
  std::vector<Switcher> switchers;
  KvEventSystem onClick;  // only its entries' reaction ids are used: announced on every tap
  bool direction = true;  // up; shared by every switch

  void CanPlay(bool state) { canPlay = state; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void OnTap(int index);
  // Announces the reaction ids of onClick's entries, at once, in order.
  void CallReactionOnClick();
  // One notch in the shared direction, bouncing at the ends.
  void MoveObj(int index);
  void CheckWin();
  void CompleteMinigame();

 protected:
  // Moves cut short land on their notches.
  void ClearBusyLatches() override { moves_.Land(); }

 private:
  NotchMover moves_;
};
