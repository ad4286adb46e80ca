#include "shell/ui_manager.h"

#include <algorithm>

#include "engine/core/registration.h"

void UIManager::Awake() {
  if (!instance) instance = this;
}

void UIManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void UIManager::OpenedDialog(DialogIDs dialogId) {
  if (std::find(activeDialogs.begin(), activeDialogs.end(), dialogId) == activeDialogs.end())
    activeDialogs.push_back(dialogId);
}

void UIManager::ClosedDialog(DialogIDs dialogId) {
  auto it = std::find(activeDialogs.begin(), activeDialogs.end(), dialogId);
  if (it != activeDialogs.end()) activeDialogs.erase(it);
}

bool UIManager::IsInGamePlay() const {
  return activeDialogs.size() == 1 && activeDialogs.front() == DialogIDs::GamePlayMenu;
}

ENGINE_REGISTER_TYPE(UIManager) {
  t.Field("showDialog", &UIManager::showDialog);
  t.Field("closeDialog", &UIManager::closeDialog);
  t.Field("activeDialogs", &UIManager::activeDialogs);
  t.Method("OpenedDialog", &UIManager::OpenedDialog);
  t.Method("ClosedDialog", &UIManager::ClosedDialog);
  t.Method("IsInGamePlay", &UIManager::IsInGamePlay);
}
