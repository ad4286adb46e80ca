/*
 * Tests the component on a small hand-made skeleton: the start at initialisation, the play call
 * made directly and by name, an unknown animation, and both fades frame by frame. Make builds an
 * active object around the shared data, and Play fills in the arguments that stay the same between
 * tests. The fade tests then advance the fixture's frames and compare the skeleton's alpha with
 * the step per frame.
 */
#include "presentation/custom_skeleton_animation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/data/json_value.h"
#include "engine/testing/engine_fixture.h"

namespace {

using ::testing::ElementsAre;

// A cat: an arm slot showing its hand; "wave" opens the hand from 0.5 s on.
class SkeletonControlsTest : public engine::testing::EngineFixture {
 protected:
  SkeletonControlsTest() {
    data.slots = {{"arm", "hand"}, {"tail", "tail"}};
    data.skins = {{"default", {{"arm", "hand", 15}, {"arm", "open", 30}, {"tail", "tail", 0}}},
                  {"winter", {{"arm", "hand", 5}}}};
    // The only key is at 0.5 s in "wave", so a start at 1.5 s is already past it and must show the
    // open hand.
    data.animations = {{"idle", 2, {}}, {"wave", 3, {{0.5f, "arm", "open"}}}};
  }
  // The fields are filled in while the object is inactive, because initialisation on activation
  // reads playOnAwake and the starting animation.
  CustomSkeletonAnimation* Make(const std::string& start = {}, bool playOnAwake = false) {
    engine::SceneObject* o = scene().CreateInactiveObject("Cat");
    auto* s = o->AddComponent<CustomSkeletonAnimation>();
    s->skeletonData = &data;
    s->animationName = start;
    s->playOnAwake = playOnAwake;
    o->SetActive(true);
    return s;
  }
  // The play call of the reactions with the options that matter here.
  void Play(CustomSkeletonAnimation* s, const std::string& name, float frame = 0, bool fadeIn = false,
            float fadeSpeed = 0.03f, float fadeOutAfter = 0, bool disableAfterFadeOut = false) {
    // The two literal false values are loop and playOnAwake. The skin "winter", the mask mode and
    // the time scale 2 are fixed here, and the tests look for them on the component.
    s->PlayCustomSpineAnimation(fadeIn, fadeSpeed, fadeOutAfter, frame, disableAfterFadeOut, false, false, name,
                                "winter", engine::SpriteMaskInteraction::VisibleInsideMask, 2);
  }
  float Alpha(CustomSkeletonAnimation* s) { return s->skeleton().color.a; }

  // Make stores the address of this member in each component, so it has to outlast the call.
  engine::SkeletonData data{"Cat"};
};

TEST_F(SkeletonControlsTest, TheStartingAnimationIsSetAtInitialisationOnlyWithPlayOnAwake) {
  EXPECT_EQ(Make("idle", false)->state().GetCurrent(0), nullptr);
  auto track = Make("idle", true)->state().GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->animationName, "idle");
}

TEST_F(SkeletonControlsTest, AStartFrameOfFortyFiveStartsOneAndAHalfSecondsInAndPosesAtOnce) {
  CustomSkeletonAnimation* s = Make();
  // Switched off first, so the active check below proves that the play call itself turns the
  // object on.
  s->gameObject().SetActive(false);
  Play(s, "wave", 45);
  EXPECT_TRUE(s->gameObject().activeSelf());
  auto track = s->state().GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->animationName, "wave");
  // 45 / 30 = 1.5; the time scale of 2 does not change the starting point.
  EXPECT_FLOAT_EQ(track->trackTime, 1.5f);
  EXPECT_FALSE(track->loop);
  EXPECT_EQ(s->skeleton().FindSlot("arm")->attachment()->name, "open");  // without an update
  EXPECT_EQ(s->timeScale, 2);
  EXPECT_EQ(s->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(s->initialSkinName, "winter");
  EXPECT_EQ(s->skeleton().skin(), "");  // the skin waits for the next initialisation
  EXPECT_FLOAT_EQ(Alpha(s), 1);
  EXPECT_FLOAT_EQ(s->AnimationLenght("wave"), 3);  // not divided by the time scale
  EXPECT_FLOAT_EQ(s->CurrentAnimationLenght(), 3);
}

