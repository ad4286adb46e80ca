/*
 * Draws a scene through SDL, one frame per call of Draw. Cameras with a render texture go first,
 * then the window's cameras, then the overlay canvases on top. A View turns world points into
 * pixels; DrawWorld sorts what a camera can see and hands each item to the draw method for its
 * type. These methods work out shapes in local units, project them through the transform and the
 * View, and pass the result to painter_. The lists of masks, finished targets and scroll viewports
 * are members refilled during the frame, so the drawing steps rely on the collecting steps before
 * them.
 */
#include "engine/backend/sdl/sdl_scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/backend/sdl/sdl_fonts.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_texture.h"
#include "engine/render/skeleton_animation.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "engine/ui/ui_system.h"

namespace engine::sdl {

namespace {

constexpr float kTextMeshUnitsPerPoint = 0.1f;   // world units per font unit of a text mesh
constexpr float kWorldTextUnitsPerPoint = 0.1f;  // world units per font unit of a rich world text
// Stands in for a text mesh's font size when that is zero or less.
constexpr int kTextMeshDefaultSize = 13;
// Limit for one tiled sprite or image. Above it the picture is stretched once over the whole area,
// which bounds the number of fills per item.
constexpr int kMaxTiles = 4096;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The & 31 keeps the shift within the 32 bits of the mask, so layer 33 tests the same bit as layer
// 1.
bool InLayers(const SceneObject& o, int mask) { return (mask & (1 << (o.layer() & 31))) != 0; }

// A name the settings don't know sorts as layer 0.
int LayerIndex(const Scene& scene, const std::string& name) {
  return scene.engine().settings().SortingLayerIndex(name).value_or(0);
}

// The corners of a local rectangle in a transform's space, projected: lower left, upper left,
// upper right, lower right.
std::vector<Vector2> Project(const Transform& t, const View& view, float x0, float y0, float x1, float y1) {
  // All four corners are projected, not just two, because a rotated transform turns the rectangle
  // into a general quad. Callers index the result by this order.
  return {view(t.TransformPoint({x0, y0, 0})), view(t.TransformPoint({x0, y1, 0})),
          view(t.TransformPoint({x1, y1, 0})), view(t.TransformPoint({x1, y0, 0}))};
}

ClipPolygon Textured(const std::vector<Vector2>& corners, float u0, float v0, float u1, float v1) {
  // Corners lower left, upper left, upper right, lower right; v runs down the picture.
  return {{corners[0], {u0, v1}}, {corners[1], {u0, v0}}, {corners[2], {u1, v0}}, {corners[3], {u1, v1}}};
}

// Width and height in pixels of a projected rectangle (corners as Project gives them).
Vector2 PixelSize(const std::vector<Vector2>& corners) {
  // Lengths are taken along the quad's edges, so a rotated rectangle keeps its true size instead
  // of that of its bounding box.
  return {(corners[3] - corners[0]).magnitude(), (corners[1] - corners[0]).magnitude()};
}

// Tests on which side of each edge the point lies, by the sign of the cross product. Either
// winding works, which matters because a mirrored transform reverses the corner order.
bool PointInConvex(Vector2 p, const std::vector<Vector2>& poly) {
  float sign = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float c = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    // A point in line with an edge gives no side, so the other edges decide and points on the
    // border count as inside.
    if (c == 0) continue;
    if (sign == 0) sign = c;
    else if ((c > 0) != (sign > 0)) return false;
  }
  return true;
}

// No clip means unlimited, so the result is then b itself. Rectangles that don't meet give an
// empty rectangle and not nullopt, which would lift the clip altogether.
std::optional<SDL_Rect> Intersect(const std::optional<SDL_Rect>& a, const SDL_Rect& b) {
  if (!a) return b;
  SDL_Rect out;
  if (!SDL_IntersectRect(&*a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
  return out;
}

// Reads pts[0] first, so the list must hold at least one point.
SDL_Rect BoundsOf(const std::vector<Vector2>& pts) {
  float x0 = pts[0].x, x1 = pts[0].x, y0 = pts[0].y, y1 = pts[0].y;
  for (const Vector2& p : pts) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  // Rounds outwards so that partly covered pixels stay in: x from 10.2 to 20.1 gives a left edge
  // of 10 and a width of 11.
  const int ix = int(std::floor(x0)), iy = int(std::floor(y0));
  return {ix, iy, int(std::ceil(x1)) - ix, int(std::ceil(y1)) - iy};
}

// Accepts a lower-case colour name, #RRGGBB or #RRGGBBAA, optionally in quotes; other names and
// lengths give nullopt.
std::optional<Color> ParseColor(std::string_view v) {
  // Drops the first and last character when the value starts with a quote. A lone quote becomes an
  // empty string, which the length test below rejects.
  if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() >= 2 ? v.size() - 2 : 0);
  static const std::pair<std::string_view, Color> named[] = {
      {"white", {1, 1, 1, 1}},     {"black", {0, 0, 0, 1}},  {"red", {1, 0, 0, 1}},
      {"green", {0, 0.5f, 0, 1}},  {"blue", {0, 0, 1, 1}},   {"yellow", {1, 0.92f, 0.016f, 1}},
      {"orange", {1, 0.65f, 0, 1}}, {"purple", {0.5f, 0, 0.5f, 1}}, {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}}, {"magenta", {1, 0, 1, 1}}};
  for (const auto& [name, c] : named)
    if (v == name) return c;
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v.front() != '#') return std::nullopt;
  // Alpha starts at 1 and keeps that value when only six digits are given.
  float channels[4] = {1, 1, 1, 1};
  // Seven characters give three rounds and nine give four, so the index stays within channels.
  for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
    char* end = nullptr;
    const std::string hex(v.substr(1 + i * 2, 2));
    const long value = std::strtol(hex.c_str(), &end, 16);
    // strtol stops at the first character that is not a hex digit, so anything left over rejects
    // the whole colour.
    if (*end) return std::nullopt;
    channels[i] = float(value) / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// A line of text cut into runs of one colour, markup removed.
std::vector<std::pair<std::string, Color>> Runs(std::string_view line, bool rich, Color base) {
  std::vector<std::pair<std::string, Color>> runs;
  // The bottom entry is the base colour. The closing tag pops only while more than one entry is
  // left, so back() has a value even with surplus closing tags.
  std::vector<Color> stack{base};
  std::string current;
  // Ends the current run in the colour now on top, so it has to be called before the stack is
  // pushed or popped.
  auto flush = [&] {
    if (!current.empty()) runs.emplace_back(std::move(current), stack.back());
    current.clear();
  };
  for (size_t i = 0; i < line.size();) {
    if (rich)
      if (size_t n = TextLayout::TagLength(line, i)) {
        // The tag text includes its angle brackets.
        const std::string_view tag = line.substr(i, n);
        if (tag.starts_with("<color=")) {
          flush();
          // Cuts off the seven characters of "<color=" and the closing ">": a 15-character
          // "<color=#ff0000>" leaves "#ff0000". An unreadable colour pushes the current one again,
          // so its closing tag still has an entry to pop.
          Color c = ParseColor(tag.substr(7, tag.size() - 8)).value_or(stack.back());
          // Tag colours fade with the whole text: an opaque red in a text of alpha 0.5 is drawn at
          // 0.5.
          c.a *= base.a;
          stack.push_back(c);
        } else if (tag == "</color>" && stack.size() > 1) {
          flush();
          stack.pop_back();
        }
        // Tags that don't concern colour are skipped too, so they neither show as characters nor
        // split a run.
        i += n;
        continue;
      }
    current += line[i++];
  }
  flush();
  return runs;
}

// Brightness as the eye weighs it, with alpha left out. The weights add up to 1, so white gives 1
// and black 0.
float Luminance(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// ---- views ----

View View::Of(const Camera& camera, float width, float height) {
  // Builds an orthographic view from the camera's position and its right and up axes. Depth
  // doesn't change where a point lands.
  View v;
  v.throughCamera = true;
  const Transform& t = camera.transform();
  v.position = t.position();
  v.right = t.right();
  v.up = t.up();
  v.halfHeight = camera.orthographicSize;
  // orthographicSize is half the visible height, and the half width follows from the aspect: size
  // 5 on 800 by 400 pixels shows 10 units to each side. A height of zero counts as square.
  v.halfWidth = camera.orthographicSize * (height > 0 ? width / height : 1);
  v.width = width;
  v.height = height;
  v.cullingMask = camera.cullingMask;
  return v;
}

// Sets the size alone, for canvases whose world coordinates already are pixels counted from the
// lower left corner.
View View::ScreenPixels(float width, float height) {
  View v;
  v.width = width;
  v.height = height;
  return v;
}

Vector2 View::operator()(Vector3 world) const {
  // SDL counts y downwards from the top, hence the flip: at height 600, a y of 100 becomes 500.
  if (!throughCamera) return {world.x, height - world.y};
  // The offset from the camera is measured along its axes and scaled to 0..1 across the view. With
  // a half width of 10 and 800 pixels, a point 5 units to the right gives 5 / 20 + 0.5 = 0.75, or
  // pixel 600. A zero half size puts everything in the middle instead of dividing by zero.
  const Vector3 d = world - position;
  const float x = halfWidth != 0 ? Vector3::Dot(d, right) / (2 * halfWidth) + 0.5f : 0.5f;
  const float y = halfHeight != 0 ? Vector3::Dot(d, up) / (2 * halfHeight) + 0.5f : 0.5f;
  return {x * width, (1 - y) * height};
}

// ---- collecting ----

std::vector<SdlSceneRenderer::WorldItem> SdlSceneRenderer::WorldItems(const Scene& scene, int cullingMask) {
  // Gathers sprites, lines, skeletons, text meshes, world canvases and world texts into one list,
  // so that they can cover each other by sort key regardless of type.
  std::vector<WorldItem> items;
  scene.ForEachObject(false, [&](SceneObject& o) {
    if (!InLayers(o, cullingMask)) return;
    for (Component* c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* r = dynamic_cast<Renderer*>(c)) {
        // Other renderers are left out. A mesh renderer counts only when its object also has a
        // TextMesh, because that text is what gets drawn for it.
        if (dynamic_cast<SpriteRenderer*>(r) || dynamic_cast<LineRenderer*>(r) || dynamic_cast<SkeletonAnimation*>(r) ||
            (dynamic_cast<MeshRenderer*>(r) && o.GetComponent<TextMesh>()))
          items.push_back({r, SortKey::Of(*r)});
      } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
        // A nested canvas without its own sorting is drawn within its parent's tree by DrawUiTree,
        // so listing it here would draw it twice.
        if (!canvas->isRootCanvas() && !canvas->overrideSorting) continue;
        if (const_cast<Canvas*>(canvas)->rootCanvas().renderMode != CanvasRenderMode::WorldSpace) continue;
        Canvas& sorting = canvas->sortingCanvas();
        // Layer and order come from the canvas that governs sorting, while the depth is this
        // canvas's own.
        items.push_back({canvas, {LayerIndex(scene, sorting.sortingLayerName), sorting.sortingOrder,
                                  canvas->transform().position().z}});
      } else if (auto* text = dynamic_cast<RichWorldText*>(c)) {
        // World texts get an entry of their own because DrawUiTree passes over them.
        items.push_back({text, {LayerIndex(scene, text->sortingLayerName), text->sortingOrder,
                                text->transform().position().z}});
      }
    }
  });
  // The sort must be stable: items with equal keys keep the order of the scene walk and don't swap
  // places from frame to frame.
  std::stable_sort(items.begin(), items.end(),
                   [](const WorldItem& a, const WorldItem& b) { return SortKey::DrawsBefore(a.key, b.key); });
  return items;
}

