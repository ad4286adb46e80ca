/*
 * Reads the installed version at Awake and stores it on the first run only, so later runs can
 * compare against the version they began with.
 */
#include "shell/version_controller.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/host_bridge.h"

using engine::Preferences;

void VersionController::Awake() {
  CURRENT_VERSION = GetCurrentVersion();
  // Must follow the line above, since it stores CURRENT_VERSION.
  SetVersionStarted();
}

int VersionController::GetCurrentVersion() { return engine::Host::GetPackageVersionCode(); }

std::string VersionController::GetCurrentVersionName() { return engine::Host::GetPackageVersionName(); }

void VersionController::SetVersionStarted() {
  if (Preferences::HasKey(kStartVersionKey)) return;
  FIRST_ENTER = true;
  Preferences::SetInt(kStartVersionKey, CURRENT_VERSION);
}

int VersionController::GetStartVersion() { return Preferences::GetInt(kStartVersionKey, 0); }

// The bound itself counts here and not in the next method: for a start version of 40, comparing
// with 40 gives true here and false there.
bool VersionController::IsStartVersionAfterInclude(int compareVersion) { return GetStartVersion() >= compareVersion; }

bool VersionController::IsStartVersionBeforeExclude(int compareVersion) { return GetStartVersion() < compareVersion; }

bool VersionController::IsLatestVersion() { return CURRENT_VERSION == GetStartVersion(); }

ENGINE_REGISTER_TYPE(VersionController) { t.Method("SetVersionStarted", &VersionController::SetVersionStarted); }
