/*
 * Registers the clip's file and length as fields under those names.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(AudioClip) {
  t.Field("file", &AudioClip::file);
  t.Field("length", &AudioClip::length);
}

}  // namespace engine
