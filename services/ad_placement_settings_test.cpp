/*
 * Checks how an ad placement decides whether an ad may be shown and which of its units shows it.
 * The limit tests seed stored shown times or call DidShowAd and LevelDone, move the wall clock,
 * then compare the answer of CanShowAd with the lines it logged. The show tests go further, from
 * the TryAndShow calls through a unit and its instance to the calls recorded by the fake network.
 * Times are compared for equality, so the tests rely on Now() giving the time that ClockAt last
 * set.
 */
#include "services/ad_placement_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/data/preferences_extension.h"
#include "services/ad_test_fixture.h"

namespace {

using engine::DateTime;
using engine::Preferences;
using engine::PreferencesExtension;
using Location = AdPlacementSettings::Location;
using AdType = AdUnitId::AdType;

class AdPlacementTest : public services_testing::AdsFixture {
 protected:
  // Stores `count` shown times, one a minute from the start.
  void StoreTimes(const std::string& key, int count) {
    // The stored texts are local times although base is UTC, so the expectations in the tests
    // convert with ToLocalTime as well.
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) texts.push_back(base.AddMinutes(i).ToLocalTime().ToPackedText());
    // A fatal assertion in a helper ends the helper alone; the test that called it runs on.
    ASSERT_TRUE(PreferencesExtension::SetStringArray(key, texts));
  }
};

// Of the 20 stored minutes, 0 to 19, loading keeps the newest 11, so the list starts at minute 20
// - 11 = 9 and ends at minute 19.
TEST_F(AdPlacementTest, ShownTimesAreStoredAsAStringArrayAndTheNewestElevenComeBack) {
  StoreTimes("lvl_end_times", 20);
  AdPlacementSettings* p = Placement("lvl_end", Location::LevelEnd, {});
  // OnEnable reads the list stored under the placement's id followed by "_times", which is why the
  // seed above uses that key.
  p->OnEnable();
  ASSERT_TRUE(p->timesWhenShown);
  ASSERT_EQ(p->timesWhenShown->size(), 11u);
  EXPECT_EQ(p->timesWhenShown->front(), base.AddMinutes(9).ToLocalTime());
  EXPECT_EQ(p->timesWhenShown->back(), base.AddMinutes(19).ToLocalTime());

  // The next close writes those 11 and itself, in the stored form: Base64 of the header (3, then
  // each element's length), "|", the elements one after another.
  ClockAt(3600);
  // Minute 60 lies after the newest stored minute, 19, so the list stays in time order. The saved
  // list holds 11 + 1 = 12 times: the cut to 11 is made when loading, not when saving.
  p->DidShowAd();
  const std::string stored = Preferences::GetString("lvl_end_times");
  std::vector<std::string> elements;
  ASSERT_TRUE(PreferencesExtension::DecodeStringArray(stored, elements));
  ASSERT_EQ(elements.size(), 12u);
  EXPECT_EQ(elements.back(), DateTime::Now().ToPackedText());
  // Base64 text contains no '|', so the first one found ends the header. What follows must be the
  // elements with nothing between them; the lengths in the header tell them apart.
  std::string joined;
  for (const std::string& e : elements) joined += e;
  EXPECT_EQ(stored.substr(stored.find('|') + 1), joined);

  // A second placement with the same id reads the same key. It drops the oldest of the 12 stored
  // times and ends with the last 11 that the first placement holds in memory.
  AdPlacementSettings* again = Placement("lvl_end", Location::LevelEnd, {});
  again->LoadTimes();
  EXPECT_EQ(*again->timesWhenShown, std::vector<DateTime>(p->timesWhenShown->end() - 11, p->timesWhenShown->end()));
}

