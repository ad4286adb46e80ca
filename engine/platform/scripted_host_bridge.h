#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/platform/host_bridge.h"

namespace engine {

// A host for tests: records every call by name with its arguments, answers with the values set
// here, and fails (throws) the calls named in `failing`.
class ScriptedHostBridge : public HostBridge {
 public:
  struct CallRecord {
    std::string method;
    std::vector<std::string> arguments;
  };

  std::set<std::string> failing;  // method names: "ScheduleNotification", "SDK_INT", ...
  int versionCode = 1;
  std::string versionName = "1.0";
  int sdkInt = 34;
  std::set<std::string> installedPackages;
  std::string notificationClicked;  // handed out once

  const std::vector<CallRecord>& calls() const { return calls_; }
  std::vector<ScheduledNotification> scheduled;
  int CountCalls(const std::string& method) const;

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
  void Note(const std::string& method, std::vector<std::string> args);
  std::vector<CallRecord> calls_;
};

}  // namespace engine
