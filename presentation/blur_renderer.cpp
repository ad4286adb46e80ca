#include "presentation/blur_renderer.h"

#include "engine/core/registration.h"

void BlurRenderer::Start() { instance = this; }

void BlurRenderer::OnDestroy() {
  if (instance == this) instance.reset();
}

void BlurRenderer::ShowBlur() {}

void BlurRenderer::ShowBlurAndDisableNextHideBlur() {}

void BlurRenderer::HideBlur() {}

ENGINE_REGISTER_TYPE(BlurRenderer) {
  t.Method("ShowBlur", &BlurRenderer::ShowBlur);
  t.Method("ShowBlurAndDisableNextHideBlur", &BlurRenderer::ShowBlurAndDisableNextHideBlur);
  t.Method("HideBlur", &BlurRenderer::HideBlur);
}
