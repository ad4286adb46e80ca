#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider_2d.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "level/interactables/background.h"
#include "level/camera/camera_move_controller.h"
#include "level/level_test_fixture.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/designer/world_point_tracker.h"
#include "level/zones/zoom_zone_click_object.h"
#include "level/zones/zoom_zone_controller.h"

namespace level_testing {
namespace {

using engine::testing::ExpectNear;

// A room played by touch on a 1024 x 512 screen (aspect 2): the main camera starts at its
// widest view, orthographic size 8 (32 pixels per world unit); a static camera of the same size
// measures pan movements. The background is a 44 x 30 box, so at the widest view the camera
// centre may go 6 units either side and 7 up or down.
class CameraTest : public TouchFixture {
 public:
  CameraTest() {
    camera->orthographicSize = 8;
    engine::SceneObject* still = Create("Static camera");
    still->transform().SetPosition({0, 0, engine::Camera::kDefaultZ});
    staticCam = still->AddComponent<engine::Camera>();
    staticCam->orthographicSize = 8;
    input->staticCamera = staticCam;

    mover = CreateWith<CameraMoveController>("Camera mover");
    mover->mainCam = camera;
    left = Create("Left filler");
    right = Create("Right filler");
    right->transform().SetPosition({0, 1, 5});
    mover->leftFillScreen = left;
    mover->rightFillScreen = right;

    backgroundObject = Create("Room background");
    backgroundObject->transform().SetPosition({0, 0, 1});
    collider = backgroundObject->AddComponent<engine::BoxCollider2D>();
    collider->SetSize({44, 30});
    backgroundObject->AddComponent<InteractableCollection>()->interactableName = "Background";
    background = backgroundObject->AddComponent<Background>();
    backgroundObject->GetComponent<InteractableCollection>()->GetInteractables();
    RunFrames(2);
  }

  engine::Vector2 StaticPx(float x, float y) const {
    const engine::Vector3 p = staticCam->WorldToScreenPoint({x, y, 0});
    return {p.x, p.y};
  }
  engine::Vector3 CamPos() const { return camera->transform().position(); }

  // Presses on the background at world (x, y) (as the static camera sees it; not the origin,
  // which the touch reader takes for "no previous finger position") and moves the
  // finger `steps` times by `dx` world units; the first hold frame only notes the finger.
  void Drag(float x, float y, float dx, int steps) {
    Press(StaticPx(x, y));
    Move(StaticPx(x, y));
    for (int i = 1; i <= steps; ++i) Move(StaticPx(x + dx * float(i), y));
  }

