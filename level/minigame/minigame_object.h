#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/interactables/interactable_object.h"

// The marker interactable of one minigame; its collection's name is the minigame's id and its
// `isActive` tells that the minigame is playable and not yet finished.
class MinigameObject : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(MinigameObject, Interfaces::Interactable::InteractableObject)

 public:
  // One step of the step hint.
  struct KeypadSlot {
    ENGINE_RECORD(KeypadSlot)

    engine::Ref<engine::SceneObject> position;  // where the hand taps
    bool done = false;
  };

  // A hint asked for this minigame shows the step hint.
  bool keypadHint = false;
  // Played in the room itself, not inside a zoom zone.
  bool isInScene = false;
  // The steps of the step hint, in the order the player does them.
  std::vector<KeypadSlot> keypadSlots;
  // The step hint is running.
  bool hintPlaying = false;
  // Becomes the current minigame whenever enabled (the second only while active).
  bool registerOnEnable = false;
  bool registerOnEnableIfActive = false;

  // Enters minigame mode and registers with the host as the fields say.
  void OnEnable() override;
  // A minigame in a zoom zone leaves minigame mode (an in-room one stays).
  void OnDisable() override;

  // The hand taps the first step not done, looping; with every step done it stops.
  void ShowHint();
  // Marks step `ID` (an index into `keypadSlots`); a running step hint moves on at once.
  void SetStepDone(int ID, bool b);
  void EnableMiniGame();
  void DisableMiniGame();
  void SetCurrentMG(MinigameObject* mgo);
  void SetAsCurrentMG(MinigameObject* mgo);
  // The gameplay screen's minigame mode on or off.
  void ActivateSkipButton(bool state);

 private:
  // Minigame mode now when the gameplay screen exists, else at the end of this frame if it
  // exists by then.
  void OpenMinigameModeSoon();
  static engine::Routine OpenMinigameModeAtEndOfFrame();
};
