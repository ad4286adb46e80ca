/*
 * Routes dialog traffic through two events: callers raise showDialog or closeDialog with an id,
 * and listeners added in Awake note the last id of each. The lists of shown and blocking dialogs
 * are separate state, kept by the calls that report a screen as opened, closed, blocking or no
 * longer blocking. A shop's origin has to be saved before the shop's own show event, because
 * closing the shop may return to the dialog opened last. Each frame the screen's orientation, safe
 * area and size are compared with static copies, and a change insets the panels again.
 */
#include "shell/ui_manager.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/device.h"
#include "engine/platform/host_bridge.h"
#include "engine/render/animator.h"
#include "engine/ui/rect_transform.h"

using engine::Debug;

namespace {

const char* const kIntroShown = "introShown";
// 0 while a shop, the settings or the level select is open.
const char* const kSpinWheel = "spinWheel";

// Up to six significant digits and no trailing zeros: 1920 / 2688 prints as 0.714286.
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(v));
  return buf;
}

std::string Fixed2(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", double(v));
  return buf;
}

std::string RectText(const engine::ScreenRect& r) {
  return "(x:" + Fixed2(r.x) + ", y:" + Fixed2(r.y) + ", width:" + Fixed2(r.width) + ", height:" + Fixed2(r.height) + ")";
}

template <class T>
bool Has(const std::vector<T>& list, T v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

}  // namespace

void UIManager::Awake() {
  // An earlier hub wins: the newcomer leaves before it subscribes or touches the preferences. The
  // flag is set before DestroyImmediate and the return follows at once, because no member may be
  // used once the object is gone.
  if (instance && instance.get() != this) {
    destroyThis = true;
    engine::DestroyImmediate(&gameObject());
    return;
  }
  instance = this;
  // The hub listens to its own events, so a direct Invoke by a caller updates the last ids just as
  // Show and Close do.
  closeDialog.AddListener([this](DialogIDs id) { DialogClosed(id); }, this);
  showDialog.AddListener([this](DialogIDs id) { DialogShown(id); }, this);
  // No screen is open at launch: a run that ended with a shop, the settings or the level select
  // open must not hold the first-play pointer back on every later launch.
  engine::Preferences::SetInt(kSpinWheel, 1);
  // Only the key's presence counts. It is written on the first launch, so later launches take the
  // other branch.
  if (!engine::Preferences::HasKey(kIntroShown)) {
    firstTimeUser = true;
    engine::Preferences::SetString(kIntroShown, kIntroShown);
  } else {
    firstTimeUser = false;
  }
}

void UIManager::Show(DialogIDs id) {
  if (UIManager* ui = instance.get()) ui->showDialog.Invoke(id);
}

void UIManager::Close(DialogIDs id) {
  if (UIManager* ui = instance.get()) ui->closeDialog.Invoke(id);
}

void UIManager::OnDestroy() {
  // A duplicate that is being destroyed must not clear the reference to the hub in use.
  if (instance == this) instance.reset();
}

// Records the id whether or not a screen answers it, so lastOpenedDialog is the last request and
// not necessarily a visible screen.
void UIManager::DialogShown(DialogIDs dialogId) {
  Debug::Log("<color=magenta>DialogShown: " + engine::EnumName(dialogId) + "</color>");
  lastOpenedDialog = dialogId;
}

void UIManager::DialogClosed(DialogIDs dialogId) {
  Debug::Log("<color=magenta>DialogClosed: " + engine::EnumName(dialogId) + "</color>");
  lastClosedDialog = dialogId;
}

void UIManager::OpenedDialog(DialogIDs dialogId) {
  // A repeated open keeps the id's first position and adds no second entry, so a single
  // ClosedDialog is enough to remove it.
  if (!Has(activeDialogs, dialogId)) activeDialogs.push_back(dialogId);
}

void UIManager::ClosedDialog(DialogIDs dialogId) {
  auto it = std::find(activeDialogs.begin(), activeDialogs.end(), dialogId);
  if (it != activeDialogs.end()) activeDialogs.erase(it);
}

// The list names the dialogs that hold the blocker up. The blocker is activated even when the id
// is already listed, which brings it back after the overload without an id has hidden it.
void UIManager::BlockGameplay(DialogIDs dialogId) {
  Debug::Log("<color=orange>TUTORIAL BLOCK GAMEPLAY</color>");
  if (!Has(blockGameplayDialogs, dialogId)) blockGameplayDialogs.push_back(dialogId);
  if (gameplayBlocker) gameplayBlocker->SetActive(true);
}

void UIManager::UnblockGameplay(DialogIDs dialogId) {
  Debug::Log("<color=orange>TUTORIAL UNBLOCK GAMEPLAY 2</color>");
  std::erase(blockGameplayDialogs, dialogId);
  // With settings and help both listed, removing settings leaves help, so the blocker stays until
  // help goes too.
  if (blockGameplayDialogs.empty() && gameplayBlocker) gameplayBlocker->SetActive(false);
}

void UIManager::UnblockGameplay() {
  Debug::Log("<color=orange>TUTORIAL UNBLOCK GAMEPLAY 1</color>");
  if (gameplayBlocker) gameplayBlocker->SetActive(false);
}