// The overlay counterpart of WorldItems, with the same rule for nested canvases. Depth plays no
// part in the order, just layer and then sorting order.
std::vector<Canvas*> SdlSceneRenderer::ScreenCanvases(const Scene& scene) {
  struct Entry {
    int layer, order;
    Canvas* canvas;
  };
  std::vector<Entry> entries;
  scene.ForEachObject(false, [&](SceneObject& o) {
    for (Canvas* c : o.GetComponents<Canvas>()) {
      if (!c->enabled() || (!c->isRootCanvas() && !c->overrideSorting)) continue;
      if (c->rootCanvas().renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
      Canvas& sorting = c->sortingCanvas();
      entries.push_back({LayerIndex(scene, sorting.sortingLayerName), sorting.sortingOrder, c});
    }
  });
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  std::vector<Canvas*> out;
  for (const Entry& e : entries) out.push_back(e.canvas);
  return out;
}

// ---- the frame ----

SdlSceneRenderer::SdlSceneRenderer(SDL_Renderer* renderer, SdlFonts* fonts) : painter_(renderer, fonts) {}

// SDL frees a renderer's textures along with the renderer, so this object must be destroyed while
// the SDL_Renderer still exists. An entry is null where creating its texture failed.
SdlSceneRenderer::~SdlSceneRenderer() {
  for (auto& [rt, texture] : targets_)
    if (texture) SDL_DestroyTexture(texture);
}

// Returns the texture cached for rt, creating it on first use and again when the clamped size
// changes. The result is null if SDL can't create it.
SDL_Texture* SdlSceneRenderer::TargetOf(const RenderTexture& rt) {
  const int w = std::clamp(rt.width, 1, 8192), h = std::clamp(rt.height, 1, 8192);
  // A reference into the map, so the assignments below update the cache itself.
  SDL_Texture*& texture = targets_[&rt];
  int tw = 0, th = 0;
  if (texture && (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0 || tw != w || th != h)) {
    SDL_DestroyTexture(texture);
    texture = nullptr;
  }
  if (!texture) {
    texture = SDL_CreateTexture(painter_.renderer(), SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // Lets the alpha of the finished picture count when it is drawn onto something else.
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  return texture;
}

SDL_Texture* SdlSceneRenderer::MaterialTexture(const Renderer& r) {
  // Accepts a render texture only if a camera has filled it this frame. Otherwise the result is
  // null and DrawSprite falls back to the sprite's own image.
  const Material* m = r.sharedMaterial.get();
  if (!m) return nullptr;
  for (const auto& t : m->textures)
    if (auto* rt = dynamic_cast<const RenderTexture*>(t.value.get()); rt && drawnTargets_.count(rt))
      return targets_[rt];
  return nullptr;
}

void SdlSceneRenderer::Draw(Scene& scene, int width, int height) {
  SDL_Renderer* sdl = painter_.renderer();
  // DrawUiTree looks these objects up to clip a scroll view's content. A scroll view without a
  // viewport clips at its own object.
  viewports_.clear();
  for (ScrollView* sv : scene.FindObjectsOfType<ScrollView>())
    viewports_.insert(sv->viewport ? &sv->viewport->gameObject() : &sv->gameObject());

  const std::vector<Camera*> cameras = Camera::allCameras();
  drawnTargets_.clear();
  for (Camera* c : cameras) {
    // Overlay cameras are passed over here and in the loop below, as DrawCamera draws them through
    // the stack of their base camera.
    if (c->renderType != CameraRenderType::Base || !c->targetTexture) continue;
    const RenderTexture& rt = *c->targetTexture;
    SDL_Texture* target = TargetOf(rt);
    // A target that can't be made or selected is skipped and stays out of drawnTargets_, so no
    // material uses it.
    if (!target || SDL_SetRenderTarget(sdl, target) != 0) continue;
    const SDL_Color bg = SdlPainter::ToSdl(c->backgroundColor);
    SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, bg.a);
    SDL_RenderClear(sdl);
    DrawCamera(scene, *c, float(rt.width), float(rt.height));
    // Entered only after the camera has drawn. A sprite showing this target during its first pass
    // thus uses its own image instead of reading the texture being written. Among target cameras,
    // one earlier in the list can't show the picture of a later one in the same frame.
    drawnTargets_.insert(&rt);
  }
  // Back to the window, which the rest of the frame draws to.
  SDL_SetRenderTarget(sdl, nullptr);

  // The first window camera clears with its background colour; later ones draw over its picture.
  bool cleared = false;
  for (Camera* c : cameras) {
    if (c->renderType != CameraRenderType::Base || c->targetTexture) continue;
    if (!cleared) {
      const SDL_Color bg = SdlPainter::ToSdl(c->backgroundColor);
      SDL_SetRenderDrawColor(sdl, bg.r, bg.g, bg.b, 255);
      SDL_RenderClear(sdl);
      cleared = true;
    }
    DrawCamera(scene, *c, float(width), float(height));
  }
  // Without a window camera the last frame would still show through, so the window is cleared to
  // black.
  if (!cleared) {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
  }

  const View screen = View::ScreenPixels(float(width), float(height));
  for (Canvas* canvas : ScreenCanvases(scene)) DrawCanvas(*canvas, screen);
  // DrawUiTree leaves its last clip set, which would otherwise carry over into the next frame.
  SetClip(std::nullopt);
  painter_.EndFrame();
}

void SdlSceneRenderer::DrawCamera(const Scene& scene, const Camera& base, float width, float height) {
  // The base camera draws first, then the active overlays in stack order. Nothing is cleared in
  // between, so each adds to the picture below it.
  DrawWorld(scene, View::Of(base, width, height));
  for (const Ref<Camera>& overlay : base.cameraStack)
    if (const Camera* o = overlay.get(); o && o->isActiveAndEnabled() && o->renderType == CameraRenderType::Overlay)
      DrawWorld(scene, View::Of(*o, width, height));
}

void SdlSceneRenderer::DrawWorld(const Scene& scene, const View& view) {
  // Masks are stored as pixel polygons and belong to one view, so they are rebuilt for each camera
  // before any sprite is drawn.
  masks_.clear();
  for (SpriteMask* m : scene.FindObjectsOfType<SpriteMask>()) {
    if (!InLayers(m->gameObject(), view.cullingMask)) continue;
    // A mask without a sprite uses a fixed default box.
    const Bounds b = m->sprite ? m->sprite->bounds() : Bounds({}, {0.5f, 0.5f, 0});
    masks_.push_back(Project(m->transform(), view, b.min().x, b.min().y, b.max().x, b.max().y));
  }
  for (const WorldItem& item : WorldItems(scene, view.cullingMask)) {
    Component* c = item.component;
    if (auto* s = dynamic_cast<SpriteRenderer*>(c)) DrawSprite(*s, view);
    else if (auto* l = dynamic_cast<LineRenderer*>(c)) DrawLine(*l, view);
    else if (auto* k = dynamic_cast<SkeletonAnimation*>(c)) DrawSkeletonBox(*k, view);
    else if (auto* m = dynamic_cast<MeshRenderer*>(c)) {
      if (auto* tm = m->gameObject().GetComponent<TextMesh>()) DrawTextMesh(*tm, *m, view);
    } else if (auto* canvas = dynamic_cast<Canvas*>(c)) {
      DrawCanvas(*canvas, view);
      // The canvas leaves a clip behind that would cut the world items drawn after it.
      SetClip(std::nullopt);
    } else if (auto* wt = dynamic_cast<RichWorldText*>(c)) {
      DrawGraphic(*wt, view);
    }
  }
}

// ---- shapes ----

void SdlSceneRenderer::Shape(ClipPolygon polygon, SDL_Texture* texture, Color color, SpriteMaskInteraction masking) {
  // Cuts the polygon by the masks of the current view if the item asks for it. Cutting can give
  // several pieces, and each is filled with the same texture and colour.
  switch (masking) {
    case SpriteMaskInteraction::None: painter_.Fill(polygon, texture, color); return;
    case SpriteMaskInteraction::VisibleInsideMask:
      for (const ClipPolygon& p : ConvexClip::InsideAny(polygon, masks_)) painter_.Fill(p, texture, color);
      return;
    case SpriteMaskInteraction::VisibleOutsideMask:
      for (const ClipPolygon& p : ConvexClip::OutsideAll(polygon, masks_)) painter_.Fill(p, texture, color);
      return;
  }
}

void SdlSceneRenderer::Box(const Quad& corners, Color fill, const std::string& label, SpriteMaskInteraction masking) {
  Shape(Textured(corners, 0, 0, 1, 1), nullptr, fill, masking);
  const Color edge{fill.r * 0.55f, fill.g * 0.55f, fill.b * 0.55f, fill.a};
  // The outline goes straight to the painter and isn't cut by masks, so a masked box goes without
  // it.
  if (masking == SpriteMaskInteraction::None) painter_.Outline(corners, edge);
  if (label.empty() || fill.a <= 0.05f) return;

  const Vector2 centre = (corners[0] + corners[1] + corners[2] + corners[3]) * 0.25f;
  // The label can't be cut by masks either. It is drawn whole or not at all, depending on whether
  // the box's centre lies on the visible side.
  if (masking != SpriteMaskInteraction::None) {
    bool inside = false;
    for (const Quad& m : masks_) inside = inside || PointInConvex(centre, m);
    if (inside != (masking == SpriteMaskInteraction::VisibleInsideMask)) return;
  }
  const float width = (corners[3] - corners[0]).magnitude();
  const float height = (corners[1] - corners[0]).magnitude();
  // Three tenths of the box height, kept between 9 and 18: a box 40 pixels high gets size 12.
  int size = int(std::clamp(height * 0.3f, 9.0f, 18.0f));
  if (height < 10 || width < 10) return;
  Vector2 extent = painter_.LabelSize(label, size);
  // Shrinks a label that is too wide in proportion: 190 pixels at size 18 in a box 100 wide gives
  // 18 * 95 / 190 = 9. It stops at 8, so a long name may still stick out.
  if (extent.x > width * 0.95f && extent.x > 0) {
    size = std::max(8, int(float(size) * width * 0.95f / extent.x));
    extent = painter_.LabelSize(label, size);
  }
  // White on dark fills and black on light ones, with the fill's alpha so that the label fades
  // along with it.
  const Color ink = Luminance(fill) < 0.5f ? Color(1, 1, 1, fill.a) : Color(0, 0, 0, fill.a);
  painter_.Label(label, {std::round(centre.x - extent.x / 2), std::round(centre.y - extent.y / 2)}, size, ink);
}

// ---- world ----

void SdlSceneRenderer::DrawSprite(const SpriteRenderer& r, const View& view) {
  const Sprite* sprite = r.sprite.get();
  if (!sprite) return;
  const Transform& t = r.transform();
  const Bounds b = r.localBounds();
  const Vector3 lo = b.min(), hi = b.max();
  const Color color = r.drawColor();
  const Quad corners = Project(t, view, lo.x, lo.y, hi.x, hi.y);
  const Vector2 tile = sprite->worldSize();
  const float w = hi.x - lo.x, h = hi.y - lo.y;
  // Tiling needs a tile with a real size and no more than kMaxTiles pieces, counting cut ones: 5
  // by 3 units with tiles of 2 by 2 makes 3 * 2 = 6.
  const bool tiled = r.drawMode == SpriteDrawMode::Tiled && tile.x > 0 && tile.y > 0 &&
                     std::ceil(w / tile.x) * std::ceil(h / tile.y) <= kMaxTiles;
  // A camera picture on the material takes precedence over the sprite's own image.
  SDL_Texture* texture = MaterialTexture(r);
  if (!texture) {
    // The pixels one picture covers: the whole box, or one tile of it.
    Vector2 drawn = PixelSize(corners);
    // Scaled by the tile's share of the box: 200 pixels for 10 units with a tile of 2.5 units
    // gives 50.
    if (tiled) drawn = {drawn.x * tile.x / w, drawn.y * tile.y / h};
    texture = painter_.ImageOf(*sprite, drawn);
  }
  if (!texture) {
    Box(corners, Times(color, sprite->color), r.gameObject().name(), r.maskInteraction);
    return;
  }
  // Texture coordinates per corner, mirrored by the flips.
  const float u0 = r.flipX ? 1.0f : 0.0f, u1 = 1 - u0;
  const float v0 = r.flipY ? 1.0f : 0.0f, v1 = 1 - v0;
  if (!tiled) {
    Shape(Textured(corners, u0, v0, u1, v1), texture, color, r.maskInteraction);
    return;
  }
  // The small margin stops rounding errors from adding a sliver of a tile at the far edge.
  for (float y = 0; y < h - 1e-5f; y += tile.y)
    for (float x = 0; x < w - 1e-5f; x += tile.x) {
      // The share of the tile that still fits: width 5 with tiles of 2 has its last column at x =
      // 4, where fx is 0.5.
      const float fx = std::min(1.0f, (w - x) / tile.x), fy = std::min(1.0f, (h - y) / tile.y);
      // A cut tile shows the part of the picture nearest the tiling's origin corner; flips
      // mirror the whole tiling.
      const float lx = r.flipX ? hi.x - x - tile.x * fx : lo.x + x;
      const float ly = r.flipY ? hi.y - y - tile.y * fy : lo.y + y;
      // The cut has to show up in the texture coordinates as well, or the whole picture would be
      // squeezed into the partial tile.
      const float uLeft = r.flipX ? fx : 0, uRight = r.flipX ? 0 : fx;
      // v runs down the picture, so the lower part of height fy spans 1 - fy to 1.
      const float vTop = r.flipY ? 1 : 1 - fy, vBottom = r.flipY ? 1 - fy : 1;
      Shape(Textured(Project(t, view, lx, ly, lx + tile.x * fx, ly + tile.y * fy), uLeft, vTop, uRight, vBottom),
            texture, color, r.maskInteraction);
    }
}

void SdlSceneRenderer::DrawLine(const LineRenderer& r, const View& view) {
  if (r.positions.size() < 2) return;
  std::vector<Vector3> pts;
  for (const Vector3& p : r.positions) pts.push_back(r.useWorldSpace ? p : r.transform().TransformPoint(p));
  // Repeating the first point makes the closing segment an ordinary one for both loops below.
  if (r.loop) pts.push_back(pts.front());
  float total = 0;
  // The full length is needed first, because width and colour depend on the share of the distance
  // covered, not on the point index.
  for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).magnitude();
  const Color tint = r.sharedMaterial ? r.sharedMaterial->color : Color::white();
  float along = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    const Vector3 a = pts[i - 1], b = pts[i];
    const float len = (b - a).magnitude();
    // Repeated points would lead to a division by zero in the normal.
    if (len <= 0) continue;
    // On a line of length 10, a first segment of length 4 runs from 0 to 0.4, and the next one
    // starts at 0.4.
    const float fa = total > 0 ? along / total : 0, fb = total > 0 ? (along + len) / total : 1;
    along += len;
    // The direction turned a quarter to the left in the XY plane: a segment along +x gets the
    // normal (0, 1, 0).
    const Vector3 n = Vector3(-(b.y - a.y) / len, (b.x - a.x) / len, 0);
    const float wa = r.WidthAt(fa) / 2, wb = r.WidthAt(fb) / 2;
    const Color ca = Times(Color::Lerp(r.startColor, r.endColor, fa), tint);
    const Color cb = Times(Color::Lerp(r.startColor, r.endColor, fb), tint);
    // One quad per segment, with both corners at a end in ca and both at b in cb, matching the
    // order of the points.
    painter_.Fill({view(a - n * wa), view(a + n * wa), view(b + n * wb), view(b - n * wb)}, {ca, ca, cb, cb});
  }
}

