/*
 * Moves the banner's close button to fit a banner of the given size and then shows it. Sizes are
 * scaled by the ratio of the canvas to the safe area.
 */
#include "services/banner_x_button_in_app_manager.h"

#include "engine/core/registration.h"
#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

BannerXButtonInAppManager::BannerXButtonInAppManager() { instance = this; }

void BannerXButtonInAppManager::OnDestroy() {
  // The newest manager holds instance, so an older one destroyed later must not clear it.
  if (instance == this) instance.reset();
}

void BannerXButtonInAppManager::ActivateBannerXButton(int /*position*/, float width, float height) {
  engine::SceneObject* button = BannerXButton.get();
  const engine::RectTransform* canvas = canvasRect.get();
  if (!button || !canvas) return;
  const engine::ScreenRect safe = engine::Screen::safeArea();
  // Both values are divisors below.
  if (safe.width <= 0 || safe.height <= 0) return;
  const engine::UiRect area = canvas->rect();
  const float k = area.width / safe.width;
  const float r = area.height / safe.height;
  // The offset as the button has always been placed (the factor k twice included).
  const float xOffset = safe.x > 0 ? safe.x : k * (k * (safe.width - float(engine::Screen::width())));
  // With a 1000 by 500 canvas, a 2000 by 1000 safe area filling the screen and a 640 by 100
  // banner, k and r are 0.5 and the button lands at (140, 30).
  engine::RectTransform::Of(*button).SetAnchoredPosition({width * 0.5f * k - 20 + xOffset, r * height - 20});
  button->SetActive(true);
}

void BannerXButtonInAppManager::DeactivateBannerXButton() {
  if (engine::SceneObject* button = BannerXButton.get()) button->SetActive(false);
}

ENGINE_REGISTER_TYPE(BannerXButtonInAppManager) {
  t.Field("BannerXButton", &BannerXButtonInAppManager::BannerXButton);
  t.Field("canvasRect", &BannerXButtonInAppManager::canvasRect);
  t.Method("DeactivateBannerXButton", &BannerXButtonInAppManager::DeactivateBannerXButton);
}
