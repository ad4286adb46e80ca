/*
 * Drives a live hub with dialog screens and checks what they do together: content shown, the hub's
 * lists, recorded calls and log lines. A typical test creates its screens, steps one frame so that
 * they register, raises show and close events, then reads the results. Scripted sources replace
 * the keyboard and the host, which lets a test place an Escape press in an exact frame or choose
 * the SDK level. Other tests cover the return from the shop, the intro timer, the panel insets and
 * the camera stack.
 */
#include "shell/ui_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/input/input_system.h"
#include "engine/input/scripted_input_source.h"
#include "engine/platform/device.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "level/inventory/asset_bar.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "shell/dialogs_dim_controller.h"
#include "shell/main_camera_stack_manager.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;

// Records the ids in place of playing them, so a test can compare the exact sequence of open and
// close sounds.
class RecordingSounds : public SoundManager {
 public:
  std::vector<SoundItem> played;
  void PlaySound(SoundItem id) override { played.push_back(id); }
};

// Both calls go into one list, so their relative order can be checked as well as their number.
class RecordingBlur : public BlurRenderer {
 public:
  std::vector<std::string> calls;
  void ShowBlur() override { calls.push_back("show"); }
  void HideBlur() override { calls.push_back("hide"); }
};

class RecordingBar : public AssetBar {
 public:
  std::vector<std::string> calls;
  void ShowAssetBar() override { calls.push_back("show"); }
  void HideAssetBar() override { calls.push_back("hide"); }
};

// The hub is created in the constructor, so it exists before a test adds its first screen. Show
// and Close raise the events on that hub directly, without going through the static UIManager
// calls.
class DialogTest : public ShellFixture {
 protected:
  DialogTest() { Hub(); }
  void Show(DialogIDs id) { ui->showDialog.Invoke(id); }
  void Close(DialogIDs id) { ui->closeDialog.Invoke(id); }
};

TEST_F(DialogTest, ScreensOpenAndCloseByTheirOwnId) {
  DialogInstance* gameplay = Screen(DialogIDs::GamePlayMenu);
  DialogInstance* help = Screen(DialogIDs::HelpDialog);
  Step();  // the screens register

  Show(DialogIDs::GamePlayMenu);
  EXPECT_TRUE(ContentShown(gameplay));
  EXPECT_FALSE(ContentShown(help));
  EXPECT_TRUE(ui->IsInGamePlay());
  Show(DialogIDs::HelpDialog);
  EXPECT_TRUE(ContentShown(help));
  // Two dialogs are active now, so this is false although the gameplay screen is still shown
  // beneath.
  EXPECT_FALSE(ui->IsInGamePlay());
  EXPECT_THAT(ui->activeDialogs, ElementsAre(DialogIDs::GamePlayMenu, DialogIDs::HelpDialog));
  Close(DialogIDs::HelpDialog);
  EXPECT_FALSE(ContentShown(help));
  EXPECT_TRUE(ui->IsInGamePlay());
  EXPECT_EQ(ui->lastClosedDialog, DialogIDs::HelpDialog);
  EXPECT_TRUE(log.Contains("<color=magenta>DialogShown: HelpDialog</color>"));
  EXPECT_TRUE(log.Contains("ShowDialog: GamePlayMenu"));

  // A show for a shown screen and a close for a hidden one change only the last ids.
  log.Clear();
  Show(DialogIDs::GamePlayMenu);
  Close(DialogIDs::HelpDialog);
  // The log was cleared just before, so a count of 0 shows that the screen ignored the second
  // show.
  EXPECT_EQ(log.Count("ShowDialog: GamePlayMenu"), 0);
  EXPECT_THAT(ui->activeDialogs, ElementsAre(DialogIDs::GamePlayMenu));
  // An id no screen carries still becomes the last opened.
  Show(DialogIDs::SpinTheWheelDialog);
  EXPECT_EQ(ui->lastOpenedDialog, DialogIDs::SpinTheWheelDialog);
  EXPECT_THAT(ui->activeDialogs, ElementsAre(DialogIDs::GamePlayMenu));
}

