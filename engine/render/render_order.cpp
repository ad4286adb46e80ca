/*
 * Puts renderers into drawing order by giving each a key of layer, order and depth and sorting on
 * it. Collect gathers a scene's renderers and hands them to Sort, which also serves lists made
 * elsewhere.
 */
#include "engine/render/render_order.h"

#include <algorithm>

#include "engine/core/scene.h"

namespace engine {

SortKey SortKey::Of(const Renderer& r) {
  return {r.sortingLayerIndex(), r.sortingOrder, r.transform().position().z};
}

// A later criterion counts only when the earlier ones are equal. Depth is compared the other way
// round, so z = 5 draws before z = 0; equal keys give false both ways, as the sort requires.
bool SortKey::DrawsBefore(const SortKey& a, const SortKey& b) {
  if (a.layer != b.layer) return a.layer < b.layer;
  if (a.order != b.order) return a.order < b.order;
  return a.z > b.z;
}

std::vector<Renderer*> RenderOrder::Collect(const Scene& scene) {
  std::vector<Renderer*> out = scene.FindObjectsOfType<Renderer>();
  Sort(out);
  return out;
}

// Keys are computed once for each renderer, so comparisons repeat no layer lookup or position
// read. Entries must not be null, as each is dereferenced.
void RenderOrder::Sort(std::vector<Renderer*>& renderers) {
  std::vector<std::pair<SortKey, Renderer*>> keyed;
  keyed.reserve(renderers.size());
  for (Renderer* r : renderers) keyed.emplace_back(SortKey::Of(*r), r);
  std::stable_sort(keyed.begin(), keyed.end(),
                   [](const auto& a, const auto& b) { return SortKey::DrawsBefore(a.first, b.first); });
  for (size_t i = 0; i < keyed.size(); ++i) renderers[i] = keyed[i].second;
}

}  // namespace engine
