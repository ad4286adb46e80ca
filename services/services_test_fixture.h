#pragma once

// The outside services' tests: the engine fixture with a scripted host, a wall clock the test
// sets, and stand-ins for the shell, the economy and the tutorial installed in place of the
// game's own links (the real ones come back when the test ends).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/paths.h"
#include "engine/platform/date_time.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/scripted_host_bridge.h"
#include "engine/platform/wall_clock.h"
#include "engine/testing/engine_fixture.h"
#include "services/economy_link.h"
#include "services/shell_link.h"
#include "services/tutorial_link.h"

namespace services_testing {

// A localized text asset of the stand-in shell: its name is its text.
class FakeText : public engine::Asset {
 public:
  explicit FakeText(std::string text) : engine::Asset(std::move(text)) {}
};

class FakeShell : public ShellLink {
 public:
  bool notifications = true;
  bool testMode = true;
  bool churn = false;
  bool loading = false;
  bool hub = true;
  bool inGamePlay = false;
  std::optional<int> startedLevel = 0;
  int fetchedLevelOrder = 0;
  std::vector<std::pair<int32_t, bool>> dialogs;  // (id, shown) raised, in order
  std::vector<std::string> calls;                 // level-done rewards, blur, sounds, camera
  // When set, every call of `calls` is written here too (an order across stand-ins).
  std::vector<std::string>* journal = nullptr;
  std::function<void(int32_t, bool)> dialogListener;
  const engine::Object* dialogListenerOwner = nullptr;
  std::function<void()> backKey;
  std::optional<std::string> boundTemplate;

  bool notificationsEnabled() const override { return notifications; }
  void SetNotificationsEnabled(bool on) override { notifications = on; }
  bool testLocalNotifications() const override { return testMode; }
  bool userIsChurn() const override { return churn; }
  bool loadingActive() const override { return loading; }
  std::optional<int> startedLevelIndex() const override { return startedLevel; }
  bool FetchLevelOrderFailed() override {
    ++fetchedLevelOrder;
    Note("FetchLevelOrderFailed");
    return true;
  }
  std::string TextOf(const engine::Asset* text) const override { return text ? text->name() : ""; }
  std::optional<std::string> BoundTemplate(const engine::SceneObject*) const override { return boundTemplate; }
  bool HasDialogHub() const override { return hub; }
  bool IsInGamePlay() const override { return hub && inGamePlay; }
  void ShowDialog(int32_t id) override { Raise(id, true); }
  void CloseDialog(int32_t id) override { Raise(id, false); }
  bool ListenToDialogs(const engine::Object* owner, std::function<void(int32_t, bool)> fn) override {
    if (!hub) return false;
    dialogListener = std::move(fn);
    dialogListenerOwner = owner;
    return true;
  }
  void StopListeningToDialogs(const engine::Object* owner) override {
    if (owner == dialogListenerOwner) dialogListener = nullptr;
  }
  engine::ListenerId ListenToBackKey(const engine::Object*, std::function<void()> back) override {
    backKey = std::move(back);
    return 1;
  }
  void StopListeningToBackKey(engine::ListenerId& id) override {
    backKey = nullptr;
    id = 0;
  }
  void HideBlur() override { Note("HideBlur"); }
  void PlayButtonSound() override { Note("ButtonRegular"); }
  void FreeHintReward() override { Note("FreeHintReward"); }
  void DoubleReward() override { Note("DoubleReward"); }
  void RewardedInterstitialReward() override { Note("RewardedInterstitialReward"); }
  void AddCameraToStack(bool reset, engine::SceneObject* obj) override {
    Note(std::string("AddCameraToStack ") + (reset ? "true " : "false ") + (obj ? obj->name() : "none"));
  }

 private:
  void Note(const std::string& call) {
    calls.push_back(call);
    if (journal) journal->push_back(call);
  }
  void Raise(int32_t id, bool shown) {
    dialogs.emplace_back(id, shown);
    if (dialogListener) dialogListener(id, shown);
  }
};

class FakeEconomy : public EconomyLink {
 public:
  bool economy = true;
  std::optional<Wallet> walletNow = Wallet{100, 1, false};
  std::vector<AdPlacementSettings::Location> removed;
  std::optional<engine::DateTime> nextFreeSpin;
  bool spinDialogActive = false;
  bool offers = true;
  std::vector<std::string> calls;  // what the services asked, in order
  // When set, every call of `calls` is written here too (an order across stand-ins).
  std::vector<std::string>* journal = nullptr;
  std::vector<engine::Asset*> purchased;
  // Item types by asset; rewards and banner-off items by asset.
  std::vector<std::pair<const engine::Asset*, ItemType>> itemTypes;
  std::vector<std::pair<const engine::Asset*, std::vector<Reward>>> bundles;
  std::vector<std::pair<const engine::Asset*, BannerOffItem>> bannerOffItems;
  engine::Asset* adRemovalItem = nullptr;

