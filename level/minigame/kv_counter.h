#pragma once

#include <string>
#include <vector>

#include "engine/core/registry.h"
#include "level/events/event_to_invoke.h"
#include "level/minigame/counter_object.h"
#include "level/minigame/mini_game_input_controller.h"

class MinigameObject;

// A counter minigame that takes no touches: designer lists count it down or up; it fires lists on
// every step, at chosen values and on reaching zero, and reaching zero finishes its minigame
// through the host. It sits on the object of its MinigameObject.
class KvCounter : public MiniGameInputController {
  ENGINE_TYPE(KvCounter, MiniGameInputController)

 public:
  static constexpr const char* kFinishedLog = "KV: Finished counter on ";

  // Reaching zero finishes the minigame.
  bool onCounterFinishMG = true;
  bool canInteract = true;
  CounterObject counter;
  // The start value has been applied.
  bool startValSet = false;
  // A minigame skip, of any minigame, finishes this counter's minigame.
  bool invokeSkip = false;

  bool CanInteract() const { return canInteract; }
  void SetCanInteract(bool value) { canInteract = value; }

  void Awake() override;
  void Start() override;

  void DecreseCounter();
  void IncreseCounter();
  // Back to the start value; nothing fires.
  void ResetCounter();
  // The value trigger of `val` runs; no step events, no completion.
  void SetCounterToSpecificValue(int val);
  // Applies the start value, once.
  void SetCounterStartValue();
  void CompleteCounter();
  void FinishMinigame(bool includeEvents) override;
  void MiniGameSkipped(std::string miniGameId) override;

 private:
  MinigameObject* Marker() const;
  void RunAll(const std::vector<EventToInvoke>& events);
  // The first value trigger of the current value.
  void ValueTrigger();
  // Locks input for that long (through the input hub's timer); nothing for 0 or less.
  static void BlockInput(float seconds);
};
