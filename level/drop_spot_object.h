#pragma once

#include "engine/core/registry.h"
#include "level/clickable_object.h"

// A spot in the room that takes dropped items. A tap on it never raises the clicked event.
class DropSpotObject : public Interfaces::Interactable::ClickableObject {
  ENGINE_TYPE(DropSpotObject, Interfaces::Interactable::ClickableObject)

 public:
  // A tap-to-drop on this spot has just happened: the next tap of a clickable on the same
  // object is swallowed (the clickable clears it).
  bool dropspotAndClickableConflict = false;

  // Tap-to-drop is not part of the room yet: a tap does nothing.
  void InteractableClicked() override;
};
