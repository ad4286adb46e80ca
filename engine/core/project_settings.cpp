/*
 * Looks names up by linear scan, exact and case-sensitive, with the first of any duplicates
 * winning.
 */
#include "engine/core/project_settings.h"

#include <algorithm>

namespace engine {

int ProjectSettings::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match one, slot 3 by
  // default.
  if (name.empty()) return -1;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return int(i);
  return -1;
}

const std::string& ProjectSettings::LayerToName(int layer) const {
  // Static, so the returned reference outlives the call.
  static const std::string none;
  return layer >= 0 && layer < int(layers.size()) ? layers[size_t(layer)] : none;
}

std::optional<int> ProjectSettings::SortingLayerIndex(std::string_view name) const {
  auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
  if (it == sortingLayers.end()) return std::nullopt;
  return int(it - sortingLayers.begin());
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace engine
