#include "level/minigame/minigame_controller.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/interactables/interactable_object_events.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/minigame_object.h"
#include "shell/gameplay_screen.h"

using Interfaces::Interactable::InteractableObject;
using Interfaces::Interactable::InteractableObjectEvents;

namespace {

// The bus, or a warning that the report is dropped.
InteractableObjectEvents* Bus(const char* report) {
  InteractableObjectEvents* bus = InteractableObjectEvents::instance.get();
  if (!bus) engine::Debug::LogWarning(std::string("No interaction bus: the minigame's ") + report + " is not reported");
  return bus;
}

}  // namespace

void MinigameController::Awake() { instance = this; }

void MinigameController::OnDestroy() {
  if (instance == this) instance.reset();
}

bool MinigameController::IsMiniGameActive() const {
  const MinigameObject* current = currentMinigame.get();
  return current && current->isActive;
}

bool MinigameController::IsMiniGameOpened() const { return bool(currentMinigame); }

bool MinigameController::IsInScene() const {
  const MinigameObject* current = currentMinigame.get();
  return current && current->isInScene;
}

void MinigameController::SetMinigame(MinigameObject* mgo) { currentMinigame = mgo; }

void MinigameController::Finish() {
  MinigameObject* current = currentMinigame.get();
  if (!current) {
    engine::Debug::LogError(kNoCurrentMinigame);
    return;
  }
  current->isActive = false;
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->MiniGameClose();
  if (InteractableObjectEvents* bus = Bus("completion"))
    bus->completeMinigame.Invoke(current->gameObject().GetComponent<InteractableObject>());
}

void MinigameController::SetEndFinish(MinigameObject* minigameObject) {
  currentMinigame = minigameObject;
  Finish();
}

void MinigameController::Skip() {
  MinigameObject* current = currentMinigame.get();
  if (!current) {
    engine::Debug::LogError(kNoCurrentMinigame);
    return;
  }
  if (InteractableObjectEvents* bus = Bus("skip"))
    bus->skipMinigame.Invoke(current->gameObject().GetComponent<InteractableObject>());
}

void MinigameController::FinishMinigame(bool includeEvents, const KvEventSystem* completionEvents,
                                        std::string_view noEventsLog) {
  MinigameController* host = instance.get();
  if (!host || !host->IsMiniGameActive()) return;
  if (includeEvents) {
    if (completionEvents)
      completionEvents->InvokeEvents();
    else
      engine::Debug::Log(noEventsLog);
  }
  host->Finish();
}

ENGINE_REGISTER_TYPE(MinigameController) {
  t.Field("currentMinigame", &MinigameController::currentMinigame);
  t.Method("IsMiniGameActive", &MinigameController::IsMiniGameActive);
  t.Method("IsMiniGameOpened", &MinigameController::IsMiniGameOpened);
  t.Method("IsInScene", &MinigameController::IsInScene);
  t.Method("SetMinigame", &MinigameController::SetMinigame);
  t.Method("Finish", &MinigameController::Finish);
  t.Method("SetEndFinish", &MinigameController::SetEndFinish);
  t.Method("Skip", &MinigameController::Skip);
}
