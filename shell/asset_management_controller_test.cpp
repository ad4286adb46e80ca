/*
 * Runs the level download manager against scripted surroundings: temporary content and data
 * folders, a hand-built catalog, a web transport that answers on command, and chosen values for
 * free storage and reachability. A test writes the catalog, sets up levels, the play list and the
 * online list, then starts an entry point or routine and steps frames until it has run. Results
 * are read from level states, saved preferences, cache files, dialog events and log lines, so the
 * log wording is part of what is checked. The consent dialog tests put a dialog object on the same
 * fixture and reach the controller through its button. Log and request counts add up within a
 * test, so the order of its steps matters.
 */
#include "shell/asset_management_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/content/sha256.h"
#include "engine/core/paths.h"
#include "engine/data/preferences.h"
#include "engine/platform/device.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/platform/web_request.h"
#include "engine/render/animator.h"
#include "engine/render/animator_controller.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "shell/download_on_wifi_dialog.h"
#include "shell/level_order.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::NetworkReachability;
using engine::Preferences;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Probes() counts requests that equal this text exactly, so the controller's probe address has to
// be this same constant.
constexpr const char* kProbe = "https://probe.test/";
// Ends in a slash because Served() appends the room's path directly.
constexpr const char* kCdn = "https://cdn.test/";

// One-letter names give texts of equal length, so sizes alone cannot tell these rooms apart; their
// hashes can.
std::string RoomOf(const std::string& level) { return R"({"templates": [{"name": "Room )" + level + R"("}]})"; }

