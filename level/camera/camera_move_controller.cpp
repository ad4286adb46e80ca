/*
 * Moves and zooms the level camera over a background collider. Panning, pinching and edge drift
 * pass through SetCameraPosition, which keeps the view on the background by bounds worked out
 * afresh from the current zoom. Releasing a pan or pinch starts a routine that carries on from the
 * last three steps, and a new gesture stops it. Eased moves run as a separate routine that writes
 * to the camera directly and keeps its progress in member fields, so one runs at a time. Start has
 * to record the starting size first, since it is the widest zoom and the reference for pan speed.
 */
#include "level/camera/camera_move_controller.h"

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/easing.h"
#include "level/minigame/minigame_controller.h"
#include "level/zones/zoom_zone_controller.h"

namespace {

constexpr const char* kNoBackground = "<color=white>BACKGROUND COLLIDER JE NULL</color>";
// The eased move skips its widening phase for zoom-in targets this close.
constexpr float kNearHintTarget = 8.5f;
// The fling stops this close to its end.
constexpr float kScrollStopDistance = 0.05f;
// The edge band of the screen (viewport units) in which a dragged item drifts the camera.
constexpr float kDragBand = 0.1f;
// Seconds after which the edge drift stops gaining speed.
constexpr float kMaxDragHold = 3;

// Three zeros, so a release after fewer than three steps counts the missing ones as no movement.
void ResetSteps(std::deque<engine::Vector3>& steps) { steps.assign(3, engine::Vector3::zero()); }

// Pushes the newest of the last three steps.
template <class T>
void PushStep(std::deque<T>& steps, T step) {
  steps.push_back(step);
  while (steps.size() > 3) steps.pop_front();
}

// v within [-bound, bound]; a negative bound holds v at 0.
float ClampAbs(float v, float bound) {
  // Without this a negative bound would hand Clamp its limits in reverse order.
  const float b = std::max(bound, 0.0f);
  return engine::mathf::Clamp(v, -b, b);
}

}  // namespace

// The instance is set at construction, so it can be found before Start has run.
CameraMoveController::CameraMoveController() {
  instance = this;
  ResetSteps(deltaCamPosition);
  deltaZoom.assign(3, 0.0f);
}

void CameraMoveController::Start() {
  // The size the camera starts with becomes the upper limit of every later zoom by
  // SetCameraOrtographicSize.
  if (const engine::Camera* cam = Cam()) startOrtographicSize = cam->orthographicSize;
  zoomEnabled = true;
  deltaZoom.assign(3, 0.0f);
}

void CameraMoveController::OnDestroy() {
  if (instance == this) instance.reset();
}

// The fallback is stored, so its warning comes once. With no main camera either, each call looks
// again and returns null, which callers have to handle.
engine::Camera* CameraMoveController::Cam() {
  if (!mainCam) {
    mainCam = engine::Camera::main();
    if (mainCam)
      engine::Debug::LogWarning("CameraMoveController: no camera set; moving the main camera");
  }
  return mainCam.get();
}

engine::Vector3 CameraMoveController::CameraPosition() {
  const engine::Camera* cam = Cam();
  return cam ? cam->transform().position() : engine::Vector3::zero();
}

void CameraMoveController::Setup() {
  moveEnabled = true;
  zoomEnabled = true;
}

// ---- bounds ----

bool CameraMoveController::ComputeBounds() {
  // Each bound is half the background less half the view. A background of 20 by 12 at size 5 and
  // aspect 1.6 gives maxX = 10 - 8 = 2 and maxY = 6 - 5 = 1. Unlike maxY, maxX may stay negative,
  // because SetClampBaseOnBackground reads the shortfall from it.
  const engine::BoxCollider2D* background = backgroundCollider.get();
  if (!background) return false;
  const engine::Camera* cam = Cam();
  const float s = cam ? cam->orthographicSize : 0;
  const engine::Vector2 size = background->size();
  const engine::Vector3 scale = background->transform().lossyScale();
  maxX = scale.x * size.x * 0.5f - s * engine::Screen::aspect();
  maxY = scale.y * size.y * 0.5f - s;
  // A background shorter than the view locks vertical movement, as a narrower one locks
  // horizontal movement.
  if (maxY < 0) maxY = 0;
  return true;
}

