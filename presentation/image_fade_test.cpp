/*
 * Runs fades frame by frame and compares the image's alpha with the position on the shared
 * timeline. The fixture sets up an image and a half-second fade to full alpha; the tests
 * interrupt, finish, stop and shorten fades. A frame lasts 1/64 s, which a float holds exactly, so
 * frame counts can be worked out by hand. Starting a fade already performs its first step, so n
 * frames after the call n + 1 steps have run.
 */
#include "presentation/image_fade.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/registry.h"
#include "engine/testing/engine_fixture.h"
#include "engine/ui/image.h"

namespace {

using engine::testing::kFrame;

class ImageFadeTest : public engine::testing::EngineFixture {
 protected:
  ImageFadeTest() {
    RunFrames(1);  // a frame has passed: the fades step by whole frames of kFrame
    engine::SceneObject* o = Create("Panel");
    image = o->AddComponent<engine::Image>();
    image->color = {0.2f, 0.4f, 0.6f, 0};
    fade = o->AddComponent<ImageFade>();
    fade->secondsToFade = 0.5f;
    fade->maxAlpha = 255;
  }
  float alpha() const { return image->color.a; }

  engine::Image* image = nullptr;
  ImageFade* fade = nullptr;
};

// The fade-in makes 16 steps of 1/64 s and reaches 0.25 s. Going back, the fifteenth frame still
// writes the alpha for 1/64 s, about 0.03, and the sixteenth finds the timeline at 0 and ends the
// routine.
TEST_F(ImageFadeTest, AFadeOutThatInterruptsAFadeInHalfwayStartsAtHalfAlphaAndTakesHalfTheTime) {
  fade->FadeIn();
  RunFrames(15);  // the timeline has reached 0.25 s of 0.5 s
  EXPECT_FLOAT_EQ(fade->lerpValue, 0.25f);
  fade->FadeOut();
  EXPECT_FLOAT_EQ(alpha(), 0.5f);
  RunFrames(15);
  EXPECT_GT(alpha(), 0);
  EXPECT_TRUE(fade->tempCoroutine.running());
  RunFrames(1);  // 16 frames: 0.25 s
  EXPECT_EQ(alpha(), 0);
  EXPECT_FALSE(fade->tempCoroutine.running());
  // Red, green and blue never change.
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0}));
  EXPECT_EQ(fade->tempColor, image->color);
}

TEST_F(ImageFadeTest, AFadeInThatInterruptsAFadeOutContinuesFromTheAlphaReached) {
  // Puts the timeline at its end by hand, as if a fade-in had just finished.
  fade->lerpValue = 0.5f;
  fade->FadeOut();
  EXPECT_FLOAT_EQ(alpha(), 1);
  RunFrames(8);  // timeline at 0.5 - 9/64
  fade->FadeIn();
  EXPECT_FLOAT_EQ(alpha(), (0.5f - 9 * float(kFrame)) / 0.5f);
  // The timeline climbs from 23/64; the eighth frame writes the alpha for 31/64, about 0.97. The
  // ninth writes 1 and the tenth ends the routine, hence two more frames below.
  RunFrames(8);
  EXPECT_LT(alpha(), 1);
  RunFrames(2);
  EXPECT_FLOAT_EQ(alpha(), 1);
  EXPECT_FALSE(fade->tempCoroutine.running());
}

TEST_F(ImageFadeTest, AFullFadeInEndsExactlyAtTheMaximumAlpha) {
  struct Case {
    float maxAlpha, seconds;
  };
  // Neither 0.4 s nor 0.3 s is a whole number of frames, so the loop alone would not land on the
  // maximum. 127.5 gives a maximum alpha of 0.5.
  for (Case c : {Case{255, 0.4f}, Case{127.5f, 0.4f}, Case{200, 0.3f}}) {
    SCOPED_TRACE(::testing::Message() << "maxAlpha " << c.maxAlpha << " seconds " << c.seconds);
    fade->maxAlpha = c.maxAlpha;
    fade->secondsToFade = c.seconds;
    fade->lerpValue = 0;
    fade->FadeIn();
    RunFor(c.seconds + 2 * kFrame);
    EXPECT_FLOAT_EQ(alpha(), c.maxAlpha / 255);
    EXPECT_FLOAT_EQ(fade->GetMaxAlpha(), c.maxAlpha / 255);
    // Past the end of the timeline the fade out is capped at the maximum alpha.
    fade->FadeOut();
    EXPECT_FLOAT_EQ(alpha(), c.maxAlpha / 255);
    RunFor(c.seconds + 2 * kFrame);
    EXPECT_EQ(alpha(), 0);
  }
}

TEST_F(ImageFadeTest, AFadeOfNoLengthSetsItsTargetAtOnce) {
  fade->secondsToFade = 0;
  fade->FadeIn();
  EXPECT_EQ(alpha(), 1);
  // The routine returns before its first wait, so it is already over when the call comes back.
  EXPECT_FALSE(fade->tempCoroutine.running());
  fade->FadeOut();
  EXPECT_EQ(alpha(), 0);
  fade->lerpValue = 0.3f;  // a timeline left over from a longer fade
  fade->FadeIn();
  EXPECT_EQ(alpha(), 1);
  EXPECT_FALSE(std::isnan(alpha()));
}

TEST_F(ImageFadeTest, StoppingFreezesTheAlphaAndSettingItLeavesTheTimeline) {
  fade->FadeIn();
  RunFrames(10);
  const float reached = alpha();
  fade->StopFadeCorotuine();
  RunFrames(10);
  EXPECT_EQ(alpha(), reached);
  // The alpha set by hand does not move the position, so a later fade would continue from the
  // timeline and not from 0.9.
  const float timeline = fade->lerpValue;
  fade->SetImageAlpha(0.9f);
  EXPECT_EQ(image->color, (engine::Color{0.2f, 0.4f, 0.6f, 0.9f}));
  EXPECT_EQ(fade->lerpValue, timeline);
}

TEST_F(ImageFadeTest, DesignerWiredCallsReachTheFadeByName) {
  fade->gameObject().SendMessage("FadeIn");
  // Longer than the half-second fade, so no routine is left to overwrite the alpha set through the
  // method lookup below.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(alpha(), 1);
  const engine::MethodInfo* set = fade->GetType().FindMethod("SetImageAlpha", 1);
  ASSERT_NE(set, nullptr);
  set->call(fade, std::vector<engine::Value>{engine::Value(0.25f)});
  EXPECT_FLOAT_EQ(alpha(), 0.25f);
}

}  // namespace
