#pragma once

#include <string>

#include "engine/core/asset.h"

namespace engine {

// A sound: its name (the asset's), its length in seconds and the file the window backend plays.
class AudioClip : public Asset {
  ENGINE_TYPE(AudioClip, Asset)

 public:
  AudioClip() = default;
  AudioClip(std::string name, float lengthSeconds) : Asset(std::move(name)), length(lengthSeconds) {}

  std::string file;  // inside the content folder
  float length = 0;  // seconds
};

}  // namespace engine
