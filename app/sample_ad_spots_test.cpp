// The ad spots built into the offices' rooms, as a player meets them with no ad network: the
// second office's ad board shows its empty frame (both networks' posters and its lamp hidden), and
// the third office's radio stays hidden and takes no tap, and the main menu's cross-promotion slot,
// which promotes no app, stays hidden.

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"
#include "engine/data/preferences_extension.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "services/audio_ads_manager.h"
#include "services/audio_ads_placement.h"
#include "services/cross_promo.h"
#include "services/in_game_ads_manager.h"
#include "services/in_game_ads_placement.h"
#include "shell/dialog_instance.h"

namespace {

using namespace sample_office_testing;

class SampleAdSpotsTest : public SampleOfficeFixture {
 protected:
  // A launch into `office` through the main menu's Play, with `taps` after the room has loaded.
  void PlayInto(const std::string& office, const std::string& taps = "") {
    ReachTheOffice(office);
    std::string error;
    auto source = engine::ScriptedInputSource::Parse("240 press 960 420\n+2 release\n+180 hold 1\n" + taps + "+60 hold 1\n",
                                                     "into " + office, &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
    ASSERT_EQ(LevelManager::instance->singleLevel->levelName, office);
  }
  static bool Registered(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o) {
    for (const auto& r : list)
      if (r.get() == o) return true;
    return false;
  }
};

TEST_F(SampleAdSpotsTest, TheSecondOfficesAdBoardShowsItsEmptyFrame) {
  PlayInto("Office_01_02");
  ASSERT_NE(InGameAdsManager::instance.get(), nullptr);
  const auto boards = scene().FindObjectsOfType<InGameAdsPlacement>(true);
  ASSERT_EQ(boards.size(), 1u);
  const InGameAdsPlacement* board = boards.front();
  EXPECT_TRUE(board->gameObject().activeInHierarchy());
  EXPECT_TRUE(board->gameObject().GetComponent<engine::SpriteRenderer>()->enabled());
  EXPECT_TRUE(Registered(InGameAdsManager::instance->placements, &board->gameObject()));
  for (const char* part : {"First network", "Second network", "Light"}) {
    const engine::Transform* child = board->transform().Find(part);
    ASSERT_NE(child, nullptr) << part;
    EXPECT_FALSE(child->gameObject().activeSelf()) << part;
  }
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SampleAdSpotsTest, TheThirdOfficesRadioStaysHiddenAndTakesNoTap) {
  // The radio stands at world (7.2, -2.9): screen pixel (1738, 853).
  PlayInto("Office_01_03", "+10 press 1738 853\n+2 release\n+10 press 1738 853\n+2 release\n");
  ASSERT_NE(AudioAdsManager::instance.get(), nullptr);
  const auto radios = scene().FindObjectsOfType<AudioAdsPlacement>(true);
  ASSERT_EQ(radios.size(), 1u);
  const AudioAdsPlacement* radio = radios.front();
  EXPECT_TRUE(Registered(AudioAdsManager::instance->placements, &radio->gameObject()));
  EXPECT_FALSE(radio->transform().Find("Radio")->gameObject().activeSelf());
  EXPECT_FALSE(radio->transform().Find("Playing")->gameObject().activeSelf());
  ASSERT_TRUE(radio->Placement);
  EXPECT_FALSE(radio->Placement->enabled());
  // The taps found nothing: no explanation dialog, no marker, no click counted.
  for (const DialogInstance* dialog : scene().FindObjectsOfType<DialogInstance>(true))
    EXPECT_FALSE(dialog->dialogInstanceId == DialogIDs::AudioAdRewardedDialog && dialog->dialogShown);
  EXPECT_FALSE(engine::Preferences::HasKey("shown_audio_ads_dialog"));
  EXPECT_FALSE(AudioAdsManager::instance->audioAdsClickedOnLevel);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(SampleAdSpotsTest, TheMainMenusCrossPromotionStaysHidden) {
  ReachTheOffice("Office_01_02");  // past the first launch, which goes straight into the tutorial
  Launch();
  ASSERT_NE(CrossPromo::instance.get(), nullptr);
  const CrossPromo& promo = *CrossPromo::instance;
  EXPECT_TRUE(promo.gameObject().activeInHierarchy());  // the main menu is up
  ASSERT_TRUE(promo.promoHolder);
  EXPECT_FALSE(promo.promoHolder->activeSelf());
  // Showing the menu began a period; with no entry there is none to rotate to.
  EXPECT_GT(engine::PreferencesExtension::GetLong(CrossPromo::kTimeEndKey), 0);
  EXPECT_EQ(promo.currentCrossPromoID, -1);
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
