/*
 * Turns a notification asset into a request to the host, with a delay moved out of the night
 * hours. Both schedule methods pass the wanted seconds through Delay and give the result to Send;
 * they differ in where the texts come from. ScheduleNotification builds them from the asset's text
 * references and the emojis for its id, while the preset variant sends the caller's strings
 * unchanged. In local notification testing the final values are logged as well.
 */
#include "services/notification_so.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/date_time.h"
#include "engine/platform/host_bridge.h"
#include "services/emojis.h"
#include "services/notifications_manager.h"
#include "services/shell_link.h"

using engine::Debug;

namespace {

// The seconds logged here are the adjusted ones, while ScheduleNotification's own first log line
// shows the delay that was asked for.
void LogScheduled(const std::string& secondLine, int seconds, const std::string& title, const std::string& body) {
  Debug::Log("=====================================");
  Debug::Log(secondLine);
  Debug::Log("ScheduleNotification time: " + std::to_string(seconds));
  Debug::Log("ScheduleNotification title: " + title);
  Debug::Log("ScheduleNotification text: " + body);
  Debug::Log("=====================================");
}

}  // namespace

// Keeps delivery between 08:00 and 21:59 by the hour at which the delay would end. Anything
// outside moves to the next 08:01:00, plus 120 s for each notification already counted, so that
// several moved ones do not arrive together: with a count of 3 the time becomes 08:07:00.
int NotificationSO::GetActualSecondsToNotification(int seconds) {
  const engine::DateTime at = engine::DateTime::Now().AddSeconds(seconds);
  const int hour = at.hour(), minute = at.minute(), second = at.second();
  const int counted = 120 * NotificationsManager::numberOfScheduledNotifications;
  if (hour >= 8 && hour <= 21) return seconds;
  // Completes the time to 7 h 60 min 60 s, which is 08:01:00. An end at 06:30:00 gains 3600 + 1800
  // + 60 = 5460 s.
  if (hour < 8) return seconds + (7 - hour) * 3600 + (60 - minute) * 60 + (60 - second) + counted;
  // The terms after 28860 reach midnight exactly, and 28860 s is 8 h 1 min more. An end at
  // 22:30:15 gains 28860 + 3600 + 1800 - 15 = 34245 s, which gives 08:01:00 the next day.
  return seconds + 28860 + (23 - hour) * 3600 + (60 - minute) * 60 - second + counted;
}

int NotificationSO::Delay(int seconds) const {
  // The minimum comes first, so the night check sees the raised delay: 10 becomes 60 before the
  // hour is looked at. Testing lifts only this minimum, while dontPostponeNotification skips both
  // steps.
  if (seconds < 60 && !ShellLink::Get().testLocalNotifications() && !dontPostponeNotification) seconds = 60;
  if (!dontPostponeNotification) seconds = GetActualSecondsToNotification(seconds);
  return seconds;
}

// Sends the seconds as given, so callers have to apply Delay first.
void NotificationSO::Send(const std::string& title, const std::string& body, int seconds) const {
  engine::ScheduledNotification n;
  n.name = notifName;
  n.title = title;
  n.body = body;
  n.id = notifId;
  n.secondsFromNow = seconds;
  n.icon = icoIndex;
  n.bigImage = bigImageIndex;
  n.sound = soundIndex;
  n.red = notifColor.r;
  n.green = notifColor.g;
  n.blue = notifColor.b;
  // A failing host call is logged there and the caller goes on.
  engine::Host::ScheduleNotification(n);
}

void NotificationSO::ScheduleNotificationWithPresetText(const std::string& title, const std::string& body,
                                                        int secondsUntilNotif) {
  const int seconds = Delay(secondsUntilNotif);
  Send(title, body, seconds);
  if (ShellLink::Get().testLocalNotifications())
    LogScheduled("ScheduleNotification WithPresetText ", seconds, title, body);
}

void NotificationSO::ScheduleNotification(int secondsUntilNotif) {
  Debug::Log("ScheduleNotification: " + std::to_string(secondsUntilNotif));
  const int seconds = Delay(secondsUntilNotif);
  const std::string title = GetCompleteTitleTextFromNotification();
  const std::string body = GetCompleteMsgTextFromNotification();
  Send(title, body, seconds);
  if (ShellLink::Get().testLocalNotifications()) LogScheduled("ScheduleNotification: " + notifName, seconds, title, body);
}

// Puts the text between the two title strings that Emojis holds for notifId. Without an Emojis
// instance the plain text is used, so scheduling still works.
std::string NotificationSO::GetCompleteTitleTextFromNotification() {
  const std::string text = ShellLink::Get().TextOf(notifTitleText.get());
  Emojis* emojis = Emojis::emojisInstance.get();
  if (!emojis) return text;
  return emojis->VratiTitleEmotikonePreNotifikacije(notifId) + text + emojis->VratiTitleEmotikonePosleNotifikacije(notifId);
}

// Works like the title, but with the separate pair of Emojis calls for the message body.
std::string NotificationSO::GetCompleteMsgTextFromNotification() {
  const std::string text = ShellLink::Get().TextOf(notifBodyText.get());
  Emojis* emojis = Emojis::emojisInstance.get();
  if (!emojis) return text;
  return emojis->VratiEmotikonePreNotifikacije(notifId) + text + emojis->VratiEmotikonePosleNotifikacije(notifId);
}

std::string NotificationSO::DecodeFromUtf8(const std::string& text) { return Emojis::DecodeFromUtf8(text); }

// ScheduleNotification is the only method registered; the preset text variant can be called from
// C++ alone.
ENGINE_REGISTER_TYPE(NotificationSO) {
  t.Field("notifName", &NotificationSO::notifName);
  t.Field("notifId", &NotificationSO::notifId);
  t.Field("notifTitleText", &NotificationSO::notifTitleText);
  t.Field("notifBodyText", &NotificationSO::notifBodyText);
  t.Field("icoIndex", &NotificationSO::icoIndex);
  t.Field("bigImageIndex", &NotificationSO::bigImageIndex);
  t.Field("soundIndex", &NotificationSO::soundIndex);
  t.Field("notifColor", &NotificationSO::notifColor);
  t.Field("dontPostponeNotification", &NotificationSO::dontPostponeNotification);
  t.Field("titleTexts", &NotificationSO::titleTexts);
  t.Field("bodyTexts", &NotificationSO::bodyTexts);
  t.Method("ScheduleNotification", &NotificationSO::ScheduleNotification);
}