void SdlSceneRenderer::DrawSkeletonBox(const Renderer& r, const View& view) {
  // An unchecked cast, so the caller must pass a SkeletonAnimation. DrawWorld does so after its
  // dynamic_cast.
  const auto& k = static_cast<const SkeletonAnimation&>(r);
  std::string label = r.gameObject().name();
  if (!k.animationName.empty()) label += " (" + k.animationName + ")";
  const Color fill = r.sharedMaterial ? Times(Color(0.8f, 0.7f, 0.9f, 1), r.sharedMaterial->color) : Color(0.8f, 0.7f, 0.9f, 1);
  // A box one local unit wide and high around the origin stands for the skeleton, labelled for
  // example "Hero (walk)".
  Box(Project(r.transform(), view, -0.5f, -0.5f, 0.5f, 0.5f), fill, label, SpriteMaskInteraction::None);
}

void SdlSceneRenderer::DrawTextMesh(const Component& component, const Renderer& r, const View& view) {
  // Also unchecked: the component has to be a TextMesh.
  const auto& tm = static_cast<const TextMesh&>(component);
  TextGenerationSettings s;
  s.font = tm.font.get();
  s.fontSize = float(tm.fontSize > 0 ? tm.fontSize : kTextMeshDefaultSize);
  s.textAnchor = tm.anchor;
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  const float w = TextLayout::PreferredWidth(tm.text, s);
  const float h = TextLayout::PreferredHeight(tm.text, s);
  const float scale = tm.characterSize * kTextMeshUnitsPerPoint;
  // Anchors count row by row from the upper left, so the remainder gives left, centre or right and
  // the quotient gives top, middle or bottom.
  const int col = int(tm.anchor) % 3, row = int(tm.anchor) / 3;
  // Places the box so that the anchor falls on the local origin. For a text of 100 by 20 at scale
  // 0.1, anchor 4 (column 1, row 1) gives x = -5, y = -1 and a size of 10 by 2.
  const UiRect box{-w * 0.5f * float(col) * scale, -h * (1 - 0.5f * float(row)) * scale, w * scale, h * scale};
  const Color tint = r.sharedMaterial ? r.sharedMaterial->color : Color::white();
  DrawText(tm.text, s, box, scale, tm.transform(), view, Times(tm.color, tint));
}