// A content folder whose catalog has one built-in room (Office_A) and remote rooms served from its
// folder "remote/", a data folder for the download cache, the dialog hub, a level order that only
// answers questions (its object is inactive) and the download manager with a scripted probe.
class DownloadsTest : public ShellFixture {
 protected:
  // Builds the world but leaves the catalog unwritten: entries gather in `locations`, and each
  // test calls WriteCatalog() before it needs content. Both folders are set before the engine
  // restarts, so the restarted engine has the temporary paths from the beginning.
  DownloadsTest() {
    engine::Paths::SetContentFolder(content.path());
    engine::Paths::SetDataFolder(data.path());
    RestartEngine();
    content.Write("a/room.json", RoomOf("A"));
    // Without "remote", a size or a hash this entry counts as built in, so level A has nothing to
    // fetch.
    locations.push_back(R"({"address": "A/Room", "labels": ["InteractableAssets", "Office_A"], "file": "a/room.json"})");
    for (const char* name : {"B", "C", "D", "E"}) Remote(name);
    // 100 MB lies above the controller's limits of 40, 6 and 4 MB, so storage plays no part unless
    // a test lowers it.
    engine::Device::SetFreeDiskMegabytes(100);
    engine::Device::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    Hub();
    engine::SceneObject* orderObject = Create("LevelOrder");
    // Switched off before the component is added, so LevelOrder is at no moment attached to an
    // active object.
    orderObject->SetActive(false);
    order = orderObject->AddComponent<LevelOrder>();
    downloads = CreateWith<AssetManagementController>("Downloads");
    downloads->testAdrress = kProbe;
  }
  // The temporary folders are members and outlive this body, so the engine restarts while they
  // still exist. The paths are static settings and must be put back, or the next test would
  // inherit folders that are gone.
  ~DownloadsTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }

  // A remote room of level Office_<name>, in the remote folder and the catalog.
  void Remote(const std::string& name) {
    // File, size and hash come from the same text, so an untouched room passes the download check.
    const std::string text = RoomOf(name);
    content.Write("remote/" + name + "/room.json", text);
    locations.push_back(R"({"address": ")" + name + R"(/Room", "labels": ["InteractableAssets", "Office_)" + name +
                        R"("], "file": ")" + name + R"(/room.json", "remote": true, "size": )" +
                        std::to_string(text.size()) + R"(, "hash": ")" + engine::Sha256Hex(text) + R"("})");
    // Kept so that tests can compare the controller's size query with the sum of the rooms they
    // listed.
    sizes[name] = int64_t(text.size());
  }
  // The remote folder serves a copy of the same size with one byte changed.
  void Tamper(const std::string& name) {
    // "Room B" becomes "Boom B": the length stays the same, so the size check passes and only the
    // hash can reject the file. The catalog entry was recorded by Remote() and keeps the hash of
    // the original text, whether Tamper() runs before or after WriteCatalog().
    std::string text = RoomOf(name);
    text[text.find("Room")] = 'B';
    content.Write("remote/" + name + "/room.json", text);
  }
  // The remote location is the folder "remote/" unless a web address is given.
  void WriteCatalog(const std::string& url = "") {
    std::string text = R"({"remote": )" + (url.empty() ? std::string(R"({"folder": "remote"})") : R"({"url": ")" + url + R"("})") +
                       R"(, "locations": [)";
    // The separator goes before every entry but the first, since JSON allows no trailing comma.
    for (size_t i = 0; i < locations.size(); ++i) text += (i ? ",\n" : "\n") + locations[i];
    content.Write("catalog.json", text + "]}");
  }
  // The web serves the remote room of Office_<name> at kCdn, `afterPolls` frames after it is asked.
  void Served(const std::string& name, int afterPolls) { web().Respond(std::string(kCdn) + name + "/room.json", RoomOf(name), 200, afterPolls); }
  // Looks only for the file at its final place in the cache; the contents are not compared.
  bool Cached(const std::string& name) const {
    return std::filesystem::exists(data.path() / engine::ContentSystem::kCacheFolder / name / "room.json");
  }
  // Every regular file under the cache folder.
  std::vector<std::string> CacheFiles() const {
    // Lists whatever files are there, whatever their names, so an empty result also shows that a
    // failed download left no partial file behind.
    std::vector<std::string> out;
    const auto cache = data.path() / engine::ContentSystem::kCacheFolder;
    std::error_code ec;
    // The iterator below would throw on a missing folder, and before the first download there may
    // be none; that case reads as an empty cache.
    if (!std::filesystem::exists(cache, ec)) return out;
    // Directory order is unspecified, so callers expecting several files must compare without
    // order. The generic form gives forward slashes on each platform.
    for (const auto& e : std::filesystem::recursive_directory_iterator(cache))
      if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), cache).generic_string());
    return out;
  }

  // Sets the state on the object only. Nothing is saved to the preferences here, which lets the
  // tests tell a state the controller saved from one they set up.
  SingleLevel* Lvl(const std::string& name, LevelState state, DownloadState download) {
    SingleLevel* l = Level("Office_" + name, state);
    l->downloadState = download;
    return l;
  }
  // The play list (and the authored list) of the level order.
  void PlayList(std::vector<SingleLevel*> list, int active = 0) {
    // Replaces both lists with the same levels in the same order. `active` is an index into that
    // order, and the levels' own states are left as they are.
    order->finalLevels.clear();
    order->defaultLevels.clear();
    for (SingleLevel* l : list) {
      order->finalLevels.emplace_back(l);
      order->defaultLevels.emplace_back(l);
    }
    order->activeLevelIndex = active;
  }
  // Replaces the list without touching any download state, so a test has to set the state and the
  // listing separately and keep them in agreement.
  void Online(std::vector<SingleLevel*> list) {
    downloads->onlineLevels.clear();
    for (SingleLevel* l : list) downloads->onlineLevels.emplace_back(l);
  }
  // Keeps the list's order, and a reference whose level is gone shows up as "(missing)" instead of
  // being dereferenced.
  std::vector<std::string> OnlineNames() const {
    std::vector<std::string> out;
    for (const auto& l : downloads->onlineLevels) out.push_back(l ? l->levelName : "(missing)");
    return out;
  }
  // The cast is unchecked and relies on the test setup having installed the scripted transport.
  engine::ScriptedWebTransport& web() {
    return static_cast<engine::ScriptedWebTransport&>(engine::WebSystem::get().transport());
  }
  // Counts every probe since the transport's record began, so later steps compare against an
  // earlier count instead of expecting zero.
  int Probes() { return int(std::count(web().requested().begin(), web().requested().end(), kProbe)); }

  engine::testing::TempFolder content, data;
  std::vector<std::string> locations;
  std::map<std::string, int64_t> sizes;
  // Plain pointers to components that live in the scene; the fixture does not delete them.
  LevelOrder* order = nullptr;
  AssetManagementController* downloads = nullptr;
};

// ---- creation and the wall ----

TEST_F(DownloadsTest, ASecondControllerRemovesItsObjectAndTheWallNeedsOnlineLevels) {
  WriteCatalog();
  engine::SceneObject* second = Create("Second downloads");
  second->AddComponent<AssetManagementController>();
  Step();
  EXPECT_EQ(AssetManagementController::instance.get(), downloads);
  EXPECT_EQ(scene().Find("Second downloads"), nullptr);
  // The second controller came with the default address, so this shows that it did not overwrite
  // the first one's settings.
  EXPECT_EQ(downloads->testAdrress, kProbe);
  EXPECT_EQ(std::string(AssetManagementController::kDefaultProbeAddress).rfind("https://", 0), 0u);

  // Two locked levels, one of them on the device: the level order's wall. With nothing online the
  // controller reports no wall unless it is forced.
  SingleLevel* c = Lvl("C", LevelState::Locked, DownloadState::NotDownloaded);
  PlayList({Lvl("A", LevelState::Active, DownloadState::InBuild), Lvl("B", LevelState::Locked, DownloadState::InBuild), c});
  // The level order alone would say wall here: B and C are locked and only B is on the device. The
  // empty online list overrules it.
  EXPECT_FALSE(downloads->DidHitTheWall());
  downloads->forceWall = true;
  EXPECT_TRUE(downloads->DidHitTheWall());
  downloads->forceWall = false;
  // Same play list as before; listing C is the only change, and it turns the answer to true.
  Online({c});
  EXPECT_TRUE(downloads->DidHitTheWall());
}

