#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A keypad code lock in a zoom zone. Digit buttons fill a row of digit displays (DigitDisplay)
// from the first to the last. With `fillAllNumbers` the entry is judged at the press that fills
// the last display; otherwise a confirm button judges it (the untouched displays take part at
// their start digits, so displays that start blank let a shorter code match) and a clear button
// starts it over.
//
// The lock knows a main combination and any number of additional ones, each accepted once: an
// accepted entry fires `onFinish` and removes its combination, a wrong one fires the displays'
// `onReset` and `onRestart`; either way the displays return to their start digits after
// `restartDelay`, while presses on the lock wait and the rest of the room plays on. The minigame
// finishes through the host (once per play) when no combination is left; `onFinish` fires for
// every accepted combination, also after the finish when scene wiring sets CanPlay again.
//
// Codes are compared digit by digit through their decimal text (DigitDisplay::DigitOf): a code
// written with leading zeros is a shorter code, and in fill-all mode a code shorter than the
// number of displays never matches.
class KvNumbersPassword : public MiniGameInputController {
  ENGINE_TYPE(KvNumbersPassword, MiniGameInputController)

 public:
  // One display of the row.
  struct Numbers {
    ENGINE_RECORD(Numbers)

    engine::Ref<engine::SceneObject> numberContainer;  // the digit display
    KvEventSystem onReset;                              // a wrong entry was reset
    KvEventSystem onCorrect;                            // an entry was accepted
    int correctNumber = 0;    // the main combination's digit here (informative only)
    int currentNumber = 0;    // the digit shown; -1 blank
    int startNumberId = 0;    // the digit shown at start, restored by every reset
  };

  bool canPlay = true;
  bool fillAllNumbers = true;
  engine::Ref<engine::SceneObject> confirmInput;  // confirm mode only
  engine::Ref<engine::SceneObject> clearInput;    // confirm mode only
  // Button i enters digit i.
  std::vector<engine::Ref<engine::SceneObject>> button;
  std::vector<Numbers> numbers;
  int combination = 0;
  // From the start on: the main combination followed by these; accepted ones are removed.
  std::vector<int> additionalCombinations;
  float restartDelay = 1;
  KvEventSystem onClick;  // every digit; confirm and clear without lists of their own
  KvEventSystem onRestart;
  KvEventSystem onFinish;  // every accepted combination
  KvEventSystem onClear;
  KvEventSystem onConfirm;

  // ---- run time ----
  bool canClick = true;  // false while a press is handled and until a judged entry is reset
  int numberDisplayPosition = 0;  // the display the next digit fills

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The index of `object` in `button` (that very object), or -1.
  int GetButtonId(const engine::SceneObject* object) const;
  // Display `position` shows `number`.
  void SetNumber(int position, int number);
  void ClearAll();
  void WinCheck();
  // The digit combination `additionalId` of the list expects at display `numberId`.
  int GetCorrectNumber(int additionalId, int numberId) const;
  engine::Routine RestartNumbers();
  engine::Routine CorrectRestartNumbers();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A reset cut short (its zone closed during the delay) lands at once.
  void ClearBusyLatches() override;

 private:
  // Fires `list`, or `fallback` when `list` has no entries.
  static void FireOr(const KvEventSystem& list, const KvEventSystem& fallback);
  bool Matches(int entry) const;
  engine::Routine Restart(bool accepted);
  // Every display shows (and holds) its start digit.
  void ShowStartDigits();
  // The end of a reset: the start digits, the first display, presses taken again.
  void EndRestart();

  bool restarting_ = false;
};