TEST_F(DialogTest, TheBlockerStaysWhileABlockingScreenIsOpen) {
  engine::SceneObject* blocker = Create("Blocker");
  blocker->SetActive(false);
  ui->gameplayBlocker = blocker;
  Screen(DialogIDs::SettingsDialog);
  Screen(DialogIDs::HelpDialog);
  // This screen does not block, so showing it alone must leave the blocker off.
  Screen(DialogIDs::GamePlayMenu, /*blockGameplay=*/false);
  Step();

  Show(DialogIDs::GamePlayMenu);
  EXPECT_FALSE(blocker->activeSelf());
  Show(DialogIDs::SettingsDialog);
  Show(DialogIDs::HelpDialog);
  EXPECT_TRUE(blocker->activeSelf());
  // Help is still listed as blocking, so closing the settings must not hide the blocker.
  Close(DialogIDs::SettingsDialog);
  EXPECT_TRUE(blocker->activeSelf());
  EXPECT_THAT(ui->blockGameplayDialogs, ElementsAre(DialogIDs::HelpDialog));
  Close(DialogIDs::HelpDialog);
  EXPECT_FALSE(blocker->activeSelf());

  // The overload without an id must hide the blocker and yet keep SettingsDialog listed. The 1 at
  // the end of its log line tells it from the overload with an id, which logs 2.
  Show(DialogIDs::SettingsDialog);
  ui->UnblockGameplay();
  EXPECT_FALSE(blocker->activeSelf());
  EXPECT_THAT(ui->blockGameplayDialogs, ElementsAre(DialogIDs::SettingsDialog));
  EXPECT_TRUE(log.Contains("<color=orange>TUTORIAL UNBLOCK GAMEPLAY 1</color>"));
}

// Replaces the engine's input with a scripted source. The InputSystem takes ownership of the
// source, so the raw pointer is fetched before the move and must not be used after another source
// is set.
class BackKeyTest : public DialogTest {
 protected:
  BackKeyTest() {
    auto source = std::make_unique<engine::ScriptedInputSource>();
    script = source.get();
    engine().GetSystem<engine::InputSystem>().SetSource(std::move(source));
  }
  // Scripted keys are placed by frame number, and the next frame to run is one past the current
  // count.
  uint64_t Next() const { return engine::Time::frameCount() + 1; }
  // Down in one frame, up in the next, as a finger does it.
  void Back() {
    // At frame count 10 the press lands in frame 11 and the release in frame 12; the two frames
    // run here cover both.
    script->KeyDown(Next(), engine::KeyCode::Escape);
    script->KeyUp(Next() + 1, engine::KeyCode::Escape);
    RunFrames(2);
  }
  engine::ScriptedInputSource* script = nullptr;
};

TEST_F(BackKeyTest, OneReleaseClosesEveryShownScreenThatAnswersTheKey) {
  DialogInstance* settings = Screen(DialogIDs::SettingsDialog);
  DialogInstance* help = Screen(DialogIDs::HelpDialog);
  DialogInstance* gameplay = Screen(DialogIDs::GamePlayMenu);
  // The gameplay screen opts out of the Escape key, so one release must close the two screens
  // above it and stop there.
  gameplay->controlEscapeButton = false;
  Step();
  Show(DialogIDs::GamePlayMenu);
  Show(DialogIDs::SettingsDialog);
  Show(DialogIDs::HelpDialog);
  Back();
  EXPECT_FALSE(settings->dialogShown);
  EXPECT_FALSE(help->dialogShown);
  EXPECT_TRUE(gameplay->dialogShown);
}

TEST_F(BackKeyTest, AScreenOpenedOnCloseSurvivesTheRelease) {
  DialogInstance* settings = Screen(DialogIDs::SettingsDialog);
  // Both screens open during the very frame of the release. They must not take that release as
  // their own and close again, and they must open in list order.
  settings->openDialogsOnClose = {DialogIDs::MainMenu, DialogIDs::HelpDialog};
  DialogInstance* menu = Screen(DialogIDs::MainMenu);
  DialogInstance* help = Screen(DialogIDs::HelpDialog);
  Step();
  Show(DialogIDs::SettingsDialog);
  TakeDialogEvents();
  Back();
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close SettingsDialog", "show MainMenu", "show HelpDialog"));
  EXPECT_TRUE(menu->dialogShown);
  EXPECT_TRUE(help->dialogShown);
  EXPECT_TRUE(log.Contains("Escape pali MainMenuiz SettingsDialog"));
}

