/*
 * Checks the audio-ad manager, its radios and its dialog, and then the in-game ad boards and their
 * camera, against the fake shell, economy and log of the shared fixture. Each fixture builds its
 * scene objects in its constructor, and the tests then drive them by calling methods, changing
 * flags or letting time run. Results are read from object states and from the calls the fakes
 * recorded.
 */
#include "services/audio_ads_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/data/preferences.h"
#include "engine/physics/box_collider_2d.h"
#include "services/ads_manager.h"
#include "services/audio_ad_dialog.h"
#include "services/audio_ads_placement.h"
#include "services/audio_ads_settings.h"
#include "services/in_game_ad_camera.h"
#include "services/in_game_ads_manager.h"
#include "services/in_game_ads_placement.h"
#include "services/services_test_fixture.h"

namespace {

using engine::Preferences;
using ::testing::ElementsAre;

// Gives each test one manager and a settings object with one placement switched on and one
// switched off. The dialog tests build on the same setup.
class AudioAdsTest : public services_testing::ServicesFixture {
 protected:
  AudioAdsTest() {
    manager = CreateWith<AudioAdsManager>("Audio ads");
    manager->audioAdsSettings = &settings;
    // The last value of each entry is PlacementEnabled. The id "radio_unknown" used further down
    // has no entry here, which covers a failed lookup.
    settings.Placements = {{"radio_office", "Office_01", "", true}, {"radio_off", "Office_02", "", false}};
  }

  // A radio with a collider, its radio picture and its "playing" decoration, started.
  AudioAdsPlacement* Radio(const std::string& id) {
    engine::SceneObject* object = Create("Radio " + id);
    object->AddComponent<engine::BoxCollider2D>();
    auto* radio = object->AddComponent<AudioAdsPlacement>();
    radio->AudioAdsPlacementID = id;
    radio->RadioObjects.emplace_back(Create("picture", object));
    radio->ObjsOnForPlaying.emplace_back(Create("waves", object));
    // The step lets Start run, so the returned radio is already hidden and registered with the
    // manager.
    Step();
    return radio;
  }
  // A radio counts as shown only when its picture is active and its collider is enabled, because
  // it must be both visible and tappable.
  static bool Shown(const AudioAdsPlacement* radio) {
    return radio->RadioObjects[0]->activeSelf() && radio->Placement && radio->Placement->enabled();
  }
  // Builds the hit by hand, without a physics query. A null object gives a hit with no collider
  // either.
  engine::RaycastHit2D HitOn(engine::SceneObject* object) {
    engine::RaycastHit2D hit;
    hit.gameObject = object;
    hit.collider = object ? object->GetComponent<engine::BoxCollider2D>() : nullptr;
    return hit;
  }

