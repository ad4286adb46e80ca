/*
 * Lets ad tests run without a real ad network or authored assets. The fixture installs the fake
 * network for the life of a test and sets the wall clock to a fixed UTC noon. A test makes units
 * first and hands them to placements; the fixture owns both, so the pointers it returns stay valid
 * until the test ends. A show passes from placement to unit to instance and ends as an entry in
 * the network's call list.
 */
#pragma once

// Ad placements and units made in code, and an ad network that records what it is asked and
// answers only when the test sets the instance's flags.

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/date_time.h"
#include "engine/platform/wall_clock.h"
#include "services/ad_network.h"
#include "services/ad_placement_settings.h"
#include "services/ad_unit_id.h"
#include "services/custom_ad_instance.h"
#include "services/services_test_fixture.h"

namespace services_testing {

class FakeAdNetwork : public Ads::AdNetwork {
 public:
  // The answer of Start. With false, AdsManager::InitializeAllAds leaves its flag down and gives
  // no unit an instance.
  bool starts = true;
  int starts_asked = 0;
  std::vector<std::string> calls;  // "Request X", "Show X", "Hide X" by unit id

  // Not owned, and may stay null. When set, Start also writes here, so a test can check its place
  // among other entries of the same list.
  std::vector<std::string>* journal = nullptr;

  bool Start() override {
    ++starts_asked;
    if (journal) journal->push_back("Start the ad network");
    return starts;
  }
  void Request(Ads::AdInterfaces::CustomAdInstance& instance) override { calls.push_back("Request " + Unit(instance)); }
  void Show(Ads::AdInterfaces::CustomAdInstance& instance) override { calls.push_back("Show " + Unit(instance)); }
  void Hide(Ads::AdInterfaces::CustomAdInstance& instance) override { calls.push_back("Hide " + Unit(instance)); }

 private:
  // An instance without a unit is recorded as "none", for example "Show none".
  static std::string Unit(const Ads::AdInterfaces::CustomAdInstance& instance) {
    return instance.adUnit ? instance.adUnit->remoteConfigId : "none";
  }
};

class AdsFixture : public ServicesFixture {
 protected:
  AdsFixture() {
    // Install hands back the network it replaces. The destructor reinstalls that one, so no
    // pointer to this fixture's member is left behind.
    previousNetwork_ = Ads::AdNetwork::Install(&network);
    base = engine::DateTime(2024, 3, 5, 12, 0, 0, engine::DateTimeKind::Utc);
    engine::WallClock::get().Set(base);
  }
  ~AdsFixture() override { Ads::AdNetwork::Install(previousNetwork_); }

  // The wall clock at `seconds` after the test's start.
  void ClockAt(double seconds) { engine::WallClock::get().Set(base.AddSeconds(seconds)); }

  // A unit is disabled by default and would then ignore initializing, loading and showing, so it
  // is enabled here. No instance is made: a test that wants a show to reach the network calls
  // InitializeAd, then sets isReady again.
  AdUnitId* Unit(const std::string& id, AdUnitId::AdType type, bool ready, bool native = false) {
    auto unit = std::make_unique<AdUnitId>();
    unit->SetName(id);
    unit->remoteConfigId = id;
    unit->adType = type;
    unit->isEnabled = true;
    unit->isReady = ready;
    unit->isNative = native;
    units.push_back(std::move(unit));
    return units.back().get();
  }
  // The order of `serving` matters: an interstitial pair needs the regular unit before the native
  // one, and a rewarded placement uses its first unit.
  AdPlacementSettings* Placement(const std::string& id, AdPlacementSettings::Location location,
                                 std::vector<AdUnitId*> serving) {
    auto p = std::make_unique<AdPlacementSettings>();
    p->SetName(id);
    p->remoteConfigId = id;
    p->uniqueId = id;
    p->location = location;
    for (AdUnitId* u : serving) p->adUnitIds.emplace_back(u);
    placements.push_back(std::move(p));
    return placements.back().get();
  }
  static AdPlacementSettings::AdLimit TimeFrame(int impressions, int seconds) {
    AdPlacementSettings::AdLimit l;
    l.limitType = AdPlacementSettings::AdLimit::LimitType::MaxNumberInTimeFrame;
    l.numOfImpressions = impressions;
    l.timeLimit = seconds;
    return l;
  }
  static AdPlacementSettings::AdLimit LevelFrame(int levels) {
    AdPlacementSettings::AdLimit l;
    l.limitType = AdPlacementSettings::AdLimit::LimitType::MaxNumberInLevelFrame;
    l.levelNumberLimit = levels;
    return l;
  }

  FakeAdNetwork network;
  engine::DateTime base;
  // Declared before placements and so destroyed after them: the units outlive the placements that
  // refer to them.
  std::vector<std::unique_ptr<AdUnitId>> units;
  std::vector<std::unique_ptr<AdPlacementSettings>> placements;

 private:
  Ads::AdNetwork* previousNetwork_ = nullptr;
};

}  // namespace services_testing
