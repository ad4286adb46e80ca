/*
 * Sets the volume of an audio source each frame from its scaled distance to the camera found in
 * Start.
 */
#include "presentation/fake3d_audio_source.h"

#include <cmath>

#include "engine/core/math.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace Audio {

void Fake3dAudioSource::Start() {
  source = GetComponent<engine::AudioSource>();
  // Without a main camera, enable3d keeps the value it had.
  if (engine::Camera* main = engine::Camera::main()) {
    camera = main;
    enable3d = true;
  }
}

float Fake3dAudioSource::VolumeAt(float d) const {
  if (d < closestDistance) return mainVolume;
  if (d > maxDistance) return 0;
  // A range of no width (authoring slip) falls straight from full to silent.
  if (maxDistance <= closestDistance) return d <= closestDistance ? mainVolume : 0;
  // With the default distances 10 and 30 and full volume 1, a distance of 15 gives 1 - 5 / 20 =
  // 0.75.
  return mainVolume * (1 - (d - closestDistance) / (maxDistance - closestDistance));
}

void Fake3dAudioSource::Update() {
  if (!enable3d) return;
  engine::Camera* cam = camera.get();
  engine::AudioSource* audio = source.get();
  // If either is gone, the source keeps its last volume.
  if (!cam || !audio) return;
  const engine::Vector3 from = cam->transform().position();
  const engine::Vector3 to = transform().position();
  const float dx = to.x - from.x, dy = to.y - from.y;
  // Depth is left out. At orthographic size 5, two units apart count as 2 * 9 = 18, which gives
  // 0.6 with the defaults.
  const float d = std::sqrt(dx * dx + dy * dy) * (cam->orthographicSize + 4);
  audio->volume = VolumeAt(d);
}

}  // namespace Audio

ENGINE_REGISTER_TYPE(Audio::Fake3dAudioSource) {
  using Self = Audio::Fake3dAudioSource;
  t.Field("mainVolume", &Self::mainVolume);
  t.Field("source", &Self::source);
  t.Field("camera", &Self::camera);
  t.Field("enable3d", &Self::enable3d);
  t.Field("closestDistance", &Self::closestDistance);
  t.Field("maxDistance", &Self::maxDistance);
}
