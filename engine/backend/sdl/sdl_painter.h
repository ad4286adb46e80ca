#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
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
// unreadable is reported once and the sprite draws as a box from then on. Text textures are
// kept while they are drawn and dropped a few seconds after their last use.
class SdlPainter {
 public:
  SdlPainter(SDL_Renderer* renderer, SdlFonts* fonts);
  ~SdlPainter();
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  SdlFonts* fonts() const { return fonts_; }

  // The picture of a sprite, or null when it has no image file (or the file cannot be read).
  SDL_Texture* ImageOf(const Sprite& sprite);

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

  // Once per frame: forgets text textures not drawn for a while.
  void EndFrame();

  static SDL_Color ToSdl(Color c);

 private:
  SDL_Renderer* renderer_;
  SdlFonts* fonts_;
  std::unordered_map<std::string, SDL_Texture*> images_;  // by file; null when unreadable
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
