/*
 * Every bridge method first passes through Note, which records the call and throws if its name is
 * marked as failing. Only after that does a method change state or read its prepared answer, so a
 * scripted failure leaves the scheduled list and the clicked text untouched. Version queries are
 * recorded under the names Host uses in its log lines, such as SDK_INT.
 */
#include "engine/platform/scripted_host_bridge.h"

namespace engine {

void ScriptedHostBridge::Note(const std::string& method, std::vector<std::string> args) {
  // Recorded before the throw, so tests can count failed attempts too.
  calls_.push_back({method, std::move(args)});
  if (failing.count(method)) throw HostCallError("scripted failure of " + method);
}

int ScriptedHostBridge::CountCalls(const std::string& method) const {
  int n = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const CallRecord& c : calls_) n += c.method == method;
  return n;
}

void ScriptedHostBridge::ScheduleNotification(const ScheduledNotification& n) {
  // Numbers become text through std::to_string, so a red of 1 is recorded as "1.000000".
  Note("ScheduleNotification", {n.name, n.title, n.body, std::to_string(n.id), std::to_string(n.secondsFromNow),
                                std::to_string(n.icon), std::to_string(n.bigImage), std::to_string(n.sound),
                                std::to_string(n.red), std::to_string(n.green), std::to_string(n.blue)});
  scheduled.push_back(n);
}

void ScriptedHostBridge::CancelNotifications(const std::string& argument) {
  Note("CancelNotifications", {argument});
  // The argument is only recorded; the whole list is emptied whatever it says.
  scheduled.clear();
}

std::string ScriptedHostBridge::GetNotificationClicked() {
  Note("GetNotificationClicked", {});
  std::string t = std::move(notificationClicked);
  // A moved-from string has unspecified contents, so the explicit clear is what makes the second
  // call return empty text.
  notificationClicked.clear();
  return t;
}

void ScriptedHostBridge::ToastMessage(const std::string& text) { Note("ToastMessage", {text}); }

bool ScriptedHostBridge::CheckIsPackageInstalled(const std::string& package) {
  Note("CheckIsPackageInstalled", {package});
  return installedPackages.count(package) > 0;
}

int ScriptedHostBridge::GetPackageVersionCode() {
  Note("versionCode", {});
  return versionCode;
}

std::string ScriptedHostBridge::GetPackageVersionName() {
  Note("versionName", {});
  return versionName;
}

int ScriptedHostBridge::GetSdkInt() {
  Note("SDK_INT", {});
  return sdkInt;
}

void ScriptedHostBridge::OpenUrl(const std::string& url, const std::string& package) { Note("OpenUrl", {url, package}); }

void ScriptedHostBridge::Quit() { Note("Quit", {}); }

}  // namespace engine
