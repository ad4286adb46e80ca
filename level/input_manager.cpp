/*
 * Switches touch input on and off by activating the reader's object, with the UI blocker set to
 * the opposite state. The timed variants all end in DisableInputsForDuration, which locks at once
 * and schedules EnableInputs. Awake publishes the hub through the static instance that the touch
 * reader looks up whenever it has something to deliver.
 */
#include "level/input_manager.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/render/animation_clip.h"
#include "level/controller.h"
#include "level/interactable_collection.h"
#include "level/mini_game_input_controller.h"

void InputManager::Awake() { instance = this; }

void InputManager::OnDestroy() {
  // A hub that has been replaced must not clear its successor: if A wakes, then B, destroying A
  // leaves instance on B.
  if (instance == this) instance.reset();
}

void InputManager::SetReaderActive(bool active) {
  if (Controller* reader = controller.get()) {
    reader->gameObject().SetActive(active);
    return;
  }
  // Later requests overwrite earlier ones, so only the last state asked for is kept.
  pendingInputState_ = active;
  engine::Debug::LogWarning(std::string("InputManager: ") + (active ? "EnableInputs" : "DisableInputs") +
                            " before the touch reader exists; applied when it is created");
}

void InputManager::EnableInputs() {
  SetReaderActive(true);
  if (engine::SceneObject* blocker = UI_blocker.get()) blocker->SetActive(false);
}

void InputManager::DisableInputs() {
  // The reader goes first, so a release it still owes is delivered before the blocker is shown.
  SetReaderActive(false);
  if (engine::SceneObject* blocker = UI_blocker.get()) blocker->SetActive(true);
}

bool InputManager::isBlockerActive() const {
  if (const Controller* reader = controller.get()) return reader->gameObject().activeSelf();
  // Without a reader the pending request answers, and with no request either, input counts as
  // enabled.
  return pendingInputState_.value_or(true);
}

void InputManager::DisableInputsForDuration(float secounds) {
  DisableInputs();
  // Drops the earlier timer, which could otherwise unlock too soon: 2 seconds asked at time 0 and
  // 1 second at time 1.5 unlock at 2.5, not at 2.
  CancelInvoke();
  Invoke("EnableInputs", secounds);
}

void InputManager::DisableInputsForAnimationTime(engine::AnimationClip* animationClip) {
  DisableInputsForAnimationTime(animationClip, 1);
}

void InputManager::DisableInputsForAnimationTime(engine::AnimationClip* animationClip, float speed) {
  // Checked before anything is locked, so a bad call cannot leave input disabled with no timer to
  // restore it. It also rules out dividing by zero.
  if (!animationClip || speed <= 0) {
    engine::Debug::LogError("InputManager.DisableInputsForAnimationTime: no clip or no positive speed; input left as it is");
    return;
  }
  // Faster playback shortens the lock: a length of 3 at speed 2 gives 1.5.
  DisableInputsForDuration(animationClip->length / speed);
}

ENGINE_REGISTER_TYPE(InputManager) {
  t.Field("UI_blocker", &InputManager::UI_blocker);
  t.Field("levelZ", &InputManager::levelZ);
  t.Field("oldMouseAxis", &InputManager::oldMouseAxis);
  t.Field("shakeTimes", &InputManager::shakeTimes);
  t.Field("controller", &InputManager::controller);
  t.Field("systemBackButton", &InputManager::systemBackButton);
  t.Field("miniGameInputControllers", &InputManager::miniGameInputControllers);
  t.Field("pressedTime", &InputManager::pressedTime);
  t.Field("clickAllowedTime", &InputManager::clickAllowedTime);
  t.Field("clickDelta", &InputManager::clickDelta);
  t.Field("pressedPosition", &InputManager::pressedPosition);
  t.Field("pressedPositionWorld", &InputManager::pressedPositionWorld);
  t.Field("activeInteractableCollection", &InputManager::activeInteractableCollection);
  // DisableInputsForDuration passes this same string to Invoke, so rename both together.
  t.Method("EnableInputs", &InputManager::EnableInputs);
  t.Method("DisableInputs", &InputManager::DisableInputs);
  t.Method("isBlockerActive", &InputManager::isBlockerActive);
  t.Method("DisableInputsForDuration", &InputManager::DisableInputsForDuration);
  // The casts choose between the two overloads, since the bare member name would be ambiguous.
  // Both share one registered name and differ only in their parameters.
  t.Method("DisableInputsForAnimationTime",
           static_cast<void (InputManager::*)(engine::AnimationClip*)>(&InputManager::DisableInputsForAnimationTime));
  t.Method("DisableInputsForAnimationTime", static_cast<void (InputManager::*)(engine::AnimationClip*, float)>(
                                                &InputManager::DisableInputsForAnimationTime));
}