// Bad data is handled at two levels. One unreadable element is skipped with a warning and its
// neighbours stay; a list that cannot be decoded at all logs an error and leaves the list in
// memory as it was.
TEST_F(AdPlacementTest, AnUnreadableStoredListLosesOnlyItself) {
  ASSERT_TRUE(PreferencesExtension::SetStringArray("mixed_times", {base.ToLocalTime().ToPackedText(), "12x4",
                                                                   base.AddMinutes(1).ToLocalTime().ToPackedText()}));
  Preferences::SetString("broken_times", "not base64 at all|");
  StoreTimes("fine_times", 2);
  AdPlacementSettings* mixed = Placement("mixed", Location::LevelEnd, {});
  AdPlacementSettings* broken = Placement("broken", Location::LevelEnd, {});
  AdPlacementSettings* fine = Placement("fine", Location::LevelEnd, {});
  broken->timesWhenShown->push_back(base);  // kept: the stored list counts as none
  for (AdPlacementSettings* p : {mixed, broken, fine}) p->LoadTimes();
  EXPECT_EQ(*mixed->timesWhenShown, (std::vector<DateTime>{base.ToLocalTime(), base.AddMinutes(1).ToLocalTime()}));
  EXPECT_EQ(*broken->timesWhenShown, std::vector<DateTime>{base});
  EXPECT_EQ(fine->timesWhenShown->size(), 2u);
  EXPECT_EQ(log.CountContaining("\"mixed_times\"", engine::LogLevel::Warning), 1);
  EXPECT_EQ(log.CountContaining("\"broken_times\"", engine::LogLevel::Error), 1);
  EXPECT_FALSE(log.Contains("fine_times"));
}

// The limit (3, 600) measures from the third newest shown time. All three shows happen at second
// 0, so 599 and 600 refuse and 600.5 allows: the bound itself still refuses.
TEST_F(AdPlacementTest, TheTimeFrameLimitNeedsMoreThanItsSecondsSinceTheNthNewestAd) {
  AdPlacementSettings* p = Placement("inter", Location::LevelEnd, {});
  p->limitConditions = {TimeFrame(3, 600)};
  // With fewer shows than the limit's count, here 0 of 3, the limit cannot be reached, whatever
  // the clock says.
  EXPECT_TRUE(p->CanShowAd());  // nothing shown yet
  EXPECT_TRUE(log.Contains("SHOP LIMIT: sigurno nije dosao do limita jer je ukupno prikazano manje puta"));
  for (int i = 0; i < 3; ++i) p->DidShowAd();
  struct Case {
    double seconds;
    bool allowed;
    const char* line;
  };
  for (const Case& c : {Case{599, false, "SHOP LIMIT: nije proslo dovoljno vremena"},
                        Case{600, false, "SHOP LIMIT: nije proslo dovoljno vremena"},
                        Case{600.5, true, "SHOP LIMIT: ispunjen uslov"}}) {
    log.Clear();
    ClockAt(c.seconds);
    EXPECT_EQ(p->CanShowAd(), c.allowed) << c.seconds;
    EXPECT_TRUE(log.Contains(c.line)) << c.seconds;
    EXPECT_EQ(log.Contains("SHOP CAN SHOW AD - FALSE - LIMIT"), !c.allowed) << c.seconds;
  }
  ClockAt(300);
  // At second 300 the wait still runs, so the answer is its end, 0 + 600. At second 700 that
  // moment has passed, and the current time is returned instead of a past one.
  EXPECT_EQ(p->GetNextAvailableTime(), base.ToLocalTime().AddSeconds(600));
  ClockAt(700);
  EXPECT_EQ(p->GetNextAvailableTime(), DateTime::Now());

  // A limit of no impressions and a placement with no list at all allow.
  log.Clear();
  p->limitConditions = {TimeFrame(0, 600)};
  EXPECT_TRUE(p->CanShowAd());
  EXPECT_TRUE(log.Contains("SHOP LIMIT: nije dobro podesen limit"));
  p->limitConditions = {TimeFrame(1, 600)};
  p->timesWhenShown.reset();
  EXPECT_TRUE(p->CanShowAd());
  EXPECT_TRUE(log.Contains("SHOP LIMIT: nikad nije prikazana reklama na ovoj poziciji"));
  // A missing list is made by the next show, which becomes its one entry.
  p->DidShowAd();
  EXPECT_EQ(p->timesWhenShown->size(), 1u);
}

