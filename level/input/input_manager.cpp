/*
 * Turns the touch reader's press, hold and release into calls on minigames and interactables, and
 * keeps the global input lock. A press stores its position, time and hit, and picks the active
 * collection; holds and the release then go to that collection until the release drops it. In each
 * phase the minigames are told before the interactables. Locking switches the reader's object off,
 * and a lock asked for before Start is stored and applied there. The camera calls are forwarded
 * and do nothing while no camera controller exists.
 */
#include "level/input/input_manager.h"

#include <typeinfo>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/animation_clip.h"
#include "engine/render/camera.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/controller.h"
#include "level/drag/draggable_object.h"
#include "level/interactables/interactable_collection.h"
#include "level/interactables/interaction_controller.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/input/mobile_controller.h"
#include "level/zones/zoom_zone_controller.h"
#include "services/audio_ads_manager.h"

using Interfaces::Interactable::InteractableCollection;
using Interfaces::Interactable::InteractableObject;

namespace {

// Calls `f` on each interactable of the collection, in array order, that is active when its
// turn comes.
template <class F>
void ForEachActive(const InteractableCollection& collection, F&& f) {
  // Walks a copy of the array, so a callback may add or remove interactables without upsetting the
  // loop.
  for (const engine::Ref<InteractableObject>& ref : std::vector(collection.interactables))
    if (InteractableObject* i = ref.get(); i && i->isActive) f(*i);
}

}  // namespace

// Callers must allow for null: the camera is looked up in Start, or by ScreenToWorld when none is
// stored.
engine::Transform* InputManager::mainCamTransform() { return mainCam ? &mainCam->transform() : nullptr; }

// Publishing here, before Start makes the touch reader, means that lock calls can arrive while
// `controller` is still empty. Minigames have to register after this, since the list is cleared.
void InputManager::Awake() {
  instance = this;
  miniGameInputControllers.clear();
}

void InputManager::Start() {
  mainCam = engine::Camera::main();
  engine::SceneObject* reader = engine::CreateObject("MobileController", &gameObject());
  controller = reader->AddComponent<MobileController>();
  shakeTimes.clear();
  // The lock is applied straight to the reader. lockedSince_ was set when the lock was asked for,
  // so the long-lock time counts from the request and not from here.
  if (pendingInputState_) {
    engine::Debug::LogWarning(std::string("InputManager: applying the input lock asked for before start: ") +
                              (*pendingInputState_ ? "enabled" : "disabled"));
    reader->SetActive(*pendingInputState_);
    pendingInputState_.reset();
  }
}

// Clears the reference only if it still points here; when a later hub has taken over, destroying
// the earlier one leaves the later one published.
void InputManager::OnDestroy() {
  if (instance == this) instance.reset();
}

engine::Vector3 InputManager::ScreenToWorld(engine::Vector3 screen) {
  // Looks the camera up again when the stored reference is empty, for instance because none
  // existed at Start.
  if (!mainCam) mainCam = engine::Camera::main();
  if (const engine::Camera* cam = mainCam.get()) return cam->ScreenToWorldPoint(screen);
  return screen;
}

// ---- press, hold, release ----

void InputManager::Pressed(engine::Vector3 position) {
  // The state of the press is stored before anyone is told, so a listener that reads these fields
  // sees this press and not the one before.
  pressedPosition = position;
  pressedPositionWorld = ScreenToWorld(position);
  pressedTime = engine::Time::realtimeSinceStartup();
  pressOwed_ = true;
  pressedObject = RaycastCollider2d(position);
  // Re-read on each step: a minigame may register or leave while it is told.
  for (size_t i = 0; i < miniGameInputControllers.size(); ++i)
    if (MiniGameInputController* m = miniGameInputControllers[i].get()) m->Pressed(position, pressedObject);
  // A second hit test, made after the minigames were told. A miss, or an object without a
  // collection, gives null and so also drops what an earlier press had left active.
  activeInteractableCollection = RaycastInteractable(position);
  if (InteractableCollection* active = activeInteractableCollection.get())
    ForEachActive(*active, [&](InteractableObject& i) { i.MouseDown(position); });
}

void InputManager::Holding(engine::Vector3 position) {
  for (size_t i = 0; i < miniGameInputControllers.size(); ++i)
    if (MiniGameInputController* m = miniGameInputControllers[i].get()) m->Holding(position);
  // Read after the minigames ran, so a collection they set or cleared during this hold already
  // counts.
  InteractableCollection* active = activeInteractableCollection.get();
  // Without a held collection the axis is not read either, so moves over empty space never add to
  // a shake.
  if (!active) return;
  ForEachActive(*active, [&](InteractableObject& i) { i.MouseDrag(position); });

  const engine::Vector2 axis{engine::Input::GetAxis("horizontal"), engine::Input::GetAxis("vertical")};
  // Both this frame and the last need a movement, with opposite signs: 0.3 then -0.2 is a
  // reversal, but 0.3, 0, -0.2 is none, because the still frame overwrites the stored axis with 0.
  const bool reversal = axis.x != 0 && oldMouseAxis.x != 0 && (axis.x > 0) != (oldMouseAxis.x > 0);
  oldMouseAxis = axis;
  if (reversal) OneShake();
}

