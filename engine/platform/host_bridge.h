#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"

namespace engine {

// One local notification as the game hands it to the host.
struct ScheduledNotification {
  std::string name;
  std::string title;
  std::string body;
  int id = 0;
  int secondsFromNow = 0;
  int icon = 0;
  int bigImage = -1;
  int sound = 0;
  float red = 0, green = 0, blue = 0;
};

// Raised by a bridge when the host call fails; Host turns it into a log line and the fallback.
class HostCallError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The Android host activity's calls, one method each. Implementations may throw; the game
// calls them through Host, which never lets an error through.
class HostBridge {
 public:
  virtual ~HostBridge() = default;
  virtual void ScheduleNotification(const ScheduledNotification& n) = 0;
  virtual void CancelNotifications(const std::string& argument) = 0;
  // The text of the notification that opened the app, handed out once; empty when none.
  virtual std::string GetNotificationClicked() = 0;
  virtual void ToastMessage(const std::string& text) = 0;
  virtual bool CheckIsPackageInstalled(const std::string& package) = 0;
  virtual int GetPackageVersionCode() = 0;
  virtual std::string GetPackageVersionName() = 0;
  // "SDK_INT" of "android.os.Build$VERSION".
  virtual int GetSdkInt() = 0;
  // Opens an address in the system browser, or in the app of `package` when one is named.
  virtual void OpenUrl(const std::string& url, const std::string& package) = 0;
  virtual void Quit() = 0;
};

// The game's entry to the host: every call goes to the current engine's bridge (the desktop
// stand-in unless a test installs another). A failing call is logged as an error naming the call
// and answered with its fallback: false, 0 or an empty text.
class Host {
 public:
  static void ScheduleNotification(const ScheduledNotification& n);
  static void CancelNotifications(const std::string& argument);
  static std::string GetNotificationClicked();
  static void ToastMessage(const std::string& text);
  static bool CheckIsPackageInstalled(const std::string& package);
  static int GetPackageVersionCode();
  static std::string GetPackageVersionName();
  static int GetSdkInt();
  static void OpenUrl(const std::string& url, const std::string& package = "");
  static void Quit();

  // The host calling into the game: `method` with one text on the named active object. Only
  // "NotifEnabled" is accepted; any other name is refused with a log line. True when a
  // component took the call.
  static bool ReceiveCall(const std::string& objectName, const std::string& method, const std::string& argument);

  // Replaces the bridge of the current engine.
  static void SetBridge(std::unique_ptr<HostBridge> bridge);
  static HostBridge& bridge();
};

// Holds the bridge of one engine.
class HostSystem : public System {
 public:
  HostBridge& bridge();
  void SetBridge(std::unique_ptr<HostBridge> b) { bridge_ = std::move(b); }

 private:
  std::unique_ptr<HostBridge> bridge_;
};

}  // namespace engine
