/*
 * Decides whether a placement may show an ad, picks the unit that shows it, and keeps the history
 * its limits are measured against. DidShowAd adds a time, stores the list and zeroes the level
 * count, which LevelDone raises; CheckLimit reads both. The TryAndShow methods do not consult
 * CanShowAd themselves, so a caller that wants the limits respected has to ask first. Remote
 * configuration replaces the settings but not the units.
 */
#include "services/ad_placement_settings.h"

#include <initializer_list>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_records.h"
#include "engine/data/preferences.h"
#include "engine/data/preferences_extension.h"
#include "services/ad_unit_id.h"

using engine::DateTime;
using engine::Debug;
using Location = AdPlacementSettings::Location;
using LimitType = AdPlacementSettings::AdLimit::LimitType;
using AdType = AdUnitId::AdType;

namespace {

// An unset reference counts as not ready, so a unit may be dereferenced once this returns true.
bool UnitReady(const engine::Ref<AdUnitId>& unit) { return unit && unit->HasAdReady(); }
// An unset unit counts as regular. A pair of an unset and a native unit therefore passes the order
// check in ShowFirstReadyOfPair, and the unset one is then passed over as not ready.
bool UnitNative(const engine::Ref<AdUnitId>& unit) { return unit && unit->isNative; }

// Units may mix the listed kinds, so a regular and a native interstitial together still count as
// interstitial; one unset unit or one of another kind makes the answer false.
bool AllOfKind(const std::vector<engine::Ref<AdUnitId>>& units, std::initializer_list<AdType> kinds) {
  // Without this, a placement with no units would pass the loop and count as every kind at once.
  if (units.empty()) return false;
  for (const auto& unit : units) {
    bool found = false;
    for (AdType k : kinds) found = found || (unit && unit->adType == k);
    if (!found) return false;
  }
  return true;
}

}  // namespace

void AdPlacementSettings::LoadTimes() {
  const std::string key = TimesKey();
  if (!engine::Preferences::HasKey(key)) return;
  std::vector<std::string> stored;
  if (!engine::PreferencesExtension::DecodeStringArray(engine::Preferences::GetString(key), stored)) {
    Debug::LogError("AdPlacementSettings: the shown times under \"" + key + "\" cannot be read; they are not used");
    return;
  }
  std::vector<DateTime> times;
  int malformed = 0;
  // The list is stored oldest first, so the walk starts at its end to keep the newest. Only
  // readable entries count towards the 11: of 15 readable ones, the first 4 are dropped. Entries
  // older than the stopping point are not examined or counted as malformed.
  for (auto it = stored.rbegin(); it != stored.rend() && times.size() < kStoredTimesKept; ++it) {
    // Inserting at the front undoes the backward walk, so the list ends up oldest first, the order
    // that counting from the end in CheckLimit depends on.
    if (std::optional<DateTime> time = DateTime::TryParsePacked(*it))
      times.insert(times.begin(), *time);
    else
      ++malformed;
  }
  if (malformed)
    Debug::LogWarning("AdPlacementSettings: " + std::to_string(malformed) + " unreadable shown times under \"" + key +
                      "\" are passed over");
  // Also runs when no entry could be read, which leaves an empty list in place of the former one.
  timesWhenShown = std::move(times);
}

void AdPlacementSettings::SaveTimes() {
  std::vector<std::string> texts;
  // An absent list is written the same way as an empty one.
  if (timesWhenShown)
    for (const DateTime& time : *timesWhenShown) texts.push_back(time.ToPackedText());
  engine::PreferencesExtension::SetStringArray(TimesKey(), texts);
}

void AdPlacementSettings::DidShowAd() {
  if (!timesWhenShown) timesWhenShown.emplace();
  // Appending keeps the oldest-first order. The list is not trimmed here; the cap of 11 applies
  // only when the times are loaded.
  timesWhenShown->push_back(DateTime::Now());
  SaveTimes();
  numOfLevelsShown = 0;
}

bool AdPlacementSettings::CanShowAd() {
  if (!isEnabled) {
    Debug::Log("SHOP  ad location disabled");
    return false;
  }
  if (allLimitsMustBeOk) {
    // Stops at the first limit that refuses, so later ones are neither checked nor logged. With no
    // limits the loop does nothing and the ad is allowed.
    for (const AdLimit& limit : limitConditions)
      if (!CheckLimit(limit)) {
        Debug::Log("SHOP CAN SHOW AD - FALSE - LIMIT");
        return false;
      }
    return true;
  }
  // An empty list has no limit that could allow the ad, so it is allowed here to agree with the
  // branch above.
  bool allowed = limitConditions.empty();
  for (const AdLimit& limit : limitConditions)
    if (CheckLimit(limit)) {
      allowed = true;
      break;
    }
  if (allowed) Debug::Log("SHOP CAN SHOW AD - TRUE");
  return allowed;
}

