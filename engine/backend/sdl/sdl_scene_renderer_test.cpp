#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <source_location>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/backend/sdl/sdl_painter.h"
#include "engine/backend/sdl/sdl_scene_renderer.h"
#include "engine/core/paths.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"

namespace engine::sdl {
namespace {

struct Rgba {
  int r, g, b, a;
};

// The scene drawn by the software renderer into a 200 x 100 picture: the main camera at the
// origin with orthographic size 5, so a world unit is 10 pixels and the world origin is the
// pixel (100, 50) (counted from the top left).
class SdlSceneRendererTest : public testing::EngineFixture {
 protected:
  static constexpr int kWidth = 200, kHeight = 100;

  SdlSceneRendererTest() {
    Screen::SetSize(kWidth, kHeight);
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    fonts = SdlFonts::Open();
    if (fonts) FontMetrics::Install(fonts);
    drawer = std::make_unique<SdlSceneRenderer>(sdl, fonts.get());
    engine().settings().sortingLayers = {"Back", "Default", "Front"};
    SceneObject* cam = Create("Main Camera");
    cam->SetTag(Camera::kMainCameraTag);
    cam->transform().SetPosition({0, 0, Camera::kDefaultZ});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::black();
  }
  ~SdlSceneRendererTest() override {
    drawer.reset();
    FontMetrics::Install(nullptr);
    fonts.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    Paths::SetContentFolder({});
  }

  void Draw() {
    Step();
    drawer->Draw(scene(), kWidth, kHeight);
  }
  // A pixel, counted from the top left.
  Rgba At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
  }
  // The pixel of a world point.
  Rgba AtWorld(float x, float y) const { return At(int(100 + x * 10), int(50 - y * 10)); }

  // A sprite renderer showing a `w` x `h` unit box of a colour at (x, y, z).
  SpriteRenderer* BoxAt(const std::string& name, float x, float y, Color color, float w = 2, float h = 2, float z = 0) {
    auto sprite = std::make_unique<Sprite>(name);
    sprite->size = {w * 100, h * 100};
    sprite->color = color;
    SceneObject* o = Create(name);
    o->transform().SetPosition({x, y, z});
    auto* r = o->AddComponent<SpriteRenderer>();
    r->sprite = sprite.get();
    sprites.push_back(std::move(sprite));
    return r;
  }

  // A UI object under `parent` with a rectangle of `size` centred on the parent's.
  SceneObject* UiObject(const std::string& name, SceneObject* parent, Vector2 size) {
    SceneObject* o = Create(name, parent);
    RectTransform::Of(*o).SetSizeDelta(size);
    return o;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::shared_ptr<SdlFonts> fonts;
  std::unique_ptr<SdlSceneRenderer> drawer;
  Camera* camera = nullptr;
  std::vector<std::unique_ptr<Sprite>> sprites;
};

void ExpectColor(Rgba actual, Rgba expected, int tolerance = 2,
                 std::source_location where = std::source_location::current()) {
  SCOPED_TRACE(::testing::Message() << "checked at line " << where.line());
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

// A picture red on its left half and blue on its right half, saved as a PNG.
void WritePicture(const std::filesystem::path& path, int w = 16, int h = 8) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<uint8_t*>(picture->pixels) + y * picture->pitch + x * 4;
      const bool left = x < w / 2;
      p[0] = left ? 255 : 0;
      p[1] = 0;
      p[2] = left ? 0 : 255;
      p[3] = 255;
    }
  IMG_SavePNG(picture, path.string().c_str());
  SDL_FreeSurface(picture);
}

constexpr Rgba kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255};

