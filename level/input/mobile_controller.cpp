/*
 * Turns polled touch state into calls on the input hub. Each frame Update first settles an overdue
 * release, then goes down one path: pinch, waiting for a finished pinch to clear, or single-finger
 * press, hold and release. The flag fingerPressed ties these paths to ForceRelease, so one press
 * is not released twice. PanMove is called from outside Update and shares oldFingerPosition with
 * it; presses, releases and pinch steps zero that field so that a pan never continues from an
 * earlier gesture.
 */
#include "level/input/mobile_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "level/input/input_manager.h"

namespace {

// A single set bit, value 512, so the overlap test in PinchStep considers layer 9 alone.
constexpr int kPinchBlockMask = 1 << 9;

engine::Vector3 ScreenPoint(const engine::Touch& t) { return {t.position.x, t.position.y, 0}; }

}  // namespace

void MobileController::Start() { oldFingerPosition = engine::Vector3::zero(); }

void MobileController::Update() {
  InputManager* hub = InputManager::instance.get();
  if (!hub) return;
  const int count = engine::Input::touchCount();

  if (count == 0 && fingerPressed) {
    // The last hold position stands in for a release that was never reported.
    engine::Debug::Log("mobile relesed2");
    // Cleared before the hub is called, so a ForceRelease set off from inside Relesed finds
    // nothing owed.
    fingerPressed = false;
    oldFingerPosition = engine::Vector3::zero();
    hub->Relesed(tempPosition);
  }

  if (count == 2 && hub->IsZoomEnabled() && !zoomStoped && !hub->isHoldingSomething()) {
    if (!PinchStep()) return;
    ReadBackKey();
    return;
  }

  // Reached once PinchStep no longer runs, for example with one finger still down. Returning here
  // keeps that leftover finger from being read as a hold or a release.
  if (isZooming) {
    if (count > 0) return;  // wait for every finger of the pinch to lift
    isZooming = false;
    zoomStoped = false;
    hub->ZoomEnded();
  }

  if (count == 1) {
    touch_1 = engine::Input::GetTouch(0);
    const engine::Vector3 position = ScreenPoint(touch_1);
    if (touch_1.phase == engine::TouchPhase::Began) {
      fingerPressed = true;
      engine::Debug::Log("mobile Pressed");
      // With no previous point, the first PanMove of this press only records where it starts and
      // the camera does not jump.
      oldFingerPosition = engine::Vector3::zero();
      hub->Pressed(position);
    } else if (touch_1.phase == engine::TouchPhase::Ended) {
      fingerPressed = false;
      engine::Debug::Log("mobile relesed");
      oldFingerPosition = engine::Vector3::zero();
      hub->Relesed(position);
    } else {
      hub->Holding(position);
      // Kept for the frame in which the touch count drops to zero without an Ended phase having
      // been seen.
      tempPosition = position;
    }
  }
  ReadBackKey();
}

bool MobileController::PinchStep() {
  InputManager* hub = InputManager::instance.get();
  touch_1 = engine::Input::GetTouch(0);
  touch_2 = engine::Input::GetTouch(1);
  const engine::Vector3 first = hub->ScreenToWorld(ScreenPoint(touch_1));
  if (engine::Physics2D::OverlapPoint(engine::Vector2(first), kPinchBlockMask)) return false;
  if (!isZooming) {
    isZooming = true;
    const engine::Vector3 second = hub->ScreenToWorld(ScreenPoint(touch_2));
    // The zoom centre is the midpoint: world points (2, 0) and (6, 4) give (4, 2).
    hub->StartZooming(engine::Vector3::LerpUnclamped(first, second, 0.5f));
    distance = (touch_1.position - touch_2.position).magnitude();
  }
  const float d = (touch_1.position - touch_2.position).magnitude();
  // Passes the change since the last step, not the total: a gap going from 200 to 230 gives 30,
  // and the first step gives 0 because distance was just set.
  hub->ZoomBy(d - distance);
  oldFingerPosition = engine::Vector3::zero();
  distance = d;
  if (touch_1.phase == engine::TouchPhase::Ended || touch_2.phase == engine::TouchPhase::Ended) {
    // The lifting frame still zooms; from the next one Update skips PinchStep until it has seen
    // zero touches.
    zoomStoped = true;
    oldFingerPosition = engine::Vector3::zero();
  }
  return true;
}

// Every completed back press is acted on, whatever frames lie between its press and release.
void MobileController::ReadBackKey() {
  // Press is tested before release, so both arriving in one frame still count, while a release
  // without a recorded press is ignored.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) didStartEscape = true;
  if (engine::Input::GetKeyUp(engine::KeyCode::Escape) && didStartEscape) {
    didStartEscape = false;
    if (InputManager* hub = InputManager::instance.get()) hub->SystemBackButton();
  }
}

// Uses the stored touch_1 rather than asking for a live touch, so it also works when no finger is
// down any more.
void MobileController::ForceRelease() {
  if (!fingerPressed) return;
  fingerPressed = false;
  oldFingerPosition = engine::Vector3::zero();
  if (InputManager* hub = InputManager::instance.get()) hub->Relesed(ScreenPoint(touch_1));
}

void MobileController::OnDisable() {
  if (!engine::Engine::get().isQuitting()) ForceRelease();
}

// Runs for pausing and resuming alike; the second call does nothing unless a new press came
// between.
void MobileController::OnApplicationPause(bool /*paused*/) { ForceRelease(); }

void MobileController::PanMove() {
  InputManager* hub = InputManager::instance.get();
  if (!hub || engine::Input::touchCount() == 0) return;
  const engine::Camera* view = hub->staticCamera.get();
  const engine::Transform* mainCam = InputManager::mainCamTransform();
  if (!view || !mainCam) {
    engine::Debug::LogError("MobileController: panning needs the input hub's static camera and a main camera");
    return;
  }
  const engine::Touch finger = engine::Input::GetTouch(0);
  const engine::Vector3 current =
      view->ScreenToWorldPoint({finger.position.x, finger.position.y, hub->levelZ - mainCam->position().z});
  // Only x and y mark a missing previous point. A pan already under way continues with more
  // fingers down, but a new one starts with exactly one.
  if (oldFingerPosition.x != 0 || oldFingerPosition.y != 0) {
    hub->MoveCameraBy(current - oldFingerPosition);
    oldFingerPosition = current;
  } else if (engine::Input::touchCount() == 1) {
    oldFingerPosition = current;
  }
}

ENGINE_REGISTER_TYPE(MobileController) {
  t.Field("touch_1", &MobileController::touch_1);
  t.Field("touch_2", &MobileController::touch_2);
  t.Field("isZooming", &MobileController::isZooming);
  t.Field("zoomStoped", &MobileController::zoomStoped);
  t.Field("fingerPressed", &MobileController::fingerPressed);
  t.Field("didStartEscape", &MobileController::didStartEscape);
  t.Field("tempPosition", &MobileController::tempPosition);
  t.Field("oldFingerPosition", &MobileController::oldFingerPosition);
  t.Field("distance", &MobileController::distance);
}
