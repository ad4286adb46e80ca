#pragma once

#include <string>

#include "engine/core/registry.h"
#include "level/interactables/interactable_object.h"

class MinigameObject;

// What the two placeholder minigames share: a first child shown while enabled, a completion
// reported straight to the interaction bus, and the finish of the current minigame.
class KvMinigamePlaceholder : public Interfaces::Interactable::InteractableObject {
  ENGINE_TYPE(KvMinigamePlaceholder, Interfaces::Interactable::InteractableObject)

 public:
  void OnEnable() override;
  void OnDisable() override;

  void ActivateThisMG(MinigameObject* mgo);
  void FinishMinigame(bool includeEvents);

 protected:
  // The bus reports this object's minigame complete; the host is not involved.
  void Complete();
  // Written by FinishMinigame with `includeEvents`: there is no event list to fire.
  virtual std::string NoFinishEventsLog() const = 0;

 private:
  void ShowFirstChild(bool show);
};