// ---- text ----

void SdlSceneRenderer::DrawText(std::string_view text, TextGenerationSettings s, const UiRect& box, float scale,
                                const Transform& t, const View& view, Color color) {
  if (text.empty() || scale <= 0 || color.a <= 0 || !painter_.fonts()) return;
  // The layout works in font units, so the box is converted from local units. s is a copy, and the
  // caller's settings stay as they were.
  s.generationExtents = {box.width / scale, box.height / scale};
  TextLayout layout;
  layout.Populate(text, s);
  // Pixels per layout unit, measured along the box's vertical axis.
  const float pixels = (view(t.TransformPoint({0, scale, 0})) - view(t.TransformPoint({0, 0, 0}))).magnitude();
  const int size = int(std::lround(s.fontSize * pixels));
  // Too small to read. The test also rules out a zero pixels value, which is a divisor below.
  if (size < 3) return;
  const int col = int(s.textAnchor) % 3;
  const auto& lines = layout.lines();
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t start = size_t(lines[i].startCharIdx);
    // A line reaches to the start of the next one, and the last to the end of the text.
    const size_t end = i + 1 < lines.size() ? size_t(lines[i + 1].startCharIdx) : text.size();
    std::string_view line = text.substr(start, end - start);
    // The range includes the line break and the blanks around it, which must not be rendered as
    // characters.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.remove_suffix(1);
    float x = 0;
    if (col == 1) x = (s.generationExtents.x - lines[i].width) * 0.5f;
    if (col == 2) x = s.generationExtents.x - lines[i].width;
    // topY counts from the top edge of the box, with positive values upwards.
    const float top = box.y + box.height + lines[i].topY * scale;
    float left = box.x + x * scale;
    for (const auto& [run, runColor] : Runs(line, s.richText, color)) {
      const SdlPainter::TextImage image = painter_.TextOf(s.font, size, run);
      // A run without an image is left out and takes up no width.
      if (!image.texture) continue;
      // From image pixels back to local units: 130 pixels at 5 per font unit are 26 font units, or
      // 2.6 local units at scale 0.1.
      const float w = float(image.width) / pixels * scale, h = float(image.height) / pixels * scale;
      painter_.Fill(Textured(Project(t, view, left, top - h, left + w, top), 0, 0, 1, 1), image.texture, runColor);
      // The next colour run continues where this image ends.
      left += w;
    }
  }
}

