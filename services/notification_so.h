#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// One local notification the host shows: its host name and id, its icon, picture, sound and
// colour, and its own localized title and body (localized text assets of the shell).
class NotificationSO : public engine::Asset {
  ENGINE_TYPE(NotificationSO, engine::Asset)

 public:
  std::string notifName;
  // The host's id; also the entry of its emoji decoration in the own-text path.
  int32_t notifId = 0;
  engine::Ref<engine::Asset> notifTitleText;
  engine::Ref<engine::Asset> notifBodyText;
  int32_t icoIndex = 0;
  int32_t bigImageIndex = -1;
  int32_t soundIndex = 0;
  engine::Color notifColor = engine::Color::white();
  // Neither the 60-second least delay nor the night shift.
  bool dontPostponeNotification = false;
  // Not read.
  std::vector<engine::Ref<engine::Asset>> titleTexts;
  std::vector<engine::Ref<engine::Asset>> bodyTexts;

  // Hands the notification to the host `secondsUntilNotif` from now with the given texts: at
  // least 60 s unless in test mode, moved out of the night, each unless `dontPostponeNotification`.
  void ScheduleNotificationWithPresetText(const std::string& title, const std::string& body, int secondsUntilNotif);
  // The same with its own texts, decorated with the emoji of entry `notifId`.
  void ScheduleNotification(int secondsUntilNotif);
  std::string GetCompleteTitleTextFromNotification();
  std::string GetCompleteMsgTextFromNotification();

  // `seconds` from now, or, when that falls between 22:00 and 07:59 local time, the seconds to
  // 08:01:00 of the next morning plus 120 s per notification counted by the manager.
  static int GetActualSecondsToNotification(int seconds);
  static std::string DecodeFromUtf8(const std::string& text);

 private:
  // The delay as the host gets it (steps 1 and 2 of a scheduling).
  int Delay(int seconds) const;
  void Send(const std::string& title, const std::string& body, int seconds) const;
};
