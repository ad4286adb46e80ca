#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The level-side tutorial of the tutorial levels.
class KvTutorialControl : public engine::Component {
  ENGINE_TYPE(KvTutorialControl, engine::Component)

 public:
  static inline engine::Ref<KvTutorialControl> instance;

  void Awake() override;
  void OnDestroy() override;

  // A tutorial level whose tutorial runs (tutorials switched on).
  virtual bool IsTutorialActiveOnLevel();
  // Ends the tutorial's camera zoom.
  virtual void StopZoom();
  // Stops the tutorial's hand.
  virtual void HideHintHand();

  // The paper and keypad zones of the fourth tutorial level. With the tutorial switched off an
  // opened zone holds hints back and lets the player leave it with the exit button; a closed one
  // makes that button not pressable again.
  virtual void OpenedPaperZoomZone();
  virtual void ClosedPaperZoomZone();
  virtual void OpenedKeyPadZoomZone();
  virtual void ClosedKeyPadZoomZone();

 private:
  void ZoneOpened();
};
