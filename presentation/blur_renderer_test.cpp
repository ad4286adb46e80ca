/*
 * Checks the blur's texture, fades and hide switch by stepping frames and reading the tint's alpha
 * from the material. MakeBlur wires a camera and the material to the component and runs the frame
 * in which Start builds the texture and begins the show fade at alpha 0. During that fade the
 * expected alpha is the elapsed frames times the frame length over 0.4 s, and the last write comes
 * at 25 frames, just short of full strength.
 */
#include "presentation/blur_renderer.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/testing/engine_fixture.h"

namespace {

constexpr float kBlurFrame = float(engine::testing::kFrame);

class BlurRendererTest : public engine::testing::EngineFixture {
 protected:
  BlurRendererTest() {
    material = std::make_unique<engine::Material>("Blur");
    material->SetColor(BlurRenderer::kTintColor, {0.1f, 0.2f, 0.3f, 0});
    oldTarget = std::make_unique<engine::RenderTexture>(64, 64);
    // Created here so that a test can see Start release it.
    oldTarget->Create();
  }
  // The blur with its camera; its first frame runs.
  void MakeBlur() {
    camera = CreateWith<engine::Camera>("BlurCamera");
    camera->targetTexture = oldTarget.get();
    blur = CreateWith<BlurRenderer>("Blur");
    // Both references must be set before Step, because Start reads them.
    blur->blurCamera = camera;
    blur->blurMaterial = material.get();
    Step();
  }
  float alpha() const { return material->GetColor(BlurRenderer::kTintColor).a; }

  std::unique_ptr<engine::Material> material;
  std::unique_ptr<engine::RenderTexture> oldTarget;
  engine::Camera* camera = nullptr;
  BlurRenderer* blur = nullptr;
};

TEST_F(BlurRendererTest, TheRenderTextureIsMadeOnceAtTheScreensAspect) {
  struct Case {
    int screenW, screenH, texW, texH;
  };
  // The heights are 1024 times the screen's aspect, cut to whole pixels: 1080 / 2400 gives 460.8
  // and so 460.
  for (Case c : {Case{2400, 1080, 1024, 460}, Case{1920, 1080, 1024, 576}, Case{1024, 768, 1024, 768}}) {
    SCOPED_TRACE(::testing::Message() << c.screenW << " x " << c.screenH);
    RestartEngine();
    // Start released this texture in the round before, so it is created again.
    oldTarget->Create();
    // The size is set before MakeBlur because Start reads it once.
    engine::Screen::SetSize(c.screenW, c.screenH);
    MakeBlur();
    engine::RenderTexture* tex = blur->renderTexture();
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, c.texW);
    EXPECT_EQ(tex->height, c.texH);
    EXPECT_EQ(tex->depth, 24);
    EXPECT_EQ(tex->format, "RGBA8");
    EXPECT_EQ(tex->mipCount, 1);
    EXPECT_TRUE(tex->created);
    EXPECT_EQ(camera->targetTexture.get(), tex);
    EXPECT_EQ(material->GetTexture(BlurRenderer::kRenderTexture), tex);
    EXPECT_FALSE(oldTarget->created);  // the camera's earlier target was released
    // A later change of screen size does not remake it.
    engine::Screen::SetSize(800, 800);
    RunFrames(3);
    EXPECT_EQ(blur->renderTexture(), tex);
    EXPECT_EQ(tex->height, c.texH);
  }
}