// The range is symmetric about 0, so it fits a background centred on the world origin. The bounds
// are recomputed on each call because zooming changes them.
engine::Vector3 CameraMoveController::ClampBaseOnViewport(engine::Vector3 position) {
  if (!ComputeBounds()) {
    engine::Debug::Log(kNoBackground);
    // The bounds collapse to the room's centre; the camera stays in its plane.
    return {0, 0, position.z};
  }
  // A narrower background pins the camera to x = 0.
  if (maxX < 0) maxX = 0;
  return {engine::mathf::Clamp(position.x, -maxX, maxX), engine::mathf::Clamp(position.y, -maxY, maxY), position.z};
}

void CameraMoveController::SetupCameraForBackground(engine::BoxCollider2D* background) {
  backgroundCollider = background;
  SetClampBaseOnBackground();
}

// Computes the bounds for the current size and sets the side fillers to match; without a collider
// the fillers stay as they were.
void CameraMoveController::SetClampBaseOnBackground() {
  if (!ComputeBounds()) {
    engine::Debug::Log(kNoBackground);
    return;
  }
  engine::SceneObject* left = leftFillScreen.get();
  engine::SceneObject* right = rightFillScreen.get();
  if (maxX < 0) {
    // The background is narrower than the view: fillers cover the sides.
    const engine::Camera* cam = Cam();
    // World x of the view's right edge. The left filler uses its mirror image, which matches a
    // camera centred at x = 0.
    const float e = cam ? cam->ViewportToWorldPoint({1, 1, 1}).x : 0;
    // Both fillers take their y and z from the right one, or 0 when there is none.
    const engine::Vector3 at = right ? right->transform().position() : engine::Vector3::zero();
    // maxX is negative here, so the x scale is too: a shortfall of 3 gives -1.5.
    const engine::Vector3 scale{maxX * 0.5f, 4, 1};
    if (left) {
      left->transform().SetPosition({-e, at.y, at.z});
      left->transform().SetLocalScale(scale);
      left->SetActive(true);
    }
    if (right) {
      right->transform().SetPosition({e, at.y, at.z});
      right->transform().SetLocalScale(scale);
      right->SetActive(true);
    }
    // Cleared after the scale above has used the shortfall.
    maxX = 0;
  } else {
    if (left) left->SetActive(false);
    if (right) right->SetActive(false);
  }
}

// The horizontal bound for a size the camera may not have yet, leaving maxX alone. With half width
// 10 and aspect 1.6, size 5 gives 10 - 8 = 2. The result can be negative when the screen's aspect
// does not exceed the collider's ratio, so callers pass it through ClampAbs.
float CameraMoveController::getMaxXAtZero(float ortographicSize) const {
  const engine::BoxCollider2D* background = backgroundCollider.get();
  if (!background) return 0;
  const float a = engine::Screen::aspect();
  const engine::Vector2 size = background->size();
  const float halfWidth = background->transform().lossyScale().x * size.x * 0.5f;
  // A collider without height gives infinity instead of a division by zero, and the test below
  // then fails for any real aspect.
  const float ratio = size.y > 0 ? size.x / size.y : std::numeric_limits<float>::infinity();
  if (a > ratio && a * ortographicSize > halfWidth) return 0;
  return halfWidth - a * ortographicSize;
}

// Negative when the view is taller than the background; ClampAbs turns that into 0.
float CameraMoveController::getMaxYAtZero(float ortographicSize) const {
  const engine::BoxCollider2D* background = backgroundCollider.get();
  if (!background) return 0;
  return background->transform().lossyScale().y * background->size().y * 0.5f - ortographicSize;
}

// ---- placement ----

void CameraMoveController::SetCameraPosition(engine::Vector3 position) {
  // Pan, fling, pinch and edge drift place the camera through here and so stay within the bounds.
  // EasePhase and ReturnToDefault set the transform themselves.
  engine::Camera* cam = Cam();
  if (!cam) return;
  cam->transform().SetPosition(ClampBaseOnViewport(position));
}

