/*
 * Draws polygons, outlines and labels through an SDL renderer and keeps the textures they need.
 * ImageOf loads ordinary pictures once by file and sends SVG files through SourceOf, which holds
 * their text, to VectorImageOf, which rasterises them per size step; TextOf does the like for
 * lines of text. Rasters and texts are stamped with frame_ when used, and EndFrame, due once a
 * frame, advances that count and drops old entries by it. The renderer is borrowed and must
 * outlive the painter, whose destructor destroys the textures.
 */
#include "engine/backend/sdl/sdl_painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/content/content_path.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/sprite.h"

namespace engine::sdl {

namespace {
// A text not drawn for this many frames is dropped.
constexpr uint64_t kKeptFrames = 300;
constexpr int kMaxRasterSide = 4096;
// Rasterised vector pictures are kept while they take no more than this many bytes of textures.
constexpr size_t kRasterBudget = size_t(256) << 20;
// Vector pictures are made from 1/64 to 16 times their own size.
constexpr int kMinStep = -6 * SdlPainter::kStepsPerOctave, kMaxStep = 4 * SdlPainter::kStepsPerOctave;

// Goes by the file's name alone, in any letter case, so "A.SVG" counts. The unsigned char
// parameter matters because tolower is undefined for negative values.
bool IsVector(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return ext == ".svg";
}

// The sprite's image file inside the content folder; nullopt (logged) when it is refused or missing.
std::optional<std::filesystem::path> ImagePath(const Sprite& sprite) {
  auto path = ResolveInside(Paths::contentFolder(), sprite.image, "sprite image");
  if (!path) return std::nullopt;
  // With an error code a file system failure counts as a missing file instead of throwing in the
  // middle of drawing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) {
    Debug::LogWarning("Image file missing: " + sprite.image + " (sprite '" + sprite.name() + "'); drawn as a box");
    return std::nullopt;
  }
  return path;
}

// Erases the entries of a texture cache not drawn for a while, with their textures.
template <class Cache, class TextureOf>
void DropUnused(Cache& cache, uint64_t frame, TextureOf textureOf) {
  for (auto it = cache.begin(); it != cache.end();) {
    // An entry last used exactly 300 frames ago stays and one of 301 goes. The unsigned difference
    // cannot wrap, as lastUsed is a copy of an earlier or equal frame_.
    if (frame - it->second.lastUsed > kKeptFrames) {
      if (SDL_Texture* texture = textureOf(it->second)) SDL_DestroyTexture(texture);
      it = cache.erase(it);
    } else {
      ++it;
    }
  }
}

void Unreadable(const Sprite& sprite, const std::string& why) {
  Debug::LogWarning("Image file " + sprite.image + " (sprite '" + sprite.name() + "') cannot be read (" + why +
                    "); drawn as a box");
}

// Elements of a vector picture's text: each "<" opening a tag ("</", "<!--" and "<?" open none).
size_t ElementCount(std::string_view svg) {
  size_t n = 0;
  // A plain text scan, not a parse: "<g><path/></g>" counts 2, and a tag inside a comment counts
  // as well.
  for (size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1))
    if (at + 1 < svg.size() && std::isalpha(static_cast<unsigned char>(svg[at + 1]))) ++n;
  return n;
}

// Why a vector picture of `size` bytes, `svg` when it was read, is too large to rasterise (its
// loader takes seconds over one), or empty.
std::string TooLarge(std::string_view svg, uintmax_t size) {
  // Size is judged before the text, so a caller can pass an empty `svg` for a file it did not
  // read.
  if (size > SdlPainter::kMaxVectorBytes)
    return std::to_string(size) + " bytes, more than " + std::to_string(SdlPainter::kMaxVectorBytes);
  if (const size_t n = ElementCount(svg); n > SdlPainter::kMaxVectorElements)
    return std::to_string(n) + " elements, more than " + std::to_string(SdlPainter::kMaxVectorElements);
  return {};
}
}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlFonts* fonts) : renderer_(renderer), fonts_(fonts) {
  // This mode governs outlines and untextured fills; textures carry a blend mode of their own, set
  // where they are made.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  for (auto& [file, texture] : images_)
    if (texture) SDL_DestroyTexture(texture);
  for (auto& [file, kept] : rasters_)
    for (auto& [step, raster] : kept)
      if (raster.texture) SDL_DestroyTexture(raster.texture);
  for (auto& [key, text] : texts_)
    if (text.image.texture) SDL_DestroyTexture(text.image.texture);
}

