#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// A symbol code entered on a dial. A tap on the dial (`rotateObject`) turns it to the next
// symbol of the cycle `symbolsAndRotation` (after the last, the first again) over
// `rotationMoveTime`, input paused meanwhile; the submit button appends the symbol the dial
// shows to the code. The code has one submission per list of `submitEvent` (the list of the
// submission fires with it); the last submission judges the text against `correctSymbolCode`:
// right fires `completed` and finishes the minigame through the marker on this object, wrong
// fires `incorrect`, clears the text and pauses input for `incorrectBlockClickDuration`. Every
// other submission pauses input for `submitBlockClickDuration`.
//
// `canPlay` starts false: scene wiring opens the lock (CanPlay). A lock without submissions or
// without symbols is an authoring error: it says so at set-up and takes no input. A turn of
// duration 0 does not move the dial (the symbol still advances).
class KvTapRotateSubmit : public MiniGameInputController {
  ENGINE_TYPE(KvTapRotateSubmit, MiniGameInputController)

 public:
  // One symbol of the dial's cycle.
  struct SymbolsAndRotation {
    ENGINE_RECORD(SymbolsAndRotation)

    std::string symbol;             // one character
    float symbolRotationPos = 0;    // the dial's absolute angle (degrees about the view axis)
  };

  bool canPlay = false;
  engine::Ref<engine::SceneObject> rotateObject;
  engine::Ref<engine::SceneObject> submitButton;
  int positionCounter = 0;  // the symbol the dial shows
  float rotationMoveTime = 0;
  float submitBlockClickDuration = 0;
  float incorrectBlockClickDuration = 0;
  std::vector<SymbolsAndRotation> symbolsAndRotation;
  std::string correctSymbolCode;
  std::vector<KvEventSystem> submitEvent;  // one per submission
  KvEventSystem completed;
  KvEventSystem incorrect;
  KvEventSystem onClick;   // every accepted tap on the dial
  KvEventSystem onSubmit;  // every accepted press of the submit button

  // ---- run time ----
  bool canClick = true;
  std::string currentCode;
  int submitCounter = 0;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The dial turns to the absolute angle; then presses are taken again.
  engine::Routine RotateTo(float angle);
  void SubmitSymbol();
  void CheckWin();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &completed; }
  // A turn cut short lands on its symbol's angle.
  void ClearBusyLatches() override;

 private:
  bool broken_ = false;  // authoring error found at set-up: no input
  bool solved_ = false;
  bool turning_ = false;
  float turnTarget_ = 0;
};
