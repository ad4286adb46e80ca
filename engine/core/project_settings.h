#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The named registries of a project: tags, the 32 layers and the sorting layers in draw order.
// The scene file fills them; code looks names up here.
struct ProjectSettings {
  std::vector<std::string> tags{"Untagged", "MainCamera"};
  std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  std::vector<std::string> sortingLayers{"Default"};

  // Layer index of a name, or -1.
  int NameToLayer(std::string_view name) const;
  const std::string& LayerToName(int layer) const;
  // Draw position of a sorting layer (0 first), or nullopt when unknown.
  std::optional<int> SortingLayerIndex(std::string_view name) const;
  bool HasTag(std::string_view tag) const;
};

}  // namespace engine
