#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/physics/physics_2d.h"

namespace engine {
class AnimationClip;
class Camera;
}  // namespace engine
class Controller;
class MiniGameInputController;
namespace Interfaces::Interactable {
class InteractableCollection;
}

// The input hub: hit-tests the 2D scene for the touch reader's press, hold and release, decides
// clicks, delivers every touch to the registered minigames and then to the interactables under
// the press, recognises the shake, forwards pinches and pans to the room camera, owns the global
// input lock and raises the back-key event.
class InputManager : public engine::Component {
  ENGINE_TYPE(InputManager, engine::Component)

 public:
  // The hub, published when created (no guard against a second copy).
  static inline engine::Ref<InputManager> instance;

  // A camera that never moves; pan positions are measured through it.
  engine::Ref<engine::Camera> staticCamera;
  engine::Ref<engine::SceneObject> UI_blocker;  // shown while input is disabled
  // Depth of the level plane used for pan positions.
  float levelZ = 0;
  engine::Vector2 oldMouseAxis;
  // Real-time stamps of the latest direction reversals.
  std::vector<float> shakeTimes;
  static inline engine::Ref<engine::Camera> mainCam;
  static engine::Transform* mainCamTransform();
  engine::Ref<Controller> controller;
  engine::EventList<> systemBackButton;
  std::vector<engine::Ref<MiniGameInputController>> miniGameInputControllers;
  float pressedTime = 0;
  float clickAllowedTime = 0.25f;
  float clickDelta = 0.2f;
  engine::Vector3 pressedPosition;
  engine::Vector3 pressedPositionWorld;
  engine::RaycastHit2D pressedObject;
  static inline bool isZooming = false;
  engine::Ref<Interfaces::Interactable::InteractableCollection> activeInteractableCollection;

  // Input locked this long (game time) leaves the player nothing to do: it is logged as a fault.
  static constexpr float kLongLockSeconds = 10;
  static constexpr const char* kLongLockWarning = "InputManager: input has stayed locked for over 10 s";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // From the touch reader; screen positions in pixels, z 0.
  void Pressed(engine::Vector3 position);
  void Holding(engine::Vector3 position);
  void Relesed(engine::Vector3 position);

  // The input lock: input is enabled exactly while the touch reader's object is active.
  void EnableInputs();
  void DisableInputs();
  // True while input is ENABLED.
  bool isBlockerActive() const;
  // Disables input and re-enables it after `secounds` of game time; the latest call wins.
  void DisableInputsForDuration(float secounds);
  // For the clip's length (over `speed`).
  void DisableInputsForAnimationTime(engine::AnimationClip* animationClip);
  void DisableInputsForAnimationTime(engine::AnimationClip* animationClip, float speed);

  // The back key: raises `systemBackButton`, then closes the top zoom zone while input is on.
  void SystemBackButton();
  void MiniGameSkipped(std::string miniGameId);

  engine::RaycastHit2D RaycastCollider2d(engine::Vector3 pos);
  Interfaces::Interactable::InteractableCollection* RaycastInteractable(engine::Vector3 pos);
  // The active collection holds an active interactable of exactly the class DraggableObject.
  bool isHoldingSomething() const;

  // The room camera.
  void StartZooming(engine::Vector3 direction);
  void ZoomBy(float value);
  void ZoomEnded();
  bool IsZoomEnabled() const;
  void MoveCameraBy(engine::Vector3 value);
  void MoveWithInput();

  void SetActiveInteractableCollection(Interfaces::Interactable::InteractableCollection* interactableCollection);
  void ForceRelease();
  // One horizontal direction reversal of a held finger.
  void OneShake();

  // The screen point in the world through the main camera (the point itself without one).
  engine::Vector3 ScreenToWorld(engine::Vector3 screen);

 private:
  void SetReaderActive(bool active);
  // A lock change asked for before the touch reader exists, applied when it is created.
  std::optional<bool> pendingInputState_;
  // A press was delivered and its release has not been.
  bool pressOwed_ = false;
  // Game time the current lock began at (below 0 while input is enabled), and whether it was
  // reported as long.
  float lockedSince_ = -1;
  bool longLockReported_ = false;
};
