#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"

// A measuring puzzle of the water-jug kind: bars (`energyBar`) hold whole units up to their
// capacities, and each pour button (`arrowKeys`) pours from one bar into another until the source
// is empty or the target full. A bar's units are its child cells, child 0 the first: a filled
// cell is active (and faded in when it carries a KvSpriteFader), an empty one fades out (or is
// switched off without a fader). A pour that moves energy, even 0 units out of an empty bar,
// pauses input for `BlockClickDurationOnChange` and tests the win; a pour into a full bar does
// nothing but its press list and glow. The puzzle is solved when every bar named in
// `winConditions` holds its amount: the minigame finishes through the marker on this object,
// then `complete` fires. The restart button puts every bar back to its start amount.
//
// `canPlay` starts false: scene wiring opens the puzzle (CanPlay).
class KvEnergyBarDivision : public MiniGameInputController {
  ENGINE_TYPE(KvEnergyBarDivision, MiniGameInputController)

 public:
  struct EnergyBar {
    ENGINE_RECORD(EnergyBar)

    engine::Ref<engine::SceneObject> bar;  // its children are the unit cells
    int maxCapacity = 0;
    int currentCapacity = 0;  // authored: the start amount
    int startCapacity = 0;    // taken from currentCapacity at start
  };
  struct ArrowKeys {
    ENGINE_RECORD(ArrowKeys)

    engine::Ref<engine::SceneObject> button;  // its first child, with a fader, is its press glow
    engine::Ref<engine::SceneObject> fromBar;
    engine::Ref<engine::SceneObject> toBar;
  };
  struct WinConditions {
    ENGINE_RECORD(WinConditions)

    engine::Ref<engine::SceneObject> conditionBar;
    int conditionAmount = 0;
  };

  std::vector<EnergyBar> energyBar;
  std::vector<ArrowKeys> arrowKeys;
  std::vector<WinConditions> winConditions;
  engine::Ref<engine::SceneObject> restartButton;
  KvEventSystem arrowKeyClick;  // every press of a pour button
  KvEventSystem complete;
  KvEventSystem restartClick;
  float BlockClickDurationOnChange = 0;
  bool canPlay = false;

  // ---- run time ----
  bool canClick = true;  // false during an input pause
  int arrowIndex = -1;
  int fromBarIndex = -1;
  int toBarIndex = -1;
  int canAcceptAmount = 0;
  int acceptAmount = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  void RestartGame();
  int GetArrowIndex(const engine::SceneObject* button) const;
  int GetBarIndex(const engine::SceneObject* bar) const;
  void ButtonEffect(const engine::SceneObject* button);
  void DistributeEnergy();
  void UpdateBarGraphic();
  void CheckWin();
  engine::Routine BlockClickFor(float time);
  engine::Routine ClickFadeOut(engine::Ref<KvSpriteFader> glow);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &complete; }
  // A pause cut short opens the puzzle again; a press glow left lit goes out.
  void ClearBusyLatches() override;

 private:
  // Draws bar `index`; `atStart` activates the filled cells without fading them in.
  void DrawBar(int index, bool atStart = false);
  engine::Ref<KvSpriteFader> lit_;
};
