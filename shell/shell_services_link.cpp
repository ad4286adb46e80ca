/*
 * Connects callers of ShellLink to the shell's own objects: constants, level order, dialog hub,
 * input, blur, sound, the level-done dialog and the camera stack. Where a call goes through an
 * instance pointer, it looks the instance up afresh and checks it, so these objects may come and
 * go between calls; without one the call does nothing or returns a value that says so. Dialog ids
 * cross as plain integers and become DialogIDs here. One object of the class installs itself
 * during static initialisation.
 */
#include "shell/shell_services_link.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "level/input/input_manager.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "shell/constants.h"
#include "shell/dialog_ids.h"
#include "shell/level_done_dialog.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/main_camera_stack_manager.h"
#include "shell/scriptable_text.h"
#include "shell/ui_manager.h"

bool ShellServicesLink::notificationsEnabled() const { return Constants::notificationsEnabled; }
// The switch lives in Constants, so a value set here is also seen by code that reads Constants
// directly.
void ShellServicesLink::SetNotificationsEnabled(bool on) { Constants::notificationsEnabled = on; }
bool ShellServicesLink::testLocalNotifications() const { return Constants::testLocalNotifications; }
bool ShellServicesLink::userIsChurn() const { return Constants::userIsChurn; }
int ShellServicesLink::oneHintPrice() const { return Constants::oneHintPrice; }
int ShellServicesLink::freeCoinsNotifLimit() const { return Constants::freeCoinsNotifLimit; }
bool ShellServicesLink::loadingActive() const { return Constants::loadingActive; }

// Nullopt means there is no level order at all; otherwise the index is passed on unchanged,
// whatever its value.
std::optional<int> ShellServicesLink::startedLevelIndex() const {
  if (const LevelOrder* order = LevelOrder::instance.get()) return order->startedLevelIndex;
  return std::nullopt;
}

// The result says whether there was a level order to tell, not how it dealt with the failure.
bool ShellServicesLink::FetchLevelOrderFailed() {
  LevelOrder* order = LevelOrder::instance.get();
  if (!order) return false;
  order->FetchLevelOrderFailed();
  return true;
}

// A null asset reads as empty silently, while an asset of another type also leaves a warning with
// its name, since that points to a wrong assignment. An empty result can also be a text whose
// string is empty.
std::string ShellServicesLink::TextOf(const engine::Asset* localizedText) const {
  if (!localizedText) return {};
  if (const auto* text = dynamic_cast<const ScriptableText*>(localizedText)) return text->textData;
  engine::Debug::LogWarning("ShellServicesLink: " + engine::Debug::Excerpt(localizedText->name()) +
                            " is no localized text; it reads as empty");
  return {};
}

// Returns the string held by the bound text asset, not what the text object shows at the moment.
// Nullopt covers a null object, one without a LocalizeMe and one whose LocalizeMe has no
// container.
std::optional<std::string> ShellServicesLink::BoundTemplate(const engine::SceneObject* textObject) const {
  const LocalizeMe* binding = textObject ? textObject->GetComponent<LocalizeMe>() : nullptr;
  if (!binding || !binding->textContainer) return std::nullopt;
  return binding->textContainer->textData;
}

bool ShellServicesLink::HasDialogHub() const { return bool(UIManager::instance); }

// False also when there is no hub; HasDialogHub tells the two cases apart.
bool ShellServicesLink::IsInGamePlay() const {
  const UIManager* hub = UIManager::instance.get();
  return hub && hub->IsInGamePlay();
}

void ShellServicesLink::ShowDialog(int32_t dialogId) { UIManager::Show(DialogIDs(dialogId)); }
void ShellServicesLink::CloseDialog(int32_t dialogId) { UIManager::Close(DialogIDs(dialogId)); }

// Merges two events into one callback, with true for a dialog shown and false for one closed. Each
// lambda holds its own copy of fn, so state that fn keeps by value is not shared between the two.
// False means nothing was registered, and the caller has to ask again once a hub exists.
bool ShellServicesLink::ListenToDialogs(const engine::Object* owner, std::function<void(int32_t, bool shown)> fn) {
  UIManager* hub = UIManager::instance.get();
  if (!hub) return false;
  hub->showDialog.AddListener([fn](DialogIDs id) { fn(int32_t(id), true); }, owner);
  hub->closeDialog.AddListener([fn](DialogIDs id) { fn(int32_t(id), false); }, owner);
  return true;
}

// Removal goes by owner and not by listener id, so it needs the same owner that was passed to
// ListenToDialogs.
void ShellServicesLink::StopListeningToDialogs(const engine::Object* owner) {
  if (UIManager* hub = UIManager::instance.get()) {
    hub->showDialog.RemoveListeners(owner);
    hub->closeDialog.RemoveListeners(owner);
  }
}

// 0 stands for "not listening": it is returned without an input manager, and it is what
// StopListeningToBackKey leaves in the id.
engine::ListenerId ShellServicesLink::ListenToBackKey(const engine::Object* owner, std::function<void()> back) {
  InputManager* input = InputManager::instance.get();
  return input ? input->systemBackButton.AddListener(std::move(back), owner) : 0;
}

void ShellServicesLink::StopListeningToBackKey(engine::ListenerId& id) {
  if (InputManager* input = InputManager::instance.get()) input->systemBackButton.RemoveListener(id);
  // Cleared even when the input manager is gone, so the caller does not keep an id that belonged
  // to an earlier one.
  id = 0;
}

void ShellServicesLink::HideBlur() {
  if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->HideBlur();
}

void ShellServicesLink::PlayButtonSound() {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(SoundItem::ButtonRegular);
}

// This and the next two rewards go to the level-done dialog; without an instance the call has no
// effect and the caller is not told.
void ShellServicesLink::FreeHintReward() {
  if (LevelDoneDialog* done = LevelDoneDialog::instance.get()) done->FreeHintReward();
}

void ShellServicesLink::DoubleReward() {
  if (LevelDoneDialog* done = LevelDoneDialog::instance.get()) done->DoubleReward();
}

void ShellServicesLink::RewardedInterstitialReward() {
  if (LevelDoneDialog* done = LevelDoneDialog::instance.get()) done->RewardedInterstitialReward();
}

void ShellServicesLink::AddCameraToStack(bool resetPreviousStack, engine::SceneObject* obj) {
  if (MainCameraStackManager* stack = MainCameraStackManager::instance.get())
    stack->AddCameraToStack(resetPreviousStack, obj);
}

namespace {
// Has to stand above the flag: objects in one source file are initialised in the order of their
// definitions, so the link is built before Install receives its address.
ShellServicesLink shellServicesLink;
// The comma expression runs Install for its effect and then yields true, which gives the call a
// place in static initialisation. Nothing reads the flag, hence the attribute.
[[maybe_unused]] const bool shellServicesLinkInstalled = (ShellLink::Install(&shellServicesLink), true);
}  // namespace
