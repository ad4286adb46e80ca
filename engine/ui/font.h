#pragma once

#include <memory>
#include <string>

#include "engine/core/asset.h"

namespace engine {

class Font;

// Glyph measures for text layout, in canvas units at a font size. The headless engine uses
// FixedAdvanceMetrics; the window backend installs real font metrics.
class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  virtual float Advance(const Font* font, char32_t c, float size) const = 0;
  virtual float LineHeight(const Font* font, float size) const = 0;

  // The metrics in use; FixedAdvanceMetrics until a backend installs others.
  static const FontMetrics& Current();
  static void Install(std::shared_ptr<const FontMetrics> metrics);
};

// Every visible glyph advances by the font's `advance` times the size (half the size by
// default); combining marks and zero-width characters take no room. A line is the font's
// `lineHeight` times the size.
class FixedAdvanceMetrics : public FontMetrics {
 public:
  float Advance(const Font* font, char32_t c, float size) const override;
  float LineHeight(const Font* font, float size) const override;
  static bool IsZeroWidth(char32_t c);
};

// A font asset: its name and the file the window backend loads. The two numbers are the
// headless metrics (fractions of the font size).
class Font : public Asset {
  ENGINE_TYPE(Font, Asset)

 public:
  Font() = default;
  explicit Font(std::string name) : Asset(std::move(name)) {}

  std::string file;
  float advance = 0.5f;
  float lineHeight = 1.2f;
};

}  // namespace engine
