/*
 * Checks four small visual components, each on an object of its own: a spinner, a camera that
 * copies another's zoom, an object that destroys itself after a delay, and one that resets its
 * local x on enabling. Time passes only through Step and RunFor.
 */
#include "presentation/simple_rotate.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/testing/engine_fixture.h"
#include "presentation/auto_destroy_game_object.h"
#include "presentation/orto_follow_camera.h"
#include "presentation/reset_position_on_enable.h"

namespace {

using engine::testing::ExpectNear;

class SmallVisualComponentsTest : public engine::testing::EngineFixture {};

TEST_F(SmallVisualComponentsTest, ASpinnerTurnsAboutItsForwardAxisByGameTime) {
  auto* spin = CreateWith<SimpleRotate>("Spinner");
  RunFor(1);
  // The default speed is 10 degrees per second, run for one second.
  EXPECT_NEAR(spin->transform().eulerAngles().z, 10, 1e-3);
  spin->speed = -90;
  engine::Time::SetTimeScale(0.5f);
  RunFor(1);
  // Half a second of game time at -90 turns it by -45, from 10 to -35, which reads as 325.
  EXPECT_NEAR(spin->transform().eulerAngles().z, 325, 1e-3);
  // The scale is set through a static call, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1);
}

TEST_F(SmallVisualComponentsTest, AFollowingCameraCopiesTheZoomEveryFrame) {
  auto* followed = CreateWith<engine::Camera>("Main");
  auto* follow = CreateWith<OrtoFollowCamera>("Overlay");
  // Added before the first Step, because Start looks for the camera only once.
  auto* own = follow->gameObject().AddComponent<engine::Camera>();
  follow->cameraToFollow = followed;
  followed->orthographicSize = 7;
  Step();
  EXPECT_EQ(follow->thisCamera.get(), own);
  EXPECT_FLOAT_EQ(own->orthographicSize, 7);
  followed->orthographicSize = 3.5f;
  Step();
  EXPECT_FLOAT_EQ(own->orthographicSize, 3.5f);
}

TEST_F(SmallVisualComponentsTest, AnAutoDestroyedObjectGoesAfterItsTime) {
  auto* doomed = CreateWith<AutoDestroyGameObject>("Puff");
  doomed->destroyAfterSeconds = 0.5f;
  // A Ref turns empty when its object is destroyed, so it can still be tested afterwards.
  engine::Ref<engine::SceneObject> object = &doomed->gameObject();
  RunFor(0.25);
  EXPECT_TRUE(object);
  // Brings the total to 0.75 seconds, past the 0.5 set above.
  RunFor(0.5);
  EXPECT_FALSE(object);
}

TEST_F(SmallVisualComponentsTest, EnablingPutsTheLocalXBackToZero) {
  engine::SceneObject* parent = Create("Parent");
  // With the parent at x 5, a reset of the world x would leave a local x of -5 and fail.
  parent->transform().SetPosition({5, 0, 0});
  auto* reset = CreateWith<ResetPositionOnEnable>("Strip", parent);
  reset->transform().SetLocalPosition({3, 4, 5});
  reset->gameObject().SetActive(false);
  reset->gameObject().SetActive(true);
  ExpectNear(reset->transform().localPosition(), {0, 4, 5});
  reset->transform().SetLocalPosition({-2, 4, 5});
  // Switching only the component off and on must reset x too, not just switching the object.
  reset->SetEnabled(false);
  reset->SetEnabled(true);
  ExpectNear(reset->transform().localPosition(), {0, 4, 5});
}

}  // namespace
