#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"

namespace Audio {

// Makes the audio source on its object quieter the farther the object is from the main camera
// in the plane, the distance scaled by the camera's orthographic size + 4 (zooming out makes
// the source quieter).
class Fake3dAudioSource : public engine::Component {
  ENGINE_TYPE(Fake3dAudioSource, engine::Component)

 public:
  float mainVolume = 1;  // volume when near
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::Camera> camera;
  // Set at start when a main camera exists; nothing happens while it is false.
  bool enable3d = false;
  float closestDistance = 10;  // full volume below this scaled distance
  float maxDistance = 30;      // silent above this scaled distance

  void Start() override;
  void Update() override;

  // The volume at a scaled distance: a straight fall from `mainVolume` at `closestDistance` to
  // 0 at `maxDistance`.
  float VolumeAt(float scaledDistance) const;
};

}  // namespace Audio
