/*
 * Holds the steps behind a drop: filtering contacts, keeping them in order, finding the first one
 * the level accepts and announcing it. The functions keep no state of their own; the caller owns
 * the list and passes it in. The level, the zoom zones and the event bus are reached through their
 * instances, and without one of them there is no good drop, no zone filter or no event.
 */
#include "level/drag/drop_contacts.h"

#include <algorithm>

#include "engine/core/log.h"
#include "level/interactables/interactable_object_events.h"
#include "level/tasks/single_level_controller.h"
#include "level/zones/zoom_zone_controller.h"

namespace Interfaces::Interactable::DropContacts {

bool Ignored(const InteractableCollection* other) {
  if (!other) return true;
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  return zones && zones->isSomethingOpened() && !other->gameObject().CompareTag("colliderTag");
}

void Add(Colliders& colliders, InteractableCollection* other) { colliders.emplace_back(other); }

void Remove(Colliders& colliders, const InteractableCollection* other) {
  // Add does not look for duplicates, so a collection may be listed twice; each call here takes
  // out one entry.
  auto it = std::find_if(colliders.begin(), colliders.end(), [other](const auto& c) { return c.raw() == other; });
  if (it != colliders.end()) colliders.erase(it);
}

InteractableObject* Interactable(const InteractableCollection* collection) {
  return collection ? collection->GetComponent<InteractableObject>() : nullptr;
}

InteractableObject* Target(const InteractableCollection* collection) {
  if (!collection) return nullptr;
  // The spot comes first because an object can carry other interactables as well. IsDropGood does
  // not use this choice: it asks for the plain interactable.
  if (DropSpotObject* spot = collection->GetComponent<DropSpotObject>()) return spot;
  return Interactable(collection);
}

bool IsDropGood(InteractableObject* moved, const InteractableCollection* on) {
  SingleLevelController* level = SingleLevelController::instance.get();
  return level && level->IsDropGood(moved, Interactable(on));
}

InteractableCollection* FirstGood(InteractableObject* moved, const Colliders& colliders, bool logNames) {
  // Walks a copy, so a change to the caller's list during the tests cannot invalidate the loop.
  for (const auto& ref : Colliders(colliders)) {
    InteractableCollection* c = ref.get();
    // A reference that yields no object is skipped and the search goes on.
    if (!c) continue;
    if (logNames) engine::Debug::Log(c->interactableName);
    if (IsDropGood(moved, c)) return c;
  }
  return nullptr;
}

void RaiseDroppedOn(InteractableObject* moved, InteractableObject* target) {
  if (InteractableObjectEvents* bus = InteractableObjectEvents::instance.get()) bus->interactableDroppedOn.Invoke(moved, target);
}

}  // namespace Interfaces::Interactable::DropContacts
