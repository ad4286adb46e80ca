/*
 * Checks what renderers and materials work out from their fields: the colour drawn, the box filled
 * and the order of drawing. The tests create renderers in the fixture's scene, set fields directly
 * and compare the derived values, so the expected numbers follow from the shared sprite or from
 * values set in the test itself. Warnings are checked by counting matching entries in the
 * fixture's log.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/scene_object.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_order.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class RendererTest : public testing::EngineFixture {
 protected:
  Sprite sprite{"box"};
  RendererTest() {
    // 200 by 100 pixels at 100 pixels per unit is 2 by 1 world units, so the unscaled box has half
    // extents of 1 and 0.5. The bounds tests below build on these numbers.
    sprite.size = {200, 100};
    sprite.pixelsPerUnit = 100;
  }
};

// A sprite renderer sets every field itself: made over memory of zeros or of ones, it is the same.
TEST_F(RendererTest, ASpriteRendererMadeOverAnyMemoryHasTheSameFields) {
  const Value zeros = testing::FieldsMadeOver<SpriteRenderer>(0x00);
  EXPECT_EQ(zeros, testing::FieldsMadeOver<SpriteRenderer>(0xff));
  auto* made = CreateWith<SpriteRenderer>("made");
  EXPECT_EQ(zeros, ObjectFieldsToValue(*made));
  EXPECT_EQ(made->sortingLayerName, "Default");
}

TEST_F(RendererTest, SharedMaterialColourChangeShowsOnEveryRendererUsingIt) {
  Material zone("ZoomZone0");
  auto* a = CreateWith<SpriteRenderer>("a");
  auto* b = CreateWith<SpriteRenderer>("b");
  auto* own = CreateWith<SpriteRenderer>("own");
  // Both renderers point at the same material object, so later writes to zone reach both, while
  // own has no part in it and stays white.
  a->sharedMaterial = b->sharedMaterial = &zone;
  a->color = {1, 0.5f, 0.5f, 1};

  zone.color = {0.8f, 0.6f, 0.4f, 1};
  zone.SetAlpha(0.25f);  // a fade writes the alpha only
  EXPECT_EQ(zone.color, Color(0.8f, 0.6f, 0.4f, 0.25f));
  // The drawn colour is the renderer's colour times the material's, channel by channel: 1 * 0.8,
  // 0.5 * 0.6 = 0.3, 0.5 * 0.4 = 0.2 and alpha 1 * 0.25.
  EXPECT_EQ(a->drawColor(), Color(0.8f, 0.3f, 0.2f, 0.25f));
  EXPECT_EQ(b->drawColor(), Color(0.8f, 0.6f, 0.4f, 0.25f));
  EXPECT_EQ(own->drawColor(), Color::white());
  // The renderer keeps its own colour; an alpha write keeps its red, green and blue.
  a->SetAlpha(0.5f);
  EXPECT_EQ(a->color, Color(1, 0.5f, 0.5f, 0.5f));
}

TEST_F(RendererTest, MaterialPropertiesByName) {
  Material blur("Blur");
  RenderTexture target;
  blur.SetColor("_TintColor", {0.1f, 0.2f, 0.3f, 0});
  blur.SetTexture("_RenTex", &target);
  blur.SetFloat("_Size", 2);
  // This name reaches the material's color field, which is why the value is read back through
  // blur.color below.
  blur.SetColor("_Color", {0, 0, 1, 1});
  EXPECT_EQ(blur.GetColor("_TintColor"), Color(0.1f, 0.2f, 0.3f, 0));
  EXPECT_EQ(blur.GetTexture("_RenTex"), &target);
  EXPECT_EQ(blur.GetFloat("_Size"), 2.0f);
  EXPECT_EQ(blur.color, Color(0, 0, 1, 1));
  EXPECT_TRUE(blur.HasProperty("_RenTex"));
  // Reading an unknown property gives 0 instead of failing, and leaves one warning.
  EXPECT_EQ(blur.GetFloat("_Missing"), 0.0f);
  EXPECT_EQ(log.CountContaining("has no property \"_Missing\"", LogLevel::Warning), 1);
}

TEST_F(RendererTest, SpriteBoundsFollowPivotSizeFlipAndTransform) {
  auto* r = CreateWith<SpriteRenderer>("r");
  EXPECT_EQ(r->bounds(), Bounds({0, 0, 0}, {0, 0, 0}));  // no sprite: a point
  r->sprite = &sprite;
  r->transform().SetPosition({1, 2, 3});
  r->transform().SetLocalScale({2, 2, 1});
  // The centred pivot puts the box's centre on the position, and the scale doubles the half
  // extents 1 and 0.5.
  EXPECT_EQ(r->bounds(), Bounds({1, 2, 3}, {2, 1, 0}));

  // The local centre is (0.5 - pivot) times the size: pivot 0 on a width of 2 gives x = 1, and
  // flipping mirrors that around the pivot to -1. Tiled mode measures the renderer's own size of 6
  // by 0.5 instead of the sprite's, giving a centre at x = 3 and half extents of 3 and 0.25.
  struct Case {
    Vector2 pivot;
    bool flipX;
    SpriteDrawMode mode;
    Bounds local;
  } cases[] = {
      {{0.5f, 0.5f}, false, SpriteDrawMode::Simple, {{0, 0, 0}, {1, 0.5f, 0}}},
      {{0, 0}, false, SpriteDrawMode::Simple, {{1, 0.5f, 0}, {1, 0.5f, 0}}},
      {{0, 0}, true, SpriteDrawMode::Simple, {{-1, 0.5f, 0}, {1, 0.5f, 0}}},
      {{0, 0.5f}, false, SpriteDrawMode::Tiled, {{3, 0, 0}, {3, 0.25f, 0}}},
  };
  r->size = {6, 0.5f};
  for (const Case& c : cases) {
    sprite.pivot = c.pivot;
    r->flipX = c.flipX;
    r->drawMode = c.mode;
    EXPECT_EQ(r->localBounds(), c.local);
  }
  // A quarter turn swaps the box's width and height in the world.
  sprite.pivot = {0.5f, 0.5f};
  // The last case leaves Tiled mode on, and the scale is still 2; both go back so that the box is
  // 2 by 1 again before the turn.
  r->drawMode = SpriteDrawMode::Simple;
  r->transform().SetLocalScale({1, 1, 1});
  r->transform().SetLocalEulerAngles({0, 0, 90});
  const Bounds w = r->bounds();
  EXPECT_NEAR(w.extents.x, 0.5f, 1e-5);
  EXPECT_NEAR(w.extents.y, 1.0f, 1e-5);
  // The turned box spans y from 1 to 3, so 2.9 lies inside; unturned it would end at 2.5.
  EXPECT_TRUE(w.Contains({1, 2.9f, 3}));
}

TEST_F(RendererTest, DrawOrderIsLayerThenOrderThenDepthThenSceneOrder) {
  // A layer's rank is its place in this list, with the first drawn first.
  engine().settings().sortingLayers = {"Default", "ZoomZone0", "UI"};
  auto make = [&](const char* n, const char* layer, int order, float z) {
    auto* r = CreateWith<SpriteRenderer>(n);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    r->transform().SetPosition({0, 0, z});
    return r;
  };
  auto* ui = make("ui", "UI", -5, 0);
  auto* zoneLow = make("zoneLow", "ZoomZone0", 0, 0);
  auto* zoneHigh = make("zoneHigh", "ZoomZone0", 1, 0);
  auto* far = make("far", "Default", 0, 10);
  auto* near = make("near", "Default", 0, -10);
  auto* tie = make("tie", "Default", 0, -10);
  auto* hidden = make("hidden", "Default", 0, 0);
  hidden->SetEnabled(false);
  auto* unknown = make("unknown", "NoSuchLayer", -1, 0);

  // The unknown layer counts as Default, where order -1 puts it first. At equal order the larger z
  // is drawn earlier, so far precedes near, and near and tie keep their scene order. The layer
  // outweighs the order, so ui comes last even at -5. The disabled renderer is left out.
  const std::vector<Renderer*> expected{unknown, far, near, tie, zoneLow, zoneHigh, ui};
  EXPECT_EQ(RenderOrder::Collect(scene()), expected);
  // Collecting again must not repeat the warning about the same layer.
  RenderOrder::Collect(scene());
  EXPECT_EQ(log.CountContaining("Unknown sorting layer \"NoSuchLayer\"", LogLevel::Warning), 1);
}

TEST_F(RendererTest, LineRendererPositionsAndWidths) {
  auto* line = CreateWith<LineRenderer>("line");
  line->startWidth = 0.2f;
  line->endWidth = 0.4f;
  line->SetPositionCount(2);
  line->SetPosition(0, {0, 0, 0});
  line->SetPosition(1, {4, 2, 0});
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(line->GetPosition(1), Vector3(4, 2, 0));
  EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.3f);
  EXPECT_THROW(line->SetPosition(2, {}), std::out_of_range);
  EXPECT_THROW(line->GetPosition(-1), std::out_of_range);
  // The points span (0, 0) to (4, 2), giving centre (2, 1) and half extents (2, 1). Each side then
  // grows by half the larger width, 0.4 / 2 = 0.2.
  EXPECT_EQ(line->bounds(), Bounds({2, 1, 0}, {2.2f, 1.2f, 0}));
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0);
}

TEST_F(RendererTest, MasksAndMeshesAreRenderersWithTheirOwnBoxes) {
  auto* mask = CreateWith<SpriteMask>("mask");
  mask->sprite = &sprite;
  mask->transform().SetPosition({1, 0, 0});
  EXPECT_EQ(mask->bounds(), Bounds({1, 0, 0}, {1, 0.5f, 0}));
  auto* text = CreateWith<MeshRenderer>("text");
  text->localBounds = Bounds({0, 0, 0}, {2, 1, 0});
  text->transform().SetLocalScale({0.5f, 0.5f, 1});
  // The mesh's box is set by hand, and the transform's scale halves it from (2, 1) to (1, 0.5).
  EXPECT_EQ(text->bounds(), Bounds({0, 0, 0}, {1, 0.5f, 0}));
}

}  // namespace
}  // namespace engine
