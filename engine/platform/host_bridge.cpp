/*
 * Outbound calls are wrapped in lambdas and run by one template, which looks up the current
 * engine's bridge and turns an exception into an error log plus a default answer. Inbound calls
 * take the opposite path: a scene object is found by name and a reflected method is invoked on its
 * components. The bridge is created on first use, so a current engine is the only setup needed.
 */
#include "engine/platform/host_bridge.h"

#include <exception>
#include <span>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/platform/desktop_host_bridge.h"

namespace engine {

HostBridge& HostSystem::bridge() {
  // Created lazily, so a bridge installed before the first call is used as it is, and setting a
  // null one brings the desktop bridge back on the next call.
  if (!bridge_) bridge_ = std::make_unique<DesktopHostBridge>();
  return *bridge_;
}

HostBridge& Host::bridge() { return Engine::get().GetSystem<HostSystem>().bridge(); }
void Host::SetBridge(std::unique_ptr<HostBridge> b) { Engine::get().GetSystem<HostSystem>().SetBridge(std::move(b)); }

namespace {
// The type of `fallback` fixes the return type, which is why callers pass std::string() and not a
// literal.
template <class R, class F>
R Call(const char* name, R fallback, F&& f) {
  try {
    // The lookup sits inside the try, so an exception while creating the bridge is also logged and
    // answered with the fallback.
    return f(Host::bridge());
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Host call ") + name + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string("Host call ") + name + " failed");
  }
  return fallback;
}
template <class F>
void CallVoid(const char* name, F&& f) {
  // The dummy 0 gives a void call a value to return, so it can share the same error handling.
  Call(name, 0, [&](HostBridge& b) {
    f(b);
    return 0;
  });
}
}  // namespace

void Host::ScheduleNotification(const ScheduledNotification& n) {
  CallVoid("ScheduleNotification", [&](HostBridge& b) { b.ScheduleNotification(n); });
}
void Host::CancelNotifications(const std::string& argument) {
  CallVoid("CancelNotifications", [&](HostBridge& b) { b.CancelNotifications(argument); });
}
std::string Host::GetNotificationClicked() {
  return Call("GetNotificationClicked", std::string(), [](HostBridge& b) { return b.GetNotificationClicked(); });
}
void Host::ToastMessage(const std::string& text) {
  CallVoid("ToastMessage", [&](HostBridge& b) { b.ToastMessage(text); });
}
bool Host::CheckIsPackageInstalled(const std::string& package) {
  return Call("CheckIsPackageInstalled", false, [&](HostBridge& b) { return b.CheckIsPackageInstalled(package); });
}
int Host::GetPackageVersionCode() {
  return Call("versionCode", 0, [](HostBridge& b) { return b.GetPackageVersionCode(); });
}
std::string Host::GetPackageVersionName() {
  return Call("versionName", std::string(), [](HostBridge& b) { return b.GetPackageVersionName(); });
}
int Host::GetSdkInt() {
  return Call("SDK_INT", 0, [](HostBridge& b) { return b.GetSdkInt(); });
}
void Host::OpenUrl(const std::string& url, const std::string& package) {
  CallVoid("OpenUrl", [&](HostBridge& b) { b.OpenUrl(url, package); });
}
void Host::Quit() {
  CallVoid("Quit", [](HostBridge& b) { b.Quit(); });
}

bool Host::ReceiveCall(const std::string& objectName, const std::string& method, const std::string& argument) {
  // The name is checked before the object is looked up, so other registered methods stay
  // unreachable from the host.
  if (method != "NotifEnabled") {
    Debug::LogWarning("Host call refused: " + method);
    return false;
  }
  SceneObject* target = Engine::get().scene().Find(objectName);
  if (!target) {
    Debug::LogWarning("Host call " + method + ": no active object named " + objectName);
    return false;
  }
  bool taken = false;
  // The list is copied before any handler runs, so a handler that adds or removes components does
  // not disturb the loop.
  std::vector<Ref<Component>> comps;
  for (Component* c : target->components()) comps.emplace_back(c);
  const Value arg(argument);
  for (const Ref<Component>& r : comps) {
    Component* c = r.get();
    if (!c) continue;
    const MethodInfo* m = c->GetType().FindMethod(method, 1);
    if (!m) continue;
    // Set before the invocation: a receiver that reports an error still counts as having taken the
    // call.
    taken = true;
    Guarded(c, "host call", [&] {
      MethodResult res = m->call(c, std::span<const Value>(&arg, 1));
      if (res.error) Debug::LogError("Host call " + method + ": " + res.error->ToString());
    });
  }
  if (!taken) Debug::LogWarning("Host call " + method + ": no receiver on " + objectName);
  return taken;
}

}  // namespace engine
