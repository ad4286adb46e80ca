#pragma once

#include "services/shell_link.h"

// The shell's side of the outside services' link: the switches of Constants, the level order,
// localized texts, the dialog hub with the back key, blur and button sound of its dialogs, the
// level-done dialog and the main camera's stack. Installed when the game starts.
class ShellServicesLink : public ShellLink {
 public:
  bool notificationsEnabled() const override;
  void SetNotificationsEnabled(bool on) override;
  bool testLocalNotifications() const override;
  bool userIsChurn() const override;
  int oneHintPrice() const override;
  int freeCoinsNotifLimit() const override;
  bool loadingActive() const override;

  std::optional<int> startedLevelIndex() const override;
  bool FetchLevelOrderFailed() override;

  std::string TextOf(const engine::Asset* localizedText) const override;
  std::optional<std::string> BoundTemplate(const engine::SceneObject* textObject) const override;

  bool HasDialogHub() const override;
  bool IsInGamePlay() const override;
  void ShowDialog(int32_t dialogId) override;
  void CloseDialog(int32_t dialogId) override;
  bool ListenToDialogs(const engine::Object* owner, std::function<void(int32_t, bool shown)> fn) override;
  void StopListeningToDialogs(const engine::Object* owner) override;
  engine::ListenerId ListenToBackKey(const engine::Object* owner, std::function<void()> back) override;
  void StopListeningToBackKey(engine::ListenerId& id) override;
  void HideBlur() override;
  void PlayButtonSound() override;

  void FreeHintReward() override;
  void DoubleReward() override;
  void RewardedInterstitialReward() override;

  void AddCameraToStack(bool resetPreviousStack, engine::SceneObject* obj) override;
};