bool UIManager::IsInGamePlay() const {
  // The size test must come first, as front() on an empty vector is undefined. A help screen over
  // the gameplay makes the size 2 and the answer false.
  return activeDialogs.size() == 1 && activeDialogs.front() == DialogIDs::GamePlayMenu;
}

// Looks for the main shop alone; the skips, hints and coins shops do not count.
bool UIManager::IsShopOpened() const { return Has(activeDialogs, DialogIDs::MainShopDialog); }

// Call this before raising the shop's show event. That event makes the shop itself
// lastOpenedDialog, and CloseShop would then return to the shop instead of, say, ChooseLevel.
void UIManager::ShopIsOpening(ButtonAction::ShopOpenedFrom temp) {
  shopOpenedFrom = temp;
  tempLastDialog = lastOpenedDialog;
}

void UIManager::CloseShop() {
  // All four closes are raised whichever shop is open, and before the show, so lastClosedDialog
  // ends as CoinsShopDialog.
  for (DialogIDs shop : {DialogIDs::MainShopDialog, DialogIDs::SkipsShopDialog, DialogIDs::HintsShopDialog,
                         DialogIDs::CoinsShopDialog})
    closeDialog.Invoke(shop);
  switch (shopOpenedFrom) {
    case ButtonAction::ShopOpenedFrom::MainMenu:
      showDialog.Invoke(DialogIDs::MainMenu);
      break;
    case ButtonAction::ShopOpenedFrom::GamePlay:
      showDialog.Invoke(DialogIDs::GamePlayMenu);
      break;
    case ButtonAction::ShopOpenedFrom::LastOpenedDialog:
      showDialog.Invoke(tempLastDialog);
      break;
    // A value outside the three cases throws after the four closes have gone out, so no screen is
    // shown in the shop's place.
    default:
      throw std::out_of_range("UIManager.CloseShop: shopOpenedFrom " + std::to_string(int(shopOpenedFrom)));
  }
}

// ---- intro ----

void UIManager::ActivateIntroObject() {
  // Without a network the intro is left out: neither the object nor the timer is started.
  if (engine::Device::reachability() == engine::NetworkReachability::NotReachable) return;
  if (introObject) introObject->SetActive(true);
  // Closes the intro after 25 seconds unless a tap does so earlier. The name must match the one
  // given to CancelInvoke.
  Invoke("DeactivateIntroObject", 25);
}

// Serves both the timer and the second tap. Cancelling the pending call keeps an old timer from
// cutting short an intro started again, and clearing skipIntroActive makes that intro need two
// taps as well.
void UIManager::DeactivateIntroObject() {
  skipIntroActive = false;
  CancelInvoke("DeactivateIntroObject");
  if (introObject) introObject->SetActive(false);
}

// The first tap arms skipIntroActive and reveals the skip button; the second finds it armed and
// closes the intro.
void UIManager::ToggleSkipIntroButton() {
  if (skipIntroActive)
    DeactivateIntroObject();
  else
    skipIntroActive = true;
  skipIntroShown = true;
  if (skipIntroAnimator) skipIntroAnimator->SetBool("ShowSkip", true);
}

// ---- notches ----

void UIManager::Update() {
  // Orientation is watched on mobile platforms only, the safe area and size everywhere. One
  // rotation can trip several checks in a frame; the repeated fix is harmless because offsets are
  // set, not added to.
  if (engine::Screen::isMobilePlatform() && engine::Screen::orientation() != lastOrientation) {
    lastOrientation = engine::Screen::orientation();
    FixNotches();
  }
  if (engine::Screen::safeArea() != lastSafeArea) {
    lastSafeArea = engine::Screen::safeArea();
    FixNotches();
  }
  const engine::Vector2 resolution{float(engine::Screen::width()), float(engine::Screen::height())};
  if (resolution.x != lastResolution.x || resolution.y != lastResolution.y) {
    lastResolution = resolution;
    FixNotches();
  }
}

void UIManager::FixNotches() {
  const float width = float(engine::Screen::width());
  const float height = float(engine::Screen::height());
  const engine::ScreenRect safe = engine::Screen::safeArea();
  Debug::Log("UIMANAGER screen w - " + std::to_string(engine::Screen::width()) + " h - " +
             std::to_string(engine::Screen::height()));
  Debug::Log("UIMANAGER safe area: " + RectText(safe));
  // Screen pixels per canvas unit, 0.714 for a width of 1920. Dividing by it turns pixel insets
  // into canvas units.
  const float aspectX = width / kReferenceWidth;
  Debug::Log("UIMANAGER aspectX: " + Num(aspectX));
  // Tested first because a 2340x1080 screen at SDK 27 meets both tests and must get the fixed 112.
  if (IsOldAndBig()) {
    InsetPanels(112, 112);
    return;
  }
  if (IsNewAndWide()) {
    // Canvas width at the reference height, less the design width, split over two sides, less one
    // unit. For 2340x1080: 2691 - 2688 = 3, half is 1.5, inset 0.5. For 2688x1242 it is -1, which
    // moves the edges one unit outwards.
    const float inset = (width / height * kReferenceHeight - kReferenceWidth) * 0.5f - 1;
    Debug::Log("UIMANAGER IsNewAndWide: " + Num(inset));
    InsetPanels(inset, inset);
    return;
  }
  if (safe.width == width) return;
  // For a 1920 wide screen with a safe area at x 80 and width 1800, left is 80 / 0.714 = 112 and
  // right is 40 / 0.714 = 56.
  const float left = safe.x / aspectX;
  const float right = (width - safe.x - safe.width) / aspectX;
  Debug::Log("UIMANAGER offsetLeft: " + Num(left) + " offsetRight : " + Num(right));
  InsetPanels(left, right);
  Debug::Log("UIMANAGER safe area position: (" + Fixed2(safe.x) + ", " + Fixed2(safe.y) + ") size: (" +
             Fixed2(safe.width) + ", " + Fixed2(safe.height) + ")");
}