// ---- the launch check ----

TEST_F(DownloadsTest, TheLaunchCheckListsLevelsWithBytesToFetchAndHealsReadyLevelsStoredNotDownloaded) {
  WriteCatalog();
  // Puts the file into the cache by hand, as if an earlier session had fetched it. The text must
  // match the catalog's size and hash to count as present.
  data.Write("content-cache/C/room.json", RoomOf("C"));
  struct Case {
    const char* name;
    DownloadState stored;
    DownloadState expected;
    // Also selects which log line the check must write: "checking level failed" for a listed
    // level, "checking level ready" for the others.
    bool listed;
  };
  const std::vector<Case> cases = {
      {"A", DownloadState::InBuild, DownloadState::InBuild, false},           // built in: left alone
      {"B", DownloadState::InBuild, DownloadState::NotDownloaded, true},      // remote, not cached
      {"C", DownloadState::NotDownloaded, DownloadState::Downloaded, false},  // cached, save was lost
      {"D", DownloadState::Downloaded, DownloadState::NotDownloaded, true},   // cache cleared since
      {"Z", DownloadState::NotDownloaded, DownloadState::Downloaded, false},  // no content at all
  };
  std::vector<SingleLevel*> levels;
  for (const Case& c : cases) levels.push_back(Lvl(c.name, LevelState::Locked, c.stored));
  // One check is finished before the next begins, so the online list follows the order of the
  // cases. The limit of ten frames turns a check that hangs into a test failure instead of an
  // endless loop.
  for (SingleLevel* l : levels) {
    engine::RoutineHandle check = downloads->StartRoutine(downloads->CheckLevelDownloadState(l, engine::MergeMode::Union));
    for (int i = 0; i < 10 && check.running(); ++i) Step();
    EXPECT_FALSE(check.running());
  }
  // Checked again at the next start: listed once.
  engine::RoutineHandle again = downloads->StartRoutine(downloads->CheckLevelDownloadState(levels[1], engine::MergeMode::Union));
  RunFrames(5);

  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(levels[i]->downloadState, cases[i].expected);
    // Office_B, at index 1, was checked twice, so its line appears twice; the list further down
    // must still hold it once.
    EXPECT_EQ(log.Count(std::string(cases[i].listed ? "Loading.. checking level failed " : "Loading.. checking level ready ") +
                        levels[i]->levelName),
              i == 1 ? 2 : 1);
  }
  EXPECT_EQ(Preferences::GetString("LevelDownloadStateOffice01Office_B"), "NotDownloaded");
  EXPECT_EQ(Preferences::GetString("LevelDownloadStateOffice01Office_C"), "Downloaded");
  // A's state did not change, so nothing was saved for it.
  EXPECT_FALSE(Preferences::HasKey("LevelDownloadStateOffice01Office_A"));
  EXPECT_THAT(OnlineNames(), ElementsAre("Office_B", "Office_D"));
  EXPECT_TRUE(log.Contains("Loading.. checking level Office_A"));
}

// ---- the decision point ----

struct DecisionCase {
  // The probe's answer and the reported reachability are separate inputs: the first decides
  // whether the device is online, the second which kind of connection it has.
  const char* name;
  bool onGameStarted;
  bool wall;
  bool probeAnswers;
  NetworkReachability reach;
  int64_t freeMb;
  // "dialog <id>", "all levels", "silent" or "nothing".
  std::string outcome;
  // The two defaulted fields come last so that most cases can leave them out.
  bool forceOffline = false;
  bool online = true;  // a level is listed as online
};

class DecisionTest : public DownloadsTest, public ::testing::WithParamInterface<DecisionCase> {};

