#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_texture.h"

// The blurred, tinted copy of the room behind dialogs and the loading screen. The blur camera
// draws into a render texture the blur material reads as "_RenTex"; the alpha of the material's
// "_TintColor" is the blur's strength, faded over 0.4 s of game time.
class BlurRenderer : public engine::Component {
  ENGINE_TYPE(BlurRenderer, engine::Component)

 public:
  static constexpr float kFadeSeconds = 0.4f;
  static constexpr const char* kTintColor = "_TintColor";
  static constexpr const char* kRenderTexture = "_RenTex";

  // Set before the blur's first frame.
  static inline engine::Ref<BlurRenderer> instance;

  engine::Ref<engine::Camera> blurCamera;
  engine::Ref<engine::Material> blurMaterial;
  engine::Color matColor;  // the tint read at start; only its alpha is animated
  float maxTextureSize = 1024;  // render texture width in pixels
  bool blurActive = false;

  ~BlurRenderer() override;
  void Start() override;
  void OnDestroy() override;

  virtual void ShowBlur();
  // Shows the blur and ignores the next hide request.
  virtual void ShowBlurAndDisableNextHideBlur();
  virtual void HideBlur();

  engine::Routine ShowBlurC();
  engine::Routine HideBlurC();

  bool hideBlurEnabled() const { return hideBlurEnabled_; }
  engine::RenderTexture* renderTexture() const { return texture_.get(); }

 private:
  engine::Routine FadeTo(float end);

  bool hideBlurEnabled_ = true;  // the next hide request is honoured
  engine::RoutineHandle showRoutine_;
  engine::RoutineHandle hideRoutine_;
  std::unique_ptr<engine::RenderTexture> texture_;
};
