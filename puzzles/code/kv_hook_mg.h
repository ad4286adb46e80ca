#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Hooks that hold one another: a hook comes off at a tap only when every hook of its `lockedBy`
// is off already. Taking off the last hook logs, fires `onFinish` and finishes the minigame
// through the marker on this object. A tap on a hook that is still locked fires `onWrong` and
// puts every hook that is off back, from the last of the array to the first (each fires its own
// `onWrong` and waits its `resetTime`), with input locked for the sum of those times and at least
// `inactiveTimeOnReset`. A tap on a hook that is off does nothing.
class KvHookMg : public MiniGameInputController {
  ENGINE_TYPE(KvHookMg, MiniGameInputController)

 public:
  static constexpr float kInactiveTimeOnReset = 1.2f;
  static constexpr const char* kFinishedLog = "<color=yellow>ZAVRSIO MG</color>";

  struct Hook {
    ENGINE_RECORD(Hook)

    engine::Ref<engine::SceneObject> obj;
    std::vector<engine::Ref<engine::SceneObject>> lockedBy;  // the `obj` of every hook locking this one
    float resetTime = 0;                                     // the pause after it is put back
    KvEventSystem onCorrect;                                 // taken off
    KvEventSystem onWrong;                                   // put back
    bool clicked = false;                                    // run time: off
  };

  bool canPlay = true;
  std::vector<Hook> hook;
  float inactiveTimeOnReset = kInactiveTimeOnReset;
  KvEventSystem onClick;  // every tap on a hook still in place
  KvEventSystem onFinish;
  KvEventSystem onWrong;

  // ---- run time ----
  bool canClick = true;  // false while a press is handled and for good after the win
  int currentClick = 0;  // hooks off

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The first hook whose `obj` is the object; -1 when none.
  int HookId(const engine::SceneObject* obj) const;
  bool IsLocked(int id) const;
  // The penalty of a wrong pick.
  engine::Routine ResetAllClicked();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A penalty cut short puts the hooks still off back at once.
  void ClearBusyLatches() override;

 private:
  bool solved_ = false;
  bool resetting_ = false;
};