// ---- UI ----

void SdlSceneRenderer::SetClip(const std::optional<SDL_Rect>& clip) {
  // A null rectangle turns clipping off in SDL.
  SDL_RenderSetClipRect(painter_.renderer(), clip ? &*clip : nullptr);
}

void SdlSceneRenderer::DrawCanvas(const Canvas& canvas, const View& view) {
  // The canvas object is both the start of the walk and the unit that owns it, which is how
  // DrawUiTree tells it from nested canvases.
  DrawUiTree(canvas.gameObject(), canvas.gameObject(), view, std::nullopt);
}

void SdlSceneRenderer::DrawUiTree(const SceneObject& o, const SceneObject& unit, const View& view,
                                  std::optional<SDL_Rect> clip) {
  // Walks depth first, each object before its children, so children and later siblings cover what
  // came before. The clip is passed by value, so narrowing it for one branch leaves the siblings
  // alone.
  if (!o.activeInHierarchy()) return;
  if (&o != &unit)
    if (const Canvas* c = o.GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) return;  // drawn alone
  // Set again for each object, as the subtree drawn before may have left a narrower clip.
  SetClip(clip);
  for (const Graphic* g : o.GetComponents<Graphic>())
    if (g->isActiveAndEnabled() && !dynamic_cast<const RichWorldText*>(g)) DrawGraphic(*g, view);
  const RectMask* mask = o.GetComponent<RectMask>();
  // The clip narrows after the object's own graphics are drawn, so a mask or viewport limits its
  // children and not itself.
  if ((mask && mask->enabled()) || viewports_.count(&o)) {
    const RectTransform* rt = o.GetComponent<RectTransform>();
    if (rt) {
      const UiRect r = rt->rect();
      // SDL clips to upright rectangles, so a rotated mask clips to the bounds of its projected
      // corners. Nested masks intersect.
      clip = Intersect(clip, BoundsOf(Project(o.transform(), view, r.x, r.y, r.x + r.width, r.y + r.height)));
      // Nothing below could show, so the whole branch is skipped.
      if (clip->w <= 0 || clip->h <= 0) return;
    }
  }
  for (const SceneObject* child : o.transform().children()) DrawUiTree(*child, unit, view, clip);
}

