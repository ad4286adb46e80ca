/*
 * Runs fades on a small hierarchy, a lamp with a glow beneath it, and checks alphas, state and
 * activation. The fixture gives both renderers the same alpha and both directions a duration of
 * one second, so expected values follow directly from elapsed time. A frame lasts 1/64 s and the
 * call that starts a fade already takes one step. The tests cover complete and interrupted fades,
 * inactive objects, durations of zero or less, and renderers that are missing or destroyed.
 */
#include "presentation/kv_sprite_fader.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace {

using State = KvSpriteFader::State;

// `own` sits on the faded object and `glow` on its child, so comparing them shows whether children
// were included.
class KvSpriteFaderTest : public engine::testing::EngineFixture {
 protected:
  KvSpriteFaderTest() {
    Step();  // a frame behind the clocks: the first step of a fade advances by one frame
    lamp = Create("Lamp");
    own = lamp->AddComponent<engine::SpriteRenderer>();
    own->color = {0.2f, 0.4f, 0.6f, 0.4f};
    glow = Create("Glow", lamp)->AddComponent<engine::SpriteRenderer>();
    glow->color.a = 0.4f;
    fader = lamp->AddComponent<KvSpriteFader>();
    fader->fadeInDuration = 1;
    fader->fadeOutDuration = 1;
  }

  engine::SceneObject* lamp = nullptr;
  engine::SpriteRenderer* own = nullptr;
  engine::SpriteRenderer* glow = nullptr;
  KvSpriteFader* fader = nullptr;
};

TEST_F(KvSpriteFaderTest, AFadeOutFallsLinearlyToItsTargetThenDeactivatesAndIdles) {
  fader->disableAfterFadeOut = true;
  fader->FadeOut(true);
  EXPECT_EQ(fader->currentState, State::FadeOut);
  // 31 frames plus the call's own step make 32 steps, exactly 0.5 s, so 0.4 has fallen to 0.2.
  RunFor(0.5 - engine::testing::kFrame);  // half a second of fading, the call's step included
  EXPECT_NEAR(own->alpha(), 0.2f, 1e-4f);
  EXPECT_NEAR(glow->alpha(), 0.2f, 1e-4f);
  EXPECT_TRUE(lamp->activeSelf());
  RunFor(0.5);
  EXPECT_EQ(own->alpha(), 0);
  EXPECT_EQ(glow->alpha(), 0);
  EXPECT_TRUE(lamp->activeSelf());  // the end is seen at the next step
  // After 64 steps the elapsed time equals the duration but does not exceed it. The first of these
  // frames passes it and the second finishes the fade.
  RunFrames(2);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_EQ(fader->currentState, State::Idle);
  // Red, green and blue never change.
  EXPECT_EQ(own->color, (engine::Color{0.2f, 0.4f, 0.6f, 0}));
}

TEST_F(KvSpriteFaderTest, ANewFadeEndsTheRunningOneAndStartsFromItsOwnStart) {
  fader->FadeOut(true);
  RunFor(0.25);
  ASSERT_LT(own->alpha(), 0.4f);
  fader->FadeIn(false);  // from 0, not from where the fade-out stopped
  EXPECT_EQ(fader->currentState, State::FadeIn);
  // One step of a one-second fade from 0 gives 1/64, about 0.016. Continuing from the stopped
  // fade-out would give a far higher value.
  EXPECT_NEAR(own->alpha(), float(engine::testing::kFrame), 1e-5f);
  EXPECT_NEAR(glow->alpha(), float(engine::testing::kFrame), 1e-5f);
  RunFor(1.1);
  EXPECT_EQ(own->alpha(), 1);
  EXPECT_EQ(glow->alpha(), 1);
  EXPECT_EQ(fader->currentState, State::Idle);
  // Without fadeChildren only the own renderer fades.
  fader->fadeChildren = false;
  // Drops the list left by the earlier fades, since it is rebuilt only while `fadeChildren` is on.
  fader->children.clear();
  glow->color.a = 0.5f;
  fader->FadeOut(false);
  RunFor(1.1);
  EXPECT_EQ(own->alpha(), 0);
  EXPECT_EQ(glow->alpha(), 0.5f);
}