void CameraMoveController::SetCameraOrtographicSize(float size) {
  engine::Camera* cam = Cam();
  if (!cam) return;
  // The inner max keeps the range valid while the starting size is still below the minimum, as it
  // may be before Start.
  cam->orthographicSize = engine::mathf::Clamp(size, minOrtographicSize, std::max(startOrtographicSize, minOrtographicSize));
  // Widening the view shrinks the bounds, so the position is clamped again. With half width 10 and
  // aspect 1.6, going from size 4 to 5 lowers maxX from 3.6 to 2, and a camera at x = 3 is pulled
  // back to 2.
  SetCameraPosition(CameraPosition());
}

// ---- pan and fling ----

void CameraMoveController::StopInertia() {
  // Both routines are started by name, so they are stopped by name.
  StopRoutine("Scrolling");
  StopRoutine("ZoomVelocity");
}

void CameraMoveController::MoveBy(engine::Vector3 movement) {
  if (!moveEnabled) return;
  const engine::Camera* cam = Cam();
  if (!cam) return;
  // The first movement of a gesture ends any running inertia and forgets old steps, so the next
  // fling reflects this gesture alone.
  if (!startMove) {
    StopInertia();
    ResetSteps(deltaCamPosition);
    startMove = true;
  }
  // A zoomed-in view moves less per finger movement.
  const float factor = startOrtographicSize > 0 ? cam->orthographicSize / startOrtographicSize : 1;
  const engine::Vector3 position = CameraPosition();
  // Subtracted, so the room follows the finger. At half the starting size the factor is 0.5, and a
  // movement of 2 shifts the camera by 1.
  const engine::Vector3 target = position - engine::Vector3{movement.x * factor, movement.y * factor, 0};
  // The step is recorded before clamping, so a push against an edge still counts towards the
  // fling.
  PushStep(deltaCamPosition, target - position);
  SetCameraPosition(target);
}

void CameraMoveController::StopMove() {
  startMove = false;
  VelocityRelese();
}

// The last steps are summed and scaled into an end point: steps of 0.2, 0.3 and 0.1 with a
// velocity of 5 aim 3 units ahead. A velocity of 0 or less turns the fling off.
void CameraMoveController::VelocityRelese() {
  if (velocityScrolling <= 0 || !moveEnabled) return;
  engine::Vector3 sum = engine::Vector3::zero();
  for (const engine::Vector3& step : deltaCamPosition) sum = sum + step;
  StartRoutine("Scrolling", engine::ToValue(CameraPosition() + sum * velocityScrolling));
}

engine::Routine CameraMoveController::Scrolling(engine::Vector3 final) {
  // The distance is measured to the clamped end, because the camera cannot reach a point beyond
  // the bounds and the loop would not finish.
  const engine::Vector3 end = ClampBaseOnViewport(final);
  while (engine::Vector3::Distance(CameraPosition(), end) > kScrollStopDistance) {
    // Covers a tenth of the remaining way per frame, not per second: from 10 units away the first
    // steps are 1 and 0.9. Aiming at the unclamped point keeps the speed up until the edge stops
    // it.
    SetCameraPosition(engine::Vector3::Lerp(CameraPosition(), final, 0.1f));
    co_await engine::WaitForFrame();
  }
  co_await engine::WaitForFrame();
}

// ---- pinch ----

void CameraMoveController::SetZoomDirection(engine::Vector3 zoomDirection) {
  // Ends the pan, since ChangeOrtographicSizeBy refuses to zoom while one is under way.
  startMove = false;
  zoomInPosition = zoomDirection;
  StopInertia();
}

void CameraMoveController::ChangeOrtographicSizeBy(float ortographicChange) {
  if (!zoomEnabled || startMove) return;
  const engine::Camera* cam = Cam();
  if (!cam) return;
  // A positive change zooms in, as the step is taken off the size.
  const float step = zoomSpeed * ortographicChange;
  const float before = cam->orthographicSize;
  SetCameraOrtographicSize(before - step);
  const float after = cam->orthographicSize;
  // At either limit the view no longer scales with the step, so the camera is not shifted.
  if (after > minOrtographicSize && after < startOrtographicSize && before != 0) {
    const engine::Vector3 position = CameraPosition();
    // Moves by the same fraction as the view shrinks: a step of 0.5 at size 5 covers a tenth of
    // the way. The pinched point so keeps its place on screen unless the bounds intervene.
    engine::Vector3 toward = (zoomInPosition - position) * (step / before);
    toward.z = 0;
    SetCameraPosition(position + toward);
  }
  PushStep(deltaZoom, step);
}