TEST_F(BackKeyTest, APressFromBeforeTheScreenOpenedOrAFullscreenAdClosesNothing) {
  DialogInstance* help = Screen(DialogIDs::HelpDialog);
  Step();
  // The press falls in a frame where the help screen is still hidden and the release in a frame
  // where it is shown. A release whose press the screen did not see must not close it.
  script->KeyDown(Next(), engine::KeyCode::Escape);
  Step();
  Show(DialogIDs::HelpDialog);
  script->KeyUp(Next(), engine::KeyCode::Escape);
  Step();
  EXPECT_TRUE(help->dialogShown);

  // While the flag is set even a complete press and release is ignored. didStartEscape must stay
  // false too, so that no half-finished press is left for the next Back.
  Constants::nativeFullscreenShown = true;
  Back();
  EXPECT_TRUE(help->dialogShown);
  EXPECT_FALSE(help->didStartEscape);
  Constants::nativeFullscreenShown = false;
  Back();
  EXPECT_FALSE(help->dialogShown);
}

TEST_F(DialogTest, SoundsBlurAndTheAssetBarFollowTheScreens) {
  auto* sounds = CreateWith<RecordingSounds>("Sounds");
  auto* blur = CreateWith<RecordingBlur>("Blur");
  auto* bar = CreateWith<RecordingBar>("Bar");
  DialogInstance* gameplay = Screen(DialogIDs::GamePlayMenu);
  DialogInstance* settings = Screen(DialogIDs::SettingsDialog);
  settings->UseBlur = true;
  // The settings close silently, so four dialog events give three sounds: two opens and the close
  // of the gameplay screen.
  settings->playCloseSound = false;
  Step();
  Show(DialogIDs::GamePlayMenu);
  Show(DialogIDs::SettingsDialog);
  Close(DialogIDs::SettingsDialog);
  Close(DialogIDs::GamePlayMenu);
  EXPECT_THAT(sounds->played, ElementsAre(SoundItem::DialogOpen, SoundItem::DialogOpen, SoundItem::DialogClose));
  // The hide comes from opening the gameplay screen, the show from opening the settings, which use
  // blur.
  EXPECT_THAT(blur->calls, ElementsAre("hide", "show"));  // closing never changes the blur
  EXPECT_THAT(bar->calls, ElementsAre("show", "hide"));
  EXPECT_FALSE(gameplay->dialogShown);
}

TEST_F(DialogTest, ClosingTheShopReturnsWhereItWasOpenedFrom) {
  // One way into the shop: the dialog opened just before it, the origin reported to the hub, and
  // the event expected after the four closes. ChooseLevel stands in each row, which shows that the
  // first two origins ignore the last opened dialog.
  struct Case {
    ButtonAction::ShopOpenedFrom from;
    DialogIDs lastOpened;
    const char* shown;
  };
  const Case cases[] = {
      {ButtonAction::ShopOpenedFrom::MainMenu, DialogIDs::ChooseLevel, "show MainMenu"},
      {ButtonAction::ShopOpenedFrom::GamePlay, DialogIDs::ChooseLevel, "show GamePlayMenu"},
      {ButtonAction::ShopOpenedFrom::LastOpenedDialog, DialogIDs::ChooseLevel, "show ChooseLevel"},
  };
  for (const Case& c : cases) {
    Show(c.lastOpened);
    ui->ShopIsOpening(c.from);
    Show(DialogIDs::MainShopDialog);
    // Drops the events of the setup, so the next call returns only what CloseShop raised.
    TakeDialogEvents();
    ui->CloseShop();
    EXPECT_THAT(TakeDialogEvents(), ElementsAre("close MainShopDialog", "close SkipsShopDialog", "close HintsShopDialog",
                                                "close CoinsShopDialog", c.shown));
  }
  // 7 matches no handled origin. The closes are raised before the throw, so four events are still
  // recorded and no show follows.
  ui->shopOpenedFrom = static_cast<ButtonAction::ShopOpenedFrom>(7);
  EXPECT_THROW(ui->CloseShop(), std::out_of_range);
  EXPECT_EQ(TakeDialogEvents().size(), 4u);
}

