/*
 * Keeps the hint hand's target list in step with the collections that are enabled, and gathers the
 * interactables of one object into its collection. Enabling adds a target, the start check catches
 * one not yet listed, and disabling removes it.
 */
#include "level/interactables/interactable_collection.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "guidance/hint_hand_controller.h"
#include "level/interactables/keypad.h"

namespace Interfaces::Interactable {

bool InteractableCollection::IsHintTarget() const {
  return GetComponent<engine::Collider2D>() || GetComponent<Keypad>();
}

void InteractableCollection::OnEnable() {
  if (HintHandController* hand = HintHandController::instance.get(); hand && IsHintTarget())
    hand->AddInteractableCollection(this);
}

void InteractableCollection::Start() {
  HintHandController* hand = HintHandController::instance.get();
  if (!hand || !IsHintTarget()) return;
  const auto& targets = hand->interactableCollections;
  // Enabling has usually listed this collection already, so the pointer comparison prevents a
  // second entry; one is added only if the hand was absent or the object did not yet qualify then.
  if (std::none_of(targets.begin(), targets.end(), [this](const auto& r) { return r.raw() == this; }))
    hand->AddInteractableCollection(this);
}

void InteractableCollection::OnDisable() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->RemoveInteractableCollection(this);
}

void InteractableCollection::GetInteractables() {
  // Emptied first, so a repeated call does not list an interactable twice.
  interactables.clear();
  for (InteractableObject* i : GetComponents<InteractableObject>()) interactables.emplace_back(i);
}

}  // namespace Interfaces::Interactable

ENGINE_REGISTER_TYPE(Interfaces::Interactable::InteractableCollection) {
  t.Field("interactableName", &InteractableCollection::interactableName);
  t.Field("interactables", &InteractableCollection::interactables);
  t.Method("GetInteractables", &InteractableCollection::GetInteractables);
}
