#pragma once

namespace Ads::AdInterfaces {
class CustomAdInstance;
}

namespace Ads {

// The ad network behind the ad units' instances: it starts once, then loads, shows and hides one
// unit's ad at a time. It answers only by setting the instance's event flags (from any thread);
// the instance's per-frame poll acts on them on the main thread. No network is part of the
// build: the desktop form (DesktopAdNetwork) never starts and never loads an ad.
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;

  // The installed network, or the desktop form when none is installed.
  static AdNetwork& Get();
  // Installs `network` (null: the desktop form) and returns the one it replaces.
  static AdNetwork* Install(AdNetwork* network);

  // True when the network is ready for ads.
  virtual bool Start() = 0;
  virtual void Request(AdInterfaces::CustomAdInstance& instance) = 0;
  virtual void Show(AdInterfaces::CustomAdInstance& instance) = 0;
  virtual void Hide(AdInterfaces::CustomAdInstance& instance) = 0;
};

}  // namespace Ads
