/*
 * Edits the camera list of the Camera component on its own object, and publishes itself through a
 * static reference from construction on. Enabling empties the list, so cameras have to be added
 * after that. Both ways of adding append at the end, and without a Camera on this object the list
 * calls do nothing.
 */
#include "shell/main_camera_stack_manager.h"

#include "engine/core/registration.h"
#include "engine/render/camera.h"

MainCameraStackManager::MainCameraStackManager() { instance = this; }

void MainCameraStackManager::OnEnable() { ClearCameraStack(); }

void MainCameraStackManager::OnDestroy() {
  // A newer manager may have taken over the reference by now, and its entry must survive.
  if (instance == this) instance.reset();
}

void MainCameraStackManager::ClearCameraStack() {
  if (auto* camera = GetComponent<engine::Camera>()) camera->cameraStack.clear();
}

void MainCameraStackManager::AddCameraToStack(engine::Camera* cam) {
  if (auto* camera = GetComponent<engine::Camera>()) camera->cameraStack.emplace_back(cam);
}

void MainCameraStackManager::AddCameraToStack(bool resetPreviousStack, engine::SceneObject* obj) {
  if (resetPreviousStack) ClearCameraStack();
  if (!obj) return;
  if (auto* cam = obj->GetComponent<engine::Camera>()) AddCameraToStack(cam);
}

ENGINE_REGISTER_TYPE(MainCameraStackManager) {
  t.Method("ClearCameraStack", &MainCameraStackManager::ClearCameraStack);
  // The casts choose between the two overloads, since the bare name is ambiguous.
  t.Method("AddCameraToStack", static_cast<void (MainCameraStackManager::*)(engine::Camera*)>(
                                   &MainCameraStackManager::AddCameraToStack));
  t.Method("AddCameraToStack", static_cast<void (MainCameraStackManager::*)(bool, engine::SceneObject*)>(
                                   &MainCameraStackManager::AddCameraToStack));
}
