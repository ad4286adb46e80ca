#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/backend/sdl/convex_clip.h"
#include "engine/core/math.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace engine::sdl {

class SdlFonts;

// Drawing primitives on an SDL renderer, in its pixels (top-down): filled and textured polygons,
// outlines, and the caches of image and text textures.
//
// Images are read once from the content folder through SDL2_image; a file that is missing or
// unreadable is reported once and the sprite draws as a box from then on. Vector pictures (SVG)
// are rasterised for the size they are drawn at, in steps of 2^(1/4) of their own size: at the
// step of the drawn size when drawn larger than their own size (stretched by at most 9%), at
// their own size when drawn down to half of it, and at a whole octave (a half, a quarter, ...)
// when smaller. A size already made that is at most twice the one needed serves, so a picture
// that grows or shrinks (a close-up opening) is rasterised a few times, not every frame. Each
// size of a file is made once and kept for the run, unless the kept sizes pass a budget of
// texture memory (the ones drawn longest ago go first). A vector picture over kMaxVectorBytes or
// kMaxVectorElements is refused with a warning and draws as a box (its loader would take seconds).
// Text textures are dropped a few seconds after their last use.
class SdlPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, SdlFonts* fonts);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SdlFonts* fonts() const { return fonts_; }

  // The picture of a sprite drawn `drawn` pixels wide and high (zero: at the sprite's own
  // `size`), or null when it has no image file (or the file cannot be read).
  SDL_Texture* ImageOf(const Sprite& sprite, Vector2 drawn = {});
  // Rasterising steps of vector pictures: step k is 2^(k/4) times the picture's own size.
  static constexpr int kStepsPerOctave = 4;
  // The largest vector picture rasterised, in bytes of its file and in elements.
  static constexpr size_t kMaxVectorBytes = 256 * 1024;
  static constexpr size_t kMaxVectorElements = 2000;
  // Vector pictures rasterised so far (tests).
  int rasterisations() const { return rasterisations_; }
  // The step a picture of `size` pixels drawn at `drawn` pixels needs (0 when either is unknown).
  static int NeededStep(Vector2 size, Vector2 drawn);
  // The step made for a need that no kept size covers.
  static int MadeStep(int needed);
  // Whether a size kept at step `kept` serves a need: the same or up to twice as large.
  static bool Covers(int kept, int needed) { return kept >= needed && kept <= needed + kStepsPerOctave; }
  // Pixel size of a step, at most 4096 a side; {0, 0} for a picture without a size.
  static std::pair<int, int> RasterSize(Vector2 size, int step);

  struct TextImage {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  // A line of text in white (tinted when drawn); empty for empty text or without fonts.
  TextImage TextOf(const Font* font, int pixelSize, const std::string& utf8);

  // A convex polygon (a fan from its first corner), textured when a texture is given.
  void Fill(const ClipPolygon& polygon, SDL_Texture* texture, Color color);
  // An untextured convex polygon with a colour per corner, blended across it.
  void Fill(const std::vector<Vector2>& corners, const std::vector<Color>& colors);
  // The edges of a polygon, one pixel wide.
  void Outline(const std::vector<Vector2>& corners, Color color);
  // A line of text with its top left corner at a point, unturned.
  void Label(const std::string& text, Vector2 topLeft, int pixelSize, Color color);
  // Width and height in pixels of a line of default-font text.
  Vector2 LabelSize(const std::string& text, int pixelSize);

  // Once per frame: forgets text textures and sizes of vector pictures not drawn for a while.
  void EndFrame();

  static SDL_Color ToSdl(Color c);

 private:
  SDL_Renderer* renderer_;
  SdlFonts* fonts_;
  // The file's bytes, read on first use; nullopt when missing or unreadable.
  const std::optional<std::string>& SourceOf(const Sprite& sprite);
  SDL_Texture* VectorImageOf(const Sprite& sprite, Vector2 drawn);

  std::unordered_map<std::string, SDL_Texture*> images_;  // raster pictures by file; null when unreadable
  std::unordered_map<std::string, std::optional<std::string>> sources_;  // vector pictures' files
  struct CachedRaster {
    SDL_Texture* texture = nullptr;  // null when the picture did not rasterise
    uint64_t lastUsed = 0;
    size_t bytes = 0;
  };
  std::map<std::string, std::map<int, CachedRaster>> rasters_;  // by file and own size, then step
  size_t rasterBytes_ = 0;
  int rasterisations_ = 0;
  struct CachedText {
    TextImage image;
    uint64_t lastUsed = 0;
  };
  std::map<std::tuple<std::string, int, std::string>, CachedText> texts_;
  uint64_t frame_ = 0;
  std::vector<SDL_Vertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine::sdl