  engine::Camera* staticCam = nullptr;
  CameraMoveController* mover = nullptr;
  engine::SceneObject* left = nullptr;
  engine::SceneObject* right = nullptr;
  engine::SceneObject* backgroundObject = nullptr;
  engine::BoxCollider2D* collider = nullptr;
  Background* background = nullptr;
};

TEST_F(CameraTest, TheBackgroundGivesTheBoundsAndTheStartSize) {
  EXPECT_EQ(mover->backgroundCollider.get(), collider);
  EXPECT_FLOAT_EQ(mover->GetStartOrtographicSize(), 8);
  EXPECT_TRUE(CameraMoveController::zoomEnabled);
  EXPECT_FLOAT_EQ(mover->maxX, 6);
  EXPECT_FLOAT_EQ(mover->maxY, 7);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
  mover->SetCameraPosition({20, -20, -10});
  ExpectNear(CamPos(), {6, -7, -10});
}

struct PanCase {
  const char* name;
  float size;
  float cameraPerFinger;
};

class CameraPanTest : public CameraTest, public ::testing::WithParamInterface<PanCase> {};

TEST_P(CameraPanTest, TheRoomFollowsTheFingerScaledByTheZoom) {
  mover->SetCameraOrtographicSize(GetParam().size);
  Drag(1, 1, 0.5f, 2);  // the finger moves right by one unit
  ExpectNear(CamPos(), {-GetParam().cameraPerFinger, 0, -10});
  EXPECT_TRUE(mover->startMove);
  Release();
  EXPECT_FALSE(mover->startMove);
}

INSTANTIATE_TEST_SUITE_P(Zoom, CameraPanTest,
                         ::testing::Values(PanCase{"WidestView", 8, 1}, PanCase{"HalfTheStartSize", 4, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, AFlingAfterASwipeApproachesItsClampedEndByATenthPerFrame) {
  Drag(1, 1, 1, 3);  // three steps of one unit: the camera at x -3
  ExpectNear(CamPos(), {-3, 0, -10});
  Release();
  // The end is 1.8 x the last three steps away, at -8.4, clamped to -6; each frame covers a
  // tenth of the way to the unclamped end.
  EXPECT_NEAR(CamPos().x, -3 - 0.54f, 1e-4);
  Step();
  EXPECT_NEAR(CamPos().x, -3.54f + 0.1f * (-8.4f + 3.54f), 1e-4);
  RunFor(1);
  ExpectNear(CamPos(), {-6, 0, -10});
}

TEST_F(CameraTest, NoPanWhileMovingIsSwitchedOff) {
  CameraMoveController::moveEnabled = false;
  Drag(1, 1, 1, 3);
  Release();
  RunFor(0.5);
  ExpectNear(CamPos(), {0, 0, -10});
}

TEST_F(CameraTest, APinchZoomsTowardsItsMiddleAndStopsAtTheNarrowestView) {
  mover->SetCameraOrtographicSize(6);
  const engine::Vector3 middle = camera->WorldToScreenPoint({2, 1, 0});
  script->Pinch(Next(), {middle.x, middle.y}, 100, 120, 1);
  Step();  // fingers down
  Step();  // 20 pixels apart more: the size shrinks by 0.1
  EXPECT_FLOAT_EQ(camera->orthographicSize, 5.9f);
  ExpectNear(CamPos(), engine::Vector3{2, 1, 0} * (0.1f / 6) + engine::Vector3{0, 0, -10});
  RunFor(1);  // released; the inertia runs out

  mover->SetCameraOrtographicSize(4);
  const engine::Vector3 before = CamPos();
  uint64_t last = 0;
  script->Pinch(Next(), {middle.x, middle.y}, 100, 180, 2, &last);
  while (engine().time().frameCount < last) Step();
  // 40 pixels would take the size to 3.8: it stops at 3.9 and the camera does not move.
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.9f);
  ExpectNear(CamPos(), before);
  RunFor(1);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.9f);
}

TEST_F(CameraTest, ZoomInertiaDecaysEachFrameUntilItIsSmall) {
  mover->SetCameraOrtographicSize(6);
  mover->StartRoutine(mover->ZoomVelocity(1));
  int steps = 0;
  float expected = 6;
  float z = 1;
  for (int frame = 0; frame < 60; ++frame) {
    const float before = camera->orthographicSize;
    Step();
    if (camera->orthographicSize != before) {
      ++steps;
      expected -= 0.005f * z;
      z *= 0.93f;
    }
  }
  EXPECT_EQ(steps, 32);
  EXPECT_NEAR(camera->orthographicSize, expected, 1e-4);
}

TEST_F(CameraTest, EasedMovesToHintTargetsLand) {
  // 5 units away with zoom-in: no widening, straight in over 0.75 s.
  mover->MoveCameraToPosition({3, 4, 0}, true);
  EXPECT_TRUE(mover->isCameraMoving());
  RunFrames(24);
  EXPECT_GT(camera->orthographicSize, 3.9f);
  EXPECT_LT(camera->orthographicSize, 8);
  RunFrames(24);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.9f);
  ExpectNear(CamPos(), {3, 4, -10});
  RunFrames(1);
  EXPECT_FALSE(mover->isCameraMoving());

  // From there 10 units away: first widen and pan to x over 0.75 s, then zoom in over 0.75 s.
  mover->MoveCameraToPosition({-3, -4, 0}, true);
  RunFrames(48);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  ExpectNear(CamPos(), {-3, 0, -10});
  RunFrames(49);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 3.9f);
  ExpectNear(CamPos(), {-3, -4, -10});

  // Back home without zoom-in: widening only.
  mover->ResetCameraPostionAndZoomWithEvent();
  RunFrames(50);
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  ExpectNear(CamPos(), {0, 0, -10});
  EXPECT_FALSE(mover->isCameraMoving());
}

TEST_F(CameraTest, AZoomZoneOpenAfterTheWideningCancelsTheZoomIn) {
  auto* zones = CreateWith<ZoomZoneController>("Zones");
  auto* zone = CreateWith<ZoomZoneClickObject>("Zone");
  RunFrames(1);
  mover->MoveCameraToPosition({6, 7, 0}, true);  // far enough to widen first
  RunFrames(48);
  zones->zoomZones.emplace_back(zone);  // a zone is open from here on
  RunFrames(60);
  EXPECT_FALSE(mover->isCameraMoving());
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);
  ExpectNear(CamPos(), {6, 0, -10});
}

TEST_F(CameraTest, TheFillersCoverTheSidesOfANarrowBackgroundAndLockHorizontalPanning) {
  collider->SetSize({10, 30});  // the view is 32 wide
  mover->SetupCameraForBackground(collider);
  EXPECT_TRUE(left->activeSelf());
  EXPECT_TRUE(right->activeSelf());
  ExpectNear(left->transform().position(), {-16, 1, 5});
  ExpectNear(right->transform().position(), {16, 1, 5});
  // The background is 11 units narrower than the view on each side.
  ExpectNear(left->transform().localScale(), {-5.5f, 4, 1});
  EXPECT_FLOAT_EQ(mover->maxX, 0);
  mover->MoveBy({-2, -2, 0});
  ExpectNear(CamPos(), {0, 2, -10});

  collider->SetSize({44, 30});
  mover->SetupCameraForBackground(collider);
  EXPECT_FALSE(left->activeSelf());
  EXPECT_FALSE(right->activeSelf());
}

