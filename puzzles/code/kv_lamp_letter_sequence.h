#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A board of lamps and a sequence of letters, each a set of lamps to light (`correctLampId`,
// indices into `lamp`). Taps come from scene wiring: a lamp's click calls ToggleLamp with the
// lamp's object, which switches it on or off (its `onActivate` / `onDeactivate` show it). When
// the lit lamps are exactly the current letter's set, the letter is done: its `onCorrect` fires,
// and after 0.2 s, input locked, every lamp goes out and the next letter begins. The last letter
// finishes the current minigame at once, its lamps left lit. No wrong answers, no reset.
//
// The lamps start dark (the lit count relies on it). `canPlay` starts false: scene wiring opens
// the board (CanPlay). ToggleLamp with an object that is no lamp changes nothing.
class KvLampLetterSequence : public MiniGameInputController {
  ENGINE_TYPE(KvLampLetterSequence, MiniGameInputController)

 public:
  static constexpr float kLampsOutDelay = 0.2f;

  struct Lamp {
    ENGINE_RECORD(Lamp)

    engine::Ref<engine::SceneObject> lamp;
    bool active = false;  // run time: lit
    KvEventSystem onActivate;
    KvEventSystem onDeactivate;
  };
  struct LampSequence {
    ENGINE_RECORD(LampSequence)

    std::vector<int> correctLampId;  // the letter's lamps
    KvEventSystem onCorrect;
  };

  bool canPlay = false;
  std::vector<LampSequence> sequence;
  std::vector<Lamp> lamp;
  KvEventSystem onClick;       // every accepted tap
  KvEventSystem onLampToggle;  // after every toggle, before the letter test

  // ---- run time ----
  int currentSequnce = 0;  // the current letter
  bool canClick = true;    // false while a tap is handled, and for good after the last letter
  int clickNumber = 0;     // lamps lit (+1 on, -1 off); 0 again when a letter is done

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void MiniGameSkipped(std::string miniGameId) override;

  // One tap, with one of the lamp objects (scene wiring).
  void ToggleLamp(engine::SceneObject* go);
  engine::Routine LateDeactivateAllLamps();

 protected:
  // Lamps left to go out after a letter go out at once.
  void ClearBusyLatches() override;

 private:
  void LetterTest();
  void LampsOut();
  bool done_ = false;
  bool lampsOutPending_ = false;
};
