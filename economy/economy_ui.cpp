/*
 * Shared steps that shop cards and reward dialogs call to fill their texts, raise dialog events,
 * buy items, read stored times and leave a level's offer. The functions keep no state of their
 * own: each looks up the manager it needs through its static `instance` at the moment of the call.
 * A missing manager or unset reference makes a step do nothing or log, so a partly built scene
 * still runs. An unknown reward kind is the exception and throws.
 */
#include "economy/economy_ui.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <stdexcept>

#include "economy/economy_manager.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/preferences.h"
#include "engine/platform/arabic_text.h"
#include "level/input/input_manager.h"
#include "presentation/blur_renderer.h"
#include "presentation/sound_manager.h"
#include "services/ads_manager.h"
#include "shell/language_manager.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"
#include "shell/ui_manager.h"

namespace economy_ui {

// The length check comes first so that `b[i]` stays in range. The casts matter because `tolower`
// is undefined for a negative `char`, which a byte outside ASCII can be.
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

// The caller keeps the returned id, as it is what StopListeningToBackKey needs to take the
// listener off again.
engine::ListenerId ListenToBackKey(const engine::Object* owner, std::function<void()> back) {
  InputManager* input = InputManager::instance.get();
  return input ? input->systemBackButton.AddListener(std::move(back), owner) : 0;
}

// The id is cleared even when the input manager is already gone, so the owner doesn't hold on to a
// stale one.
void StopListeningToBackKey(engine::ListenerId& id) {
  if (InputManager* input = InputManager::instance.get()) input->systemBackButton.RemoveListener(id);
  id = 0;
}

// The result of PurchaseItem is dropped here; a caller that must react to a refusal needs it, as
// BuyInCountShop does.
void Purchase(Economy::Items::PurchasableItem* item, const std::string& who) {
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get())
    economy->PurchaseItem(item);
  else
    engine::Debug::LogError(who + ": no economy manager; nothing is bought");
}

// An index outside the children, such as -1, leaves them all switched off.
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
  // Checked before anything is changed, so a throw leaves the old amount and picture in place. The
  // kind doubles as the child index: an entry of kind 1 with amount 5 shows "5" and the holder's
  // second child.
  if (kind < 0 || kind > 2) throw std::out_of_range("itemType " + std::to_string(kind));
  SetText(amountText, std::to_string(first.amount));
  ShowOnlyChild(holder, kind);
}

bool Quitting() { return engine::Engine::get().isQuitting(); }

std::optional<engine::DateTime> ReadDateTime(std::string_view key) {
  if (!engine::Preferences::HasKey(key)) return std::nullopt;
  std::optional<engine::DateTime> value = engine::DateTime::ParsePacked(engine::Preferences::GetString(key));
  if (!value) {
    // Kept, it would be read (and reported) again at every launch.
    engine::Preferences::DeleteKey(key);
    engine::Debug::LogWarning("Preferences: \"" + std::string(key) + "\" holds no date-time; read as missing; the key is dropped");
  }
  return value;
}

void WriteDateTime(std::string_view key, const engine::DateTime& value) {
  engine::Preferences::SetString(key, value.ToPackedText());
}

std::optional<engine::DateTime> ReadPastDateTime(std::string_view key) {
  std::optional<engine::DateTime> value = ReadDateTime(key);
  // Taken once, so the time compared, stored and returned is the same. With 15:00 stored and 12:00
  // now, 12:00 is written back and returned; left alone, the time elapsed since then would come
  // out negative.
  const engine::DateTime now = engine::DateTime::Now();
  if (!value || *value <= now) return value;
  engine::Debug::LogWarning("Preferences: \"" + std::string(key) + "\" holds " + value->ToString() +
                            ", later than now (" + now.ToString() + "); read as now");
  WriteDateTime(key, now);
  return now;
}

std::string BoundTemplate(const engine::Ref<engine::RichText>& text, bool refresh) {
  if (!text) return {};
  if (LocalizeMe* binding = text->gameObject().GetComponent<LocalizeMe>()) {
    // Refreshed before the container is read, so that a change made by the refresh is seen. A
    // binding without a container falls through to the shown text.
    if (refresh) binding->RefreshMe();
    if (const ScriptableText* bound = binding->textContainer.get()) return bound->textData;
  }
  return text->GetText();
}

bool ArabicLanguage() {
  const LanguageManager* languages = LanguageManager::instance.get();
  return languages && languages->sTextContainer && languages->sTextContainer->currentLanguage == "Arabic";
}

std::string RightToLeft(std::string_view text) { return engine::ArabicText::FixRightToLeft(text); }

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // An empty `from` is found at every position, so the loop would insert without end.
  if (from.empty()) return text;
  // The search resumes behind the inserted text, so a `to` that contains `from` is not replaced
  // again: "a" to "aa" turns "aba" into "aabaa".
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

void LeaveLevelDoneOffer() {
  LevelOrder* order = LevelOrder::instance.get();
  // The index counts from 0, so 4 is the fifth level. Without a level order no ad is tried either.
  if (order && order->startedLevelIndex > 3)
    if (AdsManager* ads = AdsManager::instance.get()) {
      if (ads->IsRewardedInterstitialReady(AdPlacementSettings::Location::LevelComplete))
        ads->ShowRewardedInterstitial(AdPlacementSettings::Location::LevelComplete);
      else
        ads->ShowInterstitial(AdPlacementSettings::Location::LevelComplete);
    }
  // Reached whether or not an ad was asked for, so a missing ads manager doesn't keep the player
  // from going on.
  if (order) order->LevelCompletedDialogClosed();
}

std::string Countdown(int64_t seconds) {
  // 3725 seconds give 1 hour, 62 % 60 = 2 minutes and 5 seconds: "01:02:05". Hours are not wrapped
  // at 24.
  if (seconds < 0) seconds = 0;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02" PRId64 ":%02" PRId64 ":%02" PRId64, seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return buf;
}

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
  // The outcome of a video purchase is not looked at here, so no sound is played and the shop
  // stays open. An item with neither purchase type is logged and otherwise ignored.
  if (item->purchaseType == PurchaseType::ForVideo) {
    economy->PurchaseItem(item);
  } else if (item->purchaseType == PurchaseType::ForCoins) {
    if (economy->PurchaseItem(item)) {
      PlaySound(boughtSound);
    } else {
      PlaySound(SoundItem::ButtonRegular);
      // The current shop is closed before the coin shop is asked for, so that one takes the place
      // of the other.
      RaiseClose(shop);
      RaiseShow(DialogIDs::CoinsShopDialog);
    }
  }
}

}  // namespace economy_ui
