#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace Economy::Items {
class PurchasableItem;
}
namespace Economy::Rewards {
class RewardableItem;
}

// The shared switches and numbers of the game (only the static values are used; nothing of it
// is stored).
class Constants : public engine::Component {
  ENGINE_TYPE(Constants, engine::Component)

 public:
  // While set, no dialog closes on the back key.
  static inline bool nativeFullscreenShown = false;
  // The bought item the successful-purchase dialog shows and hands out.
  static inline engine::Ref<Economy::Items::PurchasableItem> purchasableItemStatic;
  // The reward bundle the reward dialogs show.
  static inline engine::Ref<Economy::Rewards::RewardableItem> rewardableItemStatic;
  static inline bool tutorialEnabled = true;
  static inline bool tutorialEnableDisableButtonEnabled = true;
  static inline bool hasInternet = false;
  static inline bool isOnWiFi = false;
  static inline bool testLocalNotifications = true;
  static inline bool notificationsEnabled = true;
  static inline bool userIsChurn = false;
  static inline bool cheatEnabled = false;
  // The price of one hint in coins; a balance below it cannot buy a hint.
  static inline int oneHintPrice = 100;
  static inline int freeCoinsNotifLimit = 200;
  // True while the loading screen is up.
  static inline bool loadingActive = false;
  static inline bool show_backup_dialog_only_on_level_done = false;
};