TEST_F(KvSpriteFaderTest, OnAnInactiveObjectTheFadeIsInstantOnlyWithFadeWhenInactive) {
  glow->color.a = 0.3f;
  own->color.a = 0.3f;
  // Deactivating the lamp makes the glow inactive in the hierarchy too, so whether it is collected
  // depends on `fadeInactiveChildren`.
  lamp->SetActive(false);
  fader->FadeIn(false);
  EXPECT_EQ(own->alpha(), 0.3f);
  // Without the flag the request changes neither the alpha nor the state.
  EXPECT_EQ(fader->currentState, State::Idle);

  fader->fadeWhenInactive = true;
  fader->FadeIn(false);
  EXPECT_EQ(own->alpha(), 1);
  EXPECT_EQ(glow->alpha(), 0.3f);  // inactive descendants are not collected

  fader->fadeInactiveChildren = true;
  fader->disableAfterFadeOut = true;
  fader->FadeOut(true);
  EXPECT_EQ(own->alpha(), 0);
  EXPECT_EQ(glow->alpha(), 0);
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(KvSpriteFaderTest, DisablingWithFadeWhenInactiveLandsAnInterruptedFadeOnItsTarget) {
  fader->fadeWhenInactive = true;
  fader->FadeIn(true);
  RunFor(0.25);
  // Disabling comes a quarter of the way through, and the fade-in still lands on 1 for both
  // renderers.
  lamp->SetActive(false);
  EXPECT_EQ(own->alpha(), 1);
  EXPECT_EQ(glow->alpha(), 1);
  EXPECT_EQ(fader->currentState, State::Idle);
  // Without the flag the fade just stops where it is.
  lamp->SetActive(true);
  fader->fadeWhenInactive = false;
  fader->FadeOut(true);
  RunFor(0.25);
  const float reached = own->alpha();
  lamp->SetActive(false);
  // Reactivating does not resume the routine. The state still reads FadeOut because the fade never
  // reached its end.
  lamp->SetActive(true);
  RunFor(0.5);
  EXPECT_EQ(own->alpha(), reached);
  EXPECT_EQ(fader->currentState, State::FadeOut);
}

TEST_F(KvSpriteFaderTest, ANonPositiveDurationSetsTheTargetInsideTheCallAndNeverWritesNaN) {
  for (float duration : {0.0f, -1.0f}) {
    SCOPED_TRACE(duration);
    // The previous pass deactivated the lamp, and with `fadeWhenInactive` off a fade on an
    // inactive object would do nothing.
    lamp->SetActive(true);
    own->color.a = 0.4f;
    fader->fadeOutDuration = duration;
    fader->disableAfterFadeOut = true;
    fader->FadeOut(true);
    EXPECT_EQ(own->alpha(), 0);
    EXPECT_EQ(glow->alpha(), 0);
    EXPECT_FALSE(lamp->activeSelf());
    EXPECT_EQ(fader->currentState, State::Idle);
  }
  lamp->SetActive(true);
  fader->fadeInDuration = 0;
  fader->SetSpriteAlpha(0.1f);  // falling uses the fade-in duration
  EXPECT_FLOAT_EQ(own->alpha(), 0.1f);
}

TEST_F(KvSpriteFaderTest, AFrameWithNoTimeLeavesTheAlphaWhereItIs) {
  // The first step has a delta of 0, so the blend fraction is 0 / 1 and the alpha stays at its
  // start of 0.6.
  RestartEngine();  // the clocks have no frame behind them: the call's step adds no time
  engine::SceneObject* o = Create("Dot");
  auto* r = o->AddComponent<engine::SpriteRenderer>();
  r->color.a = 0.6f;
  auto* f = o->AddComponent<KvSpriteFader>();
  f->fadeOutDuration = 1;
  f->FadeOut(true);
  EXPECT_FALSE(std::isnan(r->alpha()));
  EXPECT_FLOAT_EQ(r->alpha(), 0.6f);
  RunFor(1.1);
  EXPECT_EQ(r->alpha(), 0);
}

TEST_F(KvSpriteFaderTest, SetSpriteAlphaPairsTheDurationsTheOtherWayRound) {
  struct Case {
    float from, to, seconds;
  };
  // Two clearly different durations show which one was used: the rise from 0.2 to 0.8 takes 0.5 s
  // and the fall from 0.8 to 0.1 takes 2 s.
  fader->fadeInDuration = 2;
  fader->fadeOutDuration = 0.5f;
  for (Case c : {Case{0.2f, 0.8f, 0.5f}, Case{0.8f, 0.1f, 2}}) {
    SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.to);
    own->color.a = c.from;
    fader->SetSpriteAlpha(c.to);
    // Stops one step short of the target, counting the call's own step. The two frames that follow
    // reach it and go one step past.
    RunFor(c.seconds - 2 * engine::testing::kFrame);
    EXPECT_NE(own->alpha(), c.to);
    RunFor(2 * engine::testing::kFrame);
    EXPECT_FLOAT_EQ(own->alpha(), c.to);
    // The glow did not start at the same alpha as the lamp, yet both arrive together.
    EXPECT_FLOAT_EQ(glow->alpha(), c.to);
    EXPECT_EQ(fader->currentState, State::Idle);
    EXPECT_TRUE(lamp->activeSelf());
  }
}

TEST_F(KvSpriteFaderTest, ADestroyedChildIsSkippedAndNothingToFadeIsAnError) {
  auto* second = Create("Second", lamp)->AddComponent<engine::SpriteRenderer>();
  fader->FadeOut(false);
  RunFor(0.25);
  // The glow is removed while its entry is still in the running fade's list; the remaining child
  // must keep fading.
  engine::DestroyImmediate(&glow->gameObject());
  RunFor(1);
  EXPECT_EQ(own->alpha(), 0);
  EXPECT_EQ(second->alpha(), 0);
  EXPECT_EQ(log.ErrorCount(), 0);

  // Neither a renderer nor a child object, so preparation fails and logs the object's name.
  auto* bare = CreateWith<KvSpriteFader>("Bare");
  bare->FadeIn(true);
  EXPECT_EQ(log.Count("KV: KvSpriteFader doesn't have SpriteRenderer attached! - Bare"), 1);
  // A holder without a renderer of its own still fades its children.
  engine::SceneObject* holder = Create("Holder");
  auto* child = Create("Child", holder)->AddComponent<engine::SpriteRenderer>();
  auto* holderFader = holder->AddComponent<KvSpriteFader>();
  holderFader->fadeOutDuration = 0;
  holderFader->FadeOut(true);
  EXPECT_EQ(child->alpha(), 0);
  // Still the single error from the bare object: the holder's child was enough to let its fade go
  // ahead.
  EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
