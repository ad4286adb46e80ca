#pragma once

#include <cstdint>

#include "engine/core/scene_object.h"

// The digit display of the code locks, and how their codes break into digits.
//
// A digit display is a scene object whose children, in order, show the digits: child i shows
// digit i. Showing d activates child d and deactivates every other child; showing -1 (blank), or
// any value without a child, deactivates them all. What a display shows when its puzzle starts is
// the index of its first active child, or -1 when none is active:
//
//   "Display" ── "0"  "1"  "2" ... "9"      (one child per digit it can show, in digit order)
//
//   const int start = DigitDisplay::Shown(display);   // read once, before the first frame
//   DigitDisplay::Show(display, 7);                     // child 7 on, all others off
//   DigitDisplay::Show(display, DigitDisplay::kBlank);  // all off
//
// A display need not show digits: a row of markers (child d the marker of direction d) is a
// display too. Puzzles keep the digit they showed in their own records; nothing is read back from
// the children after the start.
//
// Digits of a code (a non-negative integer), the power of ten computed in single precision and
// truncated, as the locks have always done:
//   - by its decimal text (DigitOf(code, n)): the code has as many digits as its text; display n
//     expects -1 past the last one, so 0123 is the three-digit code 123 and leaves a fourth
//     display blank;
//   - in a fixed width (DigitOf(code, n, width)): the code written in exactly `width` digits,
//     leading zeros counted, so 42 in four cells reads 0, 0, 4, 2.
// A negative code is broken content: each of its positions reads kNoDigit, which no display
// shows, so it matches nothing.
class DigitDisplay {
 public:
  static constexpr int kBlank = -1;
  // What a position of a negative code reads.
  static constexpr int kNoDigit = -2;

  // Shows `digit` as above; nothing without a display.
  static void Show(engine::SceneObject* display, int digit);
  // The index of the first child that is active itself; -1 when none is (or without a display).
  static int Shown(const engine::SceneObject* display);

  // The number of characters of the code's decimal text.
  static int DigitCount(int64_t code);
  // The digit display `position` expects of `code` read by its decimal text; -1 past its digits.
  static int DigitOf(int64_t code, int position);
  // Digit `position` (0 the most significant) of `code` written in `width` digits.
  static int DigitOf(int64_t code, int position, int width);
  // 10 to the power `k` in single precision, truncated; 1 for k <= 0 and the largest 64-bit
  // power for k > 18 (any 64-bit code divided by it is 0 or a single digit).
  static int64_t PowerOfTen(int k);
};
