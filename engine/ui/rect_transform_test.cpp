/*
 * Checks rectangles, canvas scaling and the grid layout on real scene objects under a canvas, on a
 * screen that starts at 1920 by 1080. Each test sets up its objects, lets the canvas update where
 * sizes depend on it, and compares world rectangles or sizes with values worked out by hand.
 */
#include "engine/ui/rect_transform.h"

#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"

namespace engine {
namespace {

class RectTransformTest : public testing::EngineFixture {
 protected:
  // Updates at once, so that the canvas has its size before children are placed in it and a test
  // can read world rectangles without a Step.
  SceneObject* MakeCanvas() {
    SceneObject* c = Create("Canvas");
    c->AddComponent<Canvas>();
    Canvas::ForceUpdateCanvases();
    return c;
  }
};

TEST_F(RectTransformTest, StretchedPanelWithOffsetsMovesItsEdges) {
  SceneObject* canvas = MakeCanvas();
  auto& panel = RectTransform::Of(*Create("Panel", canvas));
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  panel.SetSizeDelta({0, 0});
  panel.SetAnchoredPosition({0, 0});
  EXPECT_EQ(panel.worldRect(), (UiRect{0, 0, 1920, 1080}));
  // Left edge in by 100, right edge in by 50, top and bottom 0.
  panel.SetOffsetMin({100, 0});
  panel.SetOffsetMax({-50, 0});
  EXPECT_EQ(panel.worldRect(), (UiRect{100, 0, 1770, 1080}));
  EXPECT_EQ(panel.offsetMin(), (Vector2{100, 0}));
  EXPECT_EQ(panel.offsetMax(), (Vector2{-50, 0}));
  // The anchors span the whole parent, so the size delta is the negative sum of both insets: -100
  // - 50 = -150.
  EXPECT_EQ(panel.sizeDelta(), (Vector2{-150, 0}));
  EXPECT_FLOAT_EQ(panel.rect().width, 1770);
}

TEST_F(RectTransformTest, AnchoredPositionAndTransformStayInStep) {
  SceneObject* canvas = MakeCanvas();
  auto& box = RectTransform::Of(*Create("Box", canvas));
  box.SetAnchorMin({0, 1});
  box.SetAnchorMax({0, 1});
  box.SetPivot({0, 1});
  box.SetSizeDelta({200, 100});
  box.SetAnchoredPosition({10, -20});
  // World y runs upward, so the lower edge is the screen height less the offset of 20 and the
  // height of 100, which is 960.
  EXPECT_EQ(box.worldRect(), (UiRect{10, 1080 - 20 - 100, 200, 100}));
  // Moving the transform moves the anchored position.
  box.transform().Translate({5, 5, 0});
  EXPECT_EQ(box.anchoredPosition(), (Vector2{15, -15}));
  // A resized screen keeps the box at the upper left corner after the next canvas update.
  Screen::SetSize(1000, 500);
  Step();
  EXPECT_EQ(box.worldRect(), (UiRect{15, 500 - 15 - 100, 200, 100}));
}

TEST_F(RectTransformTest, CanvasScalerMatchesWidthOrHeight) {
  SceneObject* canvas = MakeCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {2688, 1242};
  Screen::SetSize(1344, 1242);
  // Width alone gives 1344 / 2688 = 0.5 and height alone 1242 / 1242 = 1. Halfway is their
  // geometric mean, the square root of 0.5, not the average 0.75.
  struct Case {
    float match, factor;
  } cases[] = {{0, 0.5f}, {1, 1.0f}, {0.5f, 0.70710678f}};
  for (const Case& c : cases) {
    scaler->matchWidthOrHeight = c.match;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(canvas->GetComponent<Canvas>()->scaleFactor, c.factor, 1e-5) << c.match;
    EXPECT_NEAR(RectTransform::Of(*canvas).rect().width, 1344 / c.factor, 1e-2) << c.match;
  }
}

TEST_F(RectTransformTest, GridSizesItsContentByTheEndOfTheFrame) {
  SceneObject* canvas = MakeCanvas();
  SceneObject* gridObj = Create("Grid", canvas);
  auto& rt = RectTransform::Of(*gridObj);
  // The width starts at 0, so the 340 expected below can only come from the fitter. The height of
  // 300 leaves 40 spare under three rows, which need 260.
  rt.SetSizeDelta({0, 300});
  auto* grid = gridObj->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 80};
  grid->spacing = {20, 10};
  grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
  grid->constraintCount = 3;
  grid->startAxis = GridLayoutGroup::Axis::Vertical;
  gridObj->AddComponent<ContentSizeFitter>()->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 7; ++i) RectTransform::Of(*Create("Cell" + std::to_string(i), gridObj));
  Step();
  // Seven cells in columns of three: three columns.
  EXPECT_FLOAT_EQ(rt.sizeDelta().x, 3 * 100 + 2 * 20);
  // Cell 4 sits in the second column, second row.
  auto& cell4 = RectTransform::Of(gridObj->transform().GetChild(4)->gameObject());
  const UiRect g = rt.worldRect();
  // Index 4 filled downward in threes is row 4 % 3 = 1 and column 4 / 3 = 1, so it lies 100 + 20
  // to the right and 80 + 10 down.
  EXPECT_EQ(cell4.worldRect(), (UiRect{g.x + 120, g.y + g.height - 90 - 80, 100, 80}));
}

}  // namespace
}  // namespace engine
