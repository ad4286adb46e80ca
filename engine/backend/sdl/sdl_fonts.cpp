/*
 * Opens, caches and measures TrueType fonts. FileOf settles which file an asset uses, Get opens
 * that file at a pixel size, and Advance and LineHeight read metrics at the reference size and
 * scale them, so measured widths grow in proportion to the text size. The caches are mutable
 * because these const methods fill them on demand, and failed lookups are stored as well.
 */
#include "engine/backend/sdl/sdl_fonts.h"

#include <algorithm>

#include "engine/content/content_path.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"

namespace engine::sdl {

std::shared_ptr<SdlFonts> SdlFonts::Open(std::string defaultFile) {
  if (TTF_Init() != 0) {  // counted: every instance quits once
    Debug::LogError(std::string("Fonts: SDL_ttf did not start (") + TTF_GetError() + "); texts are not drawn");
    return nullptr;
  }
  std::shared_ptr<SdlFonts> fonts(new SdlFonts(std::move(defaultFile)));
  fonts->ttfStarted_ = true;
  if (!fonts->Get(nullptr, kReferenceSize)) {
    Debug::LogError("Fonts: the default font " + fonts->defaultFile_ + " cannot be read (" + TTF_GetError() +
                    "); texts are not drawn (install fonts-dejavu-core)");
    return nullptr;
  }
  return fonts;
}

SdlFonts::~SdlFonts() {
  // Fonts have to be closed while SDL_ttf is still running, so TTF_Quit comes last.
  for (auto& [key, font] : open_)
    if (font) TTF_CloseFont(font);
  if (ttfStarted_) TTF_Quit();
}

const std::string& SdlFonts::FileOf(const Font* font) const {
  if (!font || font->file.empty()) return defaultFile_;
  auto it = resolved_.find(font->file);
  if (it != resolved_.end()) return it->second;
  std::string file = defaultFile_;
  if (auto path = ResolveInside(Paths::contentFolder(), font->file, "font file")) {
    // The probe only tells whether the file opens; Get opens it again at the wanted size. On
    // failure the default path is stored for this asset file, so the warning comes once.
    if (TTF_Font* probe = TTF_OpenFont(path->string().c_str(), kReferenceSize)) {
      TTF_CloseFont(probe);
      file = path->string();
    } else {
      Debug::LogWarning("Font file " + font->file + " (font '" + font->name() + "') cannot be read (" +
                        TTF_GetError() + "); set in the default font");
    }
  }
  // The returned reference outlives later insertions, since an unordered_map does not move its
  // elements when it grows.
  return resolved_.emplace(font->file, std::move(file)).first->second;
}

TTF_Font* SdlFonts::Get(const Font* font, int pixelSize) const {
  const int size = std::clamp(pixelSize, 4, 512);
  const std::string& file = FileOf(font);
  auto key = std::make_pair(file, size);
  auto it = open_.find(key);
  if (it != open_.end()) return it->second;
  // Zooming asks for many sizes; an unbounded set would keep every one open.
  if (open_.size() > 96) {
    // This closes fonts handed out earlier, so a caller must not keep a pointer from Get across
    // another call. Those at the reference size stay open for measuring.
    for (auto& [k, f] : open_)
      if (f && k.second != kReferenceSize) TTF_CloseFont(f);
    std::erase_if(open_, [](const auto& entry) { return entry.first.second != kReferenceSize; });
  }
  TTF_Font* f = TTF_OpenFont(file.c_str(), size);
  if (f) {
    TTF_SetFontKerning(f, 0);
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  open_.emplace(key, f);
  return f;
}

float SdlFonts::Advance(const Font* font, char32_t c, float size) const {
  if (FixedAdvanceMetrics::IsZeroWidth(c)) return 0;
  const std::string& file = FileOf(font);
  auto key = std::make_pair(file, c);
  auto it = advances_.find(key);
  if (it == advances_.end()) {
    // A glyph that cannot be measured counts as half the reference size, 32 of 64.
    float advance = kReferenceSize * 0.5f;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    if (TTF_Font* f = Get(font, kReferenceSize); f && TTF_GlyphMetrics32(f, uint32_t(c), &minx, &maxx, &miny, &maxy, &adv) == 0)
      advance = float(adv);
    it = advances_.emplace(key, advance).first;
  }
  // An advance of 40 at the reference size of 64 gives 10 for text of size 16.
  return it->second * size / kReferenceSize;
}

float SdlFonts::LineHeight(const Font* font, float size) const {
  TTF_Font* f = Get(font, kReferenceSize);
  // Without a font the line is 1.2 times the text size: 24 for size 20.
  const float skip = f ? float(TTF_FontLineSkip(f)) : kReferenceSize * 1.2f;
  return skip * size / kReferenceSize;
}

}  // namespace engine::sdl