// Sets up one row of the table, calls LevelsLoaded() once and checks that exactly the expected
// outcome happened: the other outcomes are tested for absence too.
TEST_P(DecisionTest, LevelsLoadedOpensTheRightDialogOrStartsTheRightRoutine) {
  const DecisionCase& c = GetParam();
  WriteCatalog();
  SingleLevel* a = Lvl("A", LevelState::Active, DownloadState::InBuild);
  SingleLevel* b = Lvl("B", LevelState::Locked, DownloadState::NotDownloaded);
  SingleLevel* x = Lvl("X", LevelState::Locked, DownloadState::InBuild);
  SingleLevel* y = Lvl("Y", LevelState::Locked, DownloadState::InBuild);
  // At the wall: two locked levels, one on the device. Otherwise two of three are.
  if (c.wall)
    PlayList({a, x, b});
  else
    PlayList({a, x, y, b});
  if (c.online) Online({b});
  engine::Device::SetReachability(c.reach);
  engine::Device::SetFreeDiskMegabytes(c.freeMb);
  downloads->forceOffline = c.forceOffline;
  if (c.probeAnswers)
    web().Respond(kProbe, "ok");
  else
    web().FailConnection(kProbe);
  Step();
  // Throws away events from the setup, so the list read later holds only what LevelsLoaded()
  // caused.
  TakeDialogEvents();

  downloads->LevelsLoaded(c.onGameStarted);
  RunFor(1);

  const std::vector<std::string> events = TakeDialogEvents();
  // The silent download also logs "Downloading online level", so the "AssetManagement" prefix is
  // what singles out the all-levels loop.
  const bool all = log.Contains("AssetManagement Downloading online level: Office_B");
  const bool silent = log.Contains("LEVELS KORUTINA DownloadNextXLevelsSilent");
  if (c.outcome.rfind("dialog ", 0) == 0) {
    // The 7 skips "dialog ", so "dialog AdditionalContentWifiDialog" expects "show
    // AdditionalContentWifiDialog". The three screens must close before the dialog opens.
    EXPECT_THAT(events, ElementsAre("close ChooseLevel", "close MainMenu", "close GamePlayMenu", "show " + c.outcome.substr(7)))
        << log.Dump();
    EXPECT_TRUE(log.Contains("AssetManagement: DidHitTheWall"));
  } else {
    EXPECT_THAT(events, IsEmpty());
  }
  EXPECT_EQ(all, c.outcome == "all levels") << log.Dump();
  EXPECT_EQ(silent, c.outcome == "silent") << log.Dump();
  // The empty list is noticed before any request is sent. With a level listed there is one probe,
  // even when storage is short or the offline switch is set.
  EXPECT_EQ(Probes(), c.online ? 1 : 0);
  EXPECT_EQ(log.Contains("AssetManagement Nema nivoa za skidanje"), !c.online);
}

const NetworkReachability kLan = NetworkReachability::ReachableViaLocalAreaNetwork;
const NetworkReachability kCarrier = NetworkReachability::ReachableViaCarrierDataNetwork;
const NetworkReachability kNone = NetworkReachability::NotReachable;

// Rows come in pairs around the limits: 39 MB opens the clear-space dialog and 40 MB does not; on
// mobile data 6 MB still downloads and 5 MB does not. Storage wins over a missing connection, a
// launch opens no dialog, and a probe that answers counts as online even when reachability says
// otherwise, with the connection then treated as mobile data.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecisionTest,
    ::testing::Values(
        DecisionCase{"NoOnlineLevels", false, true, true, kLan, 100, "nothing", false, false},
        DecisionCase{"LaunchAtTheWallOnWifi", true, true, true, kLan, 100, "all levels"},
        DecisionCase{"LaunchAtTheWallOnMobileData", true, true, true, kCarrier, 100, "silent"},
        DecisionCase{"LaunchAtTheWallOffline", true, true, false, kLan, 100, "nothing"},
        DecisionCase{"WallUnder40MB", false, true, true, kLan, 39, "dialog AdditionalContentClearSpaceDialog"},
        DecisionCase{"WallUnder40MBOffline", false, true, false, kLan, 10, "dialog AdditionalContentClearSpaceDialog"},
        DecisionCase{"WallAtExactly40MB", false, true, true, kLan, 40, "dialog AdditionalContentWifiDialog"},
        DecisionCase{"WallOffline", false, true, false, kLan, 100, "dialog AdditionalContentConnectToInternetDialog"},
        DecisionCase{"WallForcedOffline", false, true, true, kLan, 100, "dialog AdditionalContentConnectToInternetDialog", true},
        DecisionCase{"WallOnMobileData", false, true, true, kCarrier, 100, "dialog AdditionalContentMobileDataDialog"},
        DecisionCase{"WallNoReachabilityButTheProbeAnswers", false, true, true, kNone, 100,
                     "dialog AdditionalContentMobileDataDialog"},
        DecisionCase{"WallOnWifi", false, true, true, kLan, 100, "dialog AdditionalContentWifiDialog"},
        DecisionCase{"LaterOffline", false, false, false, kLan, 100, "nothing"},
        DecisionCase{"LaterOnWifi", false, false, true, kLan, 100, "all levels"},
        DecisionCase{"LaterOnMobileDataAt6MB", false, false, true, kCarrier, 6, "silent"},
        DecisionCase{"LaterOnMobileDataAt5MB", false, false, true, kCarrier, 5, "nothing"}),
    [](const ::testing::TestParamInfo<DecisionCase>& info) { return std::string(info.param.name); });