  Ads::AudioAdsSettings settings;
  AudioAdsManager* manager = nullptr;
};

// Follows one radio through the first tap, the second tap, a level reset and a tap with the
// first-time switch off. The stored key carries over from one tap to the next, so the order of the
// steps matters.
TEST_F(AudioAdsTest, TheFirstTapEverOnARadioOpensTheDialogLaterTapsMarkTheLevel) {
  AudioAdsPlacement* radio = Radio("radio_office");
  ASSERT_EQ(manager->placements.size(), 1u);
  engine::SceneObject* other = Create("Lamp");
  // Neither an object that is not registered nor an empty hit may open the dialog or mark the
  // level.
  manager->ClickedObject(HitOn(other));
  manager->ClickedObject(engine::RaycastHit2D{});
  EXPECT_TRUE(shell.dialogs.empty());
  EXPECT_FALSE(manager->audioAdsClickedOnLevel);

  manager->ClickedObject(HitOn(&radio->gameObject()));
  // Each recorded pair holds the dialog id and whether it was shown (true) or closed (false).
  EXPECT_THAT(shell.dialogs, ElementsAre(std::pair<int32_t, bool>{38, true}));
  EXPECT_EQ(Preferences::GetString(AudioAdsManager::kDialogShownKey), "asa");
  EXPECT_FALSE(manager->audioAdsClickedOnLevel);
  // The same tap again finds the stored key, so it marks the level and the dialog count stays at
  // one.
  manager->ClickedObject(HitOn(&radio->gameObject()));
  EXPECT_EQ(shell.dialogs.size(), 1u);
  EXPECT_TRUE(manager->audioAdsClickedOnLevel);

  // A level load forgets the radios and the tap.
  manager->ResetPlacements();
  EXPECT_FALSE(manager->audioAdsClickedOnLevel);
  EXPECT_TRUE(manager->placements.empty());

  // In a later run the marker keeps the dialog away; without the first-time switch it never shows.
  Preferences::DeleteKey(AudioAdsManager::kDialogShownKey);
  // With the key just deleted, only this switch can keep the dialog away.
  manager->showDialogFirstTime = false;
  manager->RegisterPlacement(&radio->gameObject());
  // The repeated call must leave a single entry in the list.
  manager->RegisterPlacement(&radio->gameObject());
  EXPECT_EQ(manager->placements.size(), 1u);
  manager->ClickedObject(HitOn(&radio->gameObject()));
  EXPECT_EQ(shell.dialogs.size(), 1u);
  EXPECT_TRUE(manager->audioAdsClickedOnLevel);
}

// Refreshes three radios whose ids are switched on, switched off and unknown, while the network
// flag and then the global switch change.
TEST_F(AudioAdsTest, ARadioShowsOnlyWhileTheNetworkIsReadyAndItsPlacementIsOn) {
  AudioAdsPlacement* office = Radio("radio_office");
  AudioAdsPlacement* off = Radio("radio_off");
  AudioAdsPlacement* unknown = Radio("radio_unknown");
  EXPECT_FALSE(Shown(office));  // hidden since it started
  manager->RefreshPlacements();
  EXPECT_FALSE(Shown(office));  // no network
  // Set by hand. From here the three radios differ only in their settings entry, so only the
  // office one may appear.
  manager->audioAdsInitialized = true;
  manager->RefreshPlacements();
  EXPECT_TRUE(Shown(office));
  EXPECT_FALSE(Shown(off));
  EXPECT_FALSE(Shown(unknown));
  // EnablePlacements switches the "playing" decoration together with the picture, so it is on
  // although no ad plays.
  EXPECT_TRUE(office->ObjsOnForPlaying[0]->activeSelf());
  // The global switch wins over an entry that is on, even with the network ready, and hides a
  // radio already shown.
  settings.EnabledAudioAds = false;
  manager->RefreshPlacements();
  EXPECT_FALSE(Shown(office));

  // A radio without a collider only hides its objects and does not register.
  engine::SceneObject* bare = Create("Bare radio");
  auto* plain = bare->AddComponent<AudioAdsPlacement>();
  plain->RadioObjects.emplace_back(Create("picture", bare));
  Step();
  EXPECT_FALSE(plain->RadioObjects[0]->activeSelf());
  // The count stays at the three earlier radios, because Start returns before registering when
  // there is no collider.
  EXPECT_EQ(manager->placements.size(), 3u);
}

// Sets the playback flags by hand to go through the idle, playing and paused states, and checks in
// which of them an interruption is noted and a resume is scheduled.
TEST_F(AudioAdsTest, AFullScreenAdInterruptsOnlyAPlayingAudioAd) {
  manager->MoreImportantAdShown();
  EXPECT_FALSE(manager->_moreImportantAdShown);
  manager->audioAdPlaying = true;
  manager->MoreImportantAdShown();
  EXPECT_TRUE(manager->_moreImportantAdShown);
  manager->MoreImportantAdClosed();  // still playing: nothing to resume
  EXPECT_FALSE(manager->_moreImportantAdShown);
  EXPECT_FALSE(manager->IsInvoking("ResumeAd"));
  // The close above cleared the flag, so it is raised again by hand. Together with the next two
  // lines this makes the one state that schedules a resume.
  manager->_moreImportantAdShown = true;
  manager->audioAdPlaying = false;
  manager->audioAdPaused = true;
  manager->MoreImportantAdClosed();
  EXPECT_TRUE(manager->IsInvoking("ResumeAd"));
  EXPECT_FALSE(manager->_moreImportantAdShown);

  // A second manager removes itself.
  auto* copy = CreateWith<AudioAdsManager>("Copy");
  (void)copy;
  // The second manager's Awake destroyed its own object, so the copy pointer is not used and
  // instance must still be the first manager.
  EXPECT_EQ(AudioAdsManager::instance.get(), manager);
}

// Adds a dialog with three icons and two texts to the manager setup. The tests open and close it
// by switching its object on and off.
class AudioAdDialogTest : public AudioAdsTest {
 protected:
  AudioAdDialogTest() {
    engine::SceneObject* content = Create("Dialog");
    // Inactive while it is put together, so OnEnable first runs when a test activates it, with all
    // references set.
    content->SetActive(false);
    dialog = content->AddComponent<AudioAdDialog>();
    holder = Create("Reward", content);
    // The order of creation matters: the child index is the item type, 0 for coins, 1 for hints
    // and 2 for skips.
    for (const char* icon : {"coin", "hint", "skip"}) Create(icon, holder)->SetActive(false);
    dialog->rewardHolder = holder;
    dialog->rewardAmountText = Create("Amount", content)->AddComponent<engine::RichText>();
    dialog->listenToAdText = Create("Listen", content)->AddComponent<engine::RichText>();
    // The bundle asset holds no rewards itself; the fake economy looks them up by its address.
    manager->audioAdsReward = &bundle;
  }
  // Reads the icons in child order, so position i of the result belongs to item type i.
  std::vector<bool> Icons() const {
    std::vector<bool> on;
    for (int i = 0; i < 3; ++i) on.push_back(holder->transform().GetChild(i)->gameObject().activeSelf());
    return on;
  }

