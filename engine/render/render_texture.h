#pragma once

#include "engine/core/asset.h"

namespace engine {

// An off-screen colour target a camera can draw into (a value here; the window backend draws it).
class RenderTexture : public Asset {
  ENGINE_TYPE(RenderTexture, Asset)

 public:
  int width = 256;
  int height = 256;
  int depth = 24;
  int mipCount = 1;
  std::string format = "RGBA8";
  bool created = false;

  void Create() { created = true; }
  void Release() { created = false; }
};

}  // namespace engine
