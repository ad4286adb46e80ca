/*
 * Ties the first child's visibility to being enabled, and splits reporting in two: Complete goes
 * to the interaction bus, while ActivateThisMG and FinishMinigame go to the minigame host.
 */
#include "level/minigame/kv_minigame_placeholder.h"

#include "engine/core/registration.h"
#include "level/interactables/interactable_object_events.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"

void KvMinigamePlaceholder::OnEnable() { ShowFirstChild(true); }

void KvMinigamePlaceholder::OnDisable() { ShowFirstChild(false); }

void KvMinigamePlaceholder::ShowFirstChild(bool show) {
  // An object without children is left alone; children after the first are not switched.
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(show);
}

void KvMinigamePlaceholder::ActivateThisMG(MinigameObject* mgo) {
  if (MinigameController* host = MinigameController::instance.get()) host->SetMinigame(mgo);
}

void KvMinigamePlaceholder::FinishMinigame(bool includeEvents) {
  // The event list is null, so asking for events writes the subclass's log line instead.
  MinigameController::FinishMinigame(includeEvents, nullptr, NoFinishEventsLog());
}

void KvMinigamePlaceholder::Complete() {
  // Passes this object itself, so listeners can tell which minigame completed.
  if (auto* bus = Interfaces::Interactable::InteractableObjectEvents::instance.get()) bus->completeMinigame.Invoke(this);
}

ENGINE_REGISTER_TYPE(KvMinigamePlaceholder) {
  t.Method("ActivateThisMG", &KvMinigamePlaceholder::ActivateThisMG);
  t.Method("FinishMinigame", &KvMinigamePlaceholder::FinishMinigame);
}