void SdlSceneRenderer::DrawGraphic(const Graphic& g, const View& view) {
  Color color = g.color;
  // visibleAlpha replaces the graphic's own alpha instead of multiplying it.
  color.a = g.visibleAlpha();
  // The tint applies to graphics on the same object as the Selectable; those on child objects keep
  // their colour.
  if (const Selectable* sel = g.gameObject().GetComponent<Selectable>()) {
    bool pressed = false;
    if (UiSystem* ui = Engine::get().FindSystem<UiSystem>())
      for (int id : {UiSystem::kMousePointer, 0, 1})
        if (const PointerEventData* d = ui->pointerData(id); d && d->pointerPress == &g.gameObject()) pressed = true;
    // Being disabled wins over being pressed, and also halves the alpha.
    if (!sel->IsInteractable()) color = Times(color, {0.78f, 0.78f, 0.78f, 0.5f});
    else if (pressed) color = Times(color, {0.78f, 0.78f, 0.78f, 1});
  }
  if (color.a <= 0) return;
  const UiRect rect = g.rectTransform().rect();
  if (auto* image = dynamic_cast<const Image*>(&g)) {
    DrawImage(*image, view, color);
  } else if (auto* text = dynamic_cast<const Text*>(&g)) {
    const TextGenerationSettings s = text->GetGenerationSettings(rect.size());
    if (const Outline* outline = g.gameObject().GetComponent<Outline>(); outline && outline->enabled()) {
      Color ink = outline->effectColor;
      if (outline->useGraphicAlpha) ink.a *= color.a;
      const Vector2 d = outline->effectDistance;
      // The outline is four copies of the text, shifted to the diagonals and drawn first so that
      // the real text covers their middle.
      for (Vector2 offset : {Vector2{d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, d.y}, Vector2{-d.x, -d.y}})
        DrawText(text->text, s, {rect.x + offset.x, rect.y + offset.y, rect.width, rect.height}, 1, g.transform(),
                 view, ink);
    }
    DrawText(text->text, s, rect, 1, g.transform(), view, color);
  } else if (auto* rich = dynamic_cast<const RichTextBase*>(&g)) {
    const bool world = dynamic_cast<const RichWorldText*>(&g) != nullptr;
    // World texts hold their size in font units and need scaling to world units; canvas texts use
    // the rectangle's units directly.
    const float scale = world ? kWorldTextUnitsPerPoint : 1;
    TextGenerationSettings s;
    s.font = rich->font.get();
    s.fontSize = rich->fontSize;
    s.lineSpacing = rich->lineSpacing;
    s.richText = true;
    s.textAnchor = rich->alignment;
    s.horizontalOverflow = rich->enableWordWrapping ? HorizontalWrapMode::Wrap : HorizontalWrapMode::Overflow;
    s.verticalOverflow = VerticalWrapMode::Overflow;
    DrawText(rich->text, s, rect, scale, g.transform(), view, color);
  }
}