TEST_F(DownloadsTest, TheSilentCountIsTenAheadOfTheActiveLevelFromTheFirstNotDownloaded) {
  WriteCatalog();
  struct Case {
    int active;
    int firstNotDownloaded;  // -1: none, the last index counts
    int expected;
  };
  // The count is active + 10 - first not downloaded, and at least 1: 3 + 10 - 5 = 8 and 0 + 10 - 2
  // = 8, while 3 + 10 - 20 = -7 becomes 1. With none missing the last index, 21, is used: 4 + 10 -
  // 21 = -7, again 1.
  for (const Case& c : {Case{3, 5, 8}, Case{3, 20, 1}, Case{0, 2, 8}, Case{4, -1, 1}}) {
    SCOPED_TRACE("active " + std::to_string(c.active) + " first not downloaded " + std::to_string(c.firstNotDownloaded));
    std::vector<SingleLevel*> list;
    // 22 levels make room for index 20 and give 21 as the last index. Nearly all are on the
    // device, so the play list is not at the wall and the silent branch is reached.
    for (int i = 0; i < 22; ++i)
      list.push_back(Lvl("L" + std::to_string(i), i < c.active ? LevelState::Completed : LevelState::Locked,
                         i == c.firstNotDownloaded ? DownloadState::NotDownloaded : DownloadState::InBuild));
    PlayList(list, c.active);
    const int last = c.firstNotDownloaded < 0 ? 21 : c.firstNotDownloaded;
    // One listed level is enough to get past the empty-list exit, even in the last case, where
    // that level is in the build. The requested count may therefore exceed the list's length.
    Online({list[size_t(last)]});
    engine::Device::SetReachability(kCarrier);
    web().Respond(kProbe, "ok");
    // Each round expects its line exactly once, so lines from earlier rounds must go.
    log.Clear();
    downloads->LevelsLoaded(false);
    RunFrames(10);
    EXPECT_EQ(log.Count("LEVELS DownloadNextXLevelsSilent : " + std::to_string(c.expected) + " last downloaded : " +
                        std::to_string(last) + " active : " + std::to_string(c.active) + " online levels count : 1"),
              1)
        << log.Dump();
    EXPECT_TRUE(log.Contains("LEVELS KORUTINA DownloadNextXLevelsSilent count : " + std::to_string(c.expected)));
    // Lets the download end, so the next round does not start while one is running.
    RunFor(1);
    EXPECT_FALSE(downloads->isCurrentlyDownloading);
  }
}

// ---- downloads ----

TEST_F(DownloadsTest, OnWifiEveryOnlineLevelIsFetchedAndAFailedOneStaysListedWithNothingCached) {
  Tamper("C");
  WriteCatalog();
  SingleLevel* b = Lvl("B", LevelState::Locked, DownloadState::NotDownloaded);
  SingleLevel* c = Lvl("C", LevelState::Locked, DownloadState::NotDownloaded);
  SingleLevel* d = Lvl("D", LevelState::Locked, DownloadState::NotDownloaded);
  PlayList({Lvl("A", LevelState::Active, DownloadState::InBuild), b, c, d});
  Online({b, c, d});
  web().Respond(kProbe, "ok");
  downloads->LevelsLoaded(true);
  RunFor(1);

  EXPECT_EQ(b->downloadState, DownloadState::Downloaded);
  EXPECT_EQ(c->downloadState, DownloadState::NotDownloaded);
  EXPECT_EQ(d->downloadState, DownloadState::Downloaded);  // the failure did not stop the loop
  EXPECT_EQ(Preferences::GetString("LevelDownloadStateOffice01Office_D"), "Downloaded");
  EXPECT_THAT(OnlineNames(), ElementsAre("Office_C"));
  // C's rejected file must be absent altogether, not merely unmarked.
  EXPECT_THAT(CacheFiles(), ::testing::UnorderedElementsAre("B/room.json", "D/room.json"));
  EXPECT_TRUE(log.Contains("download of C/Room failed: its hash does not match the catalog"));
  EXPECT_EQ(log.Count("downloadFailed"), 1);
  EXPECT_EQ(log.Count("downloadSuccess"), 2);
  EXPECT_TRUE(log.Contains("AssetManagement All levels downloaded"));
  EXPECT_EQ(log.Count(std::string(50, '-') + " 2"), 1);
  EXPECT_FALSE(downloads->isCurrentlyDownloading);
}

// The log is not cleared between the two halves, so the counts at the end cover both runs.
TEST_F(DownloadsTest, BackgroundDownloadsStopAtFourMegabytesAndTheSilentOneAtAFailure) {
  Tamper("B");
  WriteCatalog();
  SingleLevel* b = Lvl("B", LevelState::Locked, DownloadState::NotDownloaded);
  SingleLevel* c = Lvl("C", LevelState::Locked, DownloadState::NotDownloaded);
  Online({b, c});

  // Exactly 4 MB is already too little, because a level is fetched only while more than 4 MB are
  // free; 5 MB below is the smallest whole value that lets one start.
  engine::Device::SetFreeDiskMegabytes(4);
  downloads->StartRoutine(downloads->DownloadAllLevels());
  RunFor(0.5);
  EXPECT_TRUE(log.Contains("AssetManagement no more space"));
  EXPECT_FALSE(log.Contains("downloadSuccess"));
  EXPECT_FALSE(downloads->isCurrentlyDownloading);

  engine::Device::SetFreeDiskMegabytes(5);
  // Two levels are requested and two are listed, so only B's failure can keep C from being tried.
  downloads->StartRoutine(downloads->DownloadNextXLevelsSilent(2));
  RunFor(0.5);
  EXPECT_EQ(log.Count("Downloading online level: Office_B"), 1);
  EXPECT_EQ(log.Count("Downloading online level: Office_C"), 0);  // stopped at B's failure
  EXPECT_TRUE(downloads->downloadFailed);
  EXPECT_FALSE(downloads->isCurrentlyDownloading);
  // A level leaves the list only once it is Downloaded, so both stay available for a later
  // attempt.
  EXPECT_THAT(OnlineNames(), ElementsAre("Office_B", "Office_C"));
  EXPECT_THAT(CacheFiles(), IsEmpty());
}

