#include "guidance/hint_hand_controller.h"

#include <algorithm>

#include "engine/core/registration.h"
#include "level/interactable_collection.h"

using Interfaces::Interactable::InteractableCollection;

void HintHandController::Awake() { instance = this; }

void HintHandController::OnDestroy() {
  if (instance == this) instance.reset();
}

void HintHandController::StopHint() {
  StopRoutine(currentHintHandCoroutine);
  hintActive = false;
}

void HintHandController::Setup() {
  disableHintCompletely = false;
  StopAllRoutines();
  StopHint();
}

void HintHandController::LevelFinished() { disableHintCompletely = true; }

void HintHandController::ShowHint(Interfaces::Tasks::ConditionEvent /*conditionEvent*/,
                                  std::vector<std::string> /*interactableNames*/) {
  // The hands are not part of the screen yet: there is nothing to point with, only the running
  // hint to end.
  StopHint();
}

void HintHandController::ShowPointerClickOnPosition(engine::SceneObject* /*posObject*/, bool /*loop*/, bool /*ui*/,
                                                    bool /*tutorial*/) {
  // The hands are not part of the screen yet: there is no tap to show, only the running hint to end.
  StopHint();
}

void HintHandController::AddInteractableCollection(InteractableCollection* collection) {
  interactableCollections.emplace_back(collection);
}

void HintHandController::RemoveInteractableCollection(InteractableCollection* collection) {
  auto it = std::find_if(interactableCollections.begin(), interactableCollections.end(),
                         [collection](const auto& r) { return r.raw() == collection; });
  if (it != interactableCollections.end()) interactableCollections.erase(it);
}

ENGINE_REGISTER_TYPE(HintHandController) {
  t.Field("hintActive", &HintHandController::hintActive);
  t.Field("interactableCollections", &HintHandController::interactableCollections);
  t.Field("disableHintCompletely", &HintHandController::disableHintCompletely);
  t.Method("StopHint", &HintHandController::StopHint);
  t.Method("Setup", &HintHandController::Setup);
  t.Method("LevelFinished", &HintHandController::LevelFinished);
  t.Method("ShowPointerClickOnPosition", &HintHandController::ShowPointerClickOnPosition);
  t.Method("AddInteractableCollection", &HintHandController::AddInteractableCollection);
  t.Method("RemoveInteractableCollection", &HintHandController::RemoveInteractableCollection);
}
