/*
 * Builds a batch of local notifications when the application pauses and cancels it on resume. Each
 * kind checks its own conditions, if it has them, takes an authored entry, picks a text and gives
 * the entry an empty title, that body and a delay in seconds; the entry then deals with the host.
 * A missing entry is logged and skipped, so a short list costs only its own reminders. The
 * free-coins, free-hints and churn kinds also write preferences, so running them has lasting
 * effects. ScheduleNotification is a separate path with its own list, cap and counter.
 */
#include "services/notifications_manager.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/date_time.h"
#include "engine/platform/host_bridge.h"
#include "services/economy_link.h"
#include "services/emojis.h"
#include "services/shell_link.h"

using engine::Debug;
using engine::Preferences;

// The newest manager takes over the static instance, even while an older one still exists.
NotificationsManager::NotificationsManager() { instance = this; }

void NotificationsManager::Start() { numberOfScheduledNotifications = 0; }

void NotificationsManager::OnDestroy() {
  // An older manager destroyed after a newer one was created must not clear the newer one's
  // registration.
  if (instance == this) instance.reset();
}

void NotificationsManager::OnApplicationPause(bool paused) {
  Debug::Log(std::string("NOTIFICATIONS MANAGER - APPLICATION PAUSE : ") + (paused ? "True" : "False"));
  if (paused) {
    CheckAndScheduleAllNotifications();
    return;
  }
  // The batch never raises this count; the reset lets ScheduleNotification fill its cap again
  // after a resume.
  numberOfScheduledNotifications = 0;
  CancelNotifications();
}

// Switches on the flag that CheckAndScheduleAllNotifications tests. Nothing is scheduled here; the
// next pause does that.
void NotificationsManager::NotifEnabled(std::string /*text*/) {
  Preferences::SetInt(kPermissionKey, 3);
  ShellLink::Get().SetNotificationsEnabled(true);
}

void NotificationsManager::CancelNotifications() { engine::Host::CancelNotifications(kCancelArgument); }

void NotificationsManager::CheckAndScheduleAllNotifications() {
  // The switch is tested only here, so calling one of the kinds below directly schedules it even
  // when notifications are off.
  if (!ShellLink::Get().notificationsEnabled()) return;
  CheckAndScheduleEngagementNotifications();
  CheckAndScheduleConditionalNotifications();
  CheckAndScheduleDailyRewardNotifications();
  CheckAndScheduleFreeCoinsNotifications();
  CheckAndScheduleFreeHintsNotifications();
}

NotificationSO* NotificationsManager::Entry(const std::vector<engine::Ref<NotificationSO>>& list, size_t index,
                                            const char* kind) const {
  // A null reference inside the list counts as missing, just like an index past its end, and logs
  // the same error.
  NotificationSO* entry = index < list.size() ? list[index].get() : nullptr;
  if (!entry)
    Debug::LogError(std::string("NotificationsManager: ") + kind + " has no notification " + std::to_string(index) +
                    " (authored " + std::to_string(list.size()) + "); it is not scheduled");
  return entry;
}

std::string NotificationsManager::TextAt(const std::vector<engine::Ref<engine::Asset>>& texts, size_t index,
                                         const char* kind) const {
  if (index >= texts.size()) {
    // Callers still schedule after this error, with an empty body.
    Debug::LogError(std::string("NotificationsManager: ") + kind + " has no text " + std::to_string(index) +
                    " (authored " + std::to_string(texts.size()) + ")");
    return {};
  }
  return ShellLink::Get().TextOf(texts[index].get());
}

std::string NotificationsManager::RandomText(const std::vector<engine::Ref<engine::Asset>>& texts, int firstEntry) {
  // Returning early keeps the draw below from running over an empty range, whose result would
  // index nothing.
  if (texts.empty()) {
    Debug::LogError("NotificationsManager: a notification kind has no texts");
    return {};
  }
  const int index = engine::Random::Range(0, int(texts.size()));
  const std::string text = ShellLink::Get().TextOf(texts[size_t(index)].get());
  Emojis* emojis = Emojis::emojisInstance.get();
  // Only the second and third texts have decorations. Without an emoji table they go out plain as
  // well.
  if (!emojis || (index != 1 && index != 2)) return text;
  // Index 1 maps to firstEntry and index 2 to the one after: engagement texts (firstEntry 0) use
  // entries 0 and 1, daily texts (firstEntry 2) use entries 2 and 3.
  const int entry = firstEntry + index - 1;
  return emojis->VratiEmotikonePreNotifikacije(entry) + text + emojis->VratiEmotikonePosleNotifikacije(entry);
}

std::string NotificationsManager::GetRandomTextForEngagementNotif() { return RandomText(engagementNotificationTexts, 0); }

std::string NotificationsManager::GetRandomTextForDailyRewardNotif() { return RandomText(dailyRewardNotificationTexts, 2); }

