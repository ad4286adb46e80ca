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

namespace engine {
class AnimationClip;
}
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
  static inline engine::Ref<InputManager> instance;

  engine::Ref<engine::SceneObject> UI_blocker;  // shown while input is disabled
  float levelZ = 0;
  engine::Vector2 oldMouseAxis;
  std::vector<float> shakeTimes;
  engine::Ref<Controller> controller;
  engine::EventList<> systemBackButton;
  std::vector<engine::Ref<MiniGameInputController>> miniGameInputControllers;
  float pressedTime = 0;
  float clickAllowedTime = 0.25f;
  float clickDelta = 0.2f;
  engine::Vector3 pressedPosition;
  engine::Vector3 pressedPositionWorld;
  static inline bool isZooming = false;
  engine::Ref<Interfaces::Interactable::InteractableCollection> activeInteractableCollection;

  void Awake() override;
  void OnDestroy() override;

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

 private:
  void SetReaderActive(bool active);
  // A lock change asked for before the touch reader exists, applied when it is created.
  std::optional<bool> pendingInputState_;
};
