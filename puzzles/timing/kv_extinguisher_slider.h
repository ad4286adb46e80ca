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

// A pressure gauge of segments (bottom first). Holding the button fills segment 0 at the press and
// one more every `timeToHold`; each filled segment may broadcast its reaction ids and step the
// power indicator up. Letting go on the last segment solves it (the puzzle's own minigame marker
// is finished, once per play); letting go earlier drains the gauge one segment every
// `timeToReduceBar` until it is pressed again; holding past the last segment empties it. A filled
// segment is one faded out, an empty one faded in (faders start from their current alpha).
//
// Any release that does not win starts a drain, wherever it is and whatever came before it; one
// drain runs at a time (a new one replaces it). Fills and drains are counted in frame time
// (StepTimer): a release 3.2 s after the press finds the fifth segment of a default gauge filled.
class KvExtinguisherSlider : public MiniGameInputController {
  ENGINE_TYPE(KvExtinguisherSlider, MiniGameInputController)

 public:
  struct Ext {
    ENGINE_RECORD(Ext)

    engine::Ref<KvSpriteFader> meter;
    // Filling this segment steps the power indicator up, draining it steps it down.
    bool nextPowerSprite = false;
    // Reaction ids broadcast when this segment fills.
    std::vector<std::string> soundId;
  };

  engine::Ref<engine::SceneObject> extinguisherButton;
  float timeToHold = 0.8f;
  float timeToReduceBar = 0.4f;
  std::vector<Ext> meter;
  std::vector<engine::Ref<KvSpriteFader>> power;
  KvEventSystem onClick;
  KvEventSystem onReducePressure;
  KvEventSystem onFinish;

  // ---- run time ----
  int currentPower = 0;
  int currentMeter = 0;
  bool canCount = false;
  bool finished = false;  // won: presses and releases are ignored

  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  engine::Routine Fill();
  engine::Routine Drain();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }

 private:
  KvSpriteFader* Segment(int index) const;
  KvSpriteFader* Power(int index) const;
  // Filled (faded out) or empty (faded in).
  void ShowSegment(int index, bool filled);
  void StepPower(int by);
  void Win();

  engine::RoutineHandle fill_;
  engine::RoutineHandle drain_;
};
