#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"
#include "puzzles/sequences/pending_judgement.h"

// Dots pressed in the order of `objectToConnect`: each pressed dot lights up (its fader fades in)
// and a copy of the `line` template joins it to the previously pressed dot. A dot out of order
// does not stop the player: every dot is pressed once, and `winCheckDelay` seconds after the last
// one (input locked meanwhile) the figure is judged. A right figure finishes through the marker on
// this object, then fires `onFinish` (once per play; the figure stays on screen). A wrong one is
// wiped: `onReset`, lights faded out, lines destroyed, and it can be drawn again.
//
// Its lists run on the shared runner, the dots' own lists too (they outlive the puzzle's
// deactivation). A judgement cut short by a deactivation runs again (input locked again) when the
// puzzle is next enabled, so a finished figure is never left unjudged.
class KvSequenceConnection : public MiniGameInputController {
  ENGINE_TYPE(KvSequenceConnection, MiniGameInputController)

 public:
  struct Connection {
    ENGINE_RECORD(Connection)

    engine::Ref<engine::SceneObject> obj;   // the dot; presses are matched against it
    engine::Ref<KvSpriteFader> fadeToggle;  // the dot's light
    std::vector<KvEvent> onClick;           // handed to the shared runner when pressed
    bool isPressed = false;                 // run time: pressed in this attempt
  };

  bool canPlay = true;
  float winCheckDelay = 0.3f;
  std::vector<Connection> objectToConnect;
  // One line segment (a template): its sprite lies along x at scale 1.
  engine::Ref<engine::SceneObject> line;
  engine::Ref<engine::SceneObject> linesContainer;
  KvEventSystem onClick;
  KvEventSystem onFinish;
  KvEventSystem onReset;

  // ---- run time ----
  int32_t currentIndex = -1;  // the last pressed dot
  int32_t currentClick = -1;  // presses of this attempt, minus 1
  bool canClick = true;
  bool canWin = true;

  void OnEnable() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool state) { canPlay = state; }

  // A copy of `line` under `linesContainer` from world point `from` to `to`; null without a
  // template or container.
  engine::SceneObject* DrawLine(engine::Vector3 from, engine::Vector3 to);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  void ClearBusyLatches() override { judgement_.KeepIfCut(*this); }

 private:
  engine::Routine JudgeFigure();
  void Wipe();

  PendingJudgement judgement_;
};
