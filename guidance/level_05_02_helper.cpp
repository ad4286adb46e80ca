/*
 * Runs a one-shot idle timer while a minigame is open and lets the tutorial dialog show the help
 * hand when it fires. Update starts, stops and restarts the timer from the minigame's state and
 * the touches; ShownDialog ends the help for good. didshowhand means that the help is over, not
 * that the hand was seen, and once it is set Update does nothing more.
 */
#include "guidance/level_05_02_helper.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/input/input.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/minigame/minigame_controller.h"
#include "shell/ui_manager.h"

void Level_05_02_Helper::OnEnable() {
  if (engine::Preferences::HasKey(kShownKey)) didshowhand = true;
}

void Level_05_02_Helper::Start() {
  if (UIManager* ui = UIManager::instance.get())
    showListener_ = ui->showDialog.AddListener([this](DialogIDs id) { ShownDialog(id); }, this);
}

void Level_05_02_Helper::OnDestroy() {
  if (UIManager* ui = UIManager::instance.get()) ui->showDialog.RemoveListener(showListener_);
}

void Level_05_02_Helper::Update() {
  if (didshowhand) return;
  const MinigameController* host = MinigameController::instance.get();
  if (host && host->IsMiniGameActive()) {
    // Arms the timer once per opening; without the flag each frame would queue another call.
    if (!didshowminigame) {
      Invoke("ShowHelpHand", kIdleSeconds);
      didshowminigame = true;
    }
    if (engine::Input::GetMouseButtonDown(0)) {
      CancelInvoke("ShowHelpHand");
    } else if (engine::Input::GetMouseButtonUp(0)) {
      CancelInvoke("ShowHelpHand");
      Invoke("ShowHelpHand", kIdleSeconds);
    }
  } else if (didshowminigame) {
    didshowminigame = false;
    CancelInvoke("ShowHelpHand");
  }
}

void Level_05_02_Helper::ShownDialog(DialogIDs id) {
  // The help dialog counts only after the hand has appeared; opened earlier, it leaves the help
  // running.
  if (id != DialogIDs::LevelDone && !(id == DialogIDs::HelpDialog && didjustshowhand)) return;
  engine::Preferences::SetString(kShownKey, "asd");
  CancelInvoke("ShowHelpHand");
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->StopHelpHandLevel_05_02();
  didshowhand = true;
}

void Level_05_02_Helper::ShowHelpHand() {
  didjustshowhand = true;
  if (KvTutorialDialog* dialog = KvTutorialDialog::instance.get()) dialog->ShowHelpHandLevel_05_02();
}

ENGINE_REGISTER_TYPE(Level_05_02_Helper) {
  t.Method("ShownDialog", &Level_05_02_Helper::ShownDialog);
  t.Method("ShowHelpHand", &Level_05_02_Helper::ShowHelpHand);
}