void SdlSceneRenderer::DrawImage(const Image& image, const View& view, Color color) {
  const Transform& t = image.transform();
  UiRect r = image.rectTransform().rect();
  const Sprite* sprite = image.sprite.get();
  // Shrinks the rectangle to the sprite's aspect and centres it. A square sprite in 200 by 100
  // becomes 100 by 100, moved in by 50 on the left. The size checks keep the divisions valid.
  if (sprite && image.preserveAspect && sprite->size.x > 0 && sprite->size.y > 0 && r.width > 0 && r.height > 0) {
    const float aspect = sprite->size.x / sprite->size.y;
    if (r.width / r.height > aspect) {
      const float w = r.height * aspect;
      r.x += (r.width - w) * 0.5f;
      r.width = w;
    } else {
      const float h = r.width / aspect;
      r.y += (r.height - h) * 0.5f;
      r.height = h;
    }
  }
  if (r.width <= 0 || r.height <= 0) return;
  const float x1 = r.x + r.width, y1 = r.y + r.height;
  const Quad corners = Project(t, view, r.x, r.y, x1, y1);
  SDL_Texture* texture = nullptr;
  if (sprite) {
    // The pixels one picture covers: the whole rectangle, or one tile of it.
    Vector2 drawn = PixelSize(corners);
    if (image.type == Image::Type::Tiled && sprite->size.x > 0 && sprite->size.y > 0)
      drawn = {drawn.x * sprite->size.x / r.width, drawn.y * sprite->size.y / r.height};
    texture = painter_.ImageOf(*sprite, drawn);
    if (!texture) color = Times(color, sprite->color);
  }
  // Texture coordinates follow from the position in the rectangle, so a partial shape uncovers
  // part of the picture instead of squeezing all of it in.
  auto uvAt = [&](Vector2 local) { return Vector2{(local.x - r.x) / r.width, 1 - (local.y - r.y) / r.height}; };
  auto localPolygon = [&](const std::vector<Vector2>& local) {
    ClipPolygon p;
    for (Vector2 l : local) p.push_back({view(t.TransformPoint({l.x, l.y, 0})), uvAt(l)});
    return p;
  };

  switch (image.type) {
    case Image::Type::Tiled: {
      const Vector2 tile = sprite ? sprite->size : Vector2{};
      // Leaving the switch here leads to the single stretched fill or the labelled box at the end.
      if (!texture || tile.x <= 0 || tile.y <= 0 || std::ceil(r.width / tile.x) * std::ceil(r.height / tile.y) > kMaxTiles)
        break;
      for (float y = 0; y < r.height - 1e-4f; y += tile.y)
        for (float x = 0; x < r.width - 1e-4f; x += tile.x) {
          const float fx = std::min(1.0f, (r.width - x) / tile.x), fy = std::min(1.0f, (r.height - y) / tile.y);
          // Tiles start at the lower left. A cut one keeps the left share fx and the lower share
          // fy of the picture.
          painter_.Fill(Textured(Project(t, view, r.x + x, r.y + y, r.x + x + tile.x * fx, r.y + y + tile.y * fy), 0,
                                 1 - fy, fx, 1),
                        texture, color);
        }
      return;
    }
    case Image::Type::Filled: {
      const float f = std::clamp(image.fillAmount, 0.0f, 1.0f);
      if (f <= 0) return;
      if (image.fillMethod == Image::FillMethod::Horizontal) {
        const bool fromRight = image.fillOrigin == 1;
        // Origin 1 fills from the right: at 200 wide and an amount of 0.25, the strip is the last
        // 50 units before x1.
        const float a = fromRight ? x1 - r.width * f : r.x, b = fromRight ? x1 : r.x + r.width * f;
        painter_.Fill(localPolygon({{a, r.y}, {a, y1}, {b, y1}, {b, r.y}}), texture, color);
        return;
      }
      if (image.fillMethod == Image::FillMethod::Vertical) {
        const bool fromTop = image.fillOrigin == 1;
        const float a = fromTop ? y1 - r.height * f : r.y, b = fromTop ? y1 : r.y + r.height * f;
        painter_.Fill(localPolygon({{r.x, a}, {r.x, b}, {x1, b}, {x1, a}}), texture, color);
        return;
      }
      // Radial fills: a sweep about a centre (the middle, an edge's middle or a corner), cut to
      // the rectangle.
      const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
      // The second remainder handles negative origins, which % leaves negative in C++: -1 becomes
      // 3.
      const int origin = ((image.fillOrigin % 4) + 4) % 4;
      Vector2 centre{cx, cy};
      float start = 0, total = 360;
      if (image.fillMethod == Image::FillMethod::Radial360) {
        // Angles are in degrees, counter-clockwise from +x. The origins 0 to 3 begin at the
        // bottom, right, top and left.
        static constexpr float starts[] = {-90, 0, 90, 180};
        start = starts[origin];
      } else if (image.fillMethod == Image::FillMethod::Radial180) {
        total = 180;
        // Start angles and centres are paired by index. Origin 0 sits at the middle of the bottom
        // edge and sweeps clockwise from 180 over the top to 0.
        static constexpr float starts[] = {180, 90, 0, -90};
        const Vector2 centres[] = {{cx, r.y}, {r.x, cy}, {cx, y1}, {x1, cy}};
        centre = centres[origin];
        start = starts[origin];
      } else {
        total = 90;
        // Paired the same way: origin 0 is the lower left corner, sweeping clockwise from straight
        // up to the right.
        static constexpr float starts[] = {90, 0, -90, 180};
        const Vector2 centres[] = {{r.x, r.y}, {r.x, y1}, {x1, y1}, {x1, r.y}};
        centre = centres[origin];
        start = starts[origin];
      }
      // Clockwise the wedge ends at the start direction; counter-clockwise it begins at the
      // other end of the range (the same direction for a full turn).
      const float lo = image.fillClockwise ? start - total * f : start - total;
      const float hi = image.fillClockwise ? start : start - total + total * f;
      // Long enough that a wedge's outer edge lies beyond the rectangle from each possible centre,
      // so the rectangle alone sets the outline.
      const float reach = 4 * (r.width + r.height);
      const std::vector<Vector2> rectLocal{{r.x, r.y}, {r.x, y1}, {x1, y1}, {x1, r.y}};
      // Steps of at most 45 degrees keep each wedge a convex triangle; one triangle couldn't span
      // half a turn or more.
      for (float a = lo; a < hi - 1e-4f; a += 45) {
        const float b = std::min(hi, a + 45);
        const float ra = a * 3.14159265f / 180, rb = b * 3.14159265f / 180;
        ClipPolygon wedge{{centre, {}},
                          {centre + Vector2{std::cos(ra), std::sin(ra)} * reach, {}},
                          {centre + Vector2{std::cos(rb), std::sin(rb)} * reach, {}}};
        ClipPolygon part = ConvexClip::Inside(wedge, rectLocal);
        std::vector<Vector2> local;
        // The wedge has no texture coordinates of its own, so just the positions are kept and
        // localPolygon works out the rest.
        for (const ClipVertex& v : part) local.push_back(v.p);
        // Fewer than three points means the wedge misses the rectangle.
        if (local.size() >= 3) painter_.Fill(localPolygon(local), texture, color);
      }
      return;
    }
    // Types without a case of their own are stretched over the rectangle.
    default: break;
  }
  if (sprite && !texture) {
    // A picture with no image file: a labelled box, unless a text on it says what it is.
    const bool hasText = image.gameObject().GetComponentInChildren<Text>() ||
                         image.gameObject().GetComponentInChildren<RichTextBase>();
    Box(corners, color, hasText ? std::string() : image.gameObject().name(), SpriteMaskInteraction::None);
    return;
  }
  // An image without a sprite gets here with a null texture and is filled with its plain colour.
  painter_.Fill(Textured(corners, 0, 0, 1, 1), texture, color);
}

}  // namespace engine::sdl
