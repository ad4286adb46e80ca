/*
 * Builds the blur's texture, wires it between camera and material, and fades the tint's alpha up
 * or down. ShowBlur and HideBlur each stop the opposite fade before starting their own, and
 * blurActive keeps a repeated request from starting another. Both fades run through FadeTo, which
 * picks up from the alpha the material has at that time.
 */
#include "presentation/blur_renderer.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"

BlurRenderer::~BlurRenderer() = default;

void BlurRenderer::Start() {
  instance = this;
  engine::Camera* camera = blurCamera.get();
  engine::Material* material = blurMaterial.get();
  if (!camera || !material) engine::Debug::LogWarning("BlurRenderer on " + gameObject().name() + " needs its blur camera and material");
  // The camera's earlier target is released here, before the new texture replaces it below.
  if (camera && camera->targetTexture) camera->targetTexture->Release();
  if (material) matColor = material->GetColor(kTintColor);

  const int screenWidth = engine::Screen::width();
  const float aspect = screenWidth > 0 ? float(engine::Screen::height()) / float(screenWidth) : 1.0f;
  // The height is cut to whole pixels: on a 2400 x 1080 screen a width of 1024 gives 1024 * 0.45 =
  // 460.8, so 460.
  texture_ = std::make_unique<engine::RenderTexture>(int(maxTextureSize), int(maxTextureSize * aspect), 24, "RGBA8");
  texture_->SetName("BlurTexture");
  texture_->mipCount = 1;
  texture_->Create();
  if (camera) camera->targetTexture = texture_.get();
  if (material) material->SetTexture(kRenderTexture, texture_.get());

  // The blur is on when the scene starts (the loading screen shows it).
  BlurRenderer::ShowBlur();
}

void BlurRenderer::OnDestroy() {
  if (instance == this) instance.reset();
  if (texture_) texture_->Release();
}

void BlurRenderer::ShowBlur() {
  if (blurActive) return;
  blurActive = true;
  StopRoutine(hideRoutine_);
  showRoutine_ = StartRoutine(ShowBlurC());
}

void BlurRenderer::ShowBlurAndDisableNextHideBlur() {
  ShowBlur();
  // Set even when the blur is already shown and ShowBlur has returned early.
  hideBlurEnabled_ = false;
}

void BlurRenderer::HideBlur() {
  if (blurActive && hideBlurEnabled_) {
    blurActive = false;
    StopRoutine(showRoutine_);
    hideRoutine_ = StartRoutine(HideBlurC());
  }
  // Set on each call, so a swallowed request lets the next one through; a hide while already
  // hidden also uses up the swallow.
  hideBlurEnabled_ = true;
}

engine::Routine BlurRenderer::ShowBlurC() { return FadeTo(1); }
engine::Routine BlurRenderer::HideBlurC() { return FadeTo(0); }

engine::Routine BlurRenderer::FadeTo(float end) {
  engine::Ref<engine::Material> material = blurMaterial;
  if (!material) co_return;
  const float start = material->GetColor(kTintColor).a;
  // The last step that begins before the end writes; reaching the end writes nothing more.
  for (float t = 0; t < kFadeSeconds; t += engine::Time::deltaTime()) {
    // Checked again after each wait, since the material may be destroyed between frames.
    if (!material) co_return;
    material->SetColor(kTintColor, matColor.WithAlpha(start + (end - start) * t / kFadeSeconds));
    co_await engine::WaitForFrame();
  }
}

ENGINE_REGISTER_TYPE(BlurRenderer) {
  t.Field("blurCamera", &BlurRenderer::blurCamera);
  t.Field("blurMaterial", &BlurRenderer::blurMaterial);
  t.Field("matColor", &BlurRenderer::matColor);
  t.Field("maxTextureSize", &BlurRenderer::maxTextureSize);
  t.Field("blurActive", &BlurRenderer::blurActive);
  t.Method("ShowBlur", &BlurRenderer::ShowBlur);
  t.Method("ShowBlurAndDisableNextHideBlur", &BlurRenderer::ShowBlurAndDisableNextHideBlur);
  t.Method("HideBlur", &BlurRenderer::HideBlur);
  t.Method("ShowBlurC", &BlurRenderer::ShowBlurC);
  t.Method("HideBlurC", &BlurRenderer::HideBlurC);
}
