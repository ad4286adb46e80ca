#pragma once

#include <SDL.h>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/sdl_painter.h"
#include "engine/render/render_order.h"
#include "engine/render/renderer.h"
#include "engine/ui/text_layout.h"

namespace engine {
class Camera;
class Canvas;
class Component;
class Graphic;
class Image;
class LineRenderer;
class RenderTexture;
class Scene;
class SceneObject;
class SpriteRenderer;
class Transform;
struct UiRect;
}  // namespace engine

namespace engine::sdl {

class SdlFonts;

// Where world points land in the pixels of a target (top-down): through an orthographic camera,
// or, for screen-space canvases, straight from screen pixels (bottom-up).
struct View {
  bool throughCamera = false;
  Vector3 position, right{1, 0, 0}, up{0, 1, 0};
  float halfWidth = 1, halfHeight = 1;
  float width = 1, height = 1;
  int cullingMask = -1;

  static View Of(const Camera& camera, float width, float height);
  static View ScreenPixels(float width, float height);
  Vector2 operator()(Vector3 world) const;
};

// Draws the scene as the engine models it, each frame.
//
// Cameras: base cameras in depth order, each followed by the overlays of its stack; the first base
// camera drawing to the screen clears it with its background colour. A camera with a target
// texture draws into it first; a sprite renderer whose material has that render texture as a
// texture shows it. Each camera draws the renderers and world-space canvases of the layers in its
// culling mask, by sorting layer, order in the layer, then depth (farther first), then scene order.
//
// Sprites draw their image tinted by the renderer's and the material's colour, mirrored by the
// flips; sliced stretches the picture over `size`, tiled repeats it. A sprite with no image file
// draws as a box filled with its colour (times the renderer's), outlined, with the object's name
// in it. Sprite masks cut the renderers that ask for it by the mask sprite's rectangle (visible
// inside any mask, or outside all of them). Line renderers draw their segments with the width and
// colour blended along the line. World texts (a text mesh beside a mesh renderer, rich world
// texts) draw among the sprites.
//
// UI: screen-space canvases over everything, in screen pixels, by sorting layer, order and scene
// order; inside a canvas in hierarchy order. Images (simple, sliced, tiled, filled), texts and rich
// texts (colour tags honoured, other tags dropped), outlines of texts; a rect mask or a scroll
// view's viewport clips what is under it; a control that is not interactable is greyed and a
// pressed one darkened.
class SdlSceneRenderer {
 public:
  SdlSceneRenderer(SDL_Renderer* renderer, SdlFonts* fonts);
  ~SdlSceneRenderer();
  SdlSceneRenderer(const SdlSceneRenderer&) = delete;
  SdlSceneRenderer& operator=(const SdlSceneRenderer&) = delete;

  // One frame into the renderer's current target of `width` x `height` pixels (not presented).
  void Draw(Scene& scene, int width, int height);

  // What a camera draws of the world, in drawing order.
  struct WorldItem {
    Component* component = nullptr;  // a renderer, a root world-space canvas or a world text
    SortKey key;
  };
  static std::vector<WorldItem> WorldItems(const Scene& scene, int cullingMask);
  // The screen-space canvases to draw (roots and those overriding the sorting), in order.
  static std::vector<Canvas*> ScreenCanvases(const Scene& scene);

  SdlPainter& painter() { return painter_; }

 private:
  using Quad = std::vector<Vector2>;

  void DrawCamera(const Scene& scene, const Camera& camera, float width, float height);
  void DrawWorld(const Scene& scene, const View& view);
  void DrawSprite(const SpriteRenderer& r, const View& view);
  void DrawLine(const LineRenderer& r, const View& view);
  void DrawSkeletonBox(const Renderer& r, const View& view);
  void DrawTextMesh(const Component& textMesh, const Renderer& r, const View& view);
  void DrawCanvas(const Canvas& canvas, const View& view);
  void DrawUiTree(const SceneObject& o, const SceneObject& unit, const View& view, std::optional<SDL_Rect> clip);
  void DrawGraphic(const Graphic& g, const View& view);
  void DrawImage(const Image& image, const View& view, Color color);

  // Draws a polygon given in a transform's local space, cut by the masks when asked to.
  void Shape(ClipPolygon polygon, SDL_Texture* texture, Color color, SpriteMaskInteraction masking);
  // A labelled box: filled, outlined, the label centred (left out when masked away or too small).
  void Box(const Quad& corners, Color fill, const std::string& label, SpriteMaskInteraction masking);
  // Lays a text out in a box of a transform's local space and draws it. `scale` is local units
  // per layout unit (1 for canvas texts).
  void DrawText(std::string_view text, TextGenerationSettings settings, const UiRect& box, float scale,
                const Transform& t, const View& view, Color color);

  void SetClip(const std::optional<SDL_Rect>& clip);
  SDL_Texture* TargetOf(const RenderTexture& texture);
  SDL_Texture* MaterialTexture(const Renderer& r);

  SdlPainter painter_;
  std::vector<Quad> masks_;  // the masks of the camera being drawn, in target pixels
  std::set<const SceneObject*> viewports_;  // objects that clip their children (scroll viewports)
  std::unordered_map<const RenderTexture*, SDL_Texture*> targets_;
  std::set<const RenderTexture*> drawnTargets_;
};

}  // namespace engine::sdl
