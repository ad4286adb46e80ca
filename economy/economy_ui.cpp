#include "economy/economy_ui.h"

#include <cctype>
#include <stdexcept>

#include "economy/economy_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "shell/ui_manager.h"

namespace economy_ui {

bool SameItemId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void SetText(const engine::Ref<engine::RichText>& text, const std::string& value) {
  if (text) text->SetText(value);
}

void RaiseShow(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->showDialog.Invoke(id);
}

void RaiseClose(DialogIDs id) {
  if (UIManager* ui = UIManager::instance.get()) ui->closeDialog.Invoke(id);
}

void HideBlur() {
  if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->HideBlur();
}

void PlaySound(SoundItem id) {
  if (SoundManager* sounds = SoundManager::instance.get()) sounds->PlaySound(id);
}

void ShowOnlyChild(engine::Transform* holder, int index) {
  if (!holder) return;
  for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->gameObject().SetActive(false);
  if (index >= 0 && index < holder->childCount()) holder->GetChild(index)->gameObject().SetActive(true);
}

void ShowFirstReward(engine::Transform* holder, const engine::Ref<engine::RichText>& amountText,
                     const Economy::Rewards::RewardableItem& bundle) {
  if (bundle.rewards.empty()) {
    engine::Debug::LogError("Reward dialog: the bundle " + bundle.name() + " has no entry to show");
    return;
  }
  const Economy::Rewards::RewardableItem::OneReward& first = bundle.rewards.front();
  const int kind = int(first.itemType);
  if (kind < 0 || kind > 2) throw std::out_of_range("itemType " + std::to_string(kind));
  SetText(amountText, std::to_string(first.amount));
  ShowOnlyChild(holder, kind);
}

bool Quitting() { return engine::Engine::get().isQuitting(); }

void BuyInCountShop(Economy::Items::PurchasableItem* item, const std::string& logPrefix, DialogIDs shop,
                    SoundItem boughtSound) {
  if (!item) return;
  engine::Debug::Log("<color=cyan>" + logPrefix + item->name() + "</color>");
  Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  if (!economy) {
    engine::Debug::LogError("Shop: no economy manager; nothing is bought");
    return;
  }
  using PurchaseType = Economy::Items::PurchasableItem::PurchaseType;
  if (item->purchaseType == PurchaseType::ForVideo) {
    economy->PurchaseItem(item);
  } else if (item->purchaseType == PurchaseType::ForCoins) {
    if (economy->PurchaseItem(item)) {
      PlaySound(boughtSound);
    } else {
      PlaySound(SoundItem::ButtonRegular);
      RaiseClose(shop);
      RaiseShow(DialogIDs::CoinsShopDialog);
    }
  }
}

}  // namespace economy_ui
