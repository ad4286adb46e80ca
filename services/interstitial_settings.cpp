/*
 * Limits how often interstitials appear by comparing the time since the last one with a limit in
 * seconds. A caller asks IsInterstitialAvailable before showing and reports with InterstitialShown
 * afterwards, which restarts the wait. Both go through Entry, so they read and write the same
 * record in locations.
 */
#include "services/interstitial_settings.h"

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/data/json_records.h"

namespace Ads {

// Returns a pointer into locations, through which InterstitialShown writes the time. With
// duplicate entries the first one serves for both reading and writing.
InterstitialSettings::InterstitialLocationSettings* InterstitialSettings::Entry(InterstitialLocation loc) {
  for (InterstitialLocationSettings& entry : locations)
    if (entry.location == loc) return &entry;
  return nullptr;
}

bool InterstitialSettings::IsInterstitialAvailable(InterstitialLocation loc) {
  // Under the shared limit only the All entry counts. InterstitialShown stamps just the location
  // it is given, so the shared wait restarts only when All itself is reported.
  return CheckInterstitialLocation(isLimitForAllActive ? InterstitialLocation::All : loc);
}

bool InterstitialSettings::CheckInterstitialLocation(InterstitialLocation loc) {
  const InterstitialLocationSettings* entry = Entry(loc);
  // The comparison is strict: shown at 100 s with a limit of 60, it is still false at 160 s and
  // true just after. The default time of -1000 lets a limit of 60 pass right at the start, but a
  // limit of 1200 would hold until 200 s have gone by.
  return !entry || engine::Time::realtimeSinceStartup() - entry->realTimeOfShown > float(entry->secondsLimit);
}

void InterstitialSettings::InterstitialShown(InterstitialLocation loc) {
  if (InterstitialLocationSettings* entry = Entry(loc)) entry->realTimeOfShown = engine::Time::realtimeSinceStartup();
}

std::string InterstitialSettings::GetEventNameForLocation(InterstitialLocation loc) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when one is added. A number outside the enum falls through to "unknown".
  switch (loc) {
    case InterstitialLocation::All: return "all";
    case InterstitialLocation::SessionStart: return "game_open";
    case InterstitialLocation::GameOver: return "game_over";
  }
  return "unknown";
}

void InterstitialSettings::LoadFromJson(const std::string& json) { engine::JsonRecords::FromJsonOverwrite(json, *this); }

}  // namespace Ads

using Ads::InterstitialSettings;
using InterstitialLocation = InterstitialSettings::InterstitialLocation;

ENGINE_REGISTER_ENUM(InterstitialSettings::InterstitialLocation, {"All", InterstitialLocation::All},
                     {"SessionStart", InterstitialLocation::SessionStart}, {"GameOver", InterstitialLocation::GameOver})

ENGINE_REGISTER_TYPE(Ads::InterstitialSettings::InterstitialLocationSettings) {
  t.Field("location", &InterstitialSettings::InterstitialLocationSettings::location);
  t.Field("secondsLimit", &InterstitialSettings::InterstitialLocationSettings::secondsLimit);
  t.Field("realTimeOfShown", &InterstitialSettings::InterstitialLocationSettings::realTimeOfShown);
}

ENGINE_REGISTER_TYPE(Ads::InterstitialSettings) {
  t.Field("isLimitForAllActive", &InterstitialSettings::isLimitForAllActive);
  t.Field("locations", &InterstitialSettings::locations);
  t.Method("LoadFromJson", &InterstitialSettings::LoadFromJson);
}
