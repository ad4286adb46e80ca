/*
 * Checks how a source's volume follows its distance from the main camera, and what happens when
 * there is no such camera. The fixture builds a camera and an object that carries the sound; the
 * tests move them, step the engine and read the volume back. Distance is scaled by a factor that
 * grows with the camera's size, so the same offset sounds quieter once the view zooms out.
 */
#include "presentation/fake3d_audio_source.h"

#include <gtest/gtest.h>

#include "engine/testing/engine_fixture.h"

namespace {

class Fake3dAudioSourceTest : public engine::testing::EngineFixture {
 protected:
  engine::Camera* MakeCamera(float size) {
    engine::SceneObject* o = Create("Main Camera");
    o->SetTag(engine::Camera::kMainCameraTag);
    o->transform().SetPosition({0, 0, engine::Camera::kDefaultZ});
    auto* c = o->AddComponent<engine::Camera>();
    c->orthographicSize = size;
    return c;
  }
  // The starting volume of 0.9 differs from the main volume of 0.8, so a test can tell whether the
  // component has written to the source.
  Audio::Fake3dAudioSource* MakeSource(engine::Vector3 at) {
    engine::SceneObject* o = Create("Radio");
    o->transform().SetPosition(at);
    source = o->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    source->volume = 0.9f;
    auto* f = o->AddComponent<Audio::Fake3dAudioSource>();
    f->mainVolume = 0.8f;
    return f;
  }
  engine::AudioSource* source = nullptr;
};

TEST_F(Fake3dAudioSourceTest, TheVolumeFallsStraightFromTheClosestToTheFarthestScaledDistance) {
  engine::Camera* cam = MakeCamera(6.2f);  // factor 10.2
  // 0.5 units in the plane scale to 5.1, inside the full-volume distance of 10; the z of 3 does
  // not count.
  Audio::Fake3dAudioSource* f = MakeSource({0.5f, 0, 3});
  Step();
  EXPECT_TRUE(f->enable3d);
  EXPECT_EQ(f->camera.get(), cam);
  EXPECT_EQ(f->source.get(), source);
  EXPECT_FLOAT_EQ(source->volume, 0.8f);  // within 0.98 units: full

  f->transform().SetPosition({1.2f, 1.6f, 0});  // 2 units in the plane: d = 20.4
  Step();
  EXPECT_NEAR(source->volume, 0.8f * (1 - 10.4f / 20), 1e-5f);
  cam->orthographicSize = 8;  // zoomed out: d = 24, quieter
  Step();
  EXPECT_NEAR(source->volume, 0.8f * (1 - 14.0f / 20), 1e-5f);
  f->transform().SetPosition({3, 0, 0});  // beyond 2.94 units
  cam->orthographicSize = 6.2f;
  Step();
  EXPECT_EQ(source->volume, 0);

  // The edges themselves.
  EXPECT_FLOAT_EQ(f->VolumeAt(10), 0.8f);
  EXPECT_FLOAT_EQ(f->VolumeAt(30), 0);
  // With both distances at 10 the slope has no length: 10 still gives full volume and 10.5 is
  // already silent.
  f->maxDistance = f->closestDistance;
  EXPECT_FLOAT_EQ(f->VolumeAt(10), 0.8f);
  EXPECT_FLOAT_EQ(f->VolumeAt(10.5f), 0);
}

TEST_F(Fake3dAudioSourceTest, WithoutAMainCameraTheVolumeIsLeftAlone) {
  Audio::Fake3dAudioSource* f = MakeSource({5, 0, 0});
  RunFrames(3);
  EXPECT_FALSE(f->enable3d);
  EXPECT_FLOAT_EQ(source->volume, 0.9f);
}

}  // namespace