// ---- the probe loop ----

TEST_F(DownloadsTest, TheProbeLoopRunsEverySecondUntilTheConnectionIsBackAndThenClosesTheDialog) {
  WriteCatalog();
  web().FailConnection(kProbe);
  downloads->NoInternetOnLevelLoadShown();
  downloads->NoInternetOnLevelLoadShown();  // a second failed pass: still one loop
  // The first probe waits a full interval: none at 0.9 seconds, one at 1.1. Two loops side by side
  // would have sent two.
  RunFor(0.9);
  EXPECT_EQ(Probes(), 0);
  RunFor(0.2);
  EXPECT_EQ(Probes(), 1);
  RunFor(1);
  EXPECT_EQ(Probes(), 2);
  // Clears earlier events, so the close seen below belongs to the successful probe.
  TakeDialogEvents();
  web().Respond(kProbe, "ok");
  RunFor(1.1);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close NoInternetLevelDialog"));
  // The count after success is the baseline; three more intervals must add nothing to it.
  const int probes = Probes();
  RunFor(3);
  EXPECT_EQ(Probes(), probes);
}

// No answer is scripted at first, so the request stays open while the loop is stopped. The late
// failure would normally lead to another round and must be ignored here, and a probe that would
// now succeed must not be sent.
TEST_F(DownloadsTest, StopCheckingOnRepeatEndsTheLoopForGoodWithAProbeInFlight) {
  WriteCatalog();
  downloads->NoInternetOnLevelLoadShown();
  RunFor(1.1);
  ASSERT_EQ(Probes(), 1);  // sent, not answered
  downloads->StopCheckingOnRepeat();
  web().FailConnection(kProbe);
  RunFor(5);
  EXPECT_EQ(Probes(), 1);
  web().Respond(kProbe, "ok");
  RunFor(2);
  EXPECT_EQ(Probes(), 1);
  EXPECT_THAT(TakeDialogEvents(), IsEmpty());
}

// ---- the consent dialog ----

// The consent dialog's faces, bar, label and animator under a content object that the dialog's
// show switches on.
class ConsentTest : public DownloadsTest {
 protected:
  // The dialog object stays inactive while its parts are wired, so its activation in a test finds
  // the faces, bar, label and animator in place.
  ConsentTest() {
    animatorController.AddParameter("isDownloading", engine::AnimatorParameterType::Bool);
    dialogObject = Create("Consent");
    dialogObject->SetActive(false);
    auto* animator = dialogObject->AddComponent<engine::Animator>();
    animator->controller = &animatorController;
    // The order matters: the same indices, 0 question, 1 downloading and 2 failed, go into the
    // dialog's parts and come back from Face().
    for (const char* face : {"Question", "Downloading", "Failed"}) faces.push_back(Create(face, dialogObject));
    bar = CreateWith<engine::Image>("Bar", dialogObject);
    label = CreateWith<engine::RichText>("Percent", dialogObject);
    dialog = dialogObject->AddComponent<DownloadOnWifiDialog>();
    for (engine::SceneObject* f : faces) dialog->parts.emplace_back(f);
    dialog->progressBar = bar;
    dialog->percentProgressText = label;
    dialog->screenAnim = animator;
  }
  // Gives the index of the one visible face, -1 when there is none and -2 when several are on, so
  // a face left on by mistake cannot pass for the right one.
  int Face() const {
    int shown = -1;
    for (size_t i = 0; i < faces.size(); ++i)
      if (faces[i]->activeSelf()) shown = shown == -1 ? int(i) : -2;
    return shown;
  }

  engine::AnimatorController animatorController;
  engine::SceneObject* dialogObject = nullptr;
  std::vector<engine::SceneObject*> faces;
  engine::Image* bar = nullptr;
  engine::RichText* label = nullptr;
  DownloadDialog* dialog = nullptr;
};

