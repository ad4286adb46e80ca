/*
 * Publishes the most recently constructed controller through a static reference, withdraws it on
 * destruction, and registers by name eight methods whose bodies here are empty.
 */
#include "level/camera_move_controller.h"

#include "engine/core/registration.h"

// A later controller simply replaces an earlier one.
CameraMoveController::CameraMoveController() { instance = this; }

void CameraMoveController::OnDestroy() {
  // With A constructed before B, destroying A must leave the reference on B, hence the comparison.
  if (instance == this) instance.reset();
}

void CameraMoveController::MoveBy(engine::Vector3 /*movement*/) {}
void CameraMoveController::SetZoomDirection(engine::Vector3 /*zoomDirection*/) {}
void CameraMoveController::ChangeOrtographicSizeBy(float /*ortographicChange*/) {}
void CameraMoveController::StopZoom() {}
void CameraMoveController::CheckCameraMoveWithAssetDrag() {}
void CameraMoveController::ResetCameraPostionAndZoomWithEvent() {}
void CameraMoveController::Setup() {}
void CameraMoveController::ReturnToDefault() {}

// The strings don't follow a C++ rename; change both together. Pointers to virtual methods still
// dispatch to a derived class's override.
ENGINE_REGISTER_TYPE(CameraMoveController) {
  t.Method("MoveBy", &CameraMoveController::MoveBy);
  t.Method("SetZoomDirection", &CameraMoveController::SetZoomDirection);
  t.Method("ChangeOrtographicSizeBy", &CameraMoveController::ChangeOrtographicSizeBy);
  t.Method("StopZoom", &CameraMoveController::StopZoom);
  t.Method("CheckCameraMoveWithAssetDrag", &CameraMoveController::CheckCameraMoveWithAssetDrag);
  t.Method("ResetCameraPostionAndZoomWithEvent", &CameraMoveController::ResetCameraPostionAndZoomWithEvent);
  t.Method("Setup", &CameraMoveController::Setup);
  t.Method("ReturnToDefault", &CameraMoveController::ReturnToDefault);
}
