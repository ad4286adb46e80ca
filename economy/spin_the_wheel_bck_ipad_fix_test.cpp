/*
 * Checks the lowered position over several screen sizes, with a fresh engine for each, by adding
 * the component to an element and reading back where it put it.
 */
#include "economy/spin_the_wheel_bck_ipad_fix.h"

#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/rect_transform.h"

namespace {

using BckiPadFixTest = engine::testing::EngineFixture;

TEST_F(BckiPadFixTest, TheElementIsLoweredOnScreensOfAspectOneAndAHalfOrLess) {
  struct Case {
    int width, height;
    bool camera;
    float y;
  };
  // 1500x1000 is exactly 1.5 and still lowered, 1024x768 is about 1.33, and 1600x1000 is 1.6 and
  // stays. The last case has the lowered size but no camera.
  const Case cases[] = {{1500, 1000, true, -150}, {1024, 768, true, -150}, {1600, 1000, true, 0},
                        {1920, 1080, true, 0},    {1500, 1000, false, 0}};
  for (const Case& c : cases) {
    RestartEngine();
    engine::Screen::SetSize(c.width, c.height);
    if (c.camera) {
      engine::SceneObject* camera = Create("Main Camera");
      camera->SetTag("MainCamera");
      camera->AddComponent<engine::Camera>();
    }
    engine::SceneObject* element = Create("Background");
    auto& rect = engine::RectTransform::Of(*element);
    // Starting away from both possible results shows that x and y are really written.
    rect.SetAnchoredPosition({40, 40});
    element->AddComponent<SpinTheWheelBckiPadFix>();
    EXPECT_EQ(rect.anchoredPosition().x, 0) << c.width << "x" << c.height;
    EXPECT_EQ(rect.anchoredPosition().y, c.y) << c.width << "x" << c.height;
  }
  engine::Screen::SetSize(1920, 1080);
}

}  // namespace