TEST_F(ConsentTest, TheBarCreepsTowardTheLevelNowDownloadingAndWaitsThere) {
  WriteCatalog();
  // With no controller the button starts no real download, and progress comes only from the
  // SetProgress() calls below.
  AssetManagementController::instance.reset();  // the dialog alone
  dialogObject->SetActive(true);
  EXPECT_EQ(Face(), 0);
  EXPECT_EQ(dialog->myId, DialogIDs::AdditionalContentWifiDialog);
  dialog->DownloadButtonClicked();
  EXPECT_EQ(Face(), 1);
  EXPECT_TRUE(dialogObject->GetComponent<engine::Animator>()->GetBool("isDownloading"));

  // 0.2 fill units a second toward 1/8, then it waits.
  RunFor(0.25);
  // 0.25 seconds at 0.2 a second give 0.05; the tolerance allows for a frame's worth of movement.
  EXPECT_NEAR(bar->fillAmount, 0.05f, 0.005f);
  EXPECT_EQ(label->GetText(), std::to_string(dialog->fakePercentageInt) + "%");
  RunFor(2);
  // At that speed the bar would stand at 0.45 by now; it is held at 1/8 because no level has
  // finished. 12.5 percent is shown as 12.
  EXPECT_NEAR(bar->fillAmount, 0.125f, 0.005f);
  EXPECT_EQ(label->GetText(), "12%");
  // One finished level moves the limit to 2/8. The missing 0.125 takes about 0.63 seconds, so two
  // seconds are ample.
  dialog->SetProgress(1);
  RunFor(2);
  EXPECT_NEAR(bar->fillAmount, 0.25f, 0.005f);
  // All eight done fills the bar at once, with no frame in between.
  dialog->SetProgress(8);
  EXPECT_EQ(bar->fillAmount, 1.0f);
  EXPECT_FALSE(dialog->downloadInProgress);
  EXPECT_TRUE(log.Contains("DownloadDialog SetProgress 8"));

  dialog->DownloadFailed();
  EXPECT_EQ(Face(), 2);
  EXPECT_FALSE(dialogObject->GetComponent<engine::Animator>()->GetBool("isDownloading"));
}

TEST_F(ConsentTest, EightLevelsWithThreeOnlineAdvanceToFourEighthsAtMostThenCloseAndOpenTheMainMenu) {
  // Slow files: each is served a second after it is asked for.
  WriteCatalog(kCdn);
  // Slow answers give the bar time to creep; instant ones would finish before the upper limit
  // could be tested.
  for (const char* name : {"B", "C", "D"}) Served(name, 64);
  std::vector<SingleLevel*> online;
  for (const char* name : {"B", "C", "D"}) online.push_back(Lvl(name, LevelState::Locked, DownloadState::NotDownloaded));
  Online(online);
  DialogInstance* screen = Screen(DialogIDs::AdditionalContentWifiDialog);
  DialogInstance* menu = Screen(DialogIDs::MainMenu);
  Step();

  dialogObject->SetActive(true);
  // The size query begins when the dialog is switched on and needs a few frames to report.
  RunFrames(5);
  // The size of the three levels, in megabytes.
  const int64_t bytes = sizes["B"] + sizes["C"] + sizes["D"];
  std::ostringstream expected;
  // Megabytes are counted as 1,000,000 bytes, and the value is printed as a float so that its
  // digits match the logged text.
  expected << "SetSizeOfDownload: " << float(double(bytes) / 1000000.0);
  EXPECT_TRUE(log.Contains(expected.str())) << log.Dump();
  ui->showDialog.Invoke(DialogIDs::AdditionalContentWifiDialog);
  EXPECT_TRUE(screen->dialogShown);

  dialog->DownloadButtonClicked();
  float highest = 0;
  // Ends when the dialog closes, with 640 frames as a limit in case it does not.
  for (int i = 0; i < 64 * 10 && dialog->isActiveAndEnabled(); ++i) {
    Step();
    highest = std::max(highest, bar->fillAmount);
  }
  EXPECT_EQ(dialog->numberOfCompleted, 3);
  // Three finished of eight allow at most (3 + 1) / 8 = 0.5. Each one-second file lets the bar
  // gain 0.125, so it is near 0.375 when the third arrives, which explains the lower bound of 0.3.
  EXPECT_LE(highest, 0.5f + 1e-6f);
  EXPECT_GT(highest, 0.3f);
  EXPECT_FALSE(screen->dialogShown);
  EXPECT_TRUE(menu->dialogShown);
  for (SingleLevel* l : online) EXPECT_EQ(l->downloadState, DownloadState::Downloaded);
  EXPECT_THAT(OnlineNames(), IsEmpty());
  EXPECT_FALSE(downloads->downloadFromDialogStarted);
}