std::string NotificationsManager::GetTextForConditionalNotif() {
  const std::optional<EconomyLink::Wallet> wallet = EconomyLink::Get().wallet();
  // Strictly below the price of one hint. An unknown wallet counts as not poor and gets the first
  // text.
  const bool poor = wallet && wallet->coinsBalance < ShellLink::Get().oneHintPrice();
  // The stored reward has to agree with the text chosen on the next line, so both follow the same
  // flag.
  Preferences::SetInt(kChurnRewardKey, poor ? 3 : 1);
  return TextAt(conditionalNotificationTexts, poor ? 1 : 0, "conditionalNotificationTexts");
}

std::string NotificationsManager::GetTextForFreeCoinsNotif() {
  return TextAt(freeCoinsNotificationTexts, 0, "freeCoinsNotificationTexts");
}

std::string NotificationsManager::GetTextForFreeHintsNotif() {
  return TextAt(freeHintsNotificationTexts, 0, "freeHintsNotificationTexts");
}

std::string NotificationsManager::GetTextForPurchaseNotFinishedNotif() {
  return TextAt(purchaseNotFinishedNotificationTexts, 0, "purchaseNotFinishedNotificationTexts");
}

// Entries 0 to 3 go out after 3, 6, 9 and 12 days. Each draws its own text, so two reminders may
// carry the same one.
void NotificationsManager::CheckAndScheduleEngagementNotifications() {
  for (size_t i = 0; i < 4; ++i)
    if (NotificationSO* n = Entry(engagementNotifications, i, "engagementNotifications"))
      n->ScheduleNotificationWithPresetText("", GetRandomTextForEngagementNotif(), int(3 * (i + 1)) * secondsInADay);
}

void NotificationsManager::CheckAndScheduleConditionalNotifications() {
  if (!ShellLink::Get().userIsChurn()) return;
  // Read once, after the churn test: the three reminders share one body, and the reward key stays
  // untouched for players who have not churned.
  const std::string body = GetTextForConditionalNotif();
  const int delays[3] = {secondsInAnHour, secondsInADay, 7 * secondsInADay};
  for (size_t i = 0; i < 3; ++i)
    if (NotificationSO* n = Entry(conditionalNotifications, i, "conditionalNotifications"))
      n->ScheduleNotificationWithPresetText("", body, delays[i]);
}

void NotificationsManager::ScheduleDaily(size_t index, int hours) {
  if (NotificationSO* n = Entry(dailyRewardNotifications, index, "dailyRewardNotifications"))
    n->ScheduleNotificationWithPresetText("", GetRandomTextForDailyRewardNotif(), hours * secondsInAnHour);
}

// Chooses between three plans by how long the free spin has been available: not yet, for less than
// the 288 hours the steps add up to, or longer.
void NotificationsManager::CheckAndScheduleDailyRewardNotifications() {
  const std::optional<engine::DateTime> next = EconomyLink::Get().TimeOfNextFreeSpin();
  if (!next) {
    Debug::LogWarning("NotificationsManager: no spin wheel; no daily-reward notification is scheduled");
    return;
  }
  Debug::Log("TIME OF NEXT FREE SPIN : " + next->ToString());
  const engine::DateTime now = engine::DateTime::Now();
  if (*next > now) {
    Debug::Log("ZAVRTEN SPINER NOTIF -> PO REDOSLEDU IZ ARRAY-A");
    int hours = 0;
    // The steps add up from now, giving 24, 48, 96, 144, 216 and 288 hours.
    for (size_t i = 0; i < 6; ++i) ScheduleDaily(i, hours += kDailyRewardSteps[i]);
    return;
  }
  Debug::Log("NIJE ZAVRTEN SPINER");
  // Hours the spin has been waiting. The loop takes the steps off one by one until the result
  // turns negative, which marks the first reminder time still ahead.
  double h = (now - *next).TotalHours();
  for (int k = 0; k < 6; ++k) {
    h -= kDailyRewardSteps[k];
    if (h >= 0) continue;
    Debug::Log("PRVA SLEDECA NA TOTALHOURS");
    // Hours left until that reminder. After 30 hours of waiting, 30 - 24 - 24 = -18, so k is 1 and
    // the reminder is 18 hours away.
    const double r = -h;
    Debug::Log("PRVA SLEDECA NA TOTAL HOURS (" + std::to_string(r) + ") A POSLE PO REDOSLEDU IZ ARRAY-A");
    int a = int(std::nearbyint(r));  // halves to even
    ScheduleDaily(0, a);
    // Six more follow the first, so this plan needs seven entries. Steps continue after k and
    // become 72 hours once the table ends: 18 is followed by 66, 114, 186, 258, 330 and 402.
    for (int m = 1; m <= 6; ++m) {
      a += k + m < 6 ? kDailyRewardSteps[k + m] : 72;
      ScheduleDaily(size_t(m), a);
    }
    return;
  }
  // Reached only when the whole table has passed; at exactly 288 hours the last remainder is 0,
  // which is not negative.
  Debug::Log("6 NOTIFIKACIJA NA PO 72 SATA");
  for (size_t i = 0; i < 6; ++i) ScheduleDaily(i, 72 * int(i + 1));
}

