#pragma once

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/input/touch.h"
#include "level/input/controller.h"

// The touch reader: polls the touches every frame and turns one finger into the input hub's
// press, hold and release, two fingers into a pinch zoom, and the back key into the hub's back
// event. Deactivating it (the input lock) delivers an owed release at once.
class MobileController : public Controller {
  ENGINE_TYPE(MobileController, Controller)

 public:
  engine::Touch touch_1;
  engine::Touch touch_2;
  bool isZooming = false;
  // A finger of the pinch has lifted; no zoom until every finger is up.
  bool zoomStoped = false;
  // A press was delivered and its release is still owed.
  bool fingerPressed = false;
  // A back-key press is pending.
  bool didStartEscape = false;
  engine::Vector3 tempPosition;
  // World point of the previous pan step; zero when there is none.
  engine::Vector3 oldFingerPosition;
  float distance = 0;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

  void PanMove() override;
  void ForceRelease() override;

 private:
  // False when a layer-9 collider under the first finger blocks the pinch (the frame ends).
  bool PinchStep();
  void ReadBackKey();
};
