/*
 * Runs the shell's version tracking, tablet layout components and game details links against a
 * scripted host, and checks what they leave behind. Version tests set the host's answers, create
 * the controller, then read its static fields and the stored preferences; creating it again stands
 * in for another launch. The layout test sets a screen size, builds the objects, steps once and
 * reads the resulting positions. Static state outlives a single test, so the fixture and the test
 * bodies reset the values they depend on.
 */
#include "shell/version_controller.h"

#include <gtest/gtest.h>

#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "services/app_open_controller.h"
#include "shell/choose_level_dialog_ipad_fix.h"
#include "shell/game_details.h"
#include "shell/rect_transform_position_ipad_fix.h"
#include "shell/safe_canvas_ipad_fix.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;

class VersionTest : public ShellFixture {
 protected:
  VersionTest() {
    auto bridge = std::make_unique<engine::ScriptedHostBridge>();
    // The raw pointer is taken before the move, because ownership passes to Host and the local
    // unique_ptr is null afterwards.
    host = bridge.get();
    engine::Host::SetBridge(std::move(bridge));
    // These statics would otherwise carry over from an earlier test, and a leftover true would
    // hide a first launch that failed to set it.
    VersionController::FIRST_ENTER = false;
    VersionController::CURRENT_VERSION = 0;
  }
  // May be called more than once in a test; preferences written by the first call are still there
  // for the second.
  void Start() { CreateWith<VersionController>("Version"); }
  engine::ScriptedHostBridge* host = nullptr;
};

TEST_F(VersionTest, TheFirstLaunchStoresItsVersionAndAnUpdateIsSeen) {
  EXPECT_EQ(VersionController::GetStartVersion(), 0);
  host->versionCode = 12;
  host->versionName = "1.12";
  Start();
  EXPECT_EQ(VersionController::CURRENT_VERSION, 12);
  EXPECT_TRUE(VersionController::FIRST_ENTER);
  EXPECT_EQ(Preferences::GetInt("start_version"), 12);
  EXPECT_TRUE(VersionController::IsLatestVersion());
  EXPECT_EQ(VersionController::GetCurrentVersionName(), "1.12");

  // The next launch, after an update.
  VersionController::FIRST_ENTER = false;
  // The stored start version stays 12 while the host now reports 15, so the install no longer
  // counts as being on the latest version.
  host->versionCode = 15;
  Start();
  EXPECT_FALSE(VersionController::FIRST_ENTER);
  EXPECT_EQ(Preferences::GetInt("start_version"), 12);
  EXPECT_FALSE(VersionController::IsLatestVersion());
  // With 12 stored, the bound itself belongs to the "after" check and not to the "before" check,
  // so for a given version exactly one of the two holds.
  EXPECT_TRUE(VersionController::IsStartVersionAfterInclude(12));
  EXPECT_FALSE(VersionController::IsStartVersionAfterInclude(13));
  EXPECT_TRUE(VersionController::IsStartVersionBeforeExclude(13));
  EXPECT_FALSE(VersionController::IsStartVersionBeforeExclude(12));
}

TEST_F(VersionTest, AFailingHostAnswersWithItsFallbacks) {
  host->failing = {"versionCode", "versionName"};
  EXPECT_NO_THROW(Start());
  EXPECT_EQ(VersionController::CURRENT_VERSION, 0);
  EXPECT_EQ(VersionController::GetCurrentVersionName(), "");
  // Each of the two failing host calls must log at least one error besides returning its fallback.
  EXPECT_GE(log.ErrorCount(), 2);
}

