/*
 * Checks how the camera converts between world, screen and viewport space, how the main camera is
 * chosen and the list of cameras ordered, and what a copy does with camera references. Expected
 * values are worked out by hand from the orthographic size, which is half the view height in world
 * units, and from the screen's width over height. Since the screen size feeds the conversions, the
 * tests that convert points set it before making a camera. The z of a screen or viewport point is
 * a distance along the view axis in world units, so it is carried through unscaled.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/registration.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// Conversions go through pixel scales of a thousand: a milli-unit is the honest tolerance.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  // The qualifier reaches the shared helper; without it the name would find this wrapper itself.
  testing::ExpectNear(actual, expected, tolerance);
}

class CameraTest : public testing::EngineFixture {
 protected:
  // A main camera's object is tagged before the component is added, so the camera is never there
  // untagged.
  Camera* MakeCamera(const std::string& name, Vector3 pos, float size, bool main = false) {
    SceneObject* o = Create(name);
    o->transform().SetPosition(pos);
    if (main) o->SetTag(Camera::kMainCameraTag);
    auto* cam = o->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
  }
};

TEST_F(CameraTest, ConversionsUnderAMovedAndZoomedCamera) {
  struct ScreenCase {
    int w, h;
  } screens[] = {{1920, 1080}, {1024, 768}};
  for (const ScreenCase& s : screens) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    Screen::SetSize(s.w, s.h);
    Camera* cam = MakeCamera("cam", {3, -2, Camera::kDefaultZ}, 3.9f);
    // Half the view width is half the height times the aspect: 3.9 * 16 / 9 = 6.933 on the wide
    // screen and 3.9 * 4 / 3 = 5.2 on the other, which puts the left edge at x = -3.933 or -2.2.
    const float halfW = 3.9f * float(s.w) / float(s.h);
    EXPECT_FLOAT_EQ(cam->aspect(), float(s.w) / float(s.h));

    // Corners and centre of the screen at the distance of the z = 0 plane.
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {3 - halfW, -2 - 3.9f, 0});
    ExpectNear(cam->ScreenToWorldPoint({float(s.w), float(s.h), 10}), {3 + halfW, -2 + 3.9f, 0});
    ExpectNear(cam->ScreenToWorldPoint({s.w / 2.0f, s.h / 2.0f, 12}), {3, -2, 2});
    // The filler point (1, 1, 1) and the screen centre at a depth.
    ExpectNear(cam->ViewportToWorldPoint({1, 1, 1}), {3 + halfW, 1.9f, -9});
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 7}), {3, -2, -3});
    ExpectNear(cam->ScreenToViewportPoint({s.w * 0.25f, s.h * 0.75f, 0}), {0.25f, 0.75f, 0});

    // Round trips: world -> screen -> world and screen -> world -> screen, with z the distance.
    const Vector3 worlds[] = {{0, 0, 0}, {7.5f, 1.25f, 4}, {-4, -5, -9}};
    for (const Vector3& w : worlds) {
      const Vector3 screen = cam->WorldToScreenPoint(w);
      // The distance is the point's z less the camera's: the last point, at z = -9, is 1 in front
      // of the camera at -10.
      EXPECT_NEAR(screen.z, w.z - Camera::kDefaultZ, 1e-4f);
      ExpectNear(cam->ScreenToWorldPoint(screen), w);
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(w)), w);
    }
    const Vector3 screenPoint{100, 700, 10};
    // The tolerance is in pixels here. With 1080 pixels over 7.8 units, a world error grows about
    // 138 times on the way back to the screen.
    ExpectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screenPoint)), screenPoint, 1e-2f);

    // Zooming in halves the world span of the screen around the same centre.
    cam->orthographicSize = 1.95f;
    ExpectNear(cam->ScreenToWorldPoint({0, 0, 10}), {3 - halfW / 2, -2 - 1.95f, 0});
    // The next screen size makes a camera of its own, so this one must go first.
    DestroyImmediate(&cam->gameObject());
  }
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAlongTheViewAxis) {
  Screen::SetSize(1920, 1080);
  Camera* cam = MakeCamera("cam", {1, 1, -10}, 5);
  // Pixel (960, 540) is the screen centre, so the ray shares the camera's x and y and only its z
  // moves on, by the near clip distance.
  const Ray ray = cam->ScreenPointToRay({960, 540, 0});
  ExpectNear(ray.origin, {1, 1, -10 + cam->nearClipPlane});
  ExpectNear(ray.direction, {0, 0, 1});
  // The point at -camZ along the ray.
  ExpectNear(ray.GetPoint(10), {1, 1, cam->nearClipPlane});
}

TEST_F(CameraTest, ATurnedCameraMapsScreenRightToItsOwnRightAxis) {
  Screen::SetSize(1000, 1000);
  Camera* cam = MakeCamera("cam", {0, 0, -10}, 5);
  // A quarter turn about z points the camera's right axis along world +y. The middle of the right
  // screen edge is 5 units along that axis, so it lands at (0, 5, 0), not at (5, 0, 0).
  cam->transform().SetEulerAngles({0, 0, 90});
  ExpectNear(cam->ScreenToWorldPoint({1000, 500, 10}), {0, 5, 0});
  ExpectNear(cam->WorldToScreenPoint({0, 5, 0}), {1000, 500, 10});
}

TEST_F(CameraTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  Camera* other = MakeCamera("other", {0, 0, -10}, 5);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* main = MakeCamera("main", {0, 0, -10}, 5, true);
  Camera* spare = MakeCamera("spare main", {0, 0, -10}, 5, true);
  // Both tagged cameras are enabled at this point, and the one made first is returned.
  EXPECT_EQ(Camera::main(), main);
  main->SetEnabled(false);
  EXPECT_EQ(Camera::main(), spare);
  // Deactivating the object takes its camera out of the choice just as disabling the component
  // does.
  spare->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  main->SetEnabled(true);
  EXPECT_EQ(Camera::main(), main);
  DestroyImmediate(&main->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);

  other->depth = 2;
  Camera* low = MakeCamera("low", {0, 0, -10}, 5);
  low->depth = -1;
  // Only two cameras count, since one tagged camera is destroyed and the other's object is still
  // inactive. The camera made last comes first because the list rises by depth, -1 before 2.
  const auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], low);
  EXPECT_EQ(all[1], other);
}

TEST_F(CameraTest, FieldsAreRegisteredAndCopiedWithTheirStack) {
  const TypeInfo* t = TypeRegistry::Find("Camera");
  ASSERT_NE(t, nullptr);
  for (const char* f : {"orthographicSize", "depth", "cullingMask", "backgroundColor", "nearClipPlane",
                        "farClipPlane", "renderType", "cameraStack", "targetTexture"})
    EXPECT_NE(t->FindField(f), nullptr) << f;

  Camera* base = MakeCamera("rig", {0, 0, -10}, 4);
  auto* overlay = Create("overlay", &base->gameObject())->AddComponent<Camera>();
  overlay->renderType = CameraRenderType::Overlay;
  base->cameraStack.push_back(overlay);
  base->cullingMask = 1 << 5;
  // The texture is not part of the copied hierarchy, so the copy must keep pointing at this very
  // object. The overlay is a child of the copied object, so the reference to it has to be
  // redirected.
  RenderTexture texture;
  base->targetTexture = &texture;

  SceneObject* copy = Instantiate(base->gameObject());
  auto* copied = copy->GetComponent<Camera>();
  EXPECT_EQ(copied->orthographicSize, 4);
  EXPECT_EQ(copied->cullingMask, 1 << 5);
  EXPECT_EQ(copied->targetTexture.get(), &texture);
  ASSERT_EQ(copied->cameraStack.size(), 1u);
  // The stack points at the copy's own overlay.
  EXPECT_EQ(copied->cameraStack[0].get(), copy->transform().GetChild(0)->gameObject().GetComponent<Camera>());
  EXPECT_EQ(copied->cameraStack[0]->renderType, CameraRenderType::Overlay);
}

}  // namespace
}  // namespace engine
