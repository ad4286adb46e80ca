#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "level/interactables/drop_spot_object.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interactable_object.h"

// What the droppable kinds share: the drop spots they overlap, the good-drop test and the
// dropped-on event.
namespace Interfaces::Interactable::DropContacts {

using Colliders = std::vector<engine::Ref<InteractableCollection>>;

// While a zoom zone is open, only objects tagged "colliderTag" are collected: the room behind the
// zone is out of reach.
bool Ignored(const InteractableCollection* other);

void Add(Colliders& colliders, InteractableCollection* other);
// Removes the first entry of `other`.
void Remove(Colliders& colliders, const InteractableCollection* other);

// The interactable a collection stands for in the good-drop test.
InteractableObject* Interactable(const InteractableCollection* collection);
// The drop target of a collection: its drop spot, else its interactable.
InteractableObject* Target(const InteractableCollection* collection);
// Whether dropping `moved` on the collection matches an open condition of the level.
bool IsDropGood(InteractableObject* moved, const InteractableCollection* on);
// The first collection, in order of entry, on which the drop is good, or none. With `logNames`
// each name tried is written to the debug log.
InteractableCollection* FirstGood(InteractableObject* moved, const Colliders& colliders, bool logNames);
// The bus's dropped-on event.
void RaiseDroppedOn(InteractableObject* moved, InteractableObject* target);

// When the other object is a drop spot: the spot hears `self`'s name, then `self` the spot's.
template <class Self>
void NotifySpot(Self& self, const InteractableCollection* other, bool enter) {
  if (!other) return;
  DropSpotObject* spot = other->GetComponent<DropSpotObject>();
  if (!spot) return;
  spot->CheckTrigger(self.GetInteractableName(), enter);
  self.CheckTrigger(spot->GetInteractableName(), enter);
}

}  // namespace Interfaces::Interactable::DropContacts
