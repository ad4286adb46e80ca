/*
 * Keeps the font metrics in use behind one shared pointer and supplies the fixed-advance fallback.
 * Current hands out a reference into that pointer, so it can dangle after Install unless something
 * else still owns the old metrics.
 */
#include "engine/ui/font.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(Font) {
  t.Field("file", &Font::file);
  t.Field("advance", &Font::advance);
  t.Field("lineHeight", &Font::lineHeight);
}

namespace {
std::shared_ptr<const FontMetrics>& Installed() {
  // Created on the first call, so it is ready even for code that runs during static
  // initialisation.
  static std::shared_ptr<const FontMetrics> m = std::make_shared<FixedAdvanceMetrics>();
  return m;
}
}  // namespace

const FontMetrics& FontMetrics::Current() { return *Installed(); }
void FontMetrics::Install(std::shared_ptr<const FontMetrics> metrics) {
  // Installing null goes back to the fixed metrics, so Current always has an object to return.
  Installed() = metrics ? std::move(metrics) : std::make_shared<FixedAdvanceMetrics>();
}

bool FixedAdvanceMetrics::IsZeroWidth(char32_t c) {
  return (c >= 0x0300 && c <= 0x036F) ||  // combining diacritical marks
         (c >= 0x064B && c <= 0x065F) ||  // Arabic harakat
         c == 0x0670 || (c >= 0x06D6 && c <= 0x06ED) || (c >= 0x200B && c <= 0x200F) || c == 0xFEFF ||
         c == '\r';
}

float FixedAdvanceMetrics::Advance(const Font* font, char32_t c, float size) const {
  if (IsZeroWidth(c)) return 0;
  // Without a font, a size of 20 advances by 10.
  return size * (font ? font->advance : 0.5f);
}

float FixedAdvanceMetrics::LineHeight(const Font* font, float size) const {
  return size * (font ? font->lineHeight : 1.2f);
}

}  // namespace engine
