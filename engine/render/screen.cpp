/*
 * Keeps one set of screen values for the whole process, which the static setters write and the
 * getters read back. Nothing is checked or clamped on the way in.
 */
#include "engine/render/screen.h"

namespace engine {

namespace {
struct ScreenState {
  int width = 1920;
  int height = 1080;
  ScreenRect safe{0, 0, 1920, 1080};
  float dpi = 160;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool mobile = false;
};
ScreenState& S() {
  static ScreenState s;
  return s;
}
}  // namespace

int Screen::width() { return S().width; }
int Screen::height() { return S().height; }
void Screen::SetSize(int width, int height) {
  S().width = width;
  S().height = height;
  // Resizing overwrites any safe area set before, so SetSafeArea has to come after SetSize. For
  // example, SetSize(800, 600) makes it {0, 0, 800, 600}.
  S().safe = {0, 0, float(width), float(height)};
}
ScreenRect Screen::safeArea() { return S().safe; }
void Screen::SetSafeArea(ScreenRect area) { S().safe = area; }
float Screen::dpi() { return S().dpi; }
void Screen::SetDpi(float dpi) { S().dpi = dpi; }
ScreenOrientation Screen::orientation() { return S().orientation; }
void Screen::SetOrientation(ScreenOrientation o) { S().orientation = o; }
bool Screen::isMobilePlatform() { return S().mobile; }
void Screen::SetMobilePlatform(bool mobile) { S().mobile = mobile; }

}  // namespace engine
