#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Pairs of objects to connect. A tap selects a member of an unconnected pair (it grows to
// `scaleTo`); a second tap, after `pairCompareWait`, connects the two when they are partners or
// drops the selection. Solved when every pair is connected. Every selection, deselection and
// connection fires its own event list. Never locks the global input; a lock set by the scene's
// wiring can be lifted late after a connection.
class KvPairConnect : public MiniGameInputController {
  ENGINE_TYPE(KvPairConnect, MiniGameInputController)

 public:
  struct Pair {
    ENGINE_RECORD(Pair)

    engine::Ref<engine::SceneObject> first;
    engine::Ref<engine::SceneObject> second;
    KvEventSystem onSelectFirst;
    KvEventSystem onDeselectFirst;
    KvEventSystem onSelectSecond;
    KvEventSystem onDeselectSecond;
    KvEventSystem onConnect;
    bool isConnected = false;  // run time
  };

  bool enableInputOnConnect = false;
  float enableInputDelay = 0;
  bool canPlay = true;
  bool scaleOnSelect = true;
  float timeToScale = 0;
  engine::Vector3 scaleTo{1, 1, 1};
  bool showWrongOnClick = false;
  float pairCompareWait = 0;
  std::vector<Pair> pair;
  KvEventSystem onClick;
  KvEventSystem onFinish;

  // ---- run time ----
  bool canClick = true;
  engine::Ref<engine::SceneObject> selectedObject;
  int selectedPairId = -1;
  engine::Vector3 selectedOriginalScale;  // the scale the latest selection remembered

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void OnDisable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // True lifts the global lock when it is taken; false takes it when input is free.
  void InputState(bool state);

  int PairId(const engine::SceneObject* t) const;
  void SelectPart(int id, engine::SceneObject* t, bool select);
  engine::Routine PressedCo(int tempPairId, engine::Ref<engine::SceneObject> hit);
  engine::Routine ScaleCo(engine::Ref<engine::SceneObject> t, engine::Vector3 start, engine::Vector3 end);
  engine::Routine LateInputEnable();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A comparison cut short: the board takes taps again (a solved one stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  // The scale `t` had before its first selection.
  engine::Vector3 OriginalScale(const engine::SceneObject* t) const;
  bool AllConnected() const;

  std::vector<std::pair<engine::Ref<engine::SceneObject>, engine::Vector3>> originalScales_;
};
