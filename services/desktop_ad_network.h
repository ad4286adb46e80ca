#pragma once

#include "services/ad_network.h"

// The desktop has no ad network: it never starts, so the ads are never initialised, and a
// request loads nothing, so no unit is ever ready.
class DesktopAdNetwork : public Ads::AdNetwork {
 public:
  bool Start() override { return false; }
  void Request(Ads::AdInterfaces::CustomAdInstance& /*instance*/) override {}
  void Show(Ads::AdInterfaces::CustomAdInstance& /*instance*/) override {}
  void Hide(Ads::AdInterfaces::CustomAdInstance& /*instance*/) override {}
};