TEST_F(DialogTest, ASecondHubRemovesItselfAndTheIntroMarkerIsWrittenOnce) {
  EXPECT_TRUE(ui->isFirstTimeUser());
  EXPECT_EQ(Preferences::GetString("introShown"), "introShown");
  // Held by a Ref because the object is destroyed inside AddComponent; the Ref then tests false,
  // where a raw pointer would dangle.
  engine::Ref<engine::SceneObject> second = Create("Second hub");
  second->AddComponent<UIManager>();
  EXPECT_FALSE(second);  // removed at once
  EXPECT_EQ(UIManager::instance.get(), ui);

  RestartEngine();
  // Written before the hub is created, so that Awake finds the marker as it would on a later
  // launch.
  Preferences::SetString("introShown", "introShown");
  Hub();
  EXPECT_FALSE(ui->isFirstTimeUser());
}

TEST_F(DialogTest, TheIntroClosesOnItsSecondTapOrAfterTwentyFiveSeconds) {
  engine::SceneObject* intro = Create("Intro");
  intro->SetActive(false);
  ui->introObject = intro;
  engine::Device::SetReachability(engine::NetworkReachability::NotReachable);
  ui->ActivateIntroObject();
  EXPECT_FALSE(intro->activeSelf());
  engine::Device::SetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
  ui->ActivateIntroObject();
  EXPECT_TRUE(intro->activeSelf());
  // 24.9 seconds falls just short of the 25 second timer; the next 0.2 brings the total to 25.1
  // and passes it.
  RunFor(24.9);
  EXPECT_TRUE(intro->activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(intro->activeSelf());

  ui->ActivateIntroObject();
  // The first tap only arms the skip and the intro stays. The second closes it and must also
  // cancel the pending timer, which the last check confirms.
  ui->ToggleSkipIntroButton();
  EXPECT_TRUE(intro->activeSelf());
  EXPECT_TRUE(ui->skipIntroShown);
  ui->ToggleSkipIntroButton();
  EXPECT_FALSE(intro->activeSelf());
  EXPECT_FALSE(ui->IsInvoking("DeactivateIntroObject"));
}

// The notch fix over four stretched panels, with the host's API level from a scripted bridge.
class NotchTest : public DialogTest {
 protected:
  NotchTest() {
    auto bridge = std::make_unique<engine::ScriptedHostBridge>();
    host = bridge.get();
    engine::Host::SetBridge(std::move(bridge));
    // The loop runs over the addresses of the hub's own fields, so assigning through the slot
    // hands the panel to the hub. Anchors from 0 to 1 stretch each panel over its parent, which
    // makes its offsets equal to the edge insets.
    for (auto* slot : {&ui->middlePanel, &ui->introPanel, &ui->mainPanelAssetBar, &ui->blockerPanel}) {
      auto* rect = Create("Panel")->AddComponent<engine::RectTransform>();
      rect->SetAnchorMin({0, 0});
      rect->SetAnchorMax({1, 1});
      *slot = rect;
    }
  }
  // The screen size is global and outlives the fixture, so it is set back for the tests that
  // follow.
  ~NotchTest() override { engine::Screen::SetSize(1920, 1080); }

  // Left and right insets of every panel, checked to agree.
  std::pair<float, float> Insets() const {
    const engine::RectTransform* first = ui->middlePanel.get();
    for (const auto& p : {ui->introPanel, ui->mainPanelAssetBar, ui->blockerPanel}) {
      EXPECT_EQ(p->offsetMin().x, first->offsetMin().x);
      EXPECT_EQ(p->offsetMax().x, first->offsetMax().x);
      EXPECT_EQ(p->offsetMin().y, 0);
      EXPECT_EQ(p->offsetMax().y, 0);
    }
    // An inset right edge has a negative offset; the sign is flipped so that both results read as
    // distances inwards.
    return {first->offsetMin().x, -first->offsetMax().x};
  }

  engine::ScriptedHostBridge* host = nullptr;
};

TEST_F(NotchTest, PanelInsetsByScreen) {
  struct Case {
    int width, height;
    engine::ScreenRect safe;  // width 0: the whole screen
    int sdk;
    float left, right;
  };
  // The same arithmetic as in FixNotches: 2691 - 2688 = 3, half is 1.5, less 1 gives 0.5. The last
  // check of the test holds it near 0.5, so the formula is not merely compared with itself.
  const float wide = (2340.0f / 1080 * 1242 - 2688) * 0.5f - 1;
  // Pixels per canvas unit, about 0.714, so the 100 pixel margins below become insets of 140.
  const float aspectX = 1920.0f / 2688;
  const Case cases[] = {
      {1920, 1080, {}, 34, 0, 0},
      {2340, 1080, {}, 34, wide, wide},
      {2688, 1242, {}, 34, -1, -1},
      {2100, 1000, {}, 27, 112, 112},  // aspect 2.1: old Android with a wide screen
      {2100, 1000, {}, 28, 0, 0},
      {1920, 1080, {100, 0, 1720, 1080}, 34, 100 / aspectX, 100 / aspectX},
      {1920, 1080, {80, 0, 1800, 1080}, 34, 80 / aspectX, 40 / aspectX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " sdk " + std::to_string(c.sdk));
    // Cleared for each case because a safe area as wide as the screen leaves the offsets alone.
    // Without this the SDK 28 row would still show the 112 of the row before it.
    for (const auto& p : {ui->middlePanel, ui->introPanel, ui->mainPanelAssetBar, ui->blockerPanel}) {
      p->SetOffsetMin({0, 0});
      p->SetOffsetMax({0, 0});
    }
    host->sdkInt = c.sdk;
    engine::Screen::SetSize(c.width, c.height);
    if (c.safe.width > 0) engine::Screen::SetSafeArea(c.safe);
    ui->FixNotches();
    const auto [left, right] = Insets();
    EXPECT_NEAR(left, c.left, 1e-3);
    EXPECT_NEAR(right, c.right, 1e-3);
  }
  EXPECT_NEAR(wide, 0.5f, 0.05f);
}

TEST_F(NotchTest, TheFixRunsWhenTheScreenChangesAndABridgeFailureIsAnswered) {
  Step();  // first frame: the safe area and the size differ from the zero start values
  EXPECT_EQ(log.CountContaining("UIMANAGER screen w - 1920 h - 1080"), 2);
  Step();
  EXPECT_EQ(log.CountContaining("UIMANAGER screen w - "), 2);
  // The new size changes the safe area as well, so one call again leads to two fixes in the next
  // frame.
  engine::Screen::SetSize(2340, 1080);
  Step();
  EXPECT_EQ(log.CountContaining("UIMANAGER screen w - 2340 h - 1080"), 2);
  EXPECT_TRUE(log.Contains("UIMANAGER IsNewAndWide: "));

  host->failing = {"SDK_INT"};
  // Aspect 2.1 is over the old-phone limit of 2.0 but not over the wide limit of 2.1, so the 112
  // can come only from the SDK test.
  engine::Screen::SetSize(2100, 1000);
  EXPECT_NO_THROW(Step());
  EXPECT_TRUE(log.Contains("getSDKInt: 0"));
  EXPECT_EQ(Insets().first, 112);  // the host's fallback 0 counts as an old Android
}

TEST_F(DialogTest, DimAndCameraStack) {
  engine::SceneObject* main = Create("Main Camera");
  auto* camera = main->AddComponent<engine::Camera>();
  auto* overlay = CreateWith<engine::Camera>("Overlay");
  camera->cameraStack.emplace_back(overlay);
  auto* stack = main->AddComponent<MainCameraStackManager>();
  EXPECT_TRUE(camera->cameraStack.empty());  // cleared when enabled
  stack->AddCameraToStack(overlay);
  // With false the stack is kept, so the same camera now stands in it twice.
  stack->AddCameraToStack(false, &overlay->gameObject());
  EXPECT_EQ(camera->cameraStack.size(), 2u);
  // With true the earlier entries go, and an object without a camera adds none, so the stack ends
  // empty.
  stack->AddCameraToStack(true, Create("No camera"));
  EXPECT_TRUE(camera->cameraStack.empty());
  EXPECT_EQ(MainCameraStackManager::instance.get(), stack);

  auto* dim = CreateWith<DialogsDimController>("Dim");
  EXPECT_EQ(DialogsDimController::instance.get(), dim);
  EXPECT_NO_THROW(dim->ShowDim());  // no animator: nothing to play
}

}  // namespace
}  // namespace shell_testing