void CameraMoveController::StopZoom() {
  // The last three steps, scaled by velocityZoom, set the starting strength of the run-on.
  float sum = 0;
  for (float step : deltaZoom) sum += step;
  StartRoutine("ZoomVelocity", engine::ToValue(sum * velocityZoom));
}

// Repeats a weakening zoom each frame until it is 0.1 or less or the size reaches a limit.
// Starting from 0.5 with a zoomPen of 0.5 it applies 0.5, 0.25 and 0.125, then stops at 0.0625. A
// zoomPen below 1 is what makes it fade.
engine::Routine CameraMoveController::ZoomVelocity(float zoom) {
  co_await engine::WaitForFrame();
  for (;;) {
    const engine::Camera* cam = Cam();
    if (!cam || std::fabs(zoom) <= 0.1f) co_return;
    const float size = cam->orthographicSize;
    if (!(size > minOrtographicSize && size < startOrtographicSize)) co_return;
    ChangeOrtographicSizeBy(zoom);
    co_await engine::WaitForFrame();
    zoom *= zoomPen;
  }
}

// ---- edge drift while dragging ----

void CameraMoveController::CheckCameraMoveWithAssetDrag() {
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  // No drift while a zoom zone is open, nor without a zone controller to ask.
  if (!zones || zones->isSomethingOpened()) return;
  const engine::Camera* cam = Cam();
  if (!cam) return;
  const engine::Vector3 v = cam->ScreenToViewportPoint(engine::Input::mousePosition());
  if (v.x < kDragBand || v.x > 1 - kDragBand || v.y < kDragBand || v.y > 1 - kDragBand) {
    if (timeHoldingInDragZone < kMaxDragHold) timeHoldingInDragZone += engine::Time::deltaTime();
    // The drift grows with the distance from the centre and the time held: at viewport x 0.95
    // after 2 seconds it is 0.45 * 0.1 * 2 = 0.09 units per frame.
    const engine::Vector3 drift = engine::Vector3{v.x - 0.5f, v.y - 0.5f, 0} * (0.1f * timeHoldingInDragZone);
    SetCameraPosition(CameraPosition() + drift);
  } else {
    // Leaving the band restarts the build-up from nothing.
    timeHoldingInDragZone = 0;
  }
}

// ---- eased moves ----

void CameraMoveController::MoveCameraToPosition(engine::Vector3 pos, bool zoomIn) {
  // An earlier move has to stop first, because both would advance the same lerpValue and start
  // fields.
  StopRoutine(moveCamToHintPointTempCor);
  moveCamToHintPointTempCor = StartRoutine(MoveCameraToPosCor(pos, zoomIn));
}

