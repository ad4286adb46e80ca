#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/event.h"

namespace engine {
class Asset;
class Object;
class SceneObject;
}  // namespace engine

// What the outside services use of the application shell and its screens, and their only way to
// it: services/ includes nothing of the shell, which installs its own form of this link when the
// game starts. The bodies here are the answers of a game without a shell (no hub, no dialogs, no
// level order; the shared switches at their first values), so a link overrides what it has.
class ShellLink {
 public:
  virtual ~ShellLink() = default;

  // The installed link, or the shell-less answers when none is installed.
  static ShellLink& Get();
  // Installs `link` (null: none) and returns the one it replaces.
  static ShellLink* Install(ShellLink* link);

  // ---- the shared switches ----
  virtual bool notificationsEnabled() const { return true; }
  virtual void SetNotificationsEnabled(bool /*on*/) {}
  virtual bool testLocalNotifications() const { return true; }
  virtual bool userIsChurn() const { return false; }
  virtual int oneHintPrice() const { return 100; }
  virtual int freeCoinsNotifLimit() const { return 200; }
  // A level is being loaded behind the loading screen.
  virtual bool loadingActive() const { return false; }

  // ---- the level order ----
  // The index of the level started last; absent without a level order.
  virtual std::optional<int> startedLevelIndex() const { return std::nullopt; }
  // Rebuilds the play list from the saved order and level states; false without a level order.
  virtual bool FetchLevelOrderFailed() { return false; }

  // ---- texts ----
  // The current language's text of a localized text asset; empty for none (or another asset).
  virtual std::string TextOf(const engine::Asset* /*localizedText*/) const { return {}; }
  // The localized template bound to a text object; absent when it has no binding.
  virtual std::optional<std::string> BoundTemplate(const engine::SceneObject* /*textObject*/) const {
    return std::nullopt;
  }

  // ---- the dialog hub and the screens ----
  virtual bool HasDialogHub() const { return false; }
  // The gameplay screen is the only dialog shown.
  virtual bool IsInGamePlay() const { return false; }
  // Raise the hub's show or close event with a dialog id (nothing without a hub).
  virtual void ShowDialog(int32_t /*dialogId*/) {}
  virtual void CloseDialog(int32_t /*dialogId*/) {}
  // Hears the hub's show and close events (`shown` tells which) as `owner`; false without a hub.
  virtual bool ListenToDialogs(const engine::Object* /*owner*/, std::function<void(int32_t, bool shown)> /*fn*/) {
    return false;
  }
  virtual void StopListeningToDialogs(const engine::Object* /*owner*/) {}
  // A dialog's back operation while it is enabled (0 without an input hub).
  virtual engine::ListenerId ListenToBackKey(const engine::Object* /*owner*/, std::function<void()> /*back*/) {
    return 0;
  }
  virtual void StopListeningToBackKey(engine::ListenerId& id) { id = 0; }
  // Hides the blur behind dialogs; plays the regular button sound.
  virtual void HideBlur() {}
  virtual void PlayButtonSound() {}

  // ---- the level-done dialog (nothing without one) ----
  virtual void FreeHintReward() {}
  virtual void DoubleReward() {}
  virtual void RewardedInterstitialReward() {}

  // ---- the main camera's overlay stack ----
  virtual void AddCameraToStack(bool /*resetPreviousStack*/, engine::SceneObject* /*obj*/) {}
};
