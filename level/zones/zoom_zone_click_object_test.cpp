/*
 * Drives zoom zones and the designer fade frame by frame and checks what a player would see or
 * hear. Each zone test starts from one zone, P, with an entry at (-2, 2), and opens it by tapping
 * there or through the controller. The tests then run frames until the animation is partway or
 * settled and compare scale, position, sounds and events. Timing matters throughout: expected
 * numbers count frames of 1/64 s, so changing how many frames run before a check changes its
 * result.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "level/zones/custom_zoom_zone_fade.h"
#include "level/zones/skip_adding_zoom_zone_material.h"
#include "level/zones/zoom_zone_test_fixture.h"

namespace level_testing {
namespace {

using ::testing::ElementsAre;
using engine::testing::ExpectNear;

class ZoneObjectTest : public ZoneFixture {
 public:
  ZoneObjectTest() {
    p = MakeZone("P");
    entry = Entry("P", nullptr, {-2, 2, 1});
    // These frames let the zone pick up its settings, such as its animation length, before a test
    // body touches it.
    RunFrames(2);
  }
  float Scale() const { return p.content->transform().localScale().x; }

  Zone p;
  ZoomZoneClickObject* entry = nullptr;
};

// One screen size and the full-grown content scale expected on it. The width to height ratio is
// about 1.333 for Tablet, which expects 0.75, and about 1.351 for AtTheLimit, which already
// expects 1.
struct ScreenCase {
  const char* name;
  int width, height;
  float scale;
};

class ZoneScaleTest : public ZoneObjectTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ZoneScaleTest, AZoneGrowsFromItsEntryToTheMiddleOverItsTimeAndShrinksBack) {
  const ScreenCase c = GetParam();
  // The fixture has already run two frames, so this passes only if the zone works out its scale
  // from the screen after its start-up.
  engine::Screen::SetSize(c.width, c.height);
  Tap(-2, 2);
  ASSERT_TRUE(p.zone->isOpened);
  EXPECT_TRUE(p.content->activeSelf());
  EXPECT_TRUE(zones->isMoving());
  const engine::Vector3 from{-2, 2, -4};
  ExpectNear(p.zone->startPos, from);
  EXPECT_EQ(sounds->played, std::vector<SoundItem>{SoundItem::ZoomZoneOpen});

  // Halfway through its 0.2 s the content is half grown and half way to the middle.
  RunFrames(6);
  const float f = p.zone->lerpValue / 0.2f;
  // The value begins at 0.01 and has taken seven steps, so f is about 0.597. The scale was set
  // before the latest step and lags one behind, at about 0.519 of its full size.
  EXPECT_NEAR(f, (0.01f + 7.0f / 64) / 0.2f, 1e-4);
  EXPECT_NEAR(Scale(), (0.01f + 6.0f / 64) / 0.2f * c.scale, 1e-4);
  EXPECT_TRUE(zones->isMoving());

  RunFor(0.2);
  EXPECT_FALSE(zones->isMoving());
  EXPECT_FLOAT_EQ(Scale(), c.scale);
  ExpectNear(p.content->transform().position(), {0, 0, -4});

  // The zone object moves meanwhile; closing still returns the content to where it grew from.
  p.object->transform().SetPosition({5, 5, 0});
  zones->CloseLastZoomZone(true);
  EXPECT_FALSE(p.zone->isOpened);
  RunFor(0.3);
  EXPECT_FALSE(p.content->activeSelf());
  // While open the content sat at z -4; closing the last zone moves it to z 4.
  ExpectNear(p.content->transform().position(), {-2, 2, 4});  // behind the blocker
  ExpectNear(p.content->transform().localScale(), {0.01f, 0.01f, 0.01f});
  EXPECT_EQ(sounds->played, (std::vector<SoundItem>{SoundItem::ZoomZoneOpen, SoundItem::ZoomZoneOpen}));
}

INSTANTIATE_TEST_SUITE_P(Screens, ZoneScaleTest,
                         ::testing::Values(ScreenCase{"Tablet", 1024, 768, 0.75f}, ScreenCase{"Wide", 1920, 1080, 1},
                                           ScreenCase{"AtTheLimit", 1000, 740, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ZoneObjectTest, TheZoneTakesTheControllersAnimationLength) {
  EXPECT_FLOAT_EQ(p.zone->minigameSpeed, 0.2f);
  auto* later = MakeZone("Later").zone;
  // Changed after the zone is created but before its first frame, which shows that the length is
  // read in that frame and not at creation.
  zones->fadeSpeed = 0.5f;
  RunFrames(1);
  EXPECT_FLOAT_EQ(later->minigameSpeed, 0.5f);
}

TEST_F(ZoneObjectTest, AnOpeningZoneIgnoresASecondOpenAndAnotherEntryTap) {
  Zone other = MakeZone("Other");
  RunFrames(1);
  Tap(-2, 2);
  p.zone->Open();
  other.zone->Open();  // while P animates
  entry->InteractableClicked();
  Settle();
  EXPECT_EQ(OpenIds(), "P");
  EXPECT_FALSE(other.zone->isOpened);
  EXPECT_EQ(sounds->played.size(), 1u);
  zones->CloseLastZoomZone(true);
  Settle();
  p.zone->Close(true);  // closed already
  // One sound for the opening and one for the closing; the ignored calls add none.
  EXPECT_EQ(sounds->played.size(), 2u);
}

TEST_F(ZoneObjectTest, OverriddenSoundsAndMarkersFollowOpeningAndClosing) {
  p.zone->overrideOpenSound = true;
  // Opening and closing both play ZoomZoneOpen by default, so giving the opening the other sound
  // shows that the override affects the opening alone.
  p.zone->openSound = SoundItem::ZoomZoneClose;
  auto* marker = Create("Marker", p.content)->AddComponent<SkipAddingZoomZoneMaterial>();
  std::vector<std::string> heard;
  marker->onOpen.AddListener([&] { heard.push_back("open"); });
  marker->onClose.AddListener([&] { heard.push_back("close"); });
  zones->FindZoomZoneAndOpen("P", {}, false);
  Settle();
  zones->CloseLastZoomZone(true);
  Settle();
  EXPECT_EQ(sounds->played, (std::vector<SoundItem>{SoundItem::ZoomZoneClose, SoundItem::ZoomZoneOpen}));
  EXPECT_THAT(heard, ElementsAre("open", "close"));
}

TEST_F(ZoneObjectTest, TheCloseButtonGoesToTheZonesMarkerWhenAsked) {
  zones->useCustomPositionForCloseButton = true;
  engine::SceneObject* marker = Create("xPosition", p.object);
  marker->transform().SetPosition({6, 3, 0});
  closeButton->transform().SetPosition({1, 1, 0});
  Zone bare = MakeZone("Bare");
  RunFrames(1);

  zones->FindZoomZoneAndOpen("Bare", {}, false);  // no marker: the button stays
  Settle();
  ExpectNear(closeButton->transform().position(), {1, 1, 0});
  zones->CloseLastZoomZone(true);
  Settle();

  zones->FindZoomZoneAndOpen("P", {}, false);
  Settle();
  ExpectNear(closeButton->transform().position(), {6, 3, 0});
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(log.Count("found"), 1);
  (void)bare;
}

TEST_F(ZoneObjectTest, CompleteMinigameRaisesTheBusEvent) {
  std::vector<InteractableObject*> completed;
  bus->completeMinigame.AddListener([&](InteractableObject* o) { completed.push_back(o); });
  p.zone->CompleteMinigame();
  EXPECT_THAT(completed, ElementsAre(p.zone));
}

// ---- the designer fade ----

class RecordingFade : public CustomZoomZoneFade {
 public:
  std::vector<float> applied;
  void SetAlpha() override { applied.push_back(alpha); }
};

TEST_F(ZoneObjectTest, ADesignerFadeRunsItsValueOverItsTime) {
  auto* fade = CreateWith<RecordingFade>("Fade");
  // Steps of 1/64 s over 1/16 s give exact quarters, so the lists can be compared without a
  // tolerance. The repeated last value is the final write after the ramp.
  fade->fadeSpeed = 0.0625f;  // four frames
  fade->FadeIn();
  RunFrames(6);
  EXPECT_THAT(fade->applied, ElementsAre(0, 0.25f, 0.5f, 0.75f, 1, 1));
  // Emptied so that the second list holds the fade-out alone.
  fade->applied.clear();
  fade->FadeOut();
  RunFrames(6);
  EXPECT_THAT(fade->applied, ElementsAre(1, 0.75f, 0.5f, 0.25f, 0, 0));
}

}  // namespace
}  // namespace level_testing
