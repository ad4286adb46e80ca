/*
 * Drives the promotion through a real HTTP transport against a local server, with a scripted host,
 * a set clock and log lines as signs of progress. Launch builds a menu with three entries; a test
 * then changes entries, time or installed packages, calls the component and waits for Settled when
 * a download is expected. Preferences outlive a destroyed component within a test, which is how a
 * new launch is imitated. The last test checks picture sizes and URL encoding without the fixture.
 */
#include "services/cross_promo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/preferences.h"
#include "engine/data/preferences_extension.h"
#include "engine/platform/curl_web_transport.h"
#include "engine/platform/device.h"
#include "engine/platform/web_request.h"
#include "engine/testing/local_http_server.h"
#include "services/app_open_controller.h"
#include "services/downloaded_picture.h"
#include "services/g_play_app_review.h"
#include "services/services_test_fixture.h"
#include "services/store_page.h"

namespace {

using engine::Preferences;
using engine::PreferencesExtension;
using Server = engine::testing::LocalHttpServer;

// A PNG header of a picture `width` x `height`.
std::string Png(int width, int height) {
  std::string png = "\x89PNG\r\n\x1A\n";
  // The lengths are passed explicitly because the literals contain zero bytes; without them the
  // append would stop at the first one.
  png.append("\0\0\0\x0D", 4);
  png += "IHDR";
  // Width, then height, each with the highest byte first: 640 becomes 0, 0, 2, 128.
  for (int v : {width, height})
    for (int shift : {24, 16, 8, 0}) png.push_back(char((v >> shift) & 0xFF));
  png.append("\x08\x06\0\0\0", 5);
  png += "rest of the picture";
  return png;
}

// Gives each test its own server, clock time and scene. The scene pointers are filled by Launch
// and must not be used after the menu is destroyed, until Launch runs again.
class CrossPromoTest : public services_testing::ServicesFixture {
 protected:
  CrossPromoTest() {
    engine::WebSystem::get().SetTransport(std::make_unique<engine::CurlWebTransport>());
    // Reachable by default, since SetupCrossPromo hides the banner before any request when it is
    // not.
    engine::Device::SetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    server.Serve("/a.png", {200, Png(3, 2)});
    server.Serve("/b.png", {200, Png(640, 100)});
    server.Serve("/c.png", {200, Png(8, 8)});
    base = engine::DateTime(2024, 3, 5, 12, 0, 0, engine::DateTimeKind::Utc);
    // A clock set by hand lets the tests compare period ends to the exact second.
    engine::WallClock::get().Set(base);
  }
  // The flag is static and would otherwise carry over from a test with a tap into the next one.
  ~CrossPromoTest() override { AppOpenController::skipNextAppOpenOnResume = false; }

  // The promotion as the main menu holds it, with the three entries A, B, C.
  CrossPromo* Launch() {
    engine::SceneObject* menu = Create("Main menu");
    promo = menu->AddComponent<CrossPromo>();
    holder = Create("Promo", menu);
    more = Create("More games", menu);
    engine::SceneObject* image = Create("Picture", holder);
    // Starts hidden, so that a test can see PictureArrived switch it on.
    image->SetActive(false);
    promo->crossPromoImage = image->AddComponent<engine::Image>();
    promo->crossPromoTextObj = Create("Text", holder)->AddComponent<engine::RichText>();
    // Five frames, because entries with text use index 4.
    for (int i = 0; i < 5; ++i) promo->bannerType.emplace_back(Create("Frame " + std::to_string(i), holder));
    promo->promoHolder = holder;
    promo->MoreGamesButton = more;
    // The budgets 3, 2 and 1 differ, so the counter reveals whose budget was taken.
    promo->crossPromoJson.CrossPromos = {Slot("A", "com.maker.a", "/a.png", 3), Slot("B", "com.maker.b", "/b.png", 2),
                                         Slot("C", "com.maker.c", "/c.png", 1)};
    return promo;
  }
  CrossPromo::CrossPromoSlot Slot(const std::string& name, const std::string& bundle, const std::string& path,
                                  int impressions) {
    CrossPromo::CrossPromoSlot s;
    s.crossPromoName = name;
    s.bundleName = bundle;
    s.imageUrl = server.Url(path);
    s.impressions = impressions;
    return s;
  }
  // True after either outcome of a download. It looks at the whole log, so the log has to be
  // cleared before waiting for a second download, or the old line would end the wait at once.
  bool Settled() { return log.Contains("onSuccess | Width") || log.Contains("Error: "); }
  // The first active frame, or -1 when none is active.
  int ActiveBanner() const {
    for (size_t i = 0; i < promo->bannerType.size(); ++i)
      if (promo->bannerType[i]->activeSelf()) return int(i);
    return -1;
  }

