/*
 * Checks the Device defaults, its overrides and the locale lookup, then the game services, whose
 * callbacks are expected to arrive on a later frame and not inside the call. Step() is what lets
 * those answers through, so each check of a result follows one.
 */
#include "engine/platform/device.h"

#include "engine/platform/social_platform.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class DeviceTest : public testing::EngineFixture {};

TEST_F(DeviceTest, LanguageFromLocaleAndSettable) {
  struct Case {
    const char* locale;
    SystemLanguage language;
  } cases[] = {{"de_DE.UTF-8", SystemLanguage::German}, {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
               {"zh_CN", SystemLanguage::ChineseSimplified}, {"nl", SystemLanguage::Dutch},
               {"C", SystemLanguage::Unknown}, {"uk_UA", SystemLanguage::Ukrainian}};
  for (const Case& c : cases) EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
  // Set after the locale cases so that the answer cannot come from the environment of the machine.
  Device::SetLanguage(SystemLanguage::Arabic);
  EXPECT_EQ(Device::language(), SystemLanguage::Arabic);
}

TEST_F(DeviceTest, ReachabilityAndDiskSpace) {
  EXPECT_EQ(Device::reachability(), NetworkReachability::ReachableViaLocalAreaNetwork);
  Device::SetReachability(NetworkReachability::NotReachable);
  EXPECT_EQ(Device::reachability(), NetworkReachability::NotReachable);
  // Asks the real disk, so only the lower bound is known; 0 is also the answer when the query
  // fails.
  EXPECT_GE(Device::FreeDiskMegabytes(), 0);
  Device::SetFreeDiskMegabytes(120);
  EXPECT_EQ(Device::FreeDiskMegabytes(), 120);
}

TEST_F(DeviceTest, GameServicesAnswerOnTheNextFrame) {
  // The default platform (the desktop) never signs in.
  bool answered = false, signedIn = true;
  Social::platform().Authenticate([&](bool ok) {
    answered = true;
    signedIn = ok;
  });
  EXPECT_FALSE(answered);
  Step();
  EXPECT_TRUE(answered);
  EXPECT_FALSE(signedIn);
  EXPECT_FALSE(Social::platform().authenticated());

  auto scripted = std::make_unique<ScriptedSocialPlatform>();
  // Taken before the move, since the unique_ptr is empty afterwards and the test still needs to
  // script and inspect the platform.
  ScriptedSocialPlatform* p = scripted.get();
  p->signInAnswer = true;
  p->achievements = {{"ach_hint", 0, false}};
  Social::SetPlatform(std::move(scripted));
  p->Authenticate([](bool) {});
  Step();
  EXPECT_TRUE(p->authenticated());
  size_t loaded = 0;
  bool reported = false;
  p->LoadAchievements([&](std::vector<AchievementInfo> list) { loaded = list.size(); });
  p->ReportProgress("ach_hint", 150, [&](bool ok) { reported = ok; });
  // A null callback must be accepted; the score is still recorded.
  p->ReportScore(1200, "board", nullptr);
  Step();
  EXPECT_EQ(loaded, 1u);
  EXPECT_TRUE(reported);
  ASSERT_EQ(p->progressReports.size(), 1u);
  // The 150 reported above is recorded as 100, so progress is capped at full.
  EXPECT_DOUBLE_EQ(p->progressReports[0].value, 100);
  EXPECT_DOUBLE_EQ(p->scoreReports.at(0).value, 1200);
}

}  // namespace
}  // namespace engine
