#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A symbol code entered on a horizontal slider. The player grabs the handle and drags it between
// the first and the last slot of `positions` (slot 0, at the left end, is the rest slot); on
// release it snaps to the nearest slot (ties keep the earlier one), and a snap to any slot but
// slot 0 appends that slot's symbol (a text, maybe longer than one character) to the code. The
// code has one submission per list of `submitEvents` (the list of the submission fires with it);
// the last submission judges the text against `correctCode`: right fires `complete` and finishes
// the minigame through the marker on this object; wrong fires `restart`, clears the text and
// glides the handle back to where it started over `restartEventDuration` (0: it stays), input
// paused meanwhile.
//
// A lock without submissions or without slots is an authoring error: it says so at set-up and
// takes no input. PlayAnimation (scene wiring) plays the entries of `animationDropEvents` in turn.
class KvSliderCode : public MiniGameInputController {
  ENGINE_TYPE(KvSliderCode, MiniGameInputController)

 public:
  struct Slots {
    ENGINE_RECORD(Slots)

    engine::Ref<engine::SceneObject> location;
    std::string symbol;
  };
  struct AnimationsSlots {
    ENGINE_RECORD(AnimationsSlots)

    KvEventSystem animation;
    float animationLength = 0;  // input pause while it plays
  };

  engine::Ref<engine::SceneObject> handle;
  std::string correctCode;
  bool canPlay = true;
  std::vector<Slots> positions;             // left to right, slot 0 the rest slot
  std::vector<KvEventSystem> submitEvents;  // one per submission
  KvEventSystem complete;
  KvEventSystem restart;
  KvEventSystem handleGrab;
  KvEventSystem handleDrop;
  float completeEventDuration = 0;
  float restartEventDuration = 0;
  std::vector<AnimationsSlots> animationDropEvents;

  // ---- run time ----
  engine::Ref<engine::SceneObject> startPos;  // the first slot's object
  engine::Ref<engine::SceneObject> endPos;    // the last slot's object
  bool holding = false;
  engine::Ref<engine::Camera> cam;
  engine::Vector3 mousePos{};
  std::string currentCode;
  int roundCounter = 0;
  bool canClick = true;
  engine::Vector3 handleStartPos{};
  int animationCounter = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Scene wiring: fires the next entry of animationDropEvents and pauses input for its length.
  void PlayAnimation();
  // The handle snaps to the nearest slot; a slot but slot 0 is submitted.
  void FindNearTransform();
  void SymbolSubmit(int posIndex);
  void CheckWin();
  engine::Routine HandleToStart();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &complete; }
  // A grab is let go; a glide back cut short lands at the handle's start.
  void ClearBusyLatches() override;

 private:
  bool broken_ = false;
  bool gliding_ = false;
};
