#pragma once

#include <atomic>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class AdUnitId;

namespace Ads::AdInterfaces {

// The component through which one ad unit talks to the ad network. The network's callbacks only
// set event flags (of the derived classes); the per-frame poll clears each flag it finds set and
// acts on the main thread.
class CustomAdInstance : public engine::Component {
  ENGINE_TYPE(CustomAdInstance, engine::Component)

 public:
  engine::Ref<AdUnitId> adUnit;

  // Clears the unit's ready flag and remembers the unit.
  virtual void Load(AdUnitId* unit);
  virtual void Show() {}
  virtual void Hide() {}
  // An ad is loaded: the unit is ready.
  virtual void AdLoaded();
  // An ad shows: the unit is no longer ready.
  virtual void AdShown();
  virtual void AdClosed();
  virtual void AdClicked();

 protected:
  // Clears the flag and tells whether it was set.
  static bool Take(std::atomic<bool>& flag) { return flag.exchange(false); }
  // The poll of the interstitial and banner flags, in order: loaded, failed to load, opened
  // (which skips the next app-open ad when `opensLeaveTheApp`), closed. True when it closed.
  bool PollShownAdFlags(std::atomic<bool>& loaded, std::atomic<bool>& failed, std::atomic<bool>& opened,
                        std::atomic<bool>& closed, bool opensLeaveTheApp);
};

}  // namespace Ads::AdInterfaces
