#pragma once

#include <deque>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"

namespace engine {
class BoxCollider2D;
class Camera;
class SceneObject;
}  // namespace engine

// The room camera (orthographic, at z -10): pans with one finger and flings on release, zooms
// with two fingers with inertia, drifts towards the screen edge while an item is dragged there,
// eases to hint targets, and never leaves the rectangle of the room's background collider.
class CameraMoveController : public engine::Component {
  ENGINE_TYPE(CameraMoveController, engine::Component)

 public:
  // Published when the component is constructed.
  static inline engine::Ref<CameraMoveController> instance;

  // The room camera; the main camera when not set.
  engine::Ref<engine::Camera> mainCam;
  // Current bounds of the camera centre: x in [-maxX, maxX], y in [-maxY, maxY].
  float maxX = 0;
  float maxY = 0;
  // Depth of the background plane (screen-centre query).
  float backgroundZ = 0;
  // Last result of GetMainCamPos.
  engine::Vector3 tempVector;
  // Set when a zoom zone eases the camera home.
  static inline bool zoomOutLearping = false;
  // Panning and fling allowed.
  static inline bool moveEnabled = true;
  float velocityScrolling = 1.8f;
  // A pan is under way.
  bool startMove = false;
  // The last three pan steps.
  std::deque<engine::Vector3> deltaCamPosition;
  // Zooming allowed.
  static inline bool zoomEnabled = false;
  // World point a pinch zooms towards.
  engine::Vector3 zoomInPosition;
  engine::Vector3 myMousePos;
  // Orthographic size at start: the widest view.
  float startOrtographicSize = 0;
  // The narrowest view.
  float minOrtographicSize = 3.9f;
  // Size change per pixel of pinch.
  float zoomSpeed = 0.005f;
  // Per-frame damping of zoom inertia.
  float zoomPen = 0.93f;
  // From the last three zoom steps to the zoom inertia.
  float velocityZoom = 8.18f;
  // The last three zoom steps.
  std::deque<float> deltaZoom;
  // Seconds the dragging finger has stayed in the edge band.
  float timeHoldingInDragZone = 0;
  // The room background's collider that bounds the camera.
  engine::Ref<engine::BoxCollider2D> backgroundCollider;
  // Side fillers shown when the background is narrower than the view.
  engine::Ref<engine::SceneObject> leftFillScreen;
  engine::Ref<engine::SceneObject> rightFillScreen;
  // The running eased move.
  engine::RoutineHandle moveCamToHintPointTempCor;
  // Elapsed seconds of the eased move's current phase.
  float lerpValue = 0;
  // Seconds of each phase of the eased move.
  float cameraToHintPointSpeed = 0.75f;
  float easingValue = 0;
  // Orthographic size at the start of the phase.
  float mynewFloat = 0;
  // Distance to the zoom-in target when the eased move started.
  float distance = 0;
  // Camera position at the start of the phase.
  engine::Vector3 currentVector;
  // Target of the first phase.
  engine::Vector3 newVector;
  // Target of the second (zoom-in) phase.
  engine::Vector3 zoomOutPosition;
  // An eased move is running.
  bool movingCamera = false;

  CameraMoveController();
  void Start() override;
  void OnDestroy() override;

  // Level load: panning and zooming allowed.
  virtual void Setup();
  // The room background registers its collider: bounds and side fillers.
  void SetupCameraForBackground(engine::BoxCollider2D* background);

  // One pan step by a world-space finger movement.
  virtual void MoveBy(engine::Vector3 movement);
  // The pan ended: fling.
  virtual void StopMove();
  // Start, step and end of a pinch.
  virtual void SetZoomDirection(engine::Vector3 zoomDirection);
  virtual void ChangeOrtographicSizeBy(float ortographicChange);
  virtual void StopZoom();
  // Every hold frame of a dragged interactable: drifts towards a screen edge.
  virtual void CheckCameraMoveWithAssetDrag();

  // The eased move to a target, zooming in on it when asked.
  void MoveCameraToPosition(engine::Vector3 pos, bool zoomIn);
  // The first zoom zone opened: ease home.
  void ZoomOutLearp();
  // A zoom zone opened: drop the scroll inertia.
  void ZoomZoneOpened();
  // Eases back to the room's centre at the widest view.
  virtual void ResetCameraPostionAndZoomWithEvent();
  // At once: home position and the widest view.
  void ReturnToDefault();
  // Switches zoom, but only while no minigame is current.
  void SetZoomEnabled(bool enabled);

  // Placement clamped to the bounds.
  void SetCameraPosition(engine::Vector3 position);
  void SetCameraOrtographicSize(float size);

  engine::Vector3 GetMainCamPos();
  engine::Vector3 GetCenterOfTheScreenWorldPoint();
  void SetScrollVelocity(float v) { velocityScrolling = v; }
  float GetScrollVelocity() const { return velocityScrolling; }
  float GetStartOrtographicSize() const { return startOrtographicSize; }
  bool IsZoomEnabled() const { return zoomEnabled; }
  bool isCameraMoving() const { return movingCamera; }

  // Bounds of the camera centre for a given orthographic size.
  float getMaxXAtZero(float ortographicSize) const;
  float getMaxYAtZero(float ortographicSize) const;

  // The routines, started by method name.
  engine::Routine Scrolling(engine::Vector3 final);
  engine::Routine ZoomVelocity(float zoom);

 private:
  engine::Camera* Cam();
  engine::Vector3 CameraPosition();
  // Recomputes maxX and maxY for the current size; false without a background collider.
  bool ComputeBounds();
  // The position clamped to the bounds (the bounds collapse to the origin without a background).
  engine::Vector3 ClampBaseOnViewport(engine::Vector3 position);
  void SetClampBaseOnBackground();
  void VelocityRelese();
  void StopInertia();
  engine::Routine MoveCameraToPosCor(engine::Vector3 pos, bool zoomIn);
  // One eased phase from the current size and position to the targets.
  engine::Routine EasePhase(float targetSize, engine::Vector3 target);
};