// Eases size and position together from mynewFloat and currentVector; the caller sets both and
// zeroes lerpValue beforehand. cameraToHintPointSpeed serves as the duration in seconds, so a
// larger value makes a slower move. The camera is written without clamping, so the targets must
// already lie within bounds.
engine::Routine CameraMoveController::EasePhase(float targetSize, engine::Vector3 target) {
  while (lerpValue <= cameraToHintPointSpeed) {
    engine::Camera* cam = Cam();
    if (!cam) co_return;
    easingValue = engine::easing::Evaluate(engine::Ease::OutCubic, lerpValue / cameraToHintPointSpeed);
    cam->orthographicSize = engine::mathf::LerpUnclamped(mynewFloat, targetSize, easingValue);
    cam->transform().SetPosition(engine::Vector3::LerpUnclamped(currentVector, target, easingValue));
    lerpValue += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
}

engine::Routine CameraMoveController::MoveCameraToPosCor(engine::Vector3 pos, bool zoomIn) {
  const engine::Camera* cam = Cam();
  if (!cam) co_return;
  movingCamera = true;
  lerpValue = 0;
  currentVector = CameraPosition();
  // The wide phase pans along x alone, with the bound for the starting size.
  newVector = {ClampAbs(pos.x, getMaxXAtZero(startOrtographicSize)), 0, engine::Camera::kDefaultZ};
  mynewFloat = cam->orthographicSize;
  // The close-up target is bounded for the smallest size, where the view has the most room to
  // move.
  zoomOutPosition = {ClampAbs(pos.x, getMaxXAtZero(minOrtographicSize)),
                     ClampAbs(pos.y, getMaxYAtZero(minOrtographicSize)), engine::Camera::kDefaultZ};
  distance = engine::Vector3::Distance(currentVector, zoomOutPosition);

  // Phase 1: widen and pan.
  if (!zoomIn || distance > kNearHintTarget) co_await EasePhase(startOrtographicSize, newVector);

  // A zone that opened during the first phase cancels the zoom in.
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  if ((zones && zones->isSomethingOpened()) || !zoomIn) {
    movingCamera = false;
    co_return;
  }

  // Phase 2: zoom in.
  lerpValue = 0;
  // The second phase starts from wherever the first one left the camera, so the start values are
  // taken again.
  if (const engine::Camera* now = Cam()) mynewFloat = now->orthographicSize;
  currentVector = CameraPosition();
  co_await EasePhase(minOrtographicSize, zoomOutPosition);
  movingCamera = false;
}

void CameraMoveController::ZoomOutLearp() {
  zoomOutLearping = true;
  MoveCameraToPosition({0, 0, engine::Camera::kDefaultZ}, false);
}

void CameraMoveController::ZoomZoneOpened() {
  // Ends the fling and drops its steps, so movement from before the zone opened cannot start
  // another.
  StopRoutine("Scrolling");
  ResetSteps(deltaCamPosition);
}

// The z given here has no effect, since the eased move uses the camera's default depth.
void CameraMoveController::ResetCameraPostionAndZoomWithEvent() { MoveCameraToPosition({0, 0, 0}, false); }

// Jumps back at once, with no easing or clamping.
void CameraMoveController::ReturnToDefault() {
  engine::Camera* cam = Cam();
  if (!cam) return;
  cam->transform().SetLocalPosition({0, 0, engine::Camera::kDefaultZ});
  // A size of 0 means none has been recorded, and the camera keeps its own.
  if (startOrtographicSize != 0) cam->orthographicSize = startOrtographicSize;
}

void CameraMoveController::SetZoomEnabled(bool enabled) {
  const MinigameController* host = MinigameController::instance.get();
  // While a minigame is current, requests to switch zoom on or off are both ignored.
  if (host && host->currentMinigame) return;
  zoomEnabled = enabled;
}

// ---- queries ----

engine::Vector3 CameraMoveController::GetMainCamPos() {
  const engine::Camera* cam = Cam();
  const engine::Vector3 local = cam ? cam->transform().localPosition() : engine::Vector3::zero();
  // x and y are local to the camera's parent and z is fixed; the field keeps the last answer.
  tempVector = {local.x, local.y, -5};
  return tempVector;
}

engine::Vector3 CameraMoveController::GetCenterOfTheScreenWorldPoint() {
  const engine::Camera* cam = Cam();
  if (!cam) return engine::Vector3::zero();
  // The z passed is the depth from camera to background: a camera at -10 and a backgroundZ of 0
  // give 10.
  return cam->ViewportToWorldPoint({0.5f, 0.5f, backgroundZ - cam->transform().position().z});
}

ENGINE_REGISTER_TYPE(CameraMoveController) {
  t.Field("mainCam", &CameraMoveController::mainCam);
  t.Field("maxX", &CameraMoveController::maxX);
  t.Field("maxY", &CameraMoveController::maxY);
  t.Field("backgroundZ", &CameraMoveController::backgroundZ);
  t.Field("tempVector", &CameraMoveController::tempVector);
  t.Field("velocityScrolling", &CameraMoveController::velocityScrolling);
  t.Field("startMove", &CameraMoveController::startMove);
  t.Field("zoomInPosition", &CameraMoveController::zoomInPosition);
  t.Field("myMousePos", &CameraMoveController::myMousePos);
  t.Field("startOrtographicSize", &CameraMoveController::startOrtographicSize);
  t.Field("minOrtographicSize", &CameraMoveController::minOrtographicSize);
  t.Field("zoomSpeed", &CameraMoveController::zoomSpeed);
  t.Field("zoomPen", &CameraMoveController::zoomPen);
  t.Field("velocityZoom", &CameraMoveController::velocityZoom);
  t.Field("timeHoldingInDragZone", &CameraMoveController::timeHoldingInDragZone);
  t.Field("backgroundCollider", &CameraMoveController::backgroundCollider);
  t.Field("leftFillScreen", &CameraMoveController::leftFillScreen);
  t.Field("rightFillScreen", &CameraMoveController::rightFillScreen);
  t.Field("lerpValue", &CameraMoveController::lerpValue);
  t.Field("cameraToHintPointSpeed", &CameraMoveController::cameraToHintPointSpeed);
  t.Field("easingValue", &CameraMoveController::easingValue);
  t.Field("mynewFloat", &CameraMoveController::mynewFloat);
  t.Field("distance", &CameraMoveController::distance);
  t.Field("currentVector", &CameraMoveController::currentVector);
  t.Field("newVector", &CameraMoveController::newVector);
  t.Field("zoomOutPosition", &CameraMoveController::zoomOutPosition);
  t.Field("movingCamera", &CameraMoveController::movingCamera);
  t.Method("Setup", &CameraMoveController::Setup);
  t.Method("SetupCameraForBackground", &CameraMoveController::SetupCameraForBackground);
  t.Method("MoveBy", &CameraMoveController::MoveBy);
  t.Method("StopMove", &CameraMoveController::StopMove);
  t.Method("SetZoomDirection", &CameraMoveController::SetZoomDirection);
  t.Method("ChangeOrtographicSizeBy", &CameraMoveController::ChangeOrtographicSizeBy);
  t.Method("StopZoom", &CameraMoveController::StopZoom);
  t.Method("CheckCameraMoveWithAssetDrag", &CameraMoveController::CheckCameraMoveWithAssetDrag);
  t.Method("MoveCameraToPosition", &CameraMoveController::MoveCameraToPosition);
  t.Method("ZoomOutLearp", &CameraMoveController::ZoomOutLearp);
  t.Method("ZoomZoneOpened", &CameraMoveController::ZoomZoneOpened);
  t.Method("ResetCameraPostionAndZoomWithEvent", &CameraMoveController::ResetCameraPostionAndZoomWithEvent);
  t.Method("ReturnToDefault", &CameraMoveController::ReturnToDefault);
  t.Method("SetZoomEnabled", &CameraMoveController::SetZoomEnabled);
  t.Method("SetCameraPosition", &CameraMoveController::SetCameraPosition);
  t.Method("SetCameraOrtographicSize", &CameraMoveController::SetCameraOrtographicSize);
  t.Method("GetMainCamPos", &CameraMoveController::GetMainCamPos);
  t.Method("GetCenterOfTheScreenWorldPoint", &CameraMoveController::GetCenterOfTheScreenWorldPoint);
  t.Method("SetScrollVelocity", &CameraMoveController::SetScrollVelocity);
  t.Method("GetScrollVelocity", &CameraMoveController::GetScrollVelocity);
  t.Method("GetStartOrtographicSize", &CameraMoveController::GetStartOrtographicSize);
  t.Method("IsZoomEnabled", &CameraMoveController::IsZoomEnabled);
  t.Method("isCameraMoving", &CameraMoveController::isCameraMoving);
  t.Method("getMaxXAtZero", &CameraMoveController::getMaxXAtZero);
  t.Method("getMaxYAtZero", &CameraMoveController::getMaxYAtZero);
  // The two inertia routines are registered because StartRoutine and StopRoutine refer to them by
  // these names, so the strings must stay the same in both places.
  t.Method("Scrolling", &CameraMoveController::Scrolling);
  t.Method("ZoomVelocity", &CameraMoveController::ZoomVelocity);
}