TEST_F(SdlSceneRendererTest, SpritesDrawBySortingLayerThenOrderThenDepthThenSceneOrder) {
  SpriteRenderer* red = BoxAt("Red", 0, 0, {1, 0, 0, 1});
  SpriteRenderer* green = BoxAt("Green", 0, 0, {0, 1, 0, 1});
  SpriteRenderer* blue = BoxAt("Blue", 0, 0, {0, 0, 1, 1});
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kBlue);  // equal keys: the later in the scene on top
  ExpectColor(AtWorld(5, 0), kBlack);      // the camera's background

  red->sortingOrder = 1;
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kRed);
  green->sortingLayerName = "Front";
  green->sortingOrder = -10;
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kGreen);
  green->sortingLayerName = "Default";
  green->sortingOrder = 1;
  red->transform().SetPosition({0, 0, 3});  // same layer and order: the farther one goes under
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kGreen);

  blue->sortingOrder = 5;
  blue->color = {1, 1, 1, 0.5f};  // half over green
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), {0, 128, 128, 255}, 3);
  auto material = std::make_unique<Material>("Fade");
  material->color = {1, 1, 1, 0};  // a shared material's colour multiplies in
  blue->sharedMaterial = material.get();
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kGreen);
}

TEST_F(SdlSceneRendererTest, ASpriteWithoutAnImageIsABoxLabelledWithItsObjectsName) {
  BoxAt("Door", 0, 0, {1, 1, 1, 1}, 8, 6);
  auto missing = BoxAt("Key", -8, 0, {0, 0, 1, 1}, 2, 2);
  sprites.back()->image = "pictures/key.png";
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  Draw();
  Draw();
  // The label is dark ink in the middle of the white box; the box's corners stay white.
  int ink = 0;
  for (int x = 80; x < 120; ++x)
    for (int y = 40; y < 60; ++y) ink += At(x, y).r < 100 ? 1 : 0;
  EXPECT_GT(ink, 10);
  ExpectColor(AtWorld(-3, 2.5f), {255, 255, 255, 255});
  // A missing image file is reported once, and the sprite is drawn as its box.
  EXPECT_EQ(log.CountContaining("Image file missing: pictures/key.png (sprite 'Key')"), 1);
  ExpectColor(AtWorld(-8.5f, 0.5f), kBlue);
  (void)missing;
}

TEST_F(SdlSceneRendererTest, ImagesComeFromTheContentFolderTintedAndMirroredByTheFlips) {
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  WritePicture(content.path() / "pic.png");
  SpriteRenderer* r = BoxAt("Picture", 0, 0, {1, 1, 1, 1}, 8, 4);
  sprites.back()->image = "pic.png";
  Draw();
  ExpectColor(AtWorld(-3, 0), kRed, 40);
  ExpectColor(AtWorld(3, 0), kBlue, 40);
  r->flipX = true;
  Draw();
  ExpectColor(AtWorld(-3, 0), kBlue, 40);
  ExpectColor(AtWorld(3, 0), kRed, 40);
  r->color = {0, 1, 1, 1};  // tint: the red side goes black
  Draw();
  ExpectColor(AtWorld(3, 0), kBlack, 40);
  EXPECT_FALSE(log.Contains("Image file"));
}

TEST_F(SdlSceneRendererTest, TiledSpritesRepeatTheirPicture) {
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  WritePicture(content.path() / "pic.png");
  SpriteRenderer* r = BoxAt("Tiles", 0, 0, {1, 1, 1, 1}, 4, 2);  // one tile is 4 x 2 units
  sprites.back()->image = "pic.png";
  r->drawMode = SpriteDrawMode::Tiled;
  r->size = {12, 2};  // three tiles side by side, from x = -6 to 6
  Draw();
  for (float x : {-5.5f, -1.5f, 2.5f}) ExpectColor(AtWorld(x, 0), kRed, 40);
  for (float x : {-2.5f, 1.5f, 5.5f}) ExpectColor(AtWorld(x, 0), kBlue, 40);
}

// A vector picture of `w` x `h` pixels, red on its left half and blue on its right half.
std::string SplitSvg(int w, int h) {
  const std::string half = std::to_string(w / 2);
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" viewBox=\"0 0 " + std::to_string(w) + " " + std::to_string(h) + "\">" +
         "<rect x=\"0\" y=\"0\" width=\"" + half + "\" height=\"" + std::to_string(h) + "\" fill=\"#ff0000\"/>" +
         "<rect x=\"" + half + "\" y=\"0\" width=\"" + half + "\" height=\"" + std::to_string(h) +
         "\" fill=\"#0000ff\"/></svg>";
}