// Content calls the play operation by name, with its arguments as authored values.
TEST_F(SkeletonControlsTest, ThePlayCallIsReachableByNameWithAuthoredArguments) {
  CustomSkeletonAnimation* s = Make();
  // The lookup takes the argument count as well as the name, so a parameter added to the play call
  // means changing the 11 and the list below.
  const engine::MethodInfo* play = s->GetType().FindMethod("PlayCustomSpineAnimation", 11);
  ASSERT_NE(play, nullptr);
  // The values follow the parameter order of the play call: no fade in, both fade numbers 0, frame
  // 45, no disabling, loop and playOnAwake on. The mask mode is given by its name and has to
  // arrive as the enum value.
  const std::optional<engine::Value> args =
      engine::ParseJson(R"([false, 0, 0, 45, false, true, true, "wave", "", "VisibleInsideMask", 2])");
  ASSERT_TRUE(args);
  const engine::MethodResult result = play->call(s, args->AsArray());
  ASSERT_FALSE(result.error) << result.error->ToString();
  auto track = s->state().GetCurrent(0);
  ASSERT_TRUE(track);
  EXPECT_EQ(track->animationName, "wave");
  EXPECT_FLOAT_EQ(track->trackTime, 1.5f);
  EXPECT_TRUE(track->loop);
  EXPECT_EQ(s->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask);
  EXPECT_EQ(s->timeScale, 2);
}

TEST_F(SkeletonControlsTest, AnUnknownAnimationLeavesTheSetupPoseAndStillShowsTheSkeleton) {
  CustomSkeletonAnimation* s = Make();
  Play(s, "wave", 45);
  // The first call leaves a track, an open hand and now a lowered alpha, so each of the checks
  // after the second call has something to see undone.
  s->skeleton().color.a = 0.3f;
  // The data has no "jump", so StartFromFrame returns after resetting the alpha and sets no track.
  Play(s, "jump");
  EXPECT_EQ(s->state().GetCurrent(0), nullptr);
  EXPECT_EQ(s->skeleton().FindSlot("arm")->attachment()->name, "hand");
  EXPECT_FLOAT_EQ(Alpha(s), 1);
  EXPECT_FLOAT_EQ(s->AnimationLenght("jump"), 0);
}

TEST_F(SkeletonControlsTest, AFadeInGainsItsSpeedEachFrameFromTheCallOn) {
  CustomSkeletonAnimation* s = Make();
  Play(s, "idle", 0, true, 0.1f);
  // Sampled before any frame passes: the routine has already taken its first step inside the call,
  // so the list starts at 0.1 and not at 0.
  std::vector<float> alphas{Alpha(s)};
  for (int i = 0; i < 10; ++i) {
    Step();
    alphas.push_back(Alpha(s));
  }
  // One sample from the call plus ten from the loop make 11. The alpha reaches 1 at index 9 and
  // must stay there at index 10.
  const std::vector<float> expected{0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1, 1};
  ASSERT_EQ(alphas.size(), expected.size());
  // Repeated adding of 0.1 gathers rounding error, hence the tolerance.
  for (size_t i = 0; i < alphas.size(); ++i) EXPECT_NEAR(alphas[i], expected[i], 1e-5f) << "frame " << i;
  EXPECT_FLOAT_EQ(alphas[9], 1);  // nine frames after the call
}

TEST_F(SkeletonControlsTest, AFadeOutWaitsItsTimeThenLosesItsSpeedEachFrame) {
  struct Case {
    float after;
    bool disable;
    bool fades, activeAfter;
  };
  // A delay of 0 starts no fade, so its disable flag has no effect and the object stays active.
  // The other two rows differ in the flag alone.
  for (const Case& c : {Case{0, true, false, true}, Case{0.5f, true, true, false}, Case{0.5f, false, true, true}}) {
    CustomSkeletonAnimation* s = Make();
    Play(s, "idle", 0, false, 0.25f, c.after, c.disable);
    // One frame short of the half second, so even the rows that fade must still be at full alpha.
    RunFor(0.5 - engine::testing::kFrame);
    EXPECT_FLOAT_EQ(Alpha(s), 1) << c.after;
    RunFrames(2);
    if (c.fades) {
      EXPECT_LT(Alpha(s), 1) << c.after;
    }
    // At 0.25 a frame the fade needs 1 / 0.25 = 4 steps, which these frames cover along with the
    // switch-off that follows.
    RunFrames(5);
    EXPECT_FLOAT_EQ(Alpha(s), c.fades ? 0 : 1) << c.after;
    EXPECT_EQ(s->gameObject().activeSelf(), c.activeAfter) << c.after << " " << c.disable;
  }
}

}  // namespace
