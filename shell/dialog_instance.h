#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "shell/dialog_ids.h"

// One screen: answers the hub's show and close events for its own id. The root object stays
// active for the whole run; with `playAnimation` the animator of the root's first child shows and
// hides the content ("ShowDialog", "CloseDialog"), otherwise the first child of that first child
// is the content and is switched directly. The back key closes a shown screen.
class DialogInstance : public engine::Component {
  ENGINE_TYPE(DialogInstance, engine::Component)

 public:
  DialogIDs dialogInstanceId = DialogIDs::PauseDialog;
  bool controlEscapeButton = true;
  // Opened in order after the back key has closed this screen.
  std::vector<DialogIDs> openDialogsOnClose;
  bool playAnimation = true;
  bool UseBlur = false;
  bool blockGameplay = true;
  bool playOpenSound = true;
  bool playCloseSound = true;
  bool dialogShown = false;
  // The back key went down while this screen was shown.
  bool didStartEscape = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void ShowDialog(DialogIDs id);
  void CloseDialog(DialogIDs id);

 private:
  void ShowContent(bool show, const char* trigger);

  engine::ListenerId showListener_ = 0;
  engine::ListenerId closeListener_ = 0;
};
