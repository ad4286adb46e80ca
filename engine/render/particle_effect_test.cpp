/*
 * Drives effects frame by frame and checks their state at the exact frames where it changes. The
 * fixture's frames last 1/64 of a second, and the durations are multiples of that, so the sums are
 * exact and the boundaries fall on whole frames.
 */
#include "engine/render/particle_effect.h"

#include <gtest/gtest.h>

#include "engine/core/scene_object.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

class ParticleEffectTest : public testing::EngineFixture {};

TEST_F(ParticleEffectTest, PlaysOnEnablingForItsDurationAndLifetimeThenReleasesItself) {
  // The object is created inactive so that the fields are set before enabling starts the effect.
  SceneObject* puff = scene().CreateInactiveObject("puff");
  auto* p = puff->AddComponent<ParticleEffect>();
  p->duration = 0.25f;
  p->lifetime = 0.25f;
  p->stopAction = ParticleStopAction::Destroy;
  Ref<SceneObject> alive(puff);
  puff->SetActive(true);
  EXPECT_TRUE(p->isPlaying());
  // 16 frames are 0.25 seconds, just the duration. Another 15 leave the afterglow one frame short
  // of the lifetime, and the single step after them ends it.
  RunFrames(16);
  EXPECT_FALSE(p->isEmitting());  // emission over, particles still out
  EXPECT_TRUE(p->isPlaying());
  RunFrames(15);
  EXPECT_TRUE(alive);
  Step();
  EXPECT_FALSE(alive);
}

TEST_F(ParticleEffectTest, LoopingPlaysOnStopEndsEmissionPauseHolds) {
  auto* p = CreateWith<ParticleEffect>("rain");
  p->loop = true;
  p->duration = 0.25f;
  p->lifetime = 0.125f;
  // 40 frames are 0.625 seconds: two full cycles of 0.25 and 0.125 into the third.
  RunFrames(40);
  EXPECT_TRUE(p->isEmitting());
  EXPECT_FLOAT_EQ(p->time(), 0.125f);
  p->Pause();
  RunFrames(4);
  EXPECT_FLOAT_EQ(p->time(), 0.125f);
  EXPECT_FALSE(p->isPlaying());
  p->Play();
  p->Stop();
  EXPECT_FALSE(p->isPlaying());
  EXPECT_TRUE(p->IsAlive());
  // 8 frames are 0.125 seconds, the whole lifetime left after Stop.
  RunFrames(8);
  EXPECT_FALSE(p->IsAlive());
  EXPECT_TRUE(p->isStopped());
  p->Play();
  EXPECT_TRUE(p->isPlaying());
  p->Stop(true);
  EXPECT_TRUE(p->isStopped());
}

}  // namespace
}  // namespace engine
