/*
 * Stands in for a mobile host by writing calls to the log and answering from plain fields. The
 * constructor loads the notification list once; after that scheduled_ is the master copy, and
 * scheduling or cancelling changes it and then rewrites the whole file through Save. An empty path
 * from file() turns both loading and saving off. Nothing here shows a notification or opens a
 * page.
 */
#include "engine/platform/desktop_host_bridge.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/data/atomic_file.h"

namespace engine {

namespace {
constexpr const char* kFileName = "notifications.json";

std::string Quote(const std::string& s) { return "\"" + s + "\""; }
}  // namespace

DesktopHostBridge::DesktopHostBridge() { Load(); }

std::filesystem::path DesktopHostBridge::file() const {
  const auto& folder = Paths::dataFolder();
  return folder.empty() ? std::filesystem::path() : folder / kFileName;
}

void DesktopHostBridge::Load() {
  const auto path = file();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  const std::optional<std::string> text = ReadWholeFile(path);  // a FIFO there would wait for ever
  // With exceptions turned off, malformed text gives a discarded value instead of a throw, so an
  // unreadable file, bad JSON and a document that is no array all meet in the one check below.
  nlohmann::json doc = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  if (!text || doc.is_discarded() || !doc.is_array()) {
    Debug::LogWarning("Host: " + path.string() + " is not a notification list; starting empty");
    return;
  }
  for (const auto& j : doc) {
    // value() throws on anything but an object, so other entries are passed over and the rest of
    // the list is still read.
    if (!j.is_object()) continue;
    ScheduledNotification n;
    n.name = j.value("name", "");
    n.title = j.value("title", "");
    n.body = j.value("body", "");
    n.id = j.value("id", 0);
    // The delay is read back as it was saved; time that passed between runs is not taken off.
    n.secondsFromNow = j.value("seconds", 0);
    n.icon = j.value("icon", 0);
    // A missing key gives -1 here, unlike the 0 of the other numbers.
    n.bigImage = j.value("bigImage", -1);
    n.sound = j.value("sound", 0);
    n.red = j.value("red", 0.0f);
    n.green = j.value("green", 0.0f);
    n.blue = j.value("blue", 0.0f);
    scheduled_.push_back(std::move(n));
  }
}

void DesktopHostBridge::Save() const {
  const auto path = file();
  if (path.empty()) return;
  nlohmann::json doc = nlohmann::json::array();
  // The keys must match those in Load, which fills in a default for a missing key without a
  // warning.
  for (const ScheduledNotification& n : scheduled_)
    doc.push_back({{"name", n.name}, {"title", n.title}, {"body", n.body}, {"id", n.id},
                   {"seconds", n.secondsFromNow}, {"icon", n.icon}, {"bigImage", n.bigImage}, {"sound", n.sound},
                   {"red", n.red}, {"green", n.green}, {"blue", n.blue}});
  // Written beside the file and renamed over it, so a crash never leaves half a list.
  std::string error;
  // Callers change scheduled_ before they save, so when this throws the list in memory already
  // holds the change.
  if (!WriteFileAtomically(path, doc.dump(2), &error)) throw HostCallError(error);
}

void DesktopHostBridge::ScheduleNotification(const ScheduledNotification& n) {
  std::ostringstream s;
  s << "Host: ScheduleNotification(" << Quote(n.name) << ", " << Quote(n.title) << ", " << Quote(n.body) << ", " << n.id
    << ", " << n.secondsFromNow << ", " << n.icon << ", " << n.bigImage << ", " << n.sound << ", " << n.red << ", "
    << n.green << ", " << n.blue << ")";
  Debug::Log(s.str());
  // Appended without looking for an equal id, so scheduling the same notification twice keeps two
  // entries.
  scheduled_.push_back(n);
  Save();
}

void DesktopHostBridge::CancelNotifications(const std::string& argument) {
  Debug::Log("Host: CancelNotifications(" + Quote(argument) + ")");
  // The argument is only logged; the whole list is dropped whatever it says.
  scheduled_.clear();
  Save();
}

std::string DesktopHostBridge::GetNotificationClicked() {
  std::string text = std::move(clicked_);
  // A moved-from string has unspecified contents, so it is cleared to make sure the next call
  // returns an empty text.
  clicked_.clear();
  Debug::Log("Host: GetNotificationClicked() -> " + Quote(text));
  return text;
}

void DesktopHostBridge::ToastMessage(const std::string& text) { Debug::Log("Host: ToastMessage(" + Quote(text) + ")"); }

bool DesktopHostBridge::CheckIsPackageInstalled(const std::string& package) {
  const bool installed = installedPackages.count(package) > 0;
  Debug::Log("Host: CheckIsPackageInstalled(" + Quote(package) + ") -> " + (installed ? "true" : "false"));
  return installed;
}

int DesktopHostBridge::GetPackageVersionCode() {
  Debug::Log("Host: versionCode -> " + std::to_string(versionCode));
  return versionCode;
}

std::string DesktopHostBridge::GetPackageVersionName() {
  Debug::Log("Host: versionName -> " + Quote(versionName));
  return versionName;
}

int DesktopHostBridge::GetSdkInt() {
  Debug::Log("Host: SDK_INT -> " + std::to_string(sdkInt));
  return sdkInt;
}

void DesktopHostBridge::OpenUrl(const std::string& url, const std::string& package) {
  Debug::Log("Host: OpenUrl(" + Quote(url) + (package.empty() ? "" : ", " + Quote(package)) + ")");
}

void DesktopHostBridge::Quit() {
  Debug::Log("Host: Quit()");
  Engine::get().RequestQuit();
}

}  // namespace engine
