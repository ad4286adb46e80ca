#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Lights out: each field is on or off, and a tap on a field flips it and its listed neighbours;
// solved when every field is in its target state. A field's state is whether its object is
// active, or (activateSpriteRenderer) whether its sprite renderer is enabled; with activateSelf
// the field's own button is what is flipped. A row of lamps may show how many fields are right.
// Without canBeFinished the board is a free toggle board: there is no win, and a tap switches
// its neighbour objects themselves on and off.
//
// A tap runs to its end in one call, under the global input lock. The solve is reported once per
// play: the reaction ids, then the host hears the marker on this object, then onFinish.
class KvTapStateWN : public MiniGameInputController {
  ENGINE_TYPE(KvTapStateWN, MiniGameInputController)

 public:
  struct Field {
    ENGINE_RECORD(Field)

    // Kept for the authoring tool (copies of the board's settings); the game does not read them.
    bool activateSelf = false;
    bool cantBeCorrect = false;
    engine::Ref<engine::SceneObject> button;         // the tap target; a press hits its collider
    engine::Ref<engine::SceneObject> objToActivate;  // switched on and off (object mode)
    std::vector<engine::Ref<engine::SceneObject>> neighbor;  // also flipped by a tap
    bool shouldBeActive = false;                      // the target state
    engine::Ref<engine::SpriteRenderer> renderer;     // enabled and disabled (renderer mode)
    bool startState = false;                          // the state at set-up; ResetStates restores it
  };

  struct LampIndicator {
    ENGINE_RECORD(LampIndicator)

    engine::Ref<engine::SceneObject> correct;  // the lamp lit
    engine::Ref<engine::SceneObject> wrong;    // the lamp unlit
  };

  bool canPlay = true;
  bool canBeFinished = true;
  bool activateSelf = false;
  bool activateSpriteRenderer = false;
  std::vector<Field> field;
  KvEventSystem onFinish;
  std::vector<std::string> reactionIdOnFinish;
  bool useLightIndicator = false;
  std::vector<LampIndicator> lampIndicator;
  KvEventSystem onClick;
  bool canClick = true;  // false during a tap and after the solve
  int correct = 0;       // fields in their target state

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Every field back to its state at set-up, counted again; the board plays again.
  void ResetStates();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }

 private:
  void OnButtonClick(Field* f);
  bool State(const Field& f) const;
  void SetState(Field& f, bool on);
  // Inverts the field's state and counts it in or out.
  void Flip(Field& f);
  Field* FieldOf(const engine::SceneObject* button);
  void CountCorrect();
  void LightLamps();
  void WinCheck();
};