TEST_F(ShellFixture, TabletLayoutByAspect) {
  engine::SceneObject* cam = Create("Main Camera");
  cam->SetTag(engine::Camera::kMainCameraTag);
  cam->AddComponent<engine::Camera>();
  struct Case {
    int width, height;
    bool tablet;
  };
  // The aspects are about 1.33, 1.5, 1.6 and 1.78, so the switch to the tablet layout must fall
  // between 1.5 and 1.6.
  for (const Case& c : {Case{2048, 1536, true}, Case{1620, 1080, true}, Case{1728, 1080, false}, Case{1920, 1080, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Screen::SetSize(c.width, c.height);

    engine::SceneObject* dialog = Create("ChooseLevel");
    auto* fix = dialog->AddComponent<ChooseLevelDialogiPadFix>();
    fix->RightArrowDefault = Create("Right");
    fix->LeftArrowDefault = Create("Left");
    fix->RightArrowiPad = Create("Right iPad");
    fix->LeftArrowiPad = Create("Left iPad");
    fix->ScrollView = Create("Grid")->AddComponent<engine::RectTransform>();
    engine::SceneObject* moved = Create("Moved");
    auto* rect = moved->AddComponent<engine::RectTransform>();
    rect->SetAnchoredPosition({10, 20});
    moved->AddComponent<RectTransformPositioniPadFix>();
    engine::SceneObject* canvas = Create("Canvas");
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    canvas->AddComponent<SafeCanvasiPadFix>();
    // References and the starting position are set before this step, and the expectations below
    // read the state after it.
    Step();

    EXPECT_EQ(fix->RightArrowDefault->activeSelf(), !c.tablet);
    EXPECT_EQ(fix->LeftArrowiPad->activeSelf(), c.tablet);
    const engine::Vector2 max = fix->ScrollView->offsetMax();
    const engine::Vector2 min = fix->ScrollView->offsetMin();
    EXPECT_EQ(max.x, c.tablet ? -280 : -670);
    EXPECT_EQ(max.y, c.tablet ? -375 : -175);
    EXPECT_EQ(min.x, c.tablet ? 230 : 670);
    EXPECT_EQ(min.y, c.tablet ? 570 : 450);
    // The y position goes from 20 to -160 on a tablet and keeps its starting value otherwise.
    EXPECT_EQ(rect->anchoredPosition().y, c.tablet ? -160 : 20);
    EXPECT_EQ(scaler->matchWidthOrHeight, c.tablet ? 0.5f : 1.0f);
  }
  // Only the tablet passes produce these offsets, so one of them must have logged the line.
  EXPECT_TRUE(log.Contains("Offset Min : (230.00, 570.00) Offset Max : (-280.00, -375.00)"));
  engine::Screen::SetSize(1920, 1080);
}

TEST_F(VersionTest, GameDetailsEntryPointsMarkTheReturnAndOpenTheirLinks) {
  GameDetails details;
  details.gplayMoreGamesLink = "https://example.org/more";
  details.creditsLink = "https://example.org/credits";
  struct Case {
    void (*call)(GameDetails&);
    // Null when the case has no log line to check.
    const char* line;
    // How many OpenUrl calls this case adds, not the total so far.
    int urls;
  };
  const Case cases[] = {
      {[](GameDetails& d) { d.RateTheGame(true); }, "RATE THE GAME", 0},
      {[](GameDetails& d) { d.MoreGames(); }, "MORE GAMES", 1},
      {[](GameDetails& d) { d.OpenGamePage(); }, "OPEN GAME PAGE", 0},
      {[](GameDetails& d) { d.OpenPrivacy(); }, nullptr, 0},
      {[](GameDetails& d) { d.ShareGame(); }, nullptr, 0},
      {[](GameDetails& d) { d.OpenCreditsLink(); }, nullptr, 1},
  };
  int urls = 0;
  for (const Case& c : cases) {
    // Cleared before each call so that a true value can only come from the entry point under test.
    AppOpenController::skipNextAppOpenOnResume = false;
    c.call(details);
    EXPECT_TRUE(AppOpenController::skipNextAppOpenOnResume);
    if (c.line) {
      EXPECT_TRUE(log.Contains(c.line)) << c.line;
    }
    // The host's count accumulates across cases, so it is compared with a running total: 1 from
    // MoreGames onward, then 2 after OpenCreditsLink.
    urls += c.urls;
    EXPECT_EQ(host->CountCalls("OpenUrl"), urls);
  }
  AppOpenController::skipNextAppOpenOnResume = false;
}

}  // namespace
}  // namespace shell_testing