TEST_F(SdlSceneRendererTest, VectorPicturesAreRasterisedAtTheSizeTheyAreDrawnSoEdgesStaySharp) {
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  // Authored at 10 x 5 pixels, drawn 8 x 4 units = 80 x 40 pixels: stretching a 10-pixel raster
  // would blur the red-blue edge over some eight pixels.
  content.Write("split.svg", SplitSvg(10, 5));
  BoxAt("Vector", 0, 0, {1, 1, 1, 1}, 8, 4);
  sprites.back()->image = "split.svg";
  sprites.back()->size = {10, 5};
  sprites.back()->pixelsPerUnit = 1.25f;
  // The same picture as a UI image 40 x 20 pixels, at the top left of the screen.
  auto uiSprite = std::make_unique<Sprite>("Vector UI");
  uiSprite->image = "split.svg";
  uiSprite->size = {10, 5};
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* icon = UiObject("Icon", canvas, {40, 20});
  RectTransform::Of(*icon).SetAnchoredPosition({-70, 35});  // x 10..50, y 5..25 from the top
  icon->AddComponent<Image>()->sprite = uiSprite.get();
  Draw();
  ExpectColor(At(97, 50), kRed, 8);  // 3 pixels left of the edge at x = 100
  ExpectColor(At(102, 50), kBlue, 8);
  ExpectColor(At(62, 50), kRed, 8);
  ExpectColor(At(137, 50), kBlue, 8);
  ExpectColor(At(28, 15), kRed, 8);
  ExpectColor(At(32, 15), kBlue, 8);

  // The file is read once: with it gone, the picture drawn at a new size is made from the bytes
  // already read.
  std::filesystem::remove(content.path() / "split.svg");
  camera->orthographicSize = 2.5f;  // twice as large: 160 x 80 pixels, the edge still at x = 100
  Draw();
  ExpectColor(At(97, 50), kRed, 8);
  ExpectColor(At(103, 50), kBlue, 8);
  EXPECT_FALSE(log.Contains("Image file")) << log.Dump();
}

TEST_F(SdlSceneRendererTest, AVectorPictureThatCannotBeReadIsReportedOnceAndDrawnAsItsBox) {
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  content.Write("broken.svg", "this is not a picture");
  BoxAt("Broken", 0, 0, {0, 1, 0, 1}, 8, 4);
  sprites.back()->image = "broken.svg";
  Draw();
  camera->orthographicSize = 2.5f;  // another size: not tried again
  Draw();
  ExpectColor(AtWorld(-1.5f, 1.5f), kGreen);
  EXPECT_EQ(log.CountContaining("Image file broken.svg (sprite 'Broken') cannot be read"), 1) << log.Dump();
}

TEST_F(SdlSceneRendererTest, AVectorPictureIsRasterisedOncePerFileAndSizeForTheRun) {
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  content.Write("split.svg", SplitSvg(10, 5));
  SpriteRenderer* shown = BoxAt("Vector", -5, 0, {1, 1, 1, 1}, 8, 4);
  sprites.back()->image = "split.svg";
  sprites.back()->size = {10, 5};
  sprites.back()->pixelsPerUnit = 1.25f;
  Draw();
  EXPECT_EQ(drawer->painter().rasterisations(), 1);
  // Hidden for longer than a text is kept (a close-up left and entered again), then shown: the
  // size made before serves.
  shown->gameObject().SetActive(false);
  for (int frame = 0; frame < 600; ++frame) Draw();
  shown->gameObject().SetActive(true);
  Draw();
  EXPECT_EQ(drawer->painter().rasterisations(), 1);
  ExpectColor(AtWorld(-7, 0), kRed, 8);

  // The same file as a picture of another own size is another raster, at its size: its
  // edge stays sharp.
  BoxAt("Larger", 5, 0, {1, 1, 1, 1}, 8, 4);
  sprites.back()->image = "split.svg";
  sprites.back()->size = {80, 40};
  sprites.back()->pixelsPerUnit = 10;
  Draw();
  EXPECT_EQ(drawer->painter().rasterisations(), 2);
  ExpectColor(AtWorld(4.7f, 0), kRed, 8);
  ExpectColor(AtWorld(5.3f, 0), kBlue, 8);
}