void UIManager::InsetPanels(float left, float right) {
  for (const engine::Ref<engine::RectTransform>& panel : {middlePanel, introPanel, mainPanelAssetBar, blockerPanel}) {
    if (!panel) continue;
    panel->SetOffsetMin({left, 0});
    // Offsets grow to the right, so moving the right edge in by 56 takes an offset of -56.
    panel->SetOffsetMax({-right, 0});
  }
}

bool UIManager::IsOldAndBig() {
  // The host's fallback of 0 also passes the SDK test, so a failed call on a screen wider than 2:1
  // counts as an old phone.
  const bool old = getSDKInt() <= 27 && engine::Screen::aspect() > 2.0f;
  if (old) Debug::Log("Made for android phones before Android P who may have notches");
  return old;
}

// The limit itself is excluded: 2100x1000 (2.1) is not wide, 2340x1080 (2.17) is.
bool UIManager::IsNewAndWide() { return engine::Screen::aspect() > 2.1f; }

int UIManager::getSDKInt() {
  // The host answers 0 (logged) when the call fails; nothing is thrown into the game.
  const int sdk = engine::Host::GetSdkInt();
  Debug::Log("getSDKInt: " + std::to_string(sdk));
  return sdk;
}

ENGINE_REGISTER_TYPE(UIManager) {
  t.Field("toggleTutorialEvent", &UIManager::toggleTutorialEvent);
  t.Field("showDialog", &UIManager::showDialog);
  t.Field("closeDialog", &UIManager::closeDialog);
  t.Field("firstTimeUser", &UIManager::firstTimeUser);
  t.Field("blockGameplayDialogs", &UIManager::blockGameplayDialogs);
  t.Field("activeDialogs", &UIManager::activeDialogs);
  t.Field("skipIntroAnimator", &UIManager::skipIntroAnimator);
  t.Field("introObject", &UIManager::introObject);
  t.Field("lastClosedDialog", &UIManager::lastClosedDialog);
  t.Field("lastOpenedDialog", &UIManager::lastOpenedDialog);
  t.Field("middlePanel", &UIManager::middlePanel);
  t.Field("introPanel", &UIManager::introPanel);
  t.Field("mainPanelAssetBar", &UIManager::mainPanelAssetBar);
  t.Field("blockerPanel", &UIManager::blockerPanel);
  t.Field("gameplayBlocker", &UIManager::gameplayBlocker);
  t.Field("shopOpenedFrom", &UIManager::shopOpenedFrom);
  t.Field("tempLastDialog", &UIManager::tempLastDialog);
  t.Method("OpenedDialog", &UIManager::OpenedDialog);
  t.Method("ClosedDialog", &UIManager::ClosedDialog);
  t.Method("BlockGameplay", &UIManager::BlockGameplay);
  // The method is overloaded, so its bare address would be ambiguous; each cast picks one
  // signature, and both go under the same name.
  t.Method("UnblockGameplay", static_cast<void (UIManager::*)(DialogIDs)>(&UIManager::UnblockGameplay));
  t.Method("UnblockGameplay", static_cast<void (UIManager::*)()>(&UIManager::UnblockGameplay));
  t.Method("IsInGamePlay", &UIManager::IsInGamePlay);
  t.Method("IsShopOpened", &UIManager::IsShopOpened);
  t.Method("ShopIsOpening", &UIManager::ShopIsOpening);
  t.Method("CloseShop", &UIManager::CloseShop);
  t.Method("isFirstTimeUser", &UIManager::isFirstTimeUser);
  t.Method("ActivateIntroObject", &UIManager::ActivateIntroObject);
  t.Method("DeactivateIntroObject", &UIManager::DeactivateIntroObject);
  t.Method("ToggleSkipIntroButton", &UIManager::ToggleSkipIntroButton);
  t.Method("FinishIntro", &UIManager::FinishIntro);
  t.Method("CloseIntro", &UIManager::CloseIntro);
  t.Method("FixNotches", &UIManager::FixNotches);
  t.Method("IsOldAndBig", &UIManager::IsOldAndBig);
  t.Method("IsNewAndWide", &UIManager::IsNewAndWide);
}