// The limit 2 is compared with the levels done so far: 0 and 1 refuse, 2 allows. CanShowAd is
// asked before LevelDone in each round, so the three answers belong to the counts 0, 1 and 2.
// Unlike the time limit, this one refuses a placement that has not shown an ad yet.
TEST_F(AdPlacementTest, TheLevelFrameLimitCountsLevelsSinceTheLastAd) {
  AdPlacementSettings* p = Placement("inter", Location::LevelEnd, {});
  p->limitConditions = {LevelFrame(2)};
  std::vector<bool> allowed;
  for (int i = 0; i < 3; ++i) {
    allowed.push_back(p->CanShowAd());
    p->LevelDone();
  }
  EXPECT_EQ(allowed, (std::vector<bool>{false, false, true}));
  EXPECT_TRUE(log.Contains("SHOP LIMIT MaxNumberInLevelFrame: NIJE ispunjen uslov"));
  EXPECT_TRUE(log.Contains("SHOP LIMIT MaxNumberInLevelFrame: ispunjen uslov"));
  // The loop left the counter at 3. A show sets it back to 0, so the limit refuses until two more
  // levels are done.
  p->DidShowAd();
  EXPECT_EQ(p->numOfLevelsShown, 0);
  EXPECT_FALSE(p->CanShowAd());
}

// The level counter is 0 in these cases, so LevelFrame(0) allows while LevelFrame(3) and
// LevelFrame(5) refuse; TimeFrame(0, 1) allows because it names no impressions. The table builds
// its outcomes from these. An empty list of limits allows in both modes.
TEST_F(AdPlacementTest, AllOrOneLimitMustAllow) {
  struct Case {
    const char* name;
    bool all;
    std::vector<AdPlacementSettings::AdLimit> limits;
    bool enabled, allowed;
    const char* line;  // must be logged (empty: neither CAN SHOW line)
  };
  const std::vector<Case> cases = {
      {"all, none", true, {}, true, true, ""},
      {"all, one refuses", true, {LevelFrame(0), LevelFrame(5)}, true, false, "SHOP CAN SHOW AD - FALSE - LIMIT"},
      {"all, both allow", true, {LevelFrame(0), TimeFrame(0, 1)}, true, true, ""},
      {"one, none", false, {}, true, true, "SHOP CAN SHOW AD - TRUE"},
      {"one, the second allows", false, {LevelFrame(5), LevelFrame(0)}, true, true, "SHOP CAN SHOW AD - TRUE"},
      {"one, all refuse", false, {LevelFrame(5), LevelFrame(3)}, true, false, ""},
      {"disabled", true, {}, false, false, "SHOP  ad location disabled"},
  };
  for (const Case& c : cases) {
    log.Clear();
    AdPlacementSettings* p = Placement(c.name, Location::LevelEnd, {});
    p->allLimitsMustBeOk = c.all;
    p->limitConditions = c.limits;
    p->isEnabled = c.enabled;
    EXPECT_EQ(p->CanShowAd(), c.allowed) << c.name;
    // The text searched for in the silent cases is the common start of the TRUE and FALSE lines,
    // so one search rules out both.
    if (*c.line)
      EXPECT_TRUE(log.Contains(c.line)) << c.name;
    else
      EXPECT_FALSE(log.Contains("SHOP CAN SHOW AD")) << c.name;
  }
}