TEST_F(SdlSceneRendererTest, AVectorPictureOverTheSizeOrElementLimitIsRefusedOnceAndDrawnAsItsBox) {
  testing::TempFolder content;
  Paths::SetContentFolder(content.path());
  // 10,000 rectangles (some 420 KB), and 3,000 small elements in a file well under the size limit.
  std::string rects, groups;
  for (int i = 0; i < 10000; ++i)
    rects += "<rect x=\"" + std::to_string(i % 100) + "\" y=\"" + std::to_string(i / 100) + "\" width=\"1\" height=\"1\"/>";
  for (int i = 0; i < 3000; ++i) groups += "<g/>";
  const auto svg = [](const std::string& body) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"100\">" + body + "</svg>";
  };
  content.Write("rects.svg", svg(rects));
  content.Write("groups.svg", svg(groups));
  BoxAt("Rects", -5, 0, {0, 1, 0, 1}, 4, 4);
  sprites.back()->image = "rects.svg";
  BoxAt("Groups", 5, 0, {0, 1, 0, 1}, 4, 4);
  sprites.back()->image = "groups.svg";
  Draw();
  ExpectColor(AtWorld(-6.5f, 1.5f), kGreen);  // a corner of the box, away from its label
  ExpectColor(AtWorld(3.5f, 1.5f), kGreen);
  camera->orthographicSize = 2.5f;  // another size: not tried again
  Draw();
  EXPECT_EQ(drawer->painter().rasterisations(), 0);
  EXPECT_EQ(log.CountContaining("Image file rects.svg (sprite 'Rects') is refused (" +
                                    std::to_string(svg(rects).size()) + " bytes, more than 262144); drawn as a box",
                                LogLevel::Warning),
            1)
      << log.Dump();
  EXPECT_EQ(log.CountContaining("Image file groups.svg (sprite 'Groups') is refused (3001 elements, more than 2000); "
                                "drawn as a box",
                                LogLevel::Warning),
            1)
      << log.Dump();
}

TEST(SdlPainterRasterTest, VectorPicturesAreMadeLargeEnoughForTheirDrawnSizeInFewSizes) {
  // The size made for a picture of 200 x 100 pixels when nothing is kept yet.
  struct Case {
    Vector2 drawn;
    std::pair<int, int> made;
  };
  const Case cases[] = {
      {{0, 0}, {200, 100}},         // drawn size unknown: its own
      {{200, 100}, {200, 100}},     // drawn at its own size
      {{216, 108}, {200, 100}},     // 8% larger (1080 pixels high for a 1000-pixel layout): its own
      {{230, 100}, {238, 119}},     // 15% larger: the next step, 2^(1/4)
      {{400, 100}, {400, 200}},     // the larger scale of the two sides counts
      {{144, 72}, {200, 100}},      // down to half its size: its own
      {{90, 45}, {100, 50}},        // smaller: the octave above, a half
      {{30, 15}, {50, 25}},         // a quarter
      {{40000, 20000}, {3200, 1600}},  // at most 16 times its size
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "drawn " << c.drawn.x << "x" << c.drawn.y);
    const int step = SdlPainter::MadeStep(SdlPainter::NeededStep({200, 100}, c.drawn));
    EXPECT_EQ(SdlPainter::RasterSize({200, 100}, step), c.made);
  }
  EXPECT_EQ(SdlPainter::RasterSize({1800, 720}, 8), std::make_pair(4096, 1639));  // at most 4096 a side
  EXPECT_EQ(SdlPainter::RasterSize({0, 100}, 0), std::make_pair(0, 0));

  // A size kept serves any need up to twice smaller, so a growing picture is made a few times:
  // from a 64th of its size to its own, seven sizes.
  EXPECT_TRUE(SdlPainter::Covers(0, 0));
  EXPECT_TRUE(SdlPainter::Covers(4, 0));
  EXPECT_FALSE(SdlPainter::Covers(5, 0));
  EXPECT_FALSE(SdlPainter::Covers(0, 1));
  std::vector<int> kept;
  for (float scale = 1.0f / 64; scale <= 1.0f; scale *= 1.05f) {
    const int needed = SdlPainter::NeededStep({200, 100}, {200 * scale, 100 * scale});
    if (std::none_of(kept.begin(), kept.end(), [&](int k) { return SdlPainter::Covers(k, needed); }))
      kept.push_back(SdlPainter::MadeStep(needed));
  }
  EXPECT_EQ(kept, (std::vector<int>{-24, -20, -16, -12, -8, -4, 0}));
}