void NotificationsManager::CheckAndScheduleFreeCoinsNotifications() {
  const std::optional<EconomyLink::Wallet> wallet = EconomyLink::Get().wallet();
  const std::optional<int> level = ShellLink::Get().startedLevelIndex();
  if (!wallet || wallet->coinsBalance > ShellLink::Get().freeCoinsNotifLimit()) return;
  // Only the key's presence matters, not its value. The level index has to be at least 4.
  if (Preferences::HasKey(kFreeCoinsUsedKey) || !level || *level <= 3) return;
  NotificationSO* n = Entry(freeCoinsNotifications, 0, "freeCoinsNotifications");
  if (!n) return;
  // Written after the entry was found, so a missing entry does not use up the only reminder of
  // this installation.
  Preferences::SetString(kFreeCoinsUsedKey, "asd");
  n->ScheduleNotificationWithPresetText("", GetTextForFreeCoinsNotif(), 5 * secondsInAMinute);
}

void NotificationsManager::CheckAndScheduleFreeHintsNotifications() {
  const std::optional<EconomyLink::Wallet> wallet = EconomyLink::Get().wallet();
  const std::optional<int> level = ShellLink::Get().startedLevelIndex();
  // Both limits are inclusive for coins: a balance equal to the hint price still qualifies, but a
  // single hint left does not.
  if (!wallet || wallet->coinsBalance > ShellLink::Get().oneHintPrice() || wallet->hintsBalance > 0) return;
  if (!level || *level < 4 || *level > 9 || Preferences::HasKey(kFreeHintsUsedKey)) return;
  NotificationSO* n = Entry(freeHintsNotifications, 0, "freeHintsNotifications");
  if (!n) return;
  Preferences::SetString(kFreeHintsUsedKey, "asd");
  n->ScheduleNotificationWithPresetText("", GetTextForFreeHintsNotif(), secondsInAMinute);
}

// The size is cast to int before 1 is taken off, so an empty list gives -1 and turns down every
// index instead of wrapping round to a huge bound.
void NotificationsManager::ScheduleNotification(int notifIndex, int seconds) {
  if (numberOfScheduledNotifications >= maxNumberOfNotificationsAtSameTime && !ShellLink::Get().testLocalNotifications())
    return;
  // The last entry is never reached from here (kept as the path always was).
  if (notifIndex < 0 || notifIndex >= int(notifications.size()) - 1) return;
  NotificationSO* n = notifications[size_t(notifIndex)].get();
  if (!n) return;
  n->ScheduleNotification(seconds);
  // Raised after the call, so the count an entry sees while it is being scheduled covers only the
  // ones before it.
  ++numberOfScheduledNotifications;
}

std::string NotificationsManager::DecodeFromUtf8(const std::string& text) { return Emojis::DecodeFromUtf8(text); }

ENGINE_REGISTER_TYPE(NotificationsManager) {
  t.Field("maxNumberOfNotificationsAtSameTime", &NotificationsManager::maxNumberOfNotificationsAtSameTime);
  t.Field("notifications", &NotificationsManager::notifications);
  t.Field("secondsInADay", &NotificationsManager::secondsInADay);
  t.Field("secondsInAnHour", &NotificationsManager::secondsInAnHour);
  t.Field("secondsInAMinute", &NotificationsManager::secondsInAMinute);
  t.Field("engagementNotificationTexts", &NotificationsManager::engagementNotificationTexts);
  t.Field("engagementNotifications", &NotificationsManager::engagementNotifications);
  t.Field("conditionalNotificationTexts", &NotificationsManager::conditionalNotificationTexts);
  t.Field("conditionalNotifications", &NotificationsManager::conditionalNotifications);
  t.Field("dailyRewardNotificationTexts", &NotificationsManager::dailyRewardNotificationTexts);
  t.Field("dailyRewardNotifications", &NotificationsManager::dailyRewardNotifications);
  t.Field("freeCoinsNotificationTexts", &NotificationsManager::freeCoinsNotificationTexts);
  t.Field("freeCoinsNotifications", &NotificationsManager::freeCoinsNotifications);
  t.Field("freeHintsNotificationTexts", &NotificationsManager::freeHintsNotificationTexts);
  t.Field("freeHintsNotifications", &NotificationsManager::freeHintsNotifications);
  t.Field("purchaseNotFinishedNotificationTexts", &NotificationsManager::purchaseNotFinishedNotificationTexts);
  t.Field("purchaseNotFinishedNotifications", &NotificationsManager::purchaseNotFinishedNotifications);
  // The host names this method by text in its call, so the string has to stay as it is even if the
  // member is renamed.
  t.Method("NotifEnabled", &NotificationsManager::NotifEnabled);
  t.Method("CancelNotifications", &NotificationsManager::CancelNotifications);
  t.Method("CheckAndScheduleAllNotifications", &NotificationsManager::CheckAndScheduleAllNotifications);
  t.Method("ScheduleNotification", &NotificationsManager::ScheduleNotification);
}
