#pragma once

// Test support for the offer dialogs: the offer controller with its three offers, the input hub
// (back key), the ads and the blur that count what they are asked, the offer dialog, the video
// offer dialog and the purchase dialog on plain screens, and a level order standing on the last
// of its levels, so that going on to the next level shows "AllLevelsCompletedDialog".

#include <string>
#include <vector>

#include "economy/economy_test_fixture.h"
#include "economy/offer_controller.h"
#include "economy/offer_dialog.h"
#include "economy/offer_rewarded_video_dialog.h"
#include "economy/shop_reward_dialog.h"
#include "engine/ui/rich_text.h"
#include "level/input/input_manager.h"
#include "shell/language_manager.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"

namespace economy_testing {

using Origin = SpecialOfferController::SpecialOfferOrigin;
using VideoType = SpecialOfferRewardedVideoDialog::SpecialOfferRewardedVideoType;

class OfferDialogsFixture : public EconomyFixture {
 public:
  OfferDialogsFixture() {
    SetClock(engine::DateTime(2024, 6, 1, 9, 0, 0, engine::DateTimeKind::Utc));
    Hub();
    input = CreateWith<InputManager>("Input");
    blur = CreateWith<CountingBlur>("Blur");
    Ads();
    offers = CreateWith<SpecialOfferController>("Offers");
    pack = Offer("special_offer_3900_coins",
                 {Reward(RewardKind::Coins, 3900), Reward(RewardKind::Hints, 5), Reward(RewardKind::Skips, 3)}, 200);
    pack->priceText = "200 coins";
    nonWatchers = Offer("rv_non_watchers", {Reward(RewardKind::Coins, 100), Reward(RewardKind::Hints, 2)});
    nonWatchers->itemType = ItemType::RVNonWatchers;
    nonWatchers->purchaseType = PurchaseType::ForVideo;
    backup = Offer("rv_backup", {Reward(RewardKind::Skips, 1)});
    backup->itemType = ItemType::BckupOffer;
    backup->purchaseType = PurchaseType::ForVideo;
    pack->duration = 3600;
    pack->maxActivationCount = 100;
    offers->standard_pack = pack;
    offers->s_offer_rv_non_watchers = nonWatchers;
    offers->bckup_rv_offer = backup;
    wallet.coinsBalance = 1000;

    // The screens show the blur, so that the blur hidden counts only the dialogs' own requests.
    Screen(DialogIDs::MainMenu)->UseBlur = true;
    Screen(DialogIDs::GamePlayMenu)->UseBlur = true;
    Screen(DialogIDs::AllLevelsCompletedDialog)->UseBlur = true;

    offerScreen = Screen(DialogIDs::SpecialOfferDialog);
    offerScreen->UseBlur = true;
    engine::SceneObject* content = ContentOf(offerScreen);
    offerDialog = content->AddComponent<SpecialOfferDialog>();
    offerDialog->rewardAmountSpecialCoinsText = Text(content, "Coins");
    offerDialog->rewardAmountSpecialHintsText = Text(content, "Hints");
    offerDialog->rewardAmountSpecialSkipsText = Text(content, "Skips");
    offerDialog->endsInText = Localized(content, "Ends in", "Ends in #!");
    offerDialog->priceText = Text(content, "Price");
    offerDialog->starterPackTitle = Create("Starter pack title", content);
    offerDialog->specialOfferTitle = Create("Special offer title", content);

    videoScreen = Screen(DialogIDs::SpecialOfferRewardedVideo);
    videoScreen->UseBlur = true;
    content = ContentOf(videoScreen);
    videoDialog = content->AddComponent<SpecialOfferRewardedVideoDialog>();
    videoDialog->coinsRewardHolder = Create("Coins tile", content);
    videoDialog->coinsReward = Text(videoDialog->coinsRewardHolder.get(), "Amount");
    videoDialog->hintsRewardHolder = Create("Hints tile", content);
    videoDialog->hintsReward = Text(videoDialog->hintsRewardHolder.get(), "Amount");
    videoDialog->skipsRewardHolder = Create("Skips tile", content);
    videoDialog->skipsReward = Text(videoDialog->skipsRewardHolder.get(), "Amount");
    videoDialog->textRewardCoins = Localized(content, "One coins", "Watch a video for [x] coins");
    videoDialog->textRewardHints = Localized(content, "One hints", "Watch a video for [x] hints");
    videoDialog->textRewardSkips = Localized(content, "One skips", "Watch a video for [x] skips");
    videoDialog->textMultipleRewards = Localized(content, "Several", "Get [x] coins#hints#skips");

    purchaseScreen = Screen(DialogIDs::SuccessfulPurchaseDialog);
    purchaseScreen->UseBlur = true;
    purchaseDialog = ContentOf(purchaseScreen)->AddComponent<ShopRewardDialog>();
    Step();
    TakeDialogEvents();
  }