  Server server;
  engine::DateTime base;
  CrossPromo* promo = nullptr;
  engine::SceneObject* holder = nullptr;
  engine::SceneObject* more = nullptr;
};

TEST_F(CrossPromoTest, TheFirstShowRotatesToTheFirstEntryAndStartsADayWithItsPicture) {
  Launch();
  EXPECT_EQ(promo->currentCrossPromoID, -1);
  promo->ActivateCrossPromo();
  // No end is stored yet, so the remaining time is 0 minus the present time, a negative number.
  EXPECT_TRUE(log.Contains("-" + std::to_string(base.ToUnixSeconds()) + " seconds left!"));
  EXPECT_EQ(promo->currentCrossPromoID, 0);
  EXPECT_EQ(Preferences::GetInt(CrossPromo::kCurrentIdKey), 0);
  // The default limit of 24 hours gives 86400 seconds from the set time.
  EXPECT_EQ(PreferencesExtension::GetLong(CrossPromo::kTimeEndKey), base.ToUnixSeconds() + 24 * 3600);
  ASSERT_TRUE(RunUntil([&] { return Settled(); })) << log.Dump();
  EXPECT_TRUE(log.Contains("onSuccess | Width = 3 Height = 2")) << log.Dump();
  EXPECT_TRUE(holder->activeSelf());
  EXPECT_FALSE(more->activeSelf());
  ASSERT_TRUE(promo->crossPromoImage->sprite);
  EXPECT_EQ(promo->crossPromoImage->sprite->size, (engine::Vector2{3, 2}));
  EXPECT_TRUE(promo->crossPromoImage->gameObject().activeSelf());
  EXPECT_EQ(ActiveBanner(), 0);
  EXPECT_EQ(promo->currentPromoImpressions, 3);
  EXPECT_EQ(Preferences::GetInt(CrossPromo::kImpressionsKey), 3);
  EXPECT_THAT(server.requested(), ::testing::ElementsAre("/a.png"));

  // Within the day the entry stays; after it the next one comes, and after the last the first.
  log.Clear();
  // The clock has not moved, so the stored end is still ahead and the index must stay.
  promo->ActivateCrossPromo();
  EXPECT_EQ(promo->currentCrossPromoID, 0);
  // Puts the last entry in place by hand to test the wrap from 2 to 0. The extra second is needed
  // because the period is still running at exactly 24 hours.
  promo->currentCrossPromoID = 2;
  engine::WallClock::get().Set(base.AddHours(24).AddSeconds(1));
  promo->ActivateCrossPromo();
  EXPECT_EQ(promo->currentCrossPromoID, 0);

  // The next launch reads the entry and its budget back.
  ASSERT_TRUE(RunUntil([&] { return Settled(); }));
  // Destroying the menu and launching again leaves only the preferences as a source for the index
  // and the budget.
  engine::DestroyImmediate(&promo->gameObject());
  Launch();
  EXPECT_EQ(promo->currentCrossPromoID, 0);
  EXPECT_EQ(promo->currentPromoImpressions, 3);
}

TEST_F(CrossPromoTest, AnInstalledAppIsPassedOverAndWithAllInstalledTheMoreGamesButtonShows) {
  host->installedPackages = {"com.maker.a"};
  Launch();
  promo->ActivateCrossPromo();
  // The rotation goes from -1 to A, finds it installed and moves on to B within the same call.
  EXPECT_EQ(promo->currentCrossPromoID, 1);
  ASSERT_TRUE(RunUntil([&] { return Settled(); })) << log.Dump();
  EXPECT_TRUE(log.Contains("onSuccess | Width = 640 Height = 100"));
  EXPECT_EQ(promo->currentPromoImpressions, 2);  // the budget of the entry moved on to
  EXPECT_TRUE(holder->activeSelf());

  host->installedPackages = {"com.maker.a", "com.maker.b", "com.maker.c"};
  // Two days on, the period of B is over, so the call does rotate; it then finds nothing left to
  // promote and hides the holder.
  engine::WallClock::get().Set(base.AddDays(2));
  log.Clear();
  promo->ActivateCrossPromo();
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(more->activeSelf());
  // Gives a wrongly started download time to appear in the log before its absence is checked.
  RunFrames(10);
  EXPECT_FALSE(log.Contains("onSuccess"));
}

TEST_F(CrossPromoTest, AHostThatCannotAnswerCountsEveryAppAsInstalled) {
  host->failing.insert("CheckIsPackageInstalled");
  Launch();
  promo->ActivateCrossPromo();
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_TRUE(more->activeSelf());
  // Four is the loop's bound for three entries. Here the first pass already ends it, since no app
  // counts as missing.
  EXPECT_LE(log.Count("SetupCrossPromo"), 4);  // bounded by the entries
  EXPECT_TRUE(log.Contains("it counts as installed"));
  RunFrames(10);
  EXPECT_TRUE(server.requested().empty());
}

TEST_F(CrossPromoTest, APictureThatDoesNotArriveHidesThePromotion) {
  server.Serve("/missing.png", {404, "not here"});
  server.Serve("/cut.png", {200, Png(3, 2), 12});
  server.Serve("/text.png", {200, "<html>no picture</html>"});
  struct Case {
    const char* name;
    std::string path;
  };
  // The failures arise at different points: the 404 is caught by the request's status, while the
  // HTML arrives with status 200 and is turned down by DownloadedPicture::Read.
  for (const Case& c : {Case{"an error status", "/missing.png"}, Case{"a cut body", "/cut.png"},
                        Case{"no picture", "/text.png"}}) {
    log.Clear();
    Launch();
    promo->crossPromoJson.CrossPromos[0].imageUrl = server.Url(c.path);
    // Switched on by hand, since a holder that was already hidden would prove nothing.
    holder->SetActive(true);
    // Setting the index directly bypasses the rotation and its period, so SetupCrossPromo starts
    // with the entry whose URL was changed.
    promo->currentCrossPromoID = 0;
    promo->SetupCrossPromo(true);
    ASSERT_TRUE(RunUntil([&] { return Settled(); })) << c.name;
    EXPECT_TRUE(log.Contains("Error: ")) << c.name << log.Dump();
    EXPECT_FALSE(holder->activeSelf()) << c.name;
    EXPECT_TRUE(more->activeSelf()) << c.name;
    engine::DestroyImmediate(&promo->gameObject());
  }
  // No server at all.
  Launch();
  // The URL is built while the server runs, then the server stops, so the request goes to an
  // address that no longer answers.
  promo->crossPromoJson.CrossPromos[0].imageUrl = server.Url("/a.png");
  server.Stop();
  log.Clear();
  promo->currentCrossPromoID = 0;
  promo->SetupCrossPromo(true);
  ASSERT_TRUE(RunUntil([&] { return Settled(); }));
  EXPECT_TRUE(log.Contains("Error: "));

  // No network: hidden, nothing asked and no entry changed.
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  // Shown again first, so the check below proves that the offline path hides it.
  holder->SetActive(true);
  promo->SetupCrossPromo(true);
  EXPECT_FALSE(holder->activeSelf());
  EXPECT_EQ(promo->currentCrossPromoID, 0);
}

TEST_F(CrossPromoTest, TheBannerFrameFollowsTheEntry) {
  struct Case {
    std::string text;
    bool preRegister;
    int frame;
  };
  // The third case sets both text and `preRegister` to show that the text decides.
  for (const Case& c : {Case{"", false, 0}, Case{"", true, 1}, Case{"New!", true, 4}}) {
    log.Clear();
    Launch();
    promo->crossPromoJson.CrossPromos[0].crossPromoText = c.text;
    promo->crossPromoJson.CrossPromos[0].preRegister = c.preRegister;
    promo->currentCrossPromoID = 0;
    // Passing false keeps the budget at its starting 0 although entry A has 3, which is checked
    // below.
    promo->SetupCrossPromo(false);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_EQ(ActiveBanner(), c.frame) << c.text;
    EXPECT_EQ(promo->crossPromoTextObj->GetText(), c.text);
    EXPECT_EQ(promo->currentPromoImpressions, 0);  // no reset asked
    engine::DestroyImmediate(&promo->gameObject());
  }
}

TEST_F(CrossPromoTest, EachHideOfTheMainMenuSpendsAVisit) {
  Launch();
  holder->SetActive(true);
  // One visit is left: the first hide stores 0 and hides the banner, the second stores -1, and the
  // third changes nothing.
  promo->currentPromoImpressions = 1;
  promo->OnDisableMainMenu();
  EXPECT_EQ(Preferences::GetInt(CrossPromo::kImpressionsKey), 0);
  EXPECT_FALSE(holder->activeSelf());
  promo->OnDisableMainMenu();
  EXPECT_EQ(Preferences::GetInt(CrossPromo::kImpressionsKey), -1);
  promo->OnDisableMainMenu();
  EXPECT_EQ(promo->currentPromoImpressions, -1);
  EXPECT_EQ(Preferences::GetInt(CrossPromo::kImpressionsKey), -1);
}

TEST_F(CrossPromoTest, ATapOpensTheStorePageWithTheEncodedPackage) {
  Launch();
  // The space, the ampersand and the equals sign would break the query if sent raw; they must
  // arrive as %20, %26 and %3D.
  promo->crossPromoJson.CrossPromos[1].bundleName = "com.maker.game & more=1";
  promo->currentCrossPromoID = 1;
  holder->SetActive(true);
  promo->CrossPromoClicked();
  ASSERT_EQ(host->CountCalls("OpenUrl"), 1);
  EXPECT_EQ(host->calls().back().arguments[0],
            "https://play.google.com/store/apps/details?id=com.maker.game%20%26%20more%3D1");
  EXPECT_TRUE(AppOpenController::skipNextAppOpenOnResume);
  EXPECT_FALSE(holder->activeSelf());

  // An entry named "block" ignores taps; the close button still hides it.
  promo->crossPromoJson.CrossPromos[1].crossPromoName = "block";
  holder->SetActive(true);
  promo->CrossPromoClicked();
  // The count is still 1 from the first tap, so the blocked entry opened nothing, and the holder
  // stays visible.
  EXPECT_EQ(host->CountCalls("OpenUrl"), 1);
  EXPECT_TRUE(holder->activeSelf());
  promo->XButtonClicked();
  EXPECT_FALSE(holder->activeSelf());

  // The game's own page opens in the store app.
  auto* review = CreateWith<GPlayAppReview>("Review");
  review->packageName = "com.maker.escape";
  review->RateFunct();
  EXPECT_THAT(host->calls().back().arguments,
              ::testing::ElementsAre("https://play.google.com/store/apps/details?id=com.maker.escape",
                                     "com.android.vending"));
  // A failing host call must end up in the log and not leave RateFunct as an exception, which
  // would fail the test.
  host->failing.insert("OpenUrl");
  review->RateFunct();
  EXPECT_TRUE(log.Contains("EXCEPTION IN RATE: scripted failure of OpenUrl"));
}

TEST_F(CrossPromoTest, TheRemoteHookReplacesTheEntries) {
  Launch();
  // The budget is 0 after this launch, so the hook only replaces the data and starts no download;
  // the entry can do without a picture address.
  CrossPromo::SetCurrentCrossPromoJson(
      R"({"timeLimit":48,"CrossPromos":[{"crossPromoName":"Z","bundleName":"com.maker.z","impressions":5}]})");
  ASSERT_EQ(promo->crossPromoJson.CrossPromos.size(), 1u);
  EXPECT_EQ(promo->crossPromoJson.timeLimit, 48);
  EXPECT_EQ(promo->crossPromoJson.CrossPromos[0].bundleName, "com.maker.z");
  EXPECT_THAT(CrossPromo::GetCurrentCrossPromoJson(), ::testing::HasSubstr("\"crossPromoName\": \"Z\""));
}

TEST(DownloadedPictureTest, TheSizeComesFromTheHeaderOfAPngAGifOrAJpeg) {
  auto bytes = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  auto png = DownloadedPicture::Read(bytes(Png(300, 120)));
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 300);
  EXPECT_EQ(png->height, 120);
  // The explicit length keeps the zero byte at the end. GIF stores the low byte first, so \x20\x01
  // is 32 + 256 = 288.
  auto gif = DownloadedPicture::Read(bytes(std::string("GIF89a\x20\x01\x10\0", 10) + "..."));
  ASSERT_TRUE(gif);
  EXPECT_EQ(gif->width, 288);
  EXPECT_EQ(gif->height, 16);
  // In a JPEG frame header the height comes before the width, high byte first: \0\x40 is 64 and
  // \0\x80 is 128. The segment before it has to be skipped to get there.
  const std::string jpeg = std::string("\xFF\xD8\xFF\xE0\0\x04\0\0\xFF\xC0\0\x11\x08\0\x40\0\x80", 17);
  auto j = DownloadedPicture::Read(bytes(jpeg));
  ASSERT_TRUE(j);
  EXPECT_EQ(j->width, 128);
  EXPECT_EQ(j->height, 64);
  // Empty input, a cut signature, a width of 0 and a JPEG that ends inside its first segment must
  // all give no picture.
  for (const std::string& bad : {std::string(), std::string("\x89PNG"), Png(0, 4), std::string("\xFF\xD8\xFF\xE0\0\x01", 6)})
    EXPECT_FALSE(DownloadedPicture::Read(bytes(bad)));
  // Encoding works on UTF-8 bytes, so é turns into two escapes, and the slash is escaped as well.
  EXPECT_EQ(StorePage::Encode("a b&c/é"), "a%20b%26c%2F%C3%A9");
}

}  // namespace
