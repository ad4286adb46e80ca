#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

namespace engine {
class Camera;
}

// Keeps the list of overlay cameras drawn over the main camera (the camera of this object).
class MainCameraStackManager : public engine::Component {
  ENGINE_TYPE(MainCameraStackManager, engine::Component)

 public:
  static inline engine::Ref<MainCameraStackManager> instance;

  MainCameraStackManager();
  void OnEnable() override;
  void OnDestroy() override;

  void ClearCameraStack();
  void AddCameraToStack(engine::Camera* cam);
  // Clears the stack first when asked, then appends the camera of `obj` when it has one.
  void AddCameraToStack(bool resetPreviousStack, engine::SceneObject* obj);
};
