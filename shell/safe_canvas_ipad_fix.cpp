/*
 * Sets the scaler's match once, in Start; an object without a canvas scaler is left as it is.
 */
#include "shell/safe_canvas_ipad_fix.h"

#include "engine/core/registration.h"
#include "engine/ui/canvas_scaler.h"
#include "shell/tablet_layout.h"

void SafeCanvasiPadFix::Start() {
  if (auto* scaler = GetComponent<engine::CanvasScaler>()) scaler->matchWidthOrHeight = IsTabletScreen() ? 0.5f : 1.0f;
}

ENGINE_REGISTER_TYPE(SafeCanvasiPadFix) {}
