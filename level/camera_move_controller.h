#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The room camera: pans, zooms and eases back home.
class CameraMoveController : public engine::Component {
  ENGINE_TYPE(CameraMoveController, engine::Component)

 public:
  // Published when the component is constructed.
  static inline engine::Ref<CameraMoveController> instance;
  static inline bool moveEnabled = true;
  static inline bool zoomEnabled = false;

  CameraMoveController();
  void OnDestroy() override;

  // One pan step by a world-space finger movement.
  virtual void MoveBy(engine::Vector3 movement);
  // Start, step and end of a pinch.
  virtual void SetZoomDirection(engine::Vector3 zoomDirection);
  virtual void ChangeOrtographicSizeBy(float ortographicChange);
  virtual void StopZoom();
  // Every hold frame of a dragged interactable: pans near a screen edge.
  virtual void CheckCameraMoveWithAssetDrag();
  // Eases back to the room's centre at the widest view.
  virtual void ResetCameraPostionAndZoomWithEvent();
  // At level load: the pan and zoom switches.
  virtual void Setup();
  // At once back to the room's default place and size.
  virtual void ReturnToDefault();
};
