#pragma once

// Steps the economy's cards, order components and dialogs share.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "economy/purchasable_item.h"
#include "economy/rewardable_item.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/scene_object.h"
#include "engine/data/json_records.h"
#include "engine/platform/date_time.h"
#include "engine/ui/rich_text.h"
#include "presentation/sound_item.h"
#include "shell/dialog_ids.h"
#include "shell/scriptable_text.h"

namespace economy_ui {

// Item ids match whatever their letter case.
bool SameItemId(std::string_view a, std::string_view b);

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);
void SetText(const engine::Ref<engine::RichText>& text, const std::string& value);
void RaiseShow(DialogIDs id);
void RaiseClose(DialogIDs id);
void HideBlur();
// Nothing without a sound manager.
void PlaySound(SoundItem id);
// A dialog's back operation while it is enabled: the back key's listener of `owner` (0 without an
// input hub), and its removal (the id is cleared).
engine::ListenerId ListenToBackKey(const engine::Object* owner, std::function<void()> back);
void StopListeningToBackKey(engine::ListenerId& id);
// Hands the item to the economy manager; without one nothing is bought (logged for `who`).
void Purchase(Economy::Items::PurchasableItem* item, const std::string& who);

// The card's name shows its title's current text; the item to show, or null (the card then
// shows nothing more).
template <class Card>
Economy::Items::PurchasableItem* SetTitleAndGetItem(Card& card) {
  if (card.cardTitle) SetText(card.cardNameText, card.cardTitle->textData);
  return card.purchasableItem.get();
}

// A hint or skip card: the video parts or the coin price, and the amount as "x" + amount.
template <class Card>
void SetCountCard(Card& card) {
  Economy::Items::PurchasableItem* item = SetTitleAndGetItem(card);
  if (!item) return;
  if (item->purchaseType == Economy::Items::PurchasableItem::PurchaseType::ForVideo) {
    SetShown(card.videoParts, true);
    SetShown(card.coinsParts, false);
    SetShown(card.specialOfferParts, false);
  } else if (item->purchaseType == Economy::Items::PurchasableItem::PurchaseType::ForCoins) {
    SetText(card.priceText, std::to_string(item->priceInCoins));
  }
  SetText(card.rewardText, "x" + std::to_string(item->amount));
}

// Shows the first entry of a bundle: every child of `holder` off, then the child of the entry's
// kind (0 coins, 1 hints, 2 skips) on, and the amount in `amountText`. A kind outside those throws
// std::out_of_range; a bundle without entries shows nothing (logged).
void ShowFirstReward(engine::Transform* holder, const engine::Ref<engine::RichText>& amountText,
                     const Economy::Rewards::RewardableItem& bundle);
// The transform of an optional object.
inline engine::Transform* Holder(const engine::Ref<engine::SceneObject>& object) {
  return object ? &object->transform() : nullptr;
}
// Switches every child of `holder` off, then the one at `index` on (when there is one).
void ShowOnlyChild(engine::Transform* holder, int index);
// Whether the engine is shutting down (dialogs closed at quit lead nowhere).
bool Quitting();

// A date-time stored under `key` in its packed form; absent when the key is missing or its text is
// not a packed date-time (logged, naming the key).
std::optional<engine::DateTime> ReadDateTime(std::string_view key);
void WriteDateTime(std::string_view key, const engine::DateTime& value);
// A stored time of something that happened: one in the future (the device clock set back, or a
// corrupted store) counts as now, and is stored so (logged).
std::optional<engine::DateTime> ReadPastDateTime(std::string_view key);
// The localized template bound to a text object (its LocalizeMe binding, refreshed first when
// `refresh`); without a binding, the text it shows now.
std::string BoundTemplate(const engine::Ref<engine::RichText>& text, bool refresh);
// The current language is Arabic: texts get the right-to-left fix.
bool ArabicLanguage();
std::string RightToLeft(std::string_view text);
// Every occurrence of `from` in `text` replaced by `to`.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);
// The common exit of an offer turned down after a level: from the fifth level on a rewarded
// interstitial (when one is ready) or an interstitial is tried, then the next level.
void LeaveLevelDoneOffer();

// "HH:MM:SS" of whole seconds, each part at least two digits (100:00:00); negative reads as 0.
std::string Countdown(int64_t seconds);

// A hint or skip card's purchase, logged with `logPrefix` and the item's name. For coins: bought,
// the `boughtSound`; refused, the regular button sound and the coin shop in place of `shop`.
void BuyInCountShop(Economy::Items::PurchasableItem* item, const std::string& logPrefix, DialogIDs shop,
                    SoundItem boughtSound);

// `left` switches `divider_l`, `right` switches `divider_r`.
template <class Card>
void SwitchDivider(Card& card, typename Card::DividerType type, bool on) {
  SetShown(type == Card::DividerType::left ? card.divider_l : card.divider_r, on);
}

// A listed card: its left divider off, its right divider on unless it is the last listed.
template <class Card>
void SetupDividers(engine::Transform* cardTransform, bool last) {
  Card* card = cardTransform ? cardTransform->gameObject().GetComponent<Card>() : nullptr;
  if (!card) return;
  card->DisableDivider(Card::DividerType::left);
  if (last)
    card->DisableDivider(Card::DividerType::right);
  else
    card->EnableDivider(Card::DividerType::right);
}

// Puts the children of `parent` whose card's item id is listed first, in the order of the list;
// unlisted cards keep their relative places behind them. With `skipInactive`, children that are
// not active in the hierarchy are never moved.
template <class Card>
void SortCards(engine::Transform& parent, const std::vector<std::string>& order, bool skipInactive) {
  const int n = int(order.size());
  for (int i = n - 1; i >= 0; --i)
    for (int c = 0; c < parent.childCount(); ++c) {
      engine::Transform* child = parent.GetChild(c);
      if (skipInactive && !child->gameObject().activeInHierarchy()) continue;
      const Card* card = child->gameObject().GetComponent<Card>();
      if (!card || !card->purchasableItem || !SameItemId(card->purchasableItem->remoteConfigId, order[i])) continue;
      SetupDividers<Card>(child, i == n - 1);
      child->SetAsFirstSibling();
      break;
    }
}

// The order JSON, {"Order":[...]}, of an order record type.
template <class Record>
std::string OrderJson(const std::vector<std::string>& order) {
  Record record;
  record.Order = order;
  return engine::JsonRecords::ToJson(record);
}

// Empties the order, then takes the ids of the JSON's "Order" array; a text that is no order
// leaves it empty (logged).
template <class Record>
void SetOrder(std::vector<std::string>& order, const std::string& json) {
  order.clear();
  Record record;
  if (engine::JsonRecords::FromJsonOverwrite(json, record)) order = record.Order;
}

}  // namespace economy_ui