  engine::Asset bundle{"audio reward"};
  AudioAdDialog* dialog = nullptr;
  engine::SceneObject* holder = nullptr;
};

// Opens the dialog once for each known item type and compares icon, sentence and amount, then
// tries both ways of leaving it.
TEST_F(AudioAdDialogTest, TheDialogTellsTheFirstRewardOfTheBundle) {
  struct Case {
    std::vector<services_testing::FakeEconomy::Reward> rewards;
    std::vector<bool> icons;
    std::string text;
  };
  // The second case holds two rewards, 50 of type 0 and 2 of type 1; only the first may show, so
  // the text says 50 coins and the hint icon stays off.
  const Case cases[] = {
      {{{1, 3}}, {false, true, false}, "Listen to a short ad to get 3 hints"},
      {{{0, 50}, {1, 2}}, {true, false, false}, "Listen to a short ad to get 50 coins"},
      {{{2, 1}}, {false, false, true}, "Listen to a short ad to get 1 skip"},
  };
  // The same dialog is reused for each case, so an icon left on by the previous case would make
  // the comparison fail.
  for (const Case& c : cases) {
    economy.bundles = {{&bundle, c.rewards}};
    dialog->gameObject().SetActive(true);
    EXPECT_TRUE(AudioAdDialog::isEnabled);
    EXPECT_EQ(Icons(), c.icons) << c.text;
    EXPECT_EQ(dialog->listenToAdText->GetText(), c.text);
    EXPECT_EQ(dialog->rewardAmountText->GetText(), std::to_string(c.rewards[0].amount));
    dialog->gameObject().SetActive(false);
    EXPECT_FALSE(AudioAdDialog::isEnabled);
  }
  EXPECT_TRUE(shell.dialogs.empty());
  // Each of the three rounds disabled the dialog once, and each time OnDisable hides the blur.
  EXPECT_EQ(std::count(shell.calls.begin(), shell.calls.end(), "HideBlur"), 3);

  // The back key closes it; collecting marks the level and closes it; no reward is granted.
  dialog->gameObject().SetActive(true);
  ASSERT_TRUE(shell.backKey);
  // Calls the callback the dialog handed to the shell, as a press of the back key would. This and
  // the collect below each add one close request.
  shell.backKey();
  dialog->CollectButton();
  EXPECT_THAT(shell.dialogs, ElementsAre(std::pair<int32_t, bool>{38, false}, std::pair<int32_t, bool>{38, false}));
  EXPECT_TRUE(manager->audioAdsClickedOnLevel);
  EXPECT_TRUE(economy.purchased.empty());
}

// Covers the openings that have nothing normal to show: no bundle, an empty bundle, an unknown
// item type and no manager.
TEST_F(AudioAdDialogTest, ABundleWithoutAFirstRewardClosesTheDialogAndAnUnknownKindShowsNoIcon) {
  // In the first round the economy does not know the bundle, so RewardsOf gives no value; in the
  // second it knows it but the list is empty. Both must close the dialog, each with its own
  // message.
  for (bool missing : {true, false}) {
    shell.dialogs.clear();
    economy.bundles.clear();
    if (!missing) economy.bundles = {{&bundle, {}}};
    dialog->gameObject().SetActive(true);
    EXPECT_THAT(shell.dialogs, ElementsAre(std::pair<int32_t, bool>{38, false})) << missing;
    EXPECT_EQ(log.CountContaining(missing ? "reward is missing" : "reward is empty", engine::LogLevel::Error), 1);
    dialog->gameObject().SetActive(false);
  }
  shell.dialogs.clear();
  // Type 7 lies outside the three known ones: the dialog logs an error and stays open with no icon
  // lit.
  economy.bundles = {{&bundle, {{7, 4}}}};
  dialog->gameObject().SetActive(true);
  EXPECT_TRUE(shell.dialogs.empty());
  EXPECT_EQ(Icons(), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(log.CountContaining("unknown item type 7", engine::LogLevel::Error), 1);
  dialog->gameObject().SetActive(false);

  // Without the manager the dialog closes itself.
  engine::DestroyImmediate(&manager->gameObject());
  shell.dialogs.clear();
  // Destroying the manager cleared instance in its OnDestroy, so OnEnable takes the branch that
  // closes without reading a reward.
  dialog->gameObject().SetActive(true);
  EXPECT_THAT(shell.dialogs, ElementsAre(std::pair<int32_t, bool>{38, false}));
}

// Sets up the in-game ads manager and one board with its placements and a frame. The object stays
// inactive until these are assigned, so enabling the board finds them and can hide them.
class InGameAdsTest : public services_testing::ServicesFixture {
 protected:
  InGameAdsTest() {
    CreateWith<AdsManager>("Ads");
    manager = CreateWith<InGameAdsManager>("In-game ads");
    engine::SceneObject* object = Create("Board");
    object->SetActive(false);
    board = object->AddComponent<InGameAdsPlacement>();
    board->SayoloPlacement = Create("Sayollo", object);
    board->AdInMoPlacement = Create("AdInMo", object);
    board->GeneralExtras.emplace_back(Create("Frame", object));
    object->SetActive(true);
    Step();
  }
  // True when either part is active, so expecting false demands that both are hidden.
  bool BoardShows() const { return board->SayoloPlacement->activeSelf() || board->GeneralExtras[0]->activeSelf(); }
  // Switches the parts on by hand, so that finding them hidden later proves a refresh ran in
  // between.
  void ShowBoard() {
    board->SayoloPlacement->SetActive(true);
    board->GeneralExtras[0]->SetActive(true);
  }

  InGameAdsManager* manager = nullptr;
  InGameAdsPlacement* board = nullptr;
};

// Opens and closes dialogs in the fake shell and lets time run, to see which of them start a
// check, cancel one or do nothing.
TEST_F(InGameAdsTest, TheScreensDecideWhenTheBoardsAreChecked) {
  ASSERT_EQ(manager->placements.size(), 1u);
  EXPECT_FALSE(BoardShows());  // hidden when it is enabled

  // The gameplay screen opens: a check a second of real time later.
  shell.inGamePlay = true;
  shell.ShowDialog(5);
  ShowBoard();
  // At 0.75 seconds the one-second wait is still running; the further 0.5 below brings it to 1.25,
  // past the check.
  RunFor(0.75);
  EXPECT_TRUE(BoardShows());
  EXPECT_FALSE(manager->inGameAdsEnabled);
  RunFor(0.5);
  EXPECT_TRUE(manager->inGameAdsEnabled);
  EXPECT_FALSE(BoardShows());  // no network: a refresh hides the boards

  // The pause dialog within a second of the gameplay screen drops the pending check.
  shell.ShowDialog(5);
  RunFor(0.5);
  ShowBoard();
  // Comes half a second into the wait. The flag drops and the boards hide at once, without a
  // delay.
  shell.ShowDialog(0);
  EXPECT_FALSE(manager->inGameAdsEnabled);
  EXPECT_FALSE(BoardShows());
  ShowBoard();
  // Long enough for the dropped check to have run; the boards staying visible shows that it did
  // not.
  RunFor(2);
  EXPECT_TRUE(BoardShows());  // refreshed once, at the pause dialog

  // Closing a shop checks again; the audio-ad dialog is not listened to.
  shell.CloseDialog(7);
  RunFor(1.25);
  EXPECT_FALSE(BoardShows());
  EXPECT_TRUE(manager->inGameAdsEnabled);
  ShowBoard();
  shell.ShowDialog(38);
  shell.CloseDialog(38);
  // Neither the opening nor the closing may start a check, so the boards shown by hand are still
  // there after two seconds.
  RunFor(2);
  EXPECT_TRUE(BoardShows());

  // The check needs the gameplay screen alone and no level loading.
  shell.loading = true;
  // Called directly, so no waiting is involved: with a level loading, the check turns the flag
  // off.
  manager->InGameAdsCheckMethod();
  EXPECT_FALSE(manager->inGameAdsEnabled);
  // Sets the flag directly; loading is still true here and does not hold it back.
  manager->EnableInGameAds(true);
  EXPECT_TRUE(manager->inGameAdsEnabled);
  manager->gameObject().SetActive(false);
  EXPECT_FALSE(shell.dialogListener);
}

// Adds the camera component to an object that also has an audio listener. The stack request is
// expected before the first step, while the listener's removal is checked after it.
TEST_F(InGameAdsTest, TheAdCameraBecomesTheOnlyOverlayOfTheMainCamera) {
  engine::SceneObject* camera = Create("Ad camera");
  camera->AddComponent<engine::AudioListener>();
  camera->AddComponent<InGameAdCamera>();
  EXPECT_THAT(shell.calls, ElementsAre("AddCameraToStack true Ad camera"));
  Step();
  EXPECT_EQ(camera->GetComponent<engine::AudioListener>(), nullptr);
}

}  // namespace