// A placement is of a kind when it has units and all of them fit. Banner and NativeBanner together
// count as a banner, while an Interstitial beside a RewardedVideo makes the placement neither. No
// units means no kind, which lets a caller read the first unit after a kind test has passed.
TEST_F(AdPlacementTest, KindTestsNeedUnitsAllOfTheKind) {
  AdPlacementSettings* banners =
      Placement("b", Location::GameScreen, {Unit("b1", AdType::Banner, false), Unit("b2", AdType::NativeBanner, false)});
  EXPECT_TRUE(banners->IsBanner());
  EXPECT_FALSE(banners->IsInterstitial());
  AdPlacementSettings* mixed =
      Placement("m", Location::GameScreen, {Unit("i", AdType::Interstitial, false), Unit("v", AdType::RewardedVideo, false)});
  EXPECT_FALSE(mixed->IsInterstitial());
  EXPECT_FALSE(mixed->IsRewarded());
  AdPlacementSettings* none = Placement("n", Location::GameScreen, {});
  for (bool kind : {none->IsInterstitial(), none->IsBanner(), none->IsRewarded(), none->IsRewardedInterstitial(),
                    none->IsAppOpen()})
    EXPECT_FALSE(kind);
}

// The preferred unit is tried first and the other one is the fallback. The list itself stays
// regular, then native: nativeIsFirst changes the order of trying, not the positions.
TEST_F(AdPlacementTest, TwoUnitPlacementsTryTheirUnitsInTheAuthoredOrder) {
  // Each unit has an instance, so that a show reaches the network.
  bool regularReady = false, nativeReady = false;
  // The two flags are captured by reference, so each call uses the values of the current case.
  // Readiness is set after InitializeAd because the load inside it clears isReady.
  auto withInstance = [&](AdUnitId* u) {
    u->InitializeAd();
    u->isReady = u->isNative ? nativeReady : regularReady;
    return u;
  };
  struct Case {
    const char* name;
    bool nativeIsFirst, regularReady, nativeReady;
    bool shown;
    const char* shownUnit;
  };
  const Case cases[] = {
      {"regular first, both ready", false, true, true, true, "regular"},
      {"regular first, only native ready", false, false, true, true, "native"},
      {"native first, both ready", true, true, true, true, "native"},
      {"native first, only regular ready", true, true, false, true, "regular"},
      {"none ready", false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    regularReady = c.regularReady;
    nativeReady = c.nativeReady;
    network.calls.clear();
    AdUnitId* regular = withInstance(Unit("regular", AdType::Interstitial, false));
    AdUnitId* native = withInstance(Unit("native", AdType::NativeInterstitial, false, true));
    AdPlacementSettings* p = Placement(c.name, Location::LevelEnd, {regular, native});
    p->nativeIsFirst = c.nativeIsFirst;
    // Making the instances can already have sent load requests; after this the list holds the
    // calls of the show alone.
    network.calls.clear();
    EXPECT_EQ(p->TryAndShowInterstitial(), c.shown) << c.name;
    // The shown unit keeps the placement (a native instance has no network of its own to ask).
    const std::string shown = regular->currentPlacementSettings.get() == p ? "regular"
                              : native->currentPlacementSettings.get() == p ? "native"
                                                                            : "";
    EXPECT_EQ(shown, c.shownUnit) << c.name;
    EXPECT_EQ(network.calls, shown == "regular" ? std::vector<std::string>{"Show regular"} : std::vector<std::string>{})
        << c.name;
    EXPECT_TRUE(log.Contains(c.nativeIsFirst ? "Interstitial: native goes first" : "Interstitial: regular goes first"));
  }

  // A wrong pair is refused even with both units ready; units after the second are never used.
  regularReady = nativeReady = true;
  log.Clear();
  // Both units are regular, so the second position lacks the native unit that the pair needs.
  AdPlacementSettings* wrong = Placement("wrong", Location::LevelEnd,
                                         {withInstance(Unit("r1", AdType::Interstitial, true)),
                                          withInstance(Unit("r2", AdType::Interstitial, true))});
  EXPECT_FALSE(wrong->TryAndShowInterstitial());
  EXPECT_EQ(log.CountContaining("Interstitial: first must be regular, second must be native interstitial",
                                engine::LogLevel::Error),
            1);
  // The banner path applies its own pair rule to the same units and refuses them with its own
  // line.
  wrong->TryAndShowBanner();
  EXPECT_EQ(log.CountContaining("Banner: first must be regular, second must be native banner", engine::LogLevel::Error), 1);

  // One unit, and none.
  log.Clear();
  // A single unit skips the pair rule and is judged by its readiness, which is false here.
  AdPlacementSettings* single = Placement("single", Location::LevelEnd, {Unit("lone", AdType::Interstitial, false)});
  EXPECT_FALSE(single->TryAndShowInterstitial());
  EXPECT_EQ(log.CountContaining("Interstitial ADUNIT NOT READY", engine::LogLevel::Error), 1);
  AdPlacementSettings* empty = Placement("empty", Location::LevelEnd, {});
  EXPECT_FALSE(empty->TryAndShowInterstitial());
  EXPECT_FALSE(empty->TryAndShowRewarded());
  EXPECT_EQ(log.CountContaining("Interstitial No Ad Units", engine::LogLevel::Error), 1);
  // This shorter text also matches the interstitial line counted above, so 2 means one line from
  // each of the two calls.
  EXPECT_EQ(log.CountContaining("No Ad Units", engine::LogLevel::Error), 2);
}

// The second video is ready from the start, yet the show fails while the first is not: a rewarded
// placement has no fallback.
TEST_F(AdPlacementTest, RewardedPlacementsUseOnlyTheirFirstUnit) {
  AdUnitId* first = Unit("video1", AdType::RewardedVideo, false);
  AdUnitId* second = Unit("video2", AdType::RewardedVideo, true);
  AdPlacementSettings* p = Placement("rv", Location::ShopItemCoins, {first, second});
  EXPECT_FALSE(p->TryAndShowRewarded());
  EXPECT_TRUE(log.Contains("SHOP AD NOT READY : video1"));
  EXPECT_FALSE(p->TryAndShowRewardedInterstitial());
  first->isReady = true;
  first->InitializeAd();
  // The load inside InitializeAd clears the flag, so it is raised again here. The instance is
  // needed too, since ShowAd does nothing without one and no call would reach the network.
  first->isReady = true;
  EXPECT_TRUE(p->TryAndShowRewarded());
  EXPECT_EQ(network.calls.back(), "Show video1");
}

// Loading JSON replaces the configured fields and starts the run-time state over: the level
// counter goes from 4 to 0, and the shown times are read again for the new id, here the 3 stored
// under "fresh_times". The JSON does not mention the unit references, and they must survive.
TEST_F(AdPlacementTest, TheJsonHooksCopyTheSettingsAndKeepTheUnits) {
  AdUnitId* unit = Unit("u", AdType::Interstitial, false);
  AdPlacementSettings* p = Placement("old", Location::LevelEnd, {unit});
  p->numOfLevelsShown = 4;
  StoreTimes("fresh_times", 3);
  p->LoadFromJson(
      R"({"remoteConfigId":"fresh","uniqueId":"fresh","isEnabled":false,"nativeIsFirst":true,"location":3,)"
      R"("limitConditions":[{"limitType":1,"levelNumberLimit":2}],"allLimitsMustBeOk":false})");
  EXPECT_EQ(p->remoteConfigId, "fresh");
  EXPECT_FALSE(p->isEnabled);
  EXPECT_TRUE(p->nativeIsFirst);
  EXPECT_EQ(p->location, Location::GameScreen);
  ASSERT_EQ(p->limitConditions.size(), 1u);
  EXPECT_EQ(p->limitConditions[0].levelNumberLimit, 2);
  EXPECT_FALSE(p->allLimitsMustBeOk);
  EXPECT_EQ(p->numOfLevelsShown, 0);
  ASSERT_EQ(p->adUnitIds.size(), 1u);
  EXPECT_EQ(p->adUnitIds[0].get(), unit);
  EXPECT_EQ(p->timesWhenShown->size(), 3u);
  EXPECT_TRUE(log.Contains("ADPLACEMENT POSLE : "));
  EXPECT_THAT(p->GetJson(), ::testing::HasSubstr(R"("remoteConfigId":"fresh")"));
}

}  // namespace
