#pragma once

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/ui/font.h"

namespace engine::sdl {

// TrueType fonts through SDL2_ttf, and the font metrics text layout uses while the window is
// open (installed with FontMetrics::Install, so lines break where they are drawn).
//
// A Font asset's `file` is a font file inside the content folder; without one, or when it cannot
// be read (one log line per file), the text is set in DejaVu Sans (fonts-dejavu-core). Kerning
// is off: a line is as wide as the sum of its glyph advances, which is what layout counts.
class SdlFonts : public FontMetrics {
 public:
  // The system font every text falls back to.
  static constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Initialises SDL2_ttf and opens the default font; null (with a log line) when that fails.
  static std::shared_ptr<SdlFonts> Open(std::string defaultFile = kDefaultFontFile);
  ~SdlFonts() override;
  SdlFonts(const SdlFonts&) = delete;
  SdlFonts& operator=(const SdlFonts&) = delete;

  // The font of an asset (or the default one) at a pixel size (clamped to 4..512).
  TTF_Font* Get(const Font* font, int pixelSize) const;
  // The file the text of an asset is set in.
  const std::string& FileOf(const Font* font) const;

  float Advance(const Font* font, char32_t c, float size) const override;
  float LineHeight(const Font* font, float size) const override;

 private:
  explicit SdlFonts(std::string defaultFile) : defaultFile_(std::move(defaultFile)) {}

  // The measuring size: metrics are read at it and scaled.
  static constexpr int kReferenceSize = 64;

  std::string defaultFile_;
  mutable std::map<std::pair<std::string, int>, TTF_Font*> open_;
  mutable std::unordered_map<std::string, std::string> resolved_;  // asset file -> file used
  mutable std::map<std::pair<std::string, char32_t>, float> advances_;
  bool ttfStarted_ = false;
};

}  // namespace engine::sdl
