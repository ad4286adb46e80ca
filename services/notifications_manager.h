#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "services/notification_so.h"

// Hands the batch of local notifications to the host when the application pauses (engagement,
// daily reward after the free spin, free coins and free hints once per installation, churn) and
// cancels them all when it resumes. Texts are localized text assets of the shell.
class NotificationsManager : public engine::Component {
  ENGINE_TYPE(NotificationsManager, engine::Component)

 public:
  static constexpr const char* kPermissionKey = "NotifPermission";
  static constexpr const char* kFreeCoinsUsedKey = "freeCoinsNotifUsed";
  static constexpr const char* kFreeHintsUsedKey = "freeHintsNotifUsed";
  static constexpr const char* kChurnRewardKey = "churn_notif_reward";
  static constexpr const char* kCancelArgument = "asasas";
  // Hours between the daily-reward reminders, after the next free spin.
  static constexpr int kDailyRewardSteps[6] = {24, 24, 48, 48, 72, 72};

  static inline engine::Ref<NotificationsManager> instance;
  // Raised only by the single-notification path; it spaces notifications moved to the morning.
  static inline int32_t numberOfScheduledNotifications = 0;

  int32_t maxNumberOfNotificationsAtSameTime = 5;
  std::vector<engine::Ref<NotificationSO>> notifications;
  int32_t secondsInADay = 86400;
  int32_t secondsInAnHour = 3600;
  int32_t secondsInAMinute = 60;
  std::vector<engine::Ref<engine::Asset>> engagementNotificationTexts;
  std::vector<engine::Ref<NotificationSO>> engagementNotifications;
  std::vector<engine::Ref<engine::Asset>> conditionalNotificationTexts;
  std::vector<engine::Ref<NotificationSO>> conditionalNotifications;
  std::vector<engine::Ref<engine::Asset>> dailyRewardNotificationTexts;
  std::vector<engine::Ref<NotificationSO>> dailyRewardNotifications;
  std::vector<engine::Ref<engine::Asset>> freeCoinsNotificationTexts;
  std::vector<engine::Ref<NotificationSO>> freeCoinsNotifications;
  std::vector<engine::Ref<engine::Asset>> freeHintsNotificationTexts;
  std::vector<engine::Ref<NotificationSO>> freeHintsNotifications;
  std::vector<engine::Ref<engine::Asset>> purchaseNotFinishedNotificationTexts;
  std::vector<engine::Ref<NotificationSO>> purchaseNotFinishedNotifications;

  NotificationsManager();
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // The host's call when notifications are allowed (the text is not read).
  void NotifEnabled(std::string text);
  void CancelNotifications();

  void CheckAndScheduleAllNotifications();
  void CheckAndScheduleEngagementNotifications();
  void CheckAndScheduleConditionalNotifications();
  void CheckAndScheduleDailyRewardNotifications();
  void CheckAndScheduleFreeCoinsNotifications();
  void CheckAndScheduleFreeHintsNotifications();
  void CheckAndSchedulePurchaseNotFinishedNotifications() {}

  // Entry `notifIndex` with its own texts, while fewer than the cap are counted (any number in
  // test mode); the last entry of the list is never scheduled here.
  void ScheduleNotification(int notifIndex, int seconds);

  std::string GetRandomTextForEngagementNotif();
  std::string GetTextForConditionalNotif();
  std::string GetRandomTextForDailyRewardNotif();
  std::string GetTextForFreeCoinsNotif();
  std::string GetTextForFreeHintsNotif();
  std::string GetTextForPurchaseNotFinishedNotif();

  static std::string DecodeFromUtf8(const std::string& text);

 private:
  // Entry `index` of a kind's list, or null with an authoring error when the list is shorter.
  NotificationSO* Entry(const std::vector<engine::Ref<NotificationSO>>& list, size_t index, const char* kind) const;
  // A random text of the list, the second and third wrapped with the emoji of `firstEntry` and
  // the one after it.
  std::string RandomText(const std::vector<engine::Ref<engine::Asset>>& texts, int firstEntry);
  std::string TextAt(const std::vector<engine::Ref<engine::Asset>>& texts, size_t index, const char* kind) const;
  void ScheduleDaily(size_t index, int hours);
};
