#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "shell/dialog_ids.h"

// The dialog hub: screens open and close by raising `showDialog` and `closeDialog` with their
// id; the hub keeps the list of screens now shown.
class UIManager : public engine::Component {
  ENGINE_TYPE(UIManager, engine::Component)

 public:
  using DialogEvent = engine::EventList<DialogIDs>;

  // The first hub created.
  static inline engine::Ref<UIManager> instance;

  DialogEvent showDialog;
  DialogEvent closeDialog;
  // The dialogs now shown, each once, in the order they opened.
  std::vector<DialogIDs> activeDialogs;

  void Awake() override;
  void OnDestroy() override;

  // Called by the screens as they show and close.
  void OpenedDialog(DialogIDs dialogId);
  void ClosedDialog(DialogIDs dialogId);
  // Exactly one dialog is shown and it is the gameplay screen.
  bool IsInGamePlay() const;
};
