#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/registry.h"

// The app's version from the host, and the version of the first launch ("start_version").
class VersionController : public engine::Component {
  ENGINE_TYPE(VersionController, engine::Component)

 public:
  static constexpr const char* kStartVersionKey = "start_version";

  // The installed app's version code.
  static inline int CURRENT_VERSION = 0;
  // "start_version" was first written in this run.
  static inline bool FIRST_ENTER = false;

  void Awake() override;

  // From the host's package manager; the host's fallback (0, "") when the call fails.
  static int GetCurrentVersion();
  static std::string GetCurrentVersionName();
  void SetVersionStarted();
  // 0 when never stored.
  static int GetStartVersion();
  static bool IsStartVersionAfterInclude(int compareVersion);
  static bool IsStartVersionBeforeExclude(int compareVersion);
  // The app has not been updated since its first launch.
  static bool IsLatestVersion();
};