  bool HasEconomy() const override { return economy; }
  bool DidUserRemoveAds(AdPlacementSettings::Location location) const override {
    for (auto l : removed)
      if (l == location) return true;
    return false;
  }
  void ItemPurchased(engine::Asset* item) override {
    Note("ItemPurchased " + (item ? item->name() : std::string("none")));
    purchased.push_back(item);
  }
  bool PurchaseItem(engine::Asset* item) override {
    Note("PurchaseItem " + (item ? item->name() : std::string("none")));
    return false;
  }
  std::optional<ItemType> ItemTypeOf(const engine::Asset* item) const override {
    for (const auto& [a, t] : itemTypes)
      if (a == item) return t;
    return std::nullopt;
  }
  std::optional<Wallet> wallet() const override { return economy ? walletNow : std::nullopt; }
  bool LoadInventory() override {
    Note("LoadInventory");
    return economy;
  }
  std::optional<engine::DateTime> TimeOfNextFreeSpin() const override { return nextFreeSpin; }
  bool IsSpinDialogActive() const override { return spinDialogActive; }
  void VideoWatchedForSpinAgain() override { Note("VideoWatchedForSpinAgain"); }
  bool SetUpSpecialOffer() override {
    if (offers) Note("SetUpSpecialOffer");
    return offers;
  }
  std::optional<std::vector<Reward>> RewardsOf(const engine::Asset* bundle) const override {
    for (const auto& [a, r] : bundles)
      if (a == bundle) return r;
    return std::nullopt;
  }
  std::optional<BannerOffItem> BannerOffItemOf(const engine::Asset* item) const override {
    for (const auto& [a, b] : bannerOffItems)
      if (a == item) return b;
    return std::nullopt;
  }
  engine::Asset* AdRemovalItem() const override { return adRemovalItem; }

 private:
  void Note(const std::string& call) {
    calls.push_back(call);
    if (journal) journal->push_back(call);
  }
};

class FakeTutorial : public TutorialLink {
 public:
  bool unfinished = false;
  bool activeOnLevel = false;
  bool IsTutorialUnfinished() const override { return unfinished; }
  bool IsTutorialActiveOnLevel() const override { return activeOnLevel; }
};

class ServicesFixture : public engine::testing::EngineFixture {
 protected:
  ServicesFixture() {
    previousShell_ = ShellLink::Install(&shell);
    previousEconomy_ = EconomyLink::Install(&economy);
    previousTutorial_ = TutorialLink::Install(&tutorial);
    InstallHost();
  }
  ~ServicesFixture() override {
    ShellLink::Install(previousShell_);
    EconomyLink::Install(previousEconomy_);
    TutorialLink::Install(previousTutorial_);
  }

  // A fresh scripted host on the current engine.
  void InstallHost() {
    auto bridge = std::make_unique<engine::ScriptedHostBridge>();
    host = bridge.get();
    engine::Host::SetBridge(std::move(bridge));
  }
  // The local time now (the zone is `offsetMinutes` east of UTC); the clock then runs with the
  // engine's real time.
  void SetLocalNow(int year, int month, int day, int hour, int minute, int second, int offsetMinutes = 0) {
    const engine::DateTime local(year, month, day, hour, minute, second, engine::DateTimeKind::Utc);
    engine::WallClock::get().Set(local.AddSeconds(-offsetMinutes * 60.0), offsetMinutes);
  }
  // Steps frames until `done` holds (for web requests to a local server), for ten seconds of real
  // time at the most.
  bool RunUntil(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > until) return false;
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  static std::filesystem::path SourceFolder() {
    return std::filesystem::path(__FILE__).parent_path().parent_path();
  }

  FakeShell shell;
  FakeEconomy economy;
  FakeTutorial tutorial;
  engine::ScriptedHostBridge* host = nullptr;

 private:
  ShellLink* previousShell_ = nullptr;
  EconomyLink* previousEconomy_ = nullptr;
  TutorialLink* previousTutorial_ = nullptr;
};

}  // namespace services_testing