TEST_F(SdlSceneRendererTest, SpriteMasksShowRenderersInsideOrOutsideThem) {
  SpriteRenderer* inside = BoxAt("I", -4, 0, {1, 0, 0, 1}, 6, 6);  // short labels, at the boxes' middles
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SpriteRenderer* outside = BoxAt("O", 4, 0, {0, 1, 0, 1}, 6, 6);
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  Draw();
  ExpectColor(AtWorld(-4, 0), kBlack);  // no mask: nothing is inside one
  ExpectColor(AtWorld(4, -2), kGreen);

  // One mask over the right half of the left box and the left half of the right one.
  auto maskSprite = std::make_unique<Sprite>("Window");
  maskSprite->size = {400, 200};
  SceneObject* m = Create("Mask");
  auto* mask = m->AddComponent<SpriteMask>();
  mask->sprite = maskSprite.get();
  m->transform().SetPosition({0, 0, 0});  // x -2..2, y -1..1
  Draw();
  ExpectColor(AtWorld(-1.5f, 0), kRed);
  ExpectColor(AtWorld(-4, 0), kBlack);
  ExpectColor(AtWorld(-1.5f, 2), kBlack);
  ExpectColor(AtWorld(1.5f, 0), kBlack);
  ExpectColor(AtWorld(4, -2), kGreen);
  ExpectColor(AtWorld(1.5f, 2), kGreen);

  mask->SetEnabled(false);  // a disabled mask lifts
  Draw();
  ExpectColor(AtWorld(-1.5f, 0), kBlack);
  ExpectColor(AtWorld(1.5f, 0), kGreen);
}

TEST_F(SdlSceneRendererTest, CamerasDrawTheirLayersAndTheOverlaysOfTheirStack) {
  camera->cullingMask = ~(1 << 8);
  camera->backgroundColor = {0, 0, 1, 1};
  SpriteRenderer* hidden = BoxAt("Hidden", 0, 0, {1, 0, 0, 1});
  hidden->gameObject().SetLayer(8);
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kBlue);  // not in the mask: the background shows

  SceneObject* o = Create("Overlay");
  o->transform().SetPosition({5, 0, Camera::kDefaultZ});  // sees the box 5 units to the left
  auto* overlay = o->AddComponent<Camera>();
  overlay->renderType = CameraRenderType::Overlay;
  overlay->cullingMask = 1 << 8;
  Draw();
  ExpectColor(AtWorld(0.5f, 0.5f), kBlue);  // an overlay outside any stack draws nothing
  camera->cameraStack.emplace_back(overlay);
  Draw();
  ExpectColor(AtWorld(-4.5f, 0.5f), kRed);
  ExpectColor(AtWorld(0.5f, 0.5f), kBlue);
}