bool AdPlacementSettings::CheckLimit(const AdLimit& limit) {
  switch (limit.limitType) {
    case LimitType::MaxNumberInLevelFrame:
      // With a limit of 3, the count is 0 after an ad, the first and second finished levels still
      // refuse, and the third allows. A limit of 0 allows at once.
      if (numOfLevelsShown < limit.levelNumberLimit) {
        Debug::Log("SHOP LIMIT MaxNumberInLevelFrame: NIJE ispunjen uslov");
        return false;
      }
      Debug::Log("SHOP LIMIT MaxNumberInLevelFrame: ispunjen uslov");
      return true;
    case LimitType::MaxNumberInTimeFrame: {
      const int n = limit.numOfImpressions;
      // Zero impressions is treated as a limit that was not set up and allows the ad. It must be
      // caught before the lookup below, where n = 0 would index one past the last entry.
      if (n == 0) {
        Debug::Log("SHOP LIMIT: nije dobro podesen limit");
        return true;
      }
      if (!timesWhenShown) {
        Debug::Log("SHOP LIMIT: nikad nije prikazana reklama na ovoj poziciji");
        return true;
      }
      const std::vector<DateTime>& times = *timesWhenShown;
      // Fewer than n ads cannot have used up the allowance, and the lookup below needs at least n
      // entries.
      if (int(times.size()) < n) {
        Debug::Log("SHOP LIMIT: sigurno nije dosao do limita jer je ukupno prikazano manje puta");
        return true;
      }
      // Looks at the n-th newest ad: if even that one is older than the window, fewer than n lie
      // inside it. With n = 2, a limit of 3600 and ads at seconds 0, 1000 and 4000, the entry is
      // 1000; at second 4500 only 3500 have passed and the ad is refused, at 4601 it is allowed.
      // Exactly 3600 still refuses.
      if ((DateTime::Now() - times[times.size() - size_t(n)]).TotalSeconds() > double(limit.timeLimit)) {
        Debug::Log("SHOP LIMIT: ispunjen uslov");
        return true;
      }
      Debug::Log("SHOP LIMIT: nije proslo dovoljno vremena");
      return false;
    }
  }
  // Both cases return, so only a limitType outside the two named values gets here, and it refuses.
  Debug::Log("SHOP LIMIT : NIJE ispunjen uslov ???");
  return false;
}

bool AdPlacementSettings::IsInterstitial() const {
  return AllOfKind(adUnitIds, {AdType::Interstitial, AdType::NativeInterstitial});
}
bool AdPlacementSettings::IsBanner() const { return AllOfKind(adUnitIds, {AdType::Banner, AdType::NativeBanner}); }
bool AdPlacementSettings::IsRewarded() const { return AllOfKind(adUnitIds, {AdType::RewardedVideo}); }
bool AdPlacementSettings::IsRewardedInterstitial() const { return AllOfKind(adUnitIds, {AdType::RewardedInterstitial}); }
bool AdPlacementSettings::IsAppOpen() const { return AllOfKind(adUnitIds, {AdType::AppOpen}); }

// Needs at least two units, which the callers ensure by handling none and one themselves; units
// beyond the second are ignored.
AdUnitId* AdPlacementSettings::ShowFirstReadyOfPair(const char* kind) {
  const engine::Ref<AdUnitId>& regular = adUnitIds[0];
  const engine::Ref<AdUnitId>& native = adUnitIds[1];
  // The positions are fixed, regular then native, whatever nativeIsFirst says; that flag only
  // changes which is tried first. A pair in the wrong order shows nothing, even if a unit is
  // ready.
  if (UnitNative(regular) || !UnitNative(native)) {
    Debug::LogError(std::string(kind) + ": first must be regular, second must be native " +
                    (std::string(kind) == "Banner" ? "banner" : "interstitial"));
    return nullptr;
  }
  Debug::Log(std::string(kind) + (nativeIsFirst ? ": native goes first" : ": regular goes first"));
  const engine::Ref<AdUnitId>& first = nativeIsFirst ? native : regular;
  const engine::Ref<AdUnitId>& second = nativeIsFirst ? regular : native;
  // The second choice is used only when the first is not ready; null means neither was.
  AdUnitId* shown = UnitReady(first) ? first.get() : UnitReady(second) ? second.get() : nullptr;
  if (shown) shown->ShowAd(this);
  return shown;
}