// The sixth stamp pushes out the oldest, and the remaining five must span less than 0.7 s. With
// reversals every 0.1 s the sixth compares 0.5 with 0.1 and shakes. Five stamps stay behind, so
// each further quick reversal can raise it again.
void InputManager::OneShake() {
  shakeTimes.push_back(engine::Time::realtimeSinceStartup());
  if (shakeTimes.size() < 6) return;
  shakeTimes.erase(shakeTimes.begin());
  if (shakeTimes.back() - shakeTimes.front() < 0.7f)
    if (auto* interaction = Interfaces::Interactable::InteractionController::instance.get()) interaction->CameraShaked();
}

void InputManager::Relesed(engine::Vector3 position) {
  const engine::Vector3 releaseWorld = ScreenToWorld(position);
  // The click test below asks only whether press and release both hit or both missed, so pressing
  // one object and releasing on another can be a click. `clickDelta` is held against the squared
  // distance: 0.2 allows about 0.447 world units.
  const engine::RaycastHit2D releaseHit = engine::Physics2D::OverlapPoint(engine::Vector2(releaseWorld));
  // A release without a press since the last release is never a click.
  const bool isClick = pressOwed_ && bool(releaseHit) == bool(pressedObject) &&
                       engine::Time::realtimeSinceStartup() - pressedTime < clickAllowedTime &&
                       (pressedPositionWorld - releaseWorld).sqrMagnitude() < clickDelta;
  // Cleared before anyone is told, so a second release arriving from inside a listener is not
  // taken for a click.
  pressOwed_ = false;
  if (isClick)
    if (AudioAdsManager* ads = AudioAdsManager::instance.get()) ads->ClickedObject(releaseHit);
  for (size_t i = 0; i < miniGameInputControllers.size(); ++i)
    if (MiniGameInputController* m = miniGameInputControllers[i].get()) m->Released(position, isClick, releaseHit);
  if (InteractableCollection* active = activeInteractableCollection.get()) {
    ForEachActive(*active, [&](InteractableObject& i) { i.MouseUp(position, isClick); });
    // Dropped only after the MouseUp calls, so isHoldingSomething still sees the collection while
    // they run.
    activeInteractableCollection.reset();
  }
}

// ---- the input lock ----

void InputManager::SetReaderActive(bool active) {
  if (active) {
    // Below zero means not locked, which leaves 0 free as a valid start time for a lock taken at
    // the very beginning.
    lockedSince_ = -1;
  } else if (lockedSince_ < 0) {
    // Only the first of several disables sets the start; locking again while locked neither
    // restarts the time nor allows a second report.
    lockedSince_ = engine::Time::time();
    longLockReported_ = false;
  }
  if (Controller* reader = controller.get()) {
    // Switching the reader off while a finger is held delivers the release from inside this call,
    // so the lock's state is set beforehand.
    reader->gameObject().SetActive(active);
    return;
  }
  // A later request overwrites an earlier one, so Start applies only the last.
  pendingInputState_ = active;
  engine::Debug::LogWarning(std::string("InputManager: ") + (active ? "EnableInputs" : "DisableInputs") +
                            " before the touch reader exists; applied when it is created");
}

// The hub does this check itself, since the reader's object is inactive during a lock. The flag
// limits the report to one per lock.
void InputManager::Update() {
  if (lockedSince_ >= 0 && !longLockReported_ && engine::Time::time() - lockedSince_ > kLongLockSeconds) {
    longLockReported_ = true;
    engine::Debug::LogWarning(kLongLockWarning);
  }
}

void InputManager::EnableInputs() {
  SetReaderActive(true);
  if (engine::SceneObject* blocker = UI_blocker.get()) blocker->SetActive(false);
}

void InputManager::DisableInputs() {
  SetReaderActive(false);
  if (engine::SceneObject* blocker = UI_blocker.get()) blocker->SetActive(true);
}

bool InputManager::isBlockerActive() const {
  if (const Controller* reader = controller.get()) return reader->gameObject().activeSelf();
  // Before the reader exists the stored request answers, and with no request input counts as
  // enabled.
  return pendingInputState_.value_or(true);
}

void InputManager::DisableInputsForDuration(float secounds) {
  DisableInputs();
  // Must stand between the two calls: it removes the enable still waiting from an earlier call,
  // and after Invoke it would remove the new one too. A 2 s lock followed 1 s later by a 0.5 s
  // lock ends at 1.5 s.
  CancelInvoke();
  // The method is named by a string, so renaming EnableInputs means changing this as well.
  Invoke("EnableInputs", secounds);
}

void InputManager::DisableInputsForAnimationTime(engine::AnimationClip* animationClip) {
  DisableInputsForAnimationTime(animationClip, 1);
}

