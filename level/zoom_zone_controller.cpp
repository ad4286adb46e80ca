/*
 * Registers itself as the shared `instance` and keeps the flag that blocks closing. The flag is
 * switched directly, or set for a time and cleared by a delayed call made by name.
 */
#include "level/zoom_zone_controller.h"

#include "engine/core/registration.h"
#include "engine/render/material.h"

void ZoomZoneController::Awake() { instance = this; }

void ZoomZoneController::OnDestroy() {
  // A newer controller may have taken `instance` over in its Awake; the check keeps the older
  // one's destruction from clearing it.
  if (instance == this) instance.reset();
}

void ZoomZoneController::CloseLastZoomZone(bool /*isActiveZoomZone*/) {}

void ZoomZoneController::CloseAllZoomZones(ZoomZoneClickObject* /*zzco*/, bool /*isActiveZoomZone*/,
                                           bool /*closeAllDefault*/) {}

void ZoomZoneController::Setup() {}

void ZoomZoneController::BlockClosingZoomZone(bool b) { blockClosingZoomZone = b; }

void ZoomZoneController::DisableCloseZoomZoneForDuration(float seconds) {
  // Drops an earlier timer, which would otherwise unblock too soon: 5 s asked at 0 and again at 3
  // ends at 8, not 5.
  CancelInvoke();
  blockClosingZoomZone = true;
  Invoke("UnblockClosingZoomZone", seconds);
}

void ZoomZoneController::UnblockClosingZoomZone() { blockClosingZoomZone = false; }

ENGINE_REGISTER_TYPE(ZoomZoneController) {
  t.Field("defaultMaterial", &ZoomZoneController::defaultMaterial);
  t.Field("blockClosingZoomZone", &ZoomZoneController::blockClosingZoomZone);
  t.Method("CloseLastZoomZone", &ZoomZoneController::CloseLastZoomZone);
  t.Method("Setup", &ZoomZoneController::Setup);
  t.Method("BlockClosingZoomZone", &ZoomZoneController::BlockClosingZoomZone);
  t.Method("DisableCloseZoomZoneForDuration", &ZoomZoneController::DisableCloseZoomZoneForDuration);
  t.Method("UnblockClosingZoomZone", &ZoomZoneController::UnblockClosingZoomZone);
}