bool AdPlacementSettings::TryAndShowInterstitial() {
  if (adUnitIds.empty()) {
    Debug::LogError("Interstitial No Ad Units");
    return false;
  }
  // A lone unit is shown whether it is regular or native, as the order check applies only to
  // pairs.
  if (adUnitIds.size() == 1) {
    if (!UnitReady(adUnitIds[0])) {
      Debug::LogError("Interstitial ADUNIT NOT READY");
      return false;
    }
    Debug::LogError("Interstitial ADUNIT SHOW ADS");
    adUnitIds[0]->ShowAd(this);
    return true;
  }
  return ShowFirstReadyOfPair("Interstitial") != nullptr;
}

void AdPlacementSettings::TryAndShowBanner() {
  if (adUnitIds.empty()) {
    Debug::LogError("No Ad Units");
    return;
  }
  if (adUnitIds.size() == 1) {
    // Unlike the interstitial, a banner that is not ready is skipped without a log line or a
    // result for the caller.
    if (UnitReady(adUnitIds[0])) adUnitIds[0]->ShowAd(this);
    return;
  }
  ShowFirstReadyOfPair("Banner");
}

void AdPlacementSettings::HideBanner() {
  if (adUnitIds.empty()) {
    Debug::LogError("No Ad Units");
    return;
  }
  // Which unit of a pair was shown is not recorded here, so each one is told to hide.
  for (const auto& unit : adUnitIds)
    if (unit) unit->HideAd();
}

bool AdPlacementSettings::TryAndShowRewarded() {
  if (adUnitIds.empty()) {
    Debug::LogError("No Ad Units");
    return false;
  }
  // Only the first unit is ever tried; there is no fallback to another.
  if (!UnitReady(adUnitIds[0])) {
    // Not ready also covers an unset unit, so the reference is checked again before its id is
    // read.
    Debug::Log("SHOP AD NOT READY : " + (adUnitIds[0] ? adUnitIds[0]->remoteConfigId : std::string()));
    return false;
  }
  adUnitIds[0]->ShowAd(this);
  return true;
}

bool AdPlacementSettings::TryAndShowRewardedInterstitial() {
  if (adUnitIds.empty()) {
    Debug::LogError("No Ad Units");
    return false;
  }
  // Follows the same steps as TryAndShowRewarded, but refuses without a log line.
  if (!UnitReady(adUnitIds[0])) return false;
  adUnitIds[0]->ShowAd(this);
  return true;
}

void AdPlacementSettings::TryAndShowAppOpen() {
  if (adUnitIds.empty()) {
    Debug::LogError("No Ad Units");
    return;
  }
  if (UnitReady(adUnitIds[0])) adUnitIds[0]->ShowAd(this);
}

// Every path inside the loop returns once a time-frame limit is found, so only the first such
// limit counts. Level limits, isEnabled and allLimitsMustBeOk play no part, so a result of now
// does not mean that CanShowAd agrees.
DateTime AdPlacementSettings::GetNextAvailableTime() const {
  // Read once, so the comparison and the returned time use the same moment.
  const DateTime now = DateTime::Now();
  for (const AdLimit& limit : limitConditions) {
    if (limit.limitType != LimitType::MaxNumberInTimeFrame) continue;
    const int n = limit.numOfImpressions;
    if (n == 0) {
      Debug::Log("LIMIT2: nije dobro podesen limit");
      return now;
    }
    if (!timesWhenShown) {
      Debug::Log("LIMIT2: nikad nije prikazana reklama na ovoj poziciji");
      return now;
    }
    const std::vector<DateTime>& times = *timesWhenShown;
    if (int(times.size()) < n) return now;
    // The same entry and test as in CheckLimit, after the same guards for zero and too few
    // entries.
    const DateTime nth = times[times.size() - size_t(n)];
    if ((now - nth).TotalSeconds() > double(limit.timeLimit)) return now;
    Debug::Log("LIMIT2: racuna i vraca vreme");
    // With n = 2, a limit of 3600 and ads at seconds 0, 1000 and 4000, a call at second 4500
    // returns 4600.
    return nth.AddSeconds(limit.timeLimit);
  }
  return now;
}

