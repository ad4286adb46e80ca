#pragma once

#include "engine/core/asset.h"

namespace engine {

// An off-screen colour target a camera can draw into (a value here; the window backend draws it).
class RenderTexture : public Asset {
  ENGINE_TYPE(RenderTexture, Asset)

 public:
  RenderTexture() = default;
  RenderTexture(int w, int h, int depthBits = 24, std::string colorFormat = "RGBA8")
      : width(w), height(h), depth(depthBits), format(std::move(colorFormat)) {}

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
