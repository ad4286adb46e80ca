/*
 * Turns the hub's show and close events into the state of one screen. Both events reach every
 * subscribed instance, and each one drops ids other than its own. Opening and closing report to
 * the hub, block or release gameplay, play a sound and then switch the content. The back key goes
 * through the same hub events rather than closing the screen directly, so other listeners hear of
 * it too.
 */
#include "shell/dialog_instance.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/input/input.h"
#include "engine/render/animator.h"
#include "level/inventory/asset_bar.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "shell/constants.h"
#include "shell/ui_manager.h"

using engine::Debug;

// The hub must exist by now: without it nothing is subscribed, and no later step tries again.
void DialogInstance::Start() {
  UIManager* ui = UIManager::instance.get();
  if (!ui) return;
  showListener_ = ui->showDialog.AddListener([this](DialogIDs id) { ShowDialog(id); }, this);
  closeListener_ = ui->closeDialog.AddListener([this](DialogIDs id) { CloseDialog(id); }, this);
}

// The listeners capture `this`, so they must be gone before the instance is.
void DialogInstance::OnDestroy() {
  if (UIManager* ui = UIManager::instance.get()) {
    ui->showDialog.RemoveListener(showListener_);
    ui->closeDialog.RemoveListener(closeListener_);
  }
}

// Closing takes a press and a release of the back key, both while the screen is shown. If the
// release closes one screen and opens another, the new one has no press recorded and stays open.
void DialogInstance::Update() {
  if (!dialogShown) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) didStartEscape = true;
  if (!engine::Input::GetKeyUp(engine::KeyCode::Escape)) return;
  if (didStartEscape && controlEscapeButton && !Constants::nativeFullscreenShown) {
    if (UIManager* ui = UIManager::instance.get()) {
      ui->closeDialog.Invoke(dialogInstanceId);
      // Loops over a copy, so a listener that changes the list cannot break the iteration.
      for (DialogIDs next : std::vector(openDialogsOnClose)) {
        Debug::Log("Escape pali " + engine::EnumName(next) + "iz " + engine::EnumName(dialogInstanceId));
        ui->showDialog.Invoke(next);
      }
    }
  }
  // Each release ends the press, even when the screen was not allowed to close.
  didStartEscape = false;
}

void DialogInstance::ShowDialog(DialogIDs id) {
  // A repeated show stops here, so gameplay is not blocked twice for one opening.
  if (id != dialogInstanceId || dialogShown) return;
  const std::string name = engine::EnumName(id);
  Debug::Log("ShowDialog: " + name);
  if (id == DialogIDs::GamePlayMenu)
    if (AssetBar* bar = AssetBar::instance.get()) bar->ShowAssetBar();
  // Set before the calls below, so a show event raised from within them returns at the guard.
  dialogShown = true;
  didStartEscape = false;
  UIManager* ui = UIManager::instance.get();
  if (ui) ui->OpenedDialog(id);
  if (playOpenSound)
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(SoundItem::DialogOpen);
  if (blockGameplay) {
    Debug::Log("blocking gameplay " + name);
    if (ui) ui->BlockGameplay(id);
  }
  ShowContent(true, "ShowDialog");
  // The blur is shared: the screen opened last decides it, and closing leaves it as it is.
  if (BlurRenderer* blur = BlurRenderer::instance.get()) {
    if (UseBlur)
      blur->ShowBlur();
    else
      blur->HideBlur();
  }
}

void DialogInstance::CloseDialog(DialogIDs id) {
  if (id != dialogInstanceId || !dialogShown) return;
  didStartEscape = false;
  UIManager* ui = UIManager::instance.get();
  if (ui) ui->ClosedDialog(id);
  if (id == DialogIDs::GamePlayMenu)
    if (AssetBar* bar = AssetBar::instance.get()) bar->HideAssetBar();
  if (blockGameplay) {
    Debug::Log("unblocking gameplay " + engine::EnumName(id));
    if (ui) ui->UnblockGameplay(id);
  }
  dialogShown = false;
  if (playCloseSound)
    if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(SoundItem::DialogClose);
  ShowContent(false, "CloseDialog");
}

// `trigger` matters only with an animator and `show` only without one. A missing child or animator
// gives a warning, but the screen still counts as shown or closed.
void DialogInstance::ShowContent(bool show, const char* trigger) {
  if (gameObject().transform().childCount() == 0) {
    Debug::LogWarning("DialogInstance " + gameObject().name() + ": no content object");
    return;
  }
  engine::SceneObject& first = gameObject().transform().GetChild(0)->gameObject();
  if (playAnimation) {
    if (auto* animator = first.GetComponent<engine::Animator>())
      animator->SetTrigger(trigger);
    else
      Debug::LogWarning("DialogInstance " + gameObject().name() + ": no animator on " + first.name());
    return;
  }
  if (first.transform().childCount() == 0) {
    Debug::LogWarning("DialogInstance " + gameObject().name() + ": no content object under " + first.name());
    return;
  }
  // The content is two levels below the root, so hiding it leaves this component's own object
  // active.
  first.transform().GetChild(0)->gameObject().SetActive(show);
}

ENGINE_REGISTER_TYPE(DialogInstance) {
  t.Field("dialogInstanceId", &DialogInstance::dialogInstanceId);
  t.Field("controlEscapeButton", &DialogInstance::controlEscapeButton);
  t.Field("openDialogsOnClose", &DialogInstance::openDialogsOnClose);
  t.Field("playAnimation", &DialogInstance::playAnimation);
  t.Field("UseBlur", &DialogInstance::UseBlur);
  t.Field("blockGameplay", &DialogInstance::blockGameplay);
  t.Field("playOpenSound", &DialogInstance::playOpenSound);
  t.Field("playCloseSound", &DialogInstance::playCloseSound);
  t.Field("dialogShown", &DialogInstance::dialogShown);
  t.Method("ShowDialog", &DialogInstance::ShowDialog);
  t.Method("CloseDialog", &DialogInstance::CloseDialog);
}