std::string AdPlacementSettings::GetJson() const { return engine::JsonRecords::ToJson(*this); }

void AdPlacementSettings::LoadFromJson(const std::string& json) {
  Debug::Log("Loading to :" + remoteConfigId + " \n" + json);
  Debug::Log("ADPLACEMENT PRE : " + GetJson());
  // Reading into a fresh object leaves this placement untouched when the read fails. It also means
  // that a setting the JSON leaves out does not keep its present value here but takes the fresh
  // object's.
  auto read = std::make_unique<AdPlacementSettings>();
  if (!engine::JsonRecords::FromJsonOverwrite(json, *read)) return;
  // adUnitIds is left out of the copy on purpose of no other line here, so the placement keeps the
  // units it already has.
  remoteConfigId = read->remoteConfigId;
  uniqueId = read->uniqueId;
  isEnabled = read->isEnabled;
  nativeIsFirst = read->nativeIsFirst;
  location = read->location;
  limitConditions = read->limitConditions;
  allLimitsMustBeOk = read->allLimitsMustBeOk;
  numOfLevelsShown = 0;
  // Has to follow the copy of uniqueId, because the preferences key is built from it.
  LoadTimes();
  Debug::Log("ADPLACEMENT POSLE : " + GetJson());
}

// A new Location needs an entry here as well as in the enum.
ENGINE_REGISTER_ENUM(AdPlacementSettings::Location, {"Start", Location::Start},
                     {"LevelComplete", Location::LevelComplete}, {"LevelEnd", Location::LevelEnd},
                     {"GameScreen", Location::GameScreen}, {"MainMenu", Location::MainMenu},
                     {"Resume", Location::Resume}, {"SpinAgain", Location::SpinAgain},
                     {"ShopItemCoins", Location::ShopItemCoins}, {"ShopItemHints", Location::ShopItemHints},
                     {"GamePlayScreenSkipMini", Location::GamePlayScreenSkipMini},
                     {"ShopItemSkips", Location::ShopItemSkips},
                     {"RemoveAdsForXHours", Location::RemoveAdsForXHours},
                     {"NonWatchers", Location::NonWatchers}, {"BckupRVOffer", Location::BckupRVOffer})

ENGINE_REGISTER_ENUM(AdPlacementSettings::AdLimit::LimitType,
                     {"MaxNumberInTimeFrame", LimitType::MaxNumberInTimeFrame},
                     {"MaxNumberInLevelFrame", LimitType::MaxNumberInLevelFrame})

ENGINE_REGISTER_TYPE(AdPlacementSettings::AdLimit) {
  t.Field("limitType", &AdPlacementSettings::AdLimit::limitType);
  t.Field("numOfImpressions", &AdPlacementSettings::AdLimit::numOfImpressions);
  t.Field("timeLimit", &AdPlacementSettings::AdLimit::timeLimit);
  t.Field("levelNumberLimit", &AdPlacementSettings::AdLimit::levelNumberLimit);
}

// timesWhenShown and numOfLevelsShown are not registered as fields: the first is kept through the
// preferences instead, the second lasts only for the run.
ENGINE_REGISTER_TYPE(AdPlacementSettings) {
  t.Field("remoteConfigId", &AdPlacementSettings::remoteConfigId);
  t.Field("uniqueId", &AdPlacementSettings::uniqueId);
  t.Field("isEnabled", &AdPlacementSettings::isEnabled);
  t.Field("adUnitIds", &AdPlacementSettings::adUnitIds);
  t.Field("nativeIsFirst", &AdPlacementSettings::nativeIsFirst);
  t.Field("location", &AdPlacementSettings::location);
  t.Field("limitConditions", &AdPlacementSettings::limitConditions);
  t.Field("allLimitsMustBeOk", &AdPlacementSettings::allLimitsMustBeOk);
  t.Method("LoadTimes", &AdPlacementSettings::LoadTimes);
  t.Method("SaveTimes", &AdPlacementSettings::SaveTimes);
  t.Method("DidShowAd", &AdPlacementSettings::DidShowAd);
  t.Method("CanShowAd", &AdPlacementSettings::CanShowAd);
  t.Method("LevelDone", &AdPlacementSettings::LevelDone);
  t.Method("GetJson", &AdPlacementSettings::GetJson);
  t.Method("LoadFromJson", &AdPlacementSettings::LoadFromJson);
}
