#pragma once

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The close button on the banner: it offers the store's ad-removal item and stays only while the
// store offers it and ads are not removed yet.
class BannerXButtonInApp : public engine::Component {
  ENGINE_TYPE(BannerXButtonInApp, engine::Component)

 public:
  void OnEnable() override;
  // The economy exists, ads are not removed and the store offers the ad-removal item.
  bool CheckIfInAppAvailable() const;
  void XButtonClicked();
};
