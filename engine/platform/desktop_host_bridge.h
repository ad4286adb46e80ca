#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace engine {

// The host on the desktop: every call is logged ("Host: " + the call and its arguments),
// scheduled notifications are kept in "notifications.json" in the data folder (in memory only
// when the data folder is empty), and the queries answer with the values set here.
class DesktopHostBridge : public HostBridge {
 public:
  // Reads the kept notifications from the data folder.
  DesktopHostBridge();

  int versionCode = 1;
  std::string versionName = "1.0";
  int sdkInt = 34;
  std::set<std::string> installedPackages;

  // The notification text the next GetNotificationClicked hands out (once).
  void SetNotificationClicked(std::string text) { clicked_ = std::move(text); }
  const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }
  std::filesystem::path file() const;

  void ScheduleNotification(const ScheduledNotification& n) override;
  void CancelNotifications(const std::string& argument) override;
  std::string GetNotificationClicked() override;
  void ToastMessage(const std::string& text) override;
  bool CheckIsPackageInstalled(const std::string& package) override;
  int GetPackageVersionCode() override;
  std::string GetPackageVersionName() override;
  int GetSdkInt() override;
  void OpenUrl(const std::string& url, const std::string& package) override;
  void Quit() override;

 private:
  void Load();
  void Save() const;
  std::vector<ScheduledNotification> scheduled_;
  std::string clicked_;
};

}  // namespace engine