TEST_F(CameraTest, ABackgroundShorterThanTheViewLocksVerticalMovement) {
  collider->SetSize({44, 12});  // the view is 16 high
  mover->SetupCameraForBackground(collider);
  EXPECT_FLOAT_EQ(mover->maxY, 0);
  mover->SetCameraPosition({3, 2, -10});
  ExpectNear(CamPos(), {3, 0, -10});
  mover->SetCameraPosition({3, -2, -10});
  ExpectNear(CamPos(), {3, 0, -10});
}

TEST_F(CameraTest, WithoutABackgroundPlacementsCentreTheCameraInItsPlane) {
  mover->backgroundCollider.reset();
  mover->SetCameraPosition({3, 2, -10});
  ExpectNear(CamPos(), {0, 0, -10});
  EXPECT_TRUE(log.Contains("<color=white>BACKGROUND COLLIDER JE NULL</color>"));
  EXPECT_FLOAT_EQ(mover->getMaxXAtZero(4), 0);
  EXPECT_FLOAT_EQ(mover->getMaxYAtZero(4), 0);
}

TEST_F(CameraTest, ADraggedItemAtTheScreenEdgeDriftsTheCameraFasterTheLongerItStays) {
  CreateWith<ZoomZoneController>("Zones");
  engine::SceneObject* item = Create("Item");
  item->transform().SetPosition({-15, 0, -1});
  item->AddComponent<engine::BoxCollider2D>();
  item->AddComponent<InteractableCollection>()->interactableName = "Item";
  item->AddComponent<InteractableObject>();
  item->GetComponent<InteractableCollection>()->GetInteractables();
  Step();

  Press(StaticPx(-15, 0));  // viewport x about 0.03
  std::vector<float> xs;
  for (int i = 0; i < 4; ++i) {
    Step();
    xs.push_back(CamPos().x);
  }
  EXPECT_LT(xs[0], 0);
  EXPECT_LT(xs[1] - xs[0], 0);
  EXPECT_LT(xs[2] - xs[1], xs[1] - xs[0]);  // faster each frame
  RunFor(4);
  EXPECT_GE(mover->timeHoldingInDragZone, 3);
  EXPECT_LT(mover->timeHoldingInDragZone, 3 + 1.0f / 60);
  ExpectNear(CamPos(), {-6, 0, -10});  // at the bound
  Move(StaticPx(0, 0));  // back inside the band
  EXPECT_FLOAT_EQ(mover->timeHoldingInDragZone, 0);
}

TEST_F(CameraTest, SmallOperations) {
  mover->SetCameraPosition({2, 3, -10});
  mover->SetCameraOrtographicSize(5);
  ExpectNear(mover->GetMainCamPos(), {2, 3, -5});
  ExpectNear(mover->GetCenterOfTheScreenWorldPoint(), {2, 3, 0});
  mover->ReturnToDefault();
  ExpectNear(CamPos(), {0, 0, -10});
  EXPECT_FLOAT_EQ(camera->orthographicSize, 8);

  auto* host = CreateWith<MinigameController>("Minigames");
  mover->SetZoomEnabled(false);
  EXPECT_FALSE(mover->IsZoomEnabled());
  host->currentMinigame = CreateWith<MinigameObject>("Safe");
  mover->SetZoomEnabled(true);  // ignored while a minigame is current
  EXPECT_FALSE(mover->IsZoomEnabled());
  mover->Setup();
  EXPECT_TRUE(CameraMoveController::zoomEnabled);
  EXPECT_TRUE(CameraMoveController::moveEnabled);
}

// ---- the corner tracker ----

TEST_F(CameraTest, ATrackerFollowsItsSpriteCornerAndRecordsHowFarItMoved) {
  engine::Sprite picture;
  picture.size = {200, 100};
  picture.pixelsPerUnit = 100;  // 2 x 1 world units
  engine::SceneObject* spriteObject = Create("Picture");
  spriteObject->transform().SetPosition({1, 1, 3});
  spriteObject->transform().SetLocalScale({2, 2, 1});
  auto* renderer = spriteObject->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = &picture;
  auto* tracker = CreateWith<WorldPointTracker>("Tracker");
  tracker->sprite = renderer;
  tracker->corner = WorldPointTracker::Corner::bot_left;
  Step();
  ExpectNear(tracker->startPosition, {-1, 0, 3});
  spriteObject->transform().SetPosition({3, 0, 3});
  Step();
  spriteObject->transform().SetPosition({0, 2, 3});
  Step();
  ExpectNear(tracker->worldPosition, {-2, 1, 3});
  ExpectNear(tracker->maxMovement, {2, 1, 0});
  ExpectNear(tracker->minMovement, {-1, -1, 0});
}

}  // namespace
}  // namespace level_testing
