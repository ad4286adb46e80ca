#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider_2d.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/rotation/notch_mover.h"

// Items on vertical tracks that each tap raises one notch (|startPos.y - endPos.y| / segments)
// over animationDuration, through notches 0 to segments; a tap at the top sends the item back
// to startPos (notch 0). A tap on an item still moving starts its next move from where it stands
// toward where the move it was making would have taken it, one notch further. Solved when every
// item stands at its finalSegment at the end of a move: the board closes and its marker is
// finished, once per play.
class KvTapPosition : public MiniGameInputController {
  ENGINE_TYPE(KvTapPosition, MiniGameInputController)

 public:
  static constexpr const char* kCompletedLog = "KV: Completed tap minigame.";
  static constexpr const char* kNoFinishEvents = "<color=white>Nije bio moguc poziv Finish eventa.</color>";

  struct TapObject {
    ENGINE_RECORD(TapObject)

    engine::Ref<engine::Collider2D> coll;  // a tap counts when it hits this collider's object
    engine::Ref<engine::SceneObject> obj;  // moves in its local space
    engine::Vector3 startPos;              // also where it returns from the top
    engine::Vector3 endPos;
    uint32_t finalSegment = 0;
    int segments = 0;
    float animationDuration = 0;
    int currSegment = 0;  // authored: the starting notch
  };

  bool finished = false;  // the board is solved: presses are ignored
  std::vector<TapObject> tapObjects;
  KvEventSystem onTap;

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void OnTap(int index);
  // One notch up, or from the top back to startPos.
  void MoveObj(int index);
  void MoveObjDown(int index);
  void CheckWin();
  void CompleteMinigame();

 protected:
  std::string_view NoFinishEventsLog() const override { return kNoFinishEvents; }
  // Moves cut short land on their notches.
  void ClearBusyLatches() override { moves_.Land(); }

 private:
  NotchMover moves_;
};
