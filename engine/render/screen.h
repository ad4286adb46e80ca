#pragma once

#include "engine/core/math.h"

namespace engine {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

enum class ScreenOrientation { LandscapeLeft, LandscapeRight, Portrait, PortraitUpsideDown };

// The screen in pixels, set by the backend (tests set it explicitly). Origin bottom left.
class Screen {
 public:
  static int width();
  static int height();
  // Sets the size; the safe area follows it unless one was set explicitly afterwards.
  static void SetSize(int width, int height);
  static ScreenRect safeArea();
  static void SetSafeArea(ScreenRect area);
  static float dpi();
  static void SetDpi(float dpi);
  static ScreenOrientation orientation();
  static void SetOrientation(ScreenOrientation o);
  static bool isMobilePlatform();
  static void SetMobilePlatform(bool mobile);
  // Width over height.
  static float aspect() { return height() > 0 ? float(width()) / float(height()) : 1.0f; }
};

}  // namespace engine
