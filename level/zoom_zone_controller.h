#pragma once

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/background.h"

class ZoomZoneClickObject;
namespace engine {
class Material;
}

// The single manager of the stack of open zoom zones.
class ZoomZoneController : public Background {
  ENGINE_TYPE(ZoomZoneController, Background)

 public:
  static inline engine::Ref<ZoomZoneController> instance;

  // Given to the sprites of an item dragged out of the asset bar.
  engine::Ref<engine::Material> defaultMaterial;
  // While set, closing is refused.
  bool blockClosingZoomZone = false;

  void Awake() override;
  void OnDestroy() override;

  // Closes the top zone; with `isActiveZoomZone` false the closed zone takes no more taps.
  virtual void CloseLastZoomZone(bool isActiveZoomZone);
  // Starts a close chain.
  virtual void CloseAllZoomZones(ZoomZoneClickObject* zzco, bool isActiveZoomZone, bool closeAllDefault);
  // At level load, once the reactions of the new content are gathered.
  virtual void Setup();
  void BlockClosingZoomZone(bool b);
  // Refuses to close zones for `seconds` of game time; cancels every pending delayed call.
  void DisableCloseZoomZoneForDuration(float seconds);
  void UnblockClosingZoomZone();
};
