/*
 * Applies fade steps to a list of images and takes the first live one as the measure of progress.
 * The list is authored or collected from under the first child. While AnimatorFade is set, alpha
 * is written over the images after the base class has done its part.
 */
#include "presentation/fade_in_out_image.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

// Fills an empty list only, whereas Start collects afresh and replaces an authored list unless
// fadeOnlySelected is set.
void FadeInOutImage::FindTargets() {
  if (images.empty() && !fadeOnlySelected) GetComponentsOnObject();
}

void FadeInOutImage::OnEnable() {
  SteppedFade::OnEnable();
  if (AnimatorFade) SetImageAlpha(alpha);
}

void FadeInOutImage::Start() {
  if (!fadeOnlySelected) GetComponentsOnObject();
}

void FadeInOutImage::Update() {
  SteppedFade::Update();
  if (AnimatorFade) SetImageAlpha(alpha);
}

void FadeInOutImage::GetComponentsOnObject() {
  // Cleared before the child check, so an object without children ends with no images.
  images.clear();
  if (transform().childCount() == 0) return;
  for (engine::Image* img : transform().GetChild(0)->gameObject().GetComponentsInChildren<engine::Image>())
    images.emplace_back(img);
}

// Skips dead references, so the next live image takes over as the measure.
engine::Image* FadeInOutImage::FirstImage() const {
  for (const auto& img : images)
    if (img) return img.get();
  return nullptr;
}

bool FadeInOutImage::HasTarget() const { return FirstImage() != nullptr; }

float FadeInOutImage::ReferenceAlpha() const {
  const engine::Image* first = FirstImage();
  return first ? first->color.a : 0;
}

void FadeInOutImage::SetImageAlpha(float value) {
  for (const auto& img : images)
    if (img) img->color.a = value;
}

// Keeps the differences between images: 0.2 and 0.5 with a step of 0.1 become 0.3 and 0.6.
void FadeInOutImage::AddAlpha(float delta) {
  for (const auto& img : images)
    if (img) img->color.a += delta;
}

ENGINE_REGISTER_TYPE(FadeInOutImage) {
  t.Field("fadeOnlySelected", &FadeInOutImage::fadeOnlySelected);
  t.Field("images", &FadeInOutImage::images);
  t.Field("AnimatorFade", &FadeInOutImage::AnimatorFade);
  t.Field("alpha", &FadeInOutImage::alpha);
  t.Field("fadeInMax", &FadeInOutImage::fadeInMax);
  t.Method("FadeInImage", &FadeInOutImage::FadeInImage);
  t.Method("FadeOutImage", &FadeInOutImage::FadeOutImage);
  t.Method("SetImageAlpha", &FadeInOutImage::SetImageAlpha);
  t.Method("GetComponentsOnObject", &FadeInOutImage::GetComponentsOnObject);
}