SDL_Color SdlPainter::ToSdl(Color c) {
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Texture* SdlPainter::ImageOf(const Sprite& sprite, Vector2 drawn) {
  if (sprite.image.empty()) return nullptr;
  if (IsVector(sprite.image)) return VectorImageOf(sprite, drawn);
  auto it = images_.find(sprite.image);
  if (it != images_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (auto path = ImagePath(sprite)) {
    if (!(texture = IMG_LoadTexture(renderer_, path->string().c_str())))
      Unreadable(sprite, IMG_GetError());
    else
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  // A null is stored too, so a file that failed is neither tried nor reported again.
  images_.emplace(sprite.image, texture);
  return texture;
}

int SdlPainter::NeededStep(Vector2 size, Vector2 drawn) {
  if (size.x <= 0 || size.y <= 0 || drawn.x <= 0 || drawn.y <= 0) return 0;
  // The larger ratio decides, so neither side is short of pixels. For a picture 100 wide, drawn at
  // 200 gives log2(2) x 4 - 0.5 = 3.5, rounded up to step 4; drawn at 109 gives just under 0 and
  // stays at step 0, while 110 needs step 1.
  const float scale = std::max(drawn.x / size.x, drawn.y / size.y);
  // Half a step under the drawn size still serves: a stretch of at most 9%.
  return std::clamp(int(std::ceil(std::log2(scale) * kStepsPerOctave - 0.5f)), kMinStep, kMaxStep);
}

int SdlPainter::MadeStep(int needed) {
  // Needs of -1 to -4 are made at step 0, -5 to -7 at -4, and -8 to -11 at -8. Each result
  // satisfies Covers for its need, which VectorImageOf relies on to find the raster again.
  if (needed >= 0) return needed;
  if (needed >= -kStepsPerOctave) return 0;
  return -((-needed) / kStepsPerOctave) * kStepsPerOctave;  // the octave at or above the need
}

std::pair<int, int> SdlPainter::RasterSize(Vector2 size, int step) {
  if (size.x <= 0 || size.y <= 0) return {0, 0};
  // The scale is capped by the longer side, which keeps the proportions: 1000 x 500 at step 4
  // becomes 2000 x 1000, but at step 16 the cap of 4.096 replaces 16 and gives 4096 x 2048. Taking
  // off 1e-3 before rounding up keeps float error from adding a pixel, and a very thin side still
  // gets 1.
  const float q = std::min(std::exp2(float(step) / kStepsPerOctave), float(kMaxRasterSide) / std::max(size.x, size.y));
  auto side = [&](float v) { return std::clamp(int(std::ceil(v * q - 1e-3f)), 1, kMaxRasterSide); };
  return {side(size.x), side(size.y)};
}

const std::optional<std::string>& SdlPainter::SourceOf(const Sprite& sprite) {
  auto it = sources_.find(sprite.image);
  if (it != sources_.end()) return it->second;
  std::optional<std::string> source;
  if (auto path = ImagePath(sprite)) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(*path, ec);
    std::string bytes;
    // The size is checked first so that an oversized file is never read into memory.
    if (!ec && size <= kMaxVectorBytes) {
      std::ifstream in(*path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      if (in) bytes = text.str();
    }
    // A failed size query leaves the reason empty and falls through to the unreadable case, as
    // does a file that could not be opened or is empty.
    const std::string why = ec ? std::string() : TooLarge(size > kMaxVectorBytes ? std::string_view() : bytes, size);
    if (!why.empty())
      Debug::LogWarning("Image file " + sprite.image + " (sprite '" + sprite.name() + "') is refused (" + why +
                        "); drawn as a box");
    else if (bytes.empty())
      Unreadable(sprite, "the file cannot be read");
    else
      source = std::move(bytes);
  }
  // Refusals are stored as nullopt, so the warning comes once. The returned reference outlasts
  // later insertions, as an unordered_map does not move its elements.
  return sources_.emplace(sprite.image, std::move(source)).first->second;
}

SDL_Texture* SdlPainter::VectorImageOf(const Sprite& sprite, Vector2 drawn) {
  const std::optional<std::string>& source = SourceOf(sprite);
  if (!source) return nullptr;
  const int needed = NeededStep(sprite.size, drawn);
  // By file and the picture's own size: sprites of one file at other sizes make rasters of their own.
  std::map<int, CachedRaster>& kept =
      rasters_[sprite.image + "@" + std::to_string(sprite.size.x) + "x" + std::to_string(sprite.size.y)];
  // The smallest kept step not below the need. If that one is too large to serve, the later ones
  // are larger still, so testing one is enough.
  auto it = kept.lower_bound(needed);
  if (it == kept.end() || !Covers(it->first, needed)) {
    const int step = MadeStep(needed);
    const auto [w, h] = RasterSize(sprite.size, step);
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Surface* surface = nullptr;
    // SDL reads straight from the stored text without copying it, so `source` must stay filled
    // until the picture is loaded. The loader leaves the stream open, hence the close here.
    if (SDL_RWops* rw = SDL_RWFromConstMem(source->data(), int(source->size()))) {
      surface = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
    if (surface) {
      texture = SDL_CreateTextureFromSurface(renderer_, surface);
      SDL_FreeSurface(surface);
    }
    if (!texture) {
      // Not a picture SDL2_image can draw: reported once, a box from then on.
      Unreadable(sprite, IMG_GetError());
      // Empties the very entry `source` refers to, so later calls for this file, at whatever size,
      // return at the top.
      sources_[sprite.image].reset();
      return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    ++rasterisations_;
    const size_t bytes = size_t(w) * size_t(h) * 4;
    rasterBytes_ += bytes;
    // The step cannot be present yet: it covers the need, so the lookup would have found it or a
    // nearer one. Were it present, emplace would keep the old entry and the new texture would be
    // lost.
    it = kept.emplace(step, CachedRaster{texture, frame_, bytes}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.texture;
}

SdlPainter::TextImage SdlPainter::TextOf(const Font* font, int pixelSize, const std::string& utf8) {
  if (!fonts_ || utf8.empty()) return {};
  auto key = std::make_tuple(fonts_->FileOf(font), pixelSize, utf8);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextImage image;
    if (TTF_Font* f = fonts_->Get(font, pixelSize))
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        // One white texture serves every colour, since Fill multiplies it by the vertex colour.
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        image.width = surface->w;
        image.height = surface->h;
        SDL_FreeSurface(surface);
        if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      }
    // A text that could not be rendered is kept as well, with a null texture, and is not tried
    // again until it has gone unused long enough to be dropped.
    it = texts_.emplace(std::move(key), CachedText{image, frame_}).first;
  }
  it->second.lastUsed = frame_;
  return it->second.image;
}

void SdlPainter::Fill(const ClipPolygon& polygon, SDL_Texture* texture, Color color) {
  if (polygon.size() < 3 || color.a <= 0) return;
  const SDL_Color c = ToSdl(color);
  vertices_.clear();
  indices_.clear();
  for (const ClipVertex& v : polygon) vertices_.push_back({{v.p.x, v.p.y}, c, {v.uv.x, v.uv.y}});
  // A fan needs a convex polygon: five corners give the triangles (0,1,2), (0,2,3) and (0,3,4).
  for (int i = 1; i + 1 < int(polygon.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
}

void SdlPainter::Fill(const std::vector<Vector2>& corners, const std::vector<Color>& colors) {
  if (corners.size() < 3 || colors.size() != corners.size()) return;
  vertices_.clear();
  indices_.clear();
  for (size_t i = 0; i < corners.size(); ++i)
    vertices_.push_back({{corners[i].x, corners[i].y}, ToSdl(colors[i]), {0, 0}});
  for (int i = 1; i + 1 < int(corners.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(), int(indices_.size()));
}

void SdlPainter::Outline(const std::vector<Vector2>& corners, Color color) {
  if (corners.size() < 2 || color.a <= 0) return;
  const SDL_Color c = ToSdl(color);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
  std::vector<SDL_FPoint> points;
  for (const Vector2& p : corners) points.push_back({p.x, p.y});
  // The first corner again closes the loop, so four corners make five points.
  points.push_back(points.front());
  SDL_RenderDrawLinesF(renderer_, points.data(), int(points.size()));
}

Vector2 SdlPainter::LabelSize(const std::string& text, int pixelSize) {
  // Measuring renders and caches the text, so a Label of the same text and size afterwards finds
  // it ready.
  const TextImage image = TextOf(nullptr, pixelSize, text);
  return {float(image.width), float(image.height)};
}

void SdlPainter::Label(const std::string& text, Vector2 topLeft, int pixelSize, Color color) {
  const TextImage image = TextOf(nullptr, pixelSize, text);
  if (!image.texture) return;
  const float w = float(image.width), h = float(image.height);
  Fill({{topLeft, {0, 0}}, {topLeft + Vector2{w, 0}, {1, 0}}, {topLeft + Vector2{w, h}, {1, 1}},
        {topLeft + Vector2{0, h}, {0, 1}}},
       image.texture, color);
}

void SdlPainter::EndFrame() {
  ++frame_;
  if (frame_ % 60 != 0) return;
  DropUnused(texts_, frame_, [](const CachedText& t) { return t.image.texture; });
  // Rasters stay (making one again is slow) until they pass the budget: then the ones drawn
  // longest ago go first.
  while (rasterBytes_ > kRasterBudget) {
    // Finds the least recently drawn raster over all files. frame_ has already advanced, so at 120
    // a raster stamped 119 was drawn in the frame just ended and is spared, while 118 may go.
    // `oldest` means something only once oldestFile is set.
    std::map<int, CachedRaster>* oldestFile = nullptr;
    std::map<int, CachedRaster>::iterator oldest;
    for (auto& [file, kept] : rasters_)
      for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->second.lastUsed + 1 < frame_ && (!oldestFile || it->second.lastUsed < oldest->second.lastUsed)) {
          oldestFile = &kept;
          oldest = it;
        }
    if (!oldestFile) break;  // all drawn in the last frame
    // The texture dies here, so a pointer from ImageOf must not be kept past EndFrame; asking
    // again rasterises the picture anew.
    if (oldest->second.texture) SDL_DestroyTexture(oldest->second.texture);
    rasterBytes_ -= oldest->second.bytes;
    oldestFile->erase(oldest);
  }
}

}  // namespace engine::sdl