void InputManager::DisableInputsForAnimationTime(engine::AnimationClip* animationClip, float speed) {
  // Rejected before anything changes, which keeps the division below away from zero and leaves a
  // running timed lock alone. A 1.5 s clip at speed 3 locks for 0.5 s.
  if (!animationClip || speed <= 0) {
    engine::Debug::LogError("InputManager.DisableInputsForAnimationTime: no clip or no positive speed; input left as it is");
    return;
  }
  DisableInputsForDuration(animationClip->length / speed);
}

// ---- back key and skips ----

void InputManager::SystemBackButton() {
  // Raised before the lock is looked at, so a listener that disables input also keeps the zoom
  // zone open.
  systemBackButton.Invoke();
  if (isBlockerActive())
    if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->CloseLastZoomZone(true);
}

void InputManager::MiniGameSkipped(std::string miniGameId) {
  for (size_t i = 0; i < miniGameInputControllers.size(); ++i)
    if (MiniGameInputController* m = miniGameInputControllers[i].get()) m->MiniGameSkipped(miniGameId);
}

// ---- queries ----

engine::RaycastHit2D InputManager::RaycastCollider2d(engine::Vector3 pos) {
  return engine::Physics2D::OverlapPoint(engine::Vector2(ScreenToWorld(pos)));
}

// The collection must sit on the very object that was hit; a miss gives null.
InteractableCollection* InputManager::RaycastInteractable(engine::Vector3 pos) {
  const engine::RaycastHit2D hit = RaycastCollider2d(pos);
  return hit ? hit.gameObject->GetComponent<InteractableCollection>() : nullptr;
}

bool InputManager::isHoldingSomething() const {
  const InteractableCollection* active = activeInteractableCollection.get();
  if (!active) return false;
  bool holding = false;
  ForEachActive(*active, [&](InteractableObject& i) {
    // typeid compares the exact run-time class, so a class derived from DraggableObject, such as
    // DroppableObject, does not count.
    holding = holding || typeid(i) == typeid(Interfaces::Interactable::DraggableObject);
  });
  return holding;
}

// ---- the room camera ----

void InputManager::StartZooming(engine::Vector3 direction) {
  // The flag is set even without a camera controller, and ZoomEnded clears it in the same way.
  isZooming = true;
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->SetZoomDirection(direction);
}

void InputManager::ZoomBy(float value) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->ChangeOrtographicSizeBy(value);
}

void InputManager::ZoomEnded() {
  isZooming = false;
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->StopZoom();
}

bool InputManager::IsZoomEnabled() const { return CameraMoveController::zoomEnabled; }

void InputManager::MoveCameraBy(engine::Vector3 value) {
  if (CameraMoveController* camera = CameraMoveController::instance.get()) camera->MoveBy(value);
}

void InputManager::MoveWithInput() {
  if (Controller* reader = controller.get()) reader->PanMove();
}

// Lets a drag begun elsewhere take over the held finger: the next hold goes to this collection,
// which gets no MouseDown. Null lets go of the current one.
void InputManager::SetActiveInteractableCollection(InteractableCollection* interactableCollection) {
  activeInteractableCollection = interactableCollection;
}

void InputManager::ForceRelease() {
  if (Controller* reader = controller.get()) reader->ForceRelease();
}

ENGINE_REGISTER_TYPE(InputManager) {
  t.Field("staticCamera", &InputManager::staticCamera);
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
  t.Field("pressedObject", &InputManager::pressedObject);
  t.Field("activeInteractableCollection", &InputManager::activeInteractableCollection);
  t.Method("EnableInputs", &InputManager::EnableInputs);
  t.Method("DisableInputs", &InputManager::DisableInputs);
  t.Method("isBlockerActive", &InputManager::isBlockerActive);
  t.Method("DisableInputsForDuration", &InputManager::DisableInputsForDuration);
  // Both overloads go under one name, and the casts pick which of them each entry means.
  t.Method("DisableInputsForAnimationTime",
           static_cast<void (InputManager::*)(engine::AnimationClip*)>(&InputManager::DisableInputsForAnimationTime));
  t.Method("DisableInputsForAnimationTime", static_cast<void (InputManager::*)(engine::AnimationClip*, float)>(
                                                &InputManager::DisableInputsForAnimationTime));
  t.Method("SystemBackButton", &InputManager::SystemBackButton);
  t.Method("MiniGameSkipped", &InputManager::MiniGameSkipped);
  t.Method("isHoldingSomething", &InputManager::isHoldingSomething);
  t.Method("ZoomEnded", &InputManager::ZoomEnded);
  t.Method("IsZoomEnabled", &InputManager::IsZoomEnabled);
  t.Method("MoveWithInput", &InputManager::MoveWithInput);
  t.Method("SetActiveInteractableCollection", &InputManager::SetActiveInteractableCollection);
  t.Method("ForceRelease", &InputManager::ForceRelease);
  t.Method("OneShake", &InputManager::OneShake);
}
