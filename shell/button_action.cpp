/*
 * Turns a press of the Button on the same object into requests on the UIManager hub. OnEnable
 * subscribes ButtonClicked and OnDisable unsubscribes it through the kept reference, so a press
 * reaches it between the two. A click runs in a fixed order: the shop notice, the sound, the
 * closes, then the opens. The registrations at the end give the fields, methods and enum values
 * their names in the engine's registry.
 */
#include "shell/button_action.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/ui/button.h"
#include "presentation/sound_manager.h"
#include "shell/ui_manager.h"

using engine::Debug;

void ButtonAction::OnEnable() {
  auto* button = gameObject().GetComponent<engine::Button>();
  if (!button) return;
  button_ = button;
  clickListener_ = button->onClick.AddListener([this] { ButtonClicked(); }, this);
}

void ButtonAction::OnDisable() {
  // button_ is empty when OnEnable found no Button; nothing was added then.
  if (engine::Button* button = button_.get()) button->onClick.RemoveListener(clickListener_);
  button_.reset();
  clickListener_ = 0;
}

void ButtonAction::ButtonClicked() {
  UIManager* ui = UIManager::instance.get();
  // Comes before the lists: a shown dialog becomes ui->lastOpenedDialog, so after the opens the
  // shop itself would stand where the screen to return to is looked up.
  if (opensShop && ui) ui->ShopIsOpening(shopOpenedFrom);
  // Played ahead of the hub check, so a button without a UIManager still gives its click sound.
  PlayButtonSound();
  if (!ui) {
    Debug::LogError("ButtonAction " + gameObject().name() + ": no dialog hub");
    return;
  }
  // Copies: a listener may change this button's lists.
  for (DialogIDs id : std::vector(closeDialogs)) ui->closeDialog.Invoke(id);
  for (DialogIDs id : std::vector(openDialogs)) {
    Debug::Log("poziva invoke :" + engine::EnumName(id));
    ui->showDialog.Invoke(id);
  }
}

void ButtonAction::PlayButtonSound() {
  SoundManager* sounds = SoundManager::instance.get();
  // Without a manager the click loses its sound, but ButtonClicked goes on to the dialogs.
  if (!sounds) {
    Debug::LogError("SoundManager missing");
    return;
  }
  switch (buttonType) {
    case ButtonType::Regular: sounds->PlaySound(SoundItem::ButtonRegular); break;
    case ButtonType::Positive: sounds->PlaySound(SoundItem::ButtonPositive); break;
    case ButtonType::Negative: sounds->PlaySound(SoundItem::ButtonNegative); break;
    case ButtonType::Locked: sounds->PlaySound(SoundItem::ButtonLocked); break;
    case ButtonType::Arrow: sounds->PlaySound(SoundItem::ButtonArrow); break;
    case ButtonType::NoSound: break;
  }
}

ENGINE_REGISTER_ENUM(ButtonAction::ShopOpenedFrom, {"MainMenu", ButtonAction::ShopOpenedFrom::MainMenu},
                     {"GamePlay", ButtonAction::ShopOpenedFrom::GamePlay},
                     {"LastOpenedDialog", ButtonAction::ShopOpenedFrom::LastOpenedDialog})

ENGINE_REGISTER_ENUM(ButtonAction::ButtonType, {"Regular", ButtonAction::ButtonType::Regular},
                     {"Positive", ButtonAction::ButtonType::Positive},
                     {"Negative", ButtonAction::ButtonType::Negative}, {"Locked", ButtonAction::ButtonType::Locked},
                     {"Arrow", ButtonAction::ButtonType::Arrow}, {"NoSound", ButtonAction::ButtonType::NoSound})

ENGINE_REGISTER_TYPE(ButtonAction) {
  t.Field("openDialogs", &ButtonAction::openDialogs);
  t.Field("closeDialogs", &ButtonAction::closeDialogs);
  t.Field("opensShop", &ButtonAction::opensShop);
  t.Field("shopOpenedFrom", &ButtonAction::shopOpenedFrom);
  t.Field("buttonType", &ButtonAction::buttonType);
  t.Method("ButtonClicked", &ButtonAction::ButtonClicked);
  t.Method("PlayButtonSound", &ButtonAction::PlayButtonSound);
}
