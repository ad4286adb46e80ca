#include "engine/backend/sdl/sdl_painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/content/content_path.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/render/sprite.h"

namespace engine::sdl {

namespace {
constexpr uint64_t kTextKeptFrames = 300;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, SdlFonts* fonts) : renderer_(renderer), fonts_(fonts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  for (auto& [file, texture] : images_)
    if (texture) SDL_DestroyTexture(texture);
  for (auto& [key, text] : texts_)
    if (text.image.texture) SDL_DestroyTexture(text.image.texture);
}

SDL_Color SdlPainter::ToSdl(Color c) {
  auto byte = [](float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

SDL_Texture* SdlPainter::ImageOf(const Sprite& sprite) {
  if (sprite.image.empty()) return nullptr;
  auto it = images_.find(sprite.image);
  if (it != images_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  if (auto path = ResolveInside(Paths::contentFolder(), sprite.image, "sprite image")) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(*path, ec)) {
      Debug::LogWarning("Image file missing: " + sprite.image + " (sprite '" + sprite.name() + "'); drawn as a box");
    } else if (!(texture = IMG_LoadTexture(renderer_, path->string().c_str()))) {
      Debug::LogWarning("Image file " + sprite.image + " (sprite '" + sprite.name() + "') cannot be read (" +
                        IMG_GetError() + "); drawn as a box");
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
  }
  images_.emplace(sprite.image, texture);
  return texture;
}

SdlPainter::TextImage SdlPainter::TextOf(const Font* font, int pixelSize, const std::string& utf8) {
  if (!fonts_ || utf8.empty()) return {};
  auto key = std::make_tuple(fonts_->FileOf(font), pixelSize, utf8);
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    TextImage image;
    if (TTF_Font* f = fonts_->Get(font, pixelSize))
      if (SDL_Surface* surface = TTF_RenderUTF8_Blended(f, utf8.c_str(), SDL_Color{255, 255, 255, 255})) {
        image.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        image.width = surface->w;
        image.height = surface->h;
        SDL_FreeSurface(surface);
        if (image.texture) SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
      }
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
  points.push_back(points.front());
  SDL_RenderDrawLinesF(renderer_, points.data(), int(points.size()));
}

Vector2 SdlPainter::LabelSize(const std::string& text, int pixelSize) {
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
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextKeptFrames) {
      if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine::sdl