TEST_F(BlurRendererTest, TheInstanceAppearsAtTheFirstFrameAndTheBlurFadesInOver04Seconds) {
  camera = CreateWith<engine::Camera>("BlurCamera");
  blur = CreateWith<BlurRenderer>("Blur");
  blur->blurCamera = camera;
  blur->blurMaterial = material.get();
  EXPECT_FALSE(BlurRenderer::instance);  // awake, but not yet started
  Step();
  EXPECT_EQ(BlurRenderer::instance.get(), blur);
  EXPECT_TRUE(blur->blurActive);
  EXPECT_EQ(blur->matColor, (engine::Color{0.1f, 0.2f, 0.3f, 0}));
  EXPECT_EQ(alpha(), 0);
  RunFrames(12);
  EXPECT_FLOAT_EQ(alpha(), 12 * kBlurFrame / 0.4f);
  // The last frame that begins before 0.4 s writes last; the end itself writes nothing.
  RunFrames(13);
  // 25 frames are still under 0.4 s and 26 are not, so the alpha rests slightly below 1.
  EXPECT_FLOAT_EQ(alpha(), 25 * kBlurFrame / 0.4f);
  RunFrames(5);
  EXPECT_FLOAT_EQ(alpha(), 25 * kBlurFrame / 0.4f);
  EXPECT_EQ(material->GetColor(BlurRenderer::kTintColor), (engine::Color{0.1f, 0.2f, 0.3f, 25 * kBlurFrame / 0.4f}));
}

TEST_F(BlurRendererTest, ShowAndDisableNextHideSwallowsExactlyOneHide) {
  MakeBlur();
  RunFor(0.5);
  blur->HideBlur();
  RunFor(0.5);
  EXPECT_FALSE(blur->blurActive);
  const float hidden = alpha();
  // The hide also stops a step short of its goal, leaving a small remainder of alpha rather than
  // 0.
  EXPECT_LT(hidden, 0.05f);

  blur->ShowBlurAndDisableNextHideBlur();
  EXPECT_FALSE(blur->hideBlurEnabled());
  RunFor(0.5);
  const float shown = alpha();
  EXPECT_GT(shown, 0.95f);
  blur->HideBlur();  // swallowed
  EXPECT_TRUE(blur->blurActive);
  EXPECT_TRUE(blur->hideBlurEnabled());
  RunFor(0.5);
  // The swallowed hide starts no fade, so the alpha is exactly the one the show left.
  EXPECT_EQ(alpha(), shown);
  blur->HideBlur();  // honoured
  EXPECT_FALSE(blur->blurActive);
  RunFor(0.5);
  EXPECT_LT(alpha(), 0.05f);
}

TEST_F(BlurRendererTest, AHideDuringTheShowFadeStartsFromTheAlphaReached) {
  MakeBlur();
  RunFrames(10);
  const float reached = alpha();
  EXPECT_FLOAT_EQ(reached, 10 * kBlurFrame / 0.4f);
  blur->HideBlur();
  EXPECT_FLOAT_EQ(alpha(), reached);  // the hide's first step writes its start
  RunFrames(5);
  // The hide goes from the reached alpha to 0 over the full 0.4 s, however little had been shown.
  EXPECT_FLOAT_EQ(alpha(), reached * (1 - 5 * kBlurFrame / 0.4f));
  RunFor(1);
  EXPECT_LT(alpha(), reached * 0.05f);
  // A hide while hidden changes nothing.
  const float after = alpha();
  blur->HideBlur();
  RunFrames(3);
  EXPECT_EQ(alpha(), after);
}

// ShowBlur doesn't touch the switch, so the pending swallow survives it until a HideBlur call.
TEST_F(BlurRendererTest, AShowWhileShownLeavesTheHideSwitchAsItWas) {
  MakeBlur();
  blur->ShowBlurAndDisableNextHideBlur();
  blur->ShowBlur();
  EXPECT_FALSE(blur->hideBlurEnabled());
  RunFrames(5);
  const float before = alpha();
  blur->ShowBlur();  // no new fade: the running one goes on
  RunFrames(1);
  EXPECT_FLOAT_EQ(alpha(), before + kBlurFrame / 0.4f);
}

TEST_F(BlurRendererTest, DestroyingTheBlurClearsTheInstanceAndReleasesTheTexture) {
  MakeBlur();
  engine::Destroy(&blur->gameObject());
  Step();
  EXPECT_FALSE(BlurRenderer::instance);
  // The texture belongs to the blur, so the camera's reference turns empty once the component is
  // gone.
  EXPECT_FALSE(camera->targetTexture);
}

}  // namespace