TEST_F(SdlSceneRendererTest, ACameraDrawsIntoItsTargetTextureThatAMaterialShows) {
  auto target = std::make_unique<RenderTexture>(40, 20);
  SceneObject* o = Create("Mirror Camera");
  o->transform().SetPosition({50, 0, Camera::kDefaultZ});
  auto* mirror = o->AddComponent<Camera>();
  mirror->targetTexture = target.get();
  mirror->backgroundColor = {0, 1, 0, 1};
  BoxAt("Far", 50, 0, {1, 0, 0, 1}, 4, 4);  // only the mirror camera sees it

  auto material = std::make_unique<Material>("Screen");
  material->SetTexture("_MainTex", target.get());
  SpriteRenderer* screen = BoxAt("Screen", 0, 0, {1, 1, 1, 1}, 10, 5);
  screen->sharedMaterial = material.get();
  Draw();
  ExpectColor(AtWorld(0, 0), kRed, 40);   // the middle of the mirrored view
  ExpectColor(AtWorld(-4, 2), kGreen, 40);  // its background
  ExpectColor(AtWorld(-8, 0), kBlack);     // the main camera's own background
}

TEST_F(SdlSceneRendererTest, LineRenderersBlendWidthAndColourAlongTheLine) {
  SceneObject* o = Create("Wire");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions({{-8, 0, 0}, {8, 0, 0}});
  line->startWidth = 1;
  line->endWidth = 3;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  Draw();
  const Rgba left = AtWorld(-7, 0), right = AtWorld(7, 0);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 50);
  EXPECT_GT(right.b, 200);
  EXPECT_LT(right.r, 50);
  ExpectColor(AtWorld(-7, 1), kBlack);  // half a unit wide at the start
  EXPECT_GT(AtWorld(7, 1).b, 150);      // one and a half at the end
}

TEST_F(SdlSceneRendererTest, ScreenCanvasesDrawOverTheWorldInPixelsAndClipToTheirMasks) {
  BoxAt("Wall", 0, 0, {1, 0, 0, 1}, 20, 10);
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* panel = UiObject("Panel", canvas, {40, 20});
  panel->AddComponent<Image>()->color = {0, 1, 0, 1};
  panel->AddComponent<RectMask>();
  SceneObject* big = UiObject("Big", panel, {120, 60});  // clipped to the panel
  big->AddComponent<Image>()->color = {0, 0, 1, 1};
  Draw();
  ExpectColor(At(100, 50), kBlue);
  ExpectColor(At(100 + 30, 50), kRed);  // outside the panel: the wall
  ExpectColor(At(100, 50 + 20), kRed);

  big->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Draw();
  ExpectColor(At(100, 50), {0, 128, 128, 255}, 3);
}

TEST_F(SdlSceneRendererTest, AScrollViewShowsItsContentThroughItsViewportOnly) {
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* list = UiObject("List", canvas, {100, 60});  // x 50..150, y 20..80 from the top
  auto* scroll = list->AddComponent<ScrollView>();
  SceneObject* viewport = UiObject("Viewport", list, {60, 60});  // x 70..130
  SceneObject* content = UiObject("Content", viewport, {300, 40});
  content->AddComponent<Image>()->color = {0, 1, 0, 1};
  SceneObject* bar = UiObject("Bar", list, {100, 10});  // beside the viewport: not clipped by it
  RectTransform::Of(*bar).SetAnchoredPosition({0, -25});
  bar->AddComponent<Image>()->color = {0, 0, 1, 1};
  scroll->content = &RectTransform::Of(*content);
  scroll->viewport = &RectTransform::Of(*viewport);
  Draw();
  ExpectColor(At(100, 50), kGreen);
  ExpectColor(At(60, 50), kBlack);
  ExpectColor(At(140, 50), kBlack);
  ExpectColor(At(60, 75), kBlue);

  scroll->viewport = {};  // without a viewport the scroll view's own rectangle clips
  Draw();
  ExpectColor(At(60, 50), kGreen);
  ExpectColor(At(40, 50), kBlack);
}

TEST_F(SdlSceneRendererTest, ControlsThatCannotBeUsedAreGreyed) {
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* b = UiObject("Button", canvas, {60, 30});
  b->AddComponent<Image>()->color = {1, 1, 1, 1};
  auto* button = b->AddComponent<Button>();
  Draw();
  ExpectColor(At(100, 50), {255, 255, 255, 255});
  button->interactable = false;
  Draw();
  ExpectColor(At(100, 50), {100, 100, 100, 255}, 3);  // 0.78 grey at half alpha over black
}

