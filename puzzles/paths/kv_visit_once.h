#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A one-stroke walk on a graph of dots joined by lines. A tap on a dot adjacent to the current
// one moves the walk there (a token travels, or with `dontUseToken` the line's fade is waited
// for) and fades the joining line in. With Visit_Line_Once each line is walked once and all lines
// drawn win; with Visit_Dot_Once each dot is entered once and all dots visited win. A walk stuck
// short of that resets itself: lines fade out and vanish, the walk returns to its starting dot.
// Input is locked from an accepted tap to the check after its move.
class KvVisitOnce : public MiniGameInputController {
  ENGINE_TYPE(KvVisitOnce, MiniGameInputController)

 public:
  enum class VisitType : int32_t { Visit_Line_Once = 0, Visit_Dot_Once = 1 };

  // An adjacent dot and the line to it; an edge is listed under both of its dots with one line.
  struct NeighborState {
    ENGINE_RECORD(NeighborState)

    engine::Ref<engine::SceneObject> neighbor;
    engine::Ref<engine::SceneObject> connectingLine;  // with a KvSpriteFader; inactive until drawn
  };

  struct Slot {
    ENGINE_RECORD(Slot)

    engine::Ref<engine::SceneObject> dot;
    engine::Ref<engine::SceneObject> dotGlow;  // with a KvSpriteFader; faded in on a visit (dot mode)
    std::vector<NeighborState> neighbor;
    bool isVisited = false;  // run time
  };

  bool canPlay = false;
  VisitType visitType = VisitType::Visit_Line_Once;
  bool dontUseToken = false;
  float movementTime = 0.25f;
  engine::Ref<engine::SceneObject> token;  // its parent is the dot it stands on
  int tokenIndex = 0;                      // the current dot
  std::vector<Slot> neighbor;              // the dots
  KvEventSystem onClick;
  KvEventSystem onFinish;
  KvEventSystem onReset;
  KvEventSystem onStartMove;
  KvEventSystem onEndMove;

  // ---- run time ----
  int tokenDefaultIndex = 0;
  engine::Ref<engine::SceneObject> tokenDefaultParent;
  bool canClick = false;
  bool canReset = false;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void CanPlay(bool val) { canPlay = val; }
  int GetClickDotId(const engine::SceneObject* dot) const;
  void OnClick(int index);
  engine::Routine MoveToken(int index);
  engine::Routine WinCheckCo(float time);
  void WinCheck();
  // A reset from wiring: only while a reset is allowed.
  void ResetMg() { ResetMgF(); }
  void ResetMgF();
  engine::Routine DeactivateLines(float time);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A move cut short: taps are taken again (a won walk stays closed).
  void ClearBusyLatches() override {
    if (!finished()) canClick = true;
  }

 private:
  // The entry of the current dot's list that leads to dot `index`, or null.
  NeighborState* EntryTo(int index);
  bool Stuck() const;
  bool Done() const;

  bool resetBeforeTap_ = false;
};