TEST_F(ConsentTest, AFailedLevelShowsTheFailureFaceAndNothingToSizeReadsTwentyMegabytes) {
  Tamper("B");
  WriteCatalog();
  Online({Lvl("B", LevelState::Locked, DownloadState::NotDownloaded), Lvl("C", LevelState::Locked, DownloadState::NotDownloaded)});
  dialogObject->SetActive(true);
  RunFrames(5);
  // The query adds up the catalog's sizes, so the altered file makes no difference until it is
  // downloaded.
  EXPECT_EQ(downloads->lastSize, sizes["B"] + sizes["C"]);

  dialog->DownloadButtonClicked();
  dialog->DownloadButtonClicked();  // a second press starts nothing new
  RunFor(1);
  EXPECT_EQ(Face(), 2);
  EXPECT_TRUE(log.Contains("DownloadDialog DownloadFailed "));
  EXPECT_EQ(log.Count("Downloading online level: Office_B"), 1);
  EXPECT_EQ(log.Count("Downloading online level: Office_C"), 0);
  EXPECT_TRUE(downloads->downloadFailed);
  EXPECT_FALSE(downloads->downloadFromDialogStarted);
  EXPECT_THAT(CacheFiles(), IsEmpty());

  // Nothing left to size: 20 MB.
  downloads->onlineLevels.clear();
  // Switching the dialog off and on makes it ask for the size again, now with an empty list.
  dialogObject->SetActive(false);
  dialogObject->SetActive(true);
  RunFrames(5);
  EXPECT_TRUE(log.Contains("SetSizeOfDownload: 20"));
  // The 20 MB is only what the dialog shows; the stored result stays 0.
  EXPECT_EQ(downloads->lastSize, 0);
}

TEST_F(DownloadsTest, CleanCacheEmptiesTheCacheUnlessADownloadRuns) {
  WriteCatalog(kCdn);
  Served("B", 20);
  SingleLevel* b = Lvl("B", LevelState::Locked, DownloadState::NotDownloaded);
  downloads->StartRoutine(downloads->DownloadSingleLevel(b));
  // Already true before a frame has passed, so a caller can rely on the flag as soon as the
  // routine is started.
  EXPECT_TRUE(downloads->isCurrentlyDownloading);
  // Ten frames are fewer than the twenty the answer takes, so the download is still open when the
  // cleaning is requested and refused.
  RunFrames(10);
  downloads->CleanCache();
  EXPECT_TRUE(log.Contains("AssetManagement Cache is being used."));
  RunFor(0.5);
  EXPECT_EQ(b->downloadState, DownloadState::Downloaded);
  EXPECT_TRUE(Cached("B"));
  EXPECT_FALSE(downloads->isCurrentlyDownloading);
  downloads->CleanCache();
  EXPECT_TRUE(log.Contains("AssetManagement Successfully cleaned the cache."));
  EXPECT_FALSE(Cached("B"));
}

TEST_F(DownloadsTest, CleanCacheMarksTheClearedLevelsNotDownloadedAndListsThemAgain) {
  WriteCatalog();
  SingleLevel* a = Lvl("A", LevelState::Completed, DownloadState::InBuild);
  SingleLevel* b = Lvl("B", LevelState::Active, DownloadState::NotDownloaded);
  SingleLevel* c = Lvl("C", LevelState::Locked, DownloadState::NotDownloaded);
  SingleLevel* z = Lvl("Z", LevelState::Locked, DownloadState::Downloaded);  // nothing remote: nothing cleared
  PlayList({a, b, c, z});
  Online({b, c});
  downloads->StartRoutine(downloads->DownloadAllLevels());
  RunFrames(10);
  ASSERT_EQ(b->downloadState, DownloadState::Downloaded);
  ASSERT_EQ(c->downloadState, DownloadState::Downloaded);
  ASSERT_THAT(OnlineNames(), IsEmpty());

  // The online list is empty at this point, so the entries found afterwards were put back by
  // CleanCache() itself. The second call finds nothing cached and must not list them twice.
  downloads->CleanCache();
  downloads->CleanCache();  // listed once
  EXPECT_THAT(CacheFiles(), IsEmpty());
  EXPECT_EQ(a->downloadState, DownloadState::InBuild);
  EXPECT_EQ(b->downloadState, DownloadState::NotDownloaded);
  EXPECT_EQ(c->downloadState, DownloadState::NotDownloaded);
  // Z has no remote content, so clearing the cache took nothing from it and its state stays.
  EXPECT_EQ(z->downloadState, DownloadState::Downloaded);
  EXPECT_THAT(OnlineNames(), ElementsAre("Office_B", "Office_C"));
  EXPECT_EQ(Preferences::GetString("LevelDownloadStateOffice01Office_B"), "NotDownloaded");
  // The wall and the downloads know them again (Office_C is locked and off the device), and they
  // are fetched anew.
  EXPECT_TRUE(downloads->DidHitTheWall());
  // Running the download again shows that the relisted levels are really fetched, not just marked.
  downloads->StartRoutine(downloads->DownloadAllLevels());
  RunFrames(10);
  EXPECT_EQ(b->downloadState, DownloadState::Downloaded);
  EXPECT_TRUE(Cached("B"));
  EXPECT_TRUE(Cached("C"));
}

}  // namespace
}  // namespace shell_testing
