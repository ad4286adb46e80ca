/*
 * Switches a display's children so that at most one shows, and splits codes into digits by
 * dividing by powers of ten.
 */
#include "puzzles/code/digit_display.h"

#include <cmath>
#include <string>

void DigitDisplay::Show(engine::SceneObject* display, int digit) {
  if (!display) return;
  const auto& children = display->transform().children();
  for (int i = 0; i < int(children.size()); ++i) children[size_t(i)]->SetActive(i == digit);
}

int DigitDisplay::Shown(const engine::SceneObject* display) {
  if (!display) return kBlank;
  const auto& children = display->transform().children();
  for (int i = 0; i < int(children.size()); ++i)
    if (children[size_t(i)]->activeSelf()) return i;
  return kBlank;
}

int DigitDisplay::DigitCount(int64_t code) { return int(std::to_string(code).size()); }

int64_t DigitDisplay::PowerOfTen(int k) {
  if (k <= 0) return 1;
  if (k > 18) k = 18;
  // The cap above matters because 10 to the 19th exceeds the int64_t range.
  return static_cast<int64_t>(std::pow(10.0f, float(k)));
}

int DigitDisplay::DigitOf(int64_t code, int position) {
  if (code < 0) return kNoDigit;
  const int length = DigitCount(code);
  if (position < 0 || position >= length) return kBlank;
  // For 1234 and position 1 the divisor is 100: 1234 / 100 = 12, and 12 % 10 = 2.
  return int((code / PowerOfTen(length - 1 - position)) % 10);
}

int DigitDisplay::DigitOf(int64_t code, int position, int width) {
  if (code < 0) return kNoDigit;
  if (position < 0 || position >= width) return kBlank;
  const int k = width - 1 - position;
  // PowerOfTen stops at 18, so a 19-digit code would otherwise repeat its leading digit here.
  if (k > 18) return 0;  // beyond the digits of any 64-bit code
  return int((code / PowerOfTen(k)) % 10);
}
