/*
 * Keeps a minigame in the input hub's list while it is enabled, and guards two flags: finished_,
 * which lets one finish per play be reported, and holdsLock_, which records that this minigame has
 * locked input. The finish methods take the latch before they fire events or call the host.
 * Disabling and StopAllRoutines both give back a held lock first and then clear the busy flags.
 */
#include "level/minigame/mini_game_input_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"

void MiniGameInputController::OnEnable() {
  if (InputManager* input = InputManager::instance.get()) input->miniGameInputControllers.emplace_back(this);
}

void MiniGameInputController::OnDisable() {
  if (InputManager* input = InputManager::instance.get()) {
    auto& list = input->miniGameInputControllers;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& r) { return r.raw() == this; });
    if (it != list.end()) list.erase(it);
  }
  // Read before ReleaseHeldLock clears holdsLock_. If only the component is disabled and it holds
  // no lock, its routines run on, so the busy flags stay as they are.
  const bool cutShort = holdsLock_ || !gameObject().activeInHierarchy();
  ReleaseHeldLock();
  if (cutShort) ClearBusyLatches();
}

void MiniGameInputController::StopAllRoutines() {
  // Routines stop first, so none can carry on a move after the lock and flags are reset.
  engine::Component::StopAllRoutines();
  ReleaseHeldLock();
  ClearBusyLatches();
}

// ---- finishing ----

std::string_view MiniGameInputController::NoFinishEventsLog() const { return MinigameController::kNoFinishEvents; }

void MiniGameInputController::FinishMinigame(bool includeEvents) {
  MinigameController* host = MinigameController::instance.get();
  // Without an active minigame the call returns with the latch untouched, so a later finish still
  // counts.
  if (finished_ || !host || !host->IsMiniGameActive()) return;
  // Set before the list fires, so an event that calls back into a finish is ignored.
  finished_ = true;
  MinigameController::FinishMinigame(includeEvents, CompletionEvents(), NoFinishEventsLog());
}

bool MiniGameInputController::ClaimFinish() {
  if (finished_) return false;
  finished_ = true;
  return true;
}

bool MiniGameInputController::FinishSolved(const KvEventSystem* completion) {
  if (!ClaimFinish()) return false;
  if (completion) completion->InvokeEvents();
  SetEndFinishOwnMarker();
  // True means the latch was taken here, even if there was no marker or host to report to.
  return true;
}

bool MiniGameInputController::FinishCurrent(std::string_view logLine) {
  if (!ClaimFinish()) return false;
  engine::Debug::Log(logLine);
  if (MinigameController* host = MinigameController::instance.get()) host->Finish();
  return true;
}

void MiniGameInputController::SetEndFinishOwnMarker() {
  MinigameObject* marker = GetComponent<MinigameObject>();
  MinigameController* host = MinigameController::instance.get();
  if (marker && host) host->SetEndFinish(marker);
}

// ---- the global input lock ----

void MiniGameInputController::LockInput() {
  InputManager* input = InputManager::instance.get();
  // Without a hub holdsLock_ stays false, so there is nothing to give back later.
  if (!input) return;
  holdsLock_ = true;
  input->DisableInputs();
}

void MiniGameInputController::UnlockInput() {
  // Cleared even when the hub is already gone, so no stale hold remains.
  holdsLock_ = false;
  if (InputManager* input = InputManager::instance.get()) input->EnableInputs();
}

void MiniGameInputController::LockInputFor(float seconds) {
  if (InputManager* input = InputManager::instance.get()) input->DisableInputsForDuration(seconds);
}

void MiniGameInputController::ReleaseHeldLock() {
  // Checks the hold first, so a minigame that holds nothing does not open a lock taken elsewhere.
  if (holdsLock_) UnlockInput();
}

// Both methods are virtual, so a call through these entries reaches a subclass's override.
ENGINE_REGISTER_TYPE(MiniGameInputController) {
  t.Method("MiniGameSkipped", &MiniGameInputController::MiniGameSkipped);
  t.Method("FinishMinigame", &MiniGameInputController::FinishMinigame);
}
