/*
 * Works out a canvas's place among the canvases above it by walking up the parent transforms,
 * passing over disabled ones as if they were absent. Construction and destruction switch
 * UiSystem's tracking of the canvas on and off, and layout is left to that system.
 */
#include "engine/ui/canvas.h"

#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {

ENGINE_REGISTER_ENUM(CanvasRenderMode, {"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay},
                     {"WorldSpace", CanvasRenderMode::WorldSpace})

ENGINE_REGISTER_TYPE(Canvas) {
  t.Field("renderMode", &Canvas::renderMode);
  t.Field("sortingLayerName", &Canvas::sortingLayerName);
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("overrideSorting", &Canvas::overrideSorting);
  t.Field("scaleFactor", &Canvas::scaleFactor);
}

Canvas::Canvas() { UiSystem::Track(*this, true); }
Canvas::~Canvas() { UiSystem::Track(*this, false); }

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() { Engine::get().GetSystem<UiSystem>(); }

bool Canvas::isRootCanvas() const {
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  // There is no early exit, so each enabled canvas found replaces the last and the topmost one
  // wins.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled()) root = c;
  return *root;
}

Canvas& Canvas::sortingCanvas() {
  if (overrideSorting) return *this;
  // Stops at the nearest enabled canvas that overrides or is a root. With C inside B inside root
  // A, C sorts with B if B overrides, else with A.
  for (Transform* p = transform().parent(); p; p = p->parent())
    if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->enabled())
      if (c->overrideSorting || c->isRootCanvas()) return *c;
  // Reached only with no enabled canvas above, since the topmost of them would have counted as a
  // root.
  return *this;
}

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

void Canvas::ForceUpdateCanvases() { UiSystem::get().UpdateCanvases(); }

}  // namespace engine
