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
// are rasterised at the size they are drawn at, in steps of about a fifth (so a picture is
// never stretched up by more than that); each size is kept while it is drawn. Text textures and
// unused sizes of vector pictures are dropped a few seconds after their last use.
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
  // The raster size a vector picture of `size` pixels drawn at `drawn` pixels is made at: the
  // smallest step of 2^(1/4) times its size that covers the drawn size, at most 4096 a side.
  static std::pair<int, int> RasterSize(Vector2 size, Vector2 drawn);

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
  };
  std::map<std::tuple<std::string, int, int>, CachedRaster> rasters_;  // by file, width, height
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