  engine::RichText* Text(engine::SceneObject* parent, const char* name) {
    return Create(name, parent)->AddComponent<engine::RichText>();
  }
  // A rich text bound to a localized template owned by the test.
  engine::RichText* Localized(engine::SceneObject* parent, const char* name, const std::string& pattern) {
    engine::RichText* text = Text(parent, name);
    texts.push_back(std::make_unique<ScriptableText>());
    texts.back()->textData = pattern;
    text->gameObject().AddComponent<LocalizeMe>()->textContainer = texts.back().get();
    return text;
  }
  static std::string Template(const engine::Ref<engine::RichText>& text) {
    return text->gameObject().GetComponent<LocalizeMe>()->textContainer->textData;
  }
  static void SetTemplate(const engine::Ref<engine::RichText>& text, const std::string& pattern) {
    text->gameObject().GetComponent<LocalizeMe>()->textContainer->textData = pattern;
  }
  // The current language, through a language manager made on first use.
  void SetLanguage(const std::string& language) {
    if (!languages) {
      languages = CreateWith<LanguageManager>("Languages");
      languages->sTextContainer = &container;
    }
    container.currentLanguage = language;
  }
  // A level order standing on the last of `count` levels, started and active.
  LevelOrder* LastLevelOf(int count) {
    if (!order) {
      order = CreateWith<LevelOrder>("Order");
      order->SetEnabled(false);
    }
    order->defaultLevels.clear();
    for (int i = 0; i < count; ++i) order->defaultLevels.emplace_back(Level("Office_" + std::to_string(i)));
    order->startedLevelIndex = order->activeLevelIndex = count - 1;
    return order;
  }
  // Opens the offer dialog as the screen of `origin` does.
  void OpenOffer(Origin origin) {
    offers->specialOfferOrigin = origin;
    ui->showDialog.Invoke(DialogIDs::SpecialOfferDialog);
  }
  // Opens the video dialog for `type` (after a level, as the level-done dialog does).
  void OpenVideo(VideoType type, Origin origin = Origin::LevelDone) {
    offers->specialOfferOrigin = origin;
    SpecialOfferRewardedVideoDialog::rewardedVideoType = type;
    ui->showDialog.Invoke(DialogIDs::SpecialOfferRewardedVideo);
  }
  static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
  static bool Shown(const engine::Ref<engine::RichText>& t) { return t && t->gameObject().activeSelf(); }

  InputManager* input = nullptr;
  CountingBlur* blur = nullptr;
  SpecialOfferController* offers = nullptr;
  SpecialOfferItem *pack = nullptr, *nonWatchers = nullptr, *backup = nullptr;
  DialogInstance *offerScreen = nullptr, *videoScreen = nullptr, *purchaseScreen = nullptr;
  SpecialOfferDialog* offerDialog = nullptr;
  SpecialOfferRewardedVideoDialog* videoDialog = nullptr;
  ShopRewardDialog* purchaseDialog = nullptr;
  LevelOrder* order = nullptr;
  LanguageManager* languages = nullptr;
  ScriptableTextContainer container;
  std::vector<std::unique_ptr<ScriptableText>> texts;
};

}  // namespace economy_testing
