/*
 * Supplies what renderers share: the registered sorting fields and material, the lookup from layer
 * name to draw position, and world boxes. Subclasses override bounds, and those with a local box
 * can pass it to LocalToWorld.
 */
#include "engine/render/renderer.h"

#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_ENUM(SpriteMaskInteraction, {"None", SpriteMaskInteraction::None},
                     {"VisibleInsideMask", SpriteMaskInteraction::VisibleInsideMask},
                     {"VisibleOutsideMask", SpriteMaskInteraction::VisibleOutsideMask})

ENGINE_REGISTER_TYPE(Renderer) {
  t.Field("sortingLayerName", &Renderer::sortingLayerName);
  t.Field("sortingOrder", &Renderer::sortingOrder);
  t.Field("sharedMaterial", &Renderer::sharedMaterial);
}

int Renderer::sortingLayerIndex() const {
  // The condition tests whether the name was found, not the value, so index 0 is a valid result.
  if (auto index = gameObject().scene().engine().settings().SortingLayerIndex(sortingLayerName)) return *index;
  // The set is shared by all renderers for the whole run, so a warning names only the first
  // renderer met with that unknown layer.
  static std::set<std::string> reported;
  if (reported.insert(sortingLayerName).second)
    Debug::LogWarning("Unknown sorting layer \"" + sortingLayerName + "\" (on '" + name() +
                      "'); drawn with the first layer");
  return 0;
}

Bounds Renderer::bounds() const { return Bounds(transform().position(), {}); }

Bounds Renderer::LocalToWorld(const Transform& t, const Bounds& local) {
  const Vector3 lo = local.min(), hi = local.max();
  Bounds out(t.TransformPoint(lo), {});
  // Each bit of i picks the high or low side of one axis, so i = 5 gives high x, low y, high z;
  // corner 0 already started the box. All eight are needed under rotation: a square from -1 to 1
  // turned 45 degrees about z sends both lo and hi to x = 0, and those two alone would give a box
  // without width.
  for (int i = 1; i < 8; ++i)
    out.Encapsulate(t.TransformPoint({i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z}));
  return out;
}

}  // namespace engine