TEST_F(SdlSceneRendererTest, FilledImagesShowTheirFilledPartOnly) {
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* o = UiObject("Bar", canvas, {100, 60});  // x 50..150, y 20..80 from the top
  auto* image = o->AddComponent<Image>();
  image->color = {0, 1, 0, 1};
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Horizontal;
  image->fillAmount = 0.5f;
  Draw();
  ExpectColor(At(60, 50), kGreen);
  ExpectColor(At(140, 50), kBlack);

  image->fillMethod = Image::FillMethod::Radial360;
  image->fillOrigin = 2;  // from the top, clockwise: a quarter is the upper right
  image->fillAmount = 0.25f;
  Draw();
  ExpectColor(At(130, 30), kGreen);
  ExpectColor(At(70, 30), kBlack);
  ExpectColor(At(130, 70), kBlack);
  ExpectColor(At(70, 70), kBlack);
  image->fillClockwise = false;  // the upper left
  Draw();
  ExpectColor(At(70, 30), kGreen);
  ExpectColor(At(130, 30), kBlack);
}

TEST_F(SdlSceneRendererTest, TextsAreSetWithTheInstalledMetricsWhereLayoutPutsThem) {
  ASSERT_TRUE(fonts) << "the default font is missing (fonts-dejavu-core)";
  SceneObject* canvas = Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* o = UiObject("Title", canvas, {180, 80});  // x 10..190, y 10..90 from the top
  auto* text = o->AddComponent<Text>();
  text->text = "Hello world";
  text->fontSize = 20;
  text->color = {1, 1, 1, 1};
  Draw();
  const TextLayout& layout = text->cachedTextGenerator();
  ASSERT_EQ(layout.lineCount(), 1);
  // The layout's width is the drawn one: the rightmost lit column sits at its end.
  int w = 0, h = 0;
  TTF_SizeUTF8(fonts->Get(nullptr, 20), "Hello world", &w, &h);
  EXPECT_NEAR(layout.lines()[0].width, float(w), 2.0f);
  int rightmost = -1, lowest = -1;
  for (int x = 0; x < kWidth; ++x)
    for (int y = 0; y < kHeight; ++y)
      if (At(x, y).r > 128) {
        rightmost = std::max(rightmost, x);
        lowest = std::max(lowest, y);
      }
  EXPECT_NEAR(rightmost, 10 + layout.lines()[0].width, 3);
  EXPECT_LT(lowest, 10 + 30);  // on the first line, at the top of the box

  text->text = "Hello world, a line too long for the box";  // wraps where it is drawn
  text->alignment = TextAnchor::MiddleCenter;
  Draw();
  EXPECT_GE(text->cachedTextGenerator().lineCount(), 2);
}

TEST_F(SdlSceneRendererTest, WorldCanvasesSortAmongTheSprites) {
  BoxAt("Under", 0, 0, {1, 0, 0, 1});
  SpriteRenderer* over = BoxAt("Over", 0, 0, {0, 1, 0, 1});
  over->sortingOrder = 2;
  SceneObject* c = Create("Sign");
  auto* canvas = c->AddComponent<Canvas>();
  canvas->renderMode = CanvasRenderMode::WorldSpace;
  canvas->sortingOrder = 1;
  RectTransform::Of(*c).SetSizeDelta({4, 4});
  c->AddComponent<Image>()->color = {0, 0, 1, 1};
  Draw();
  const auto items = SdlSceneRenderer::WorldItems(scene(), -1);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].component->gameObject().name(), "Under");
  EXPECT_EQ(items[1].component->gameObject().name(), "Sign");
  EXPECT_EQ(items[2].component->gameObject().name(), "Over");
  ExpectColor(AtWorld(0.5f, 0.5f), kGreen);
  ExpectColor(AtWorld(1.5f, 1.5f), kBlue);  // the sign is larger than the box over it
}

}  // namespace
}  // namespace engine::sdl
