#pragma once

// Content documents: JSON files of scene objects, templates (objects kept for copying) and data
// assets, built through the type registry.
//
//   {
//     "tags": ["Item"], "layers": {"8": "Interactable"}, "sortingLayers": ["Default", "Room"],
//     "assets": [
//       {"type": "SingleLevel", "id": "level", "name": "Office_01", "fields": {"levelIndex": 1}}
//     ],
//     "templates": [
//       {"name": "Coin", "components": [{"type": "Collectable", "fields": {"amount": 5}}]}
//     ],
//     "objects": [
//       {"id": "door", "name": "Door", "tag": "Item", "layer": "Interactable", "active": true,
//        "position": [1, 2, 0], "rotation": 90, "scale": [1, 1],
//        "components": [
//          {"type": "Keypad", "id": "pad", "enabled": true,
//           "fields": {"code": "1234", "level": {"ref": "level"}, "coin": {"address": "items#Coin"},
//                      "onSolved": [{"target": {"ref": "door"}, "method": "SetActive", "arg": false}]}}
//        ],
//        "children": [{"name": "Handle"}]}
//     ]
//   }
//
// A document loads whole or not at all: the tree is built inactive, every field set, every
// reference resolved, and only then do assets hear OnEnable and objects wake. Any fault rejects the
// document with one line naming the file and the JSON path inside it.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene.h"
#include "engine/core/value.h"

namespace engine {

// Finds what a content address names while a document loads.
class ContentResolver {
 public:
  virtual ~ContentResolver() = default;
  // The data asset or template root at `address`; null with `error` set when there is none.
  virtual Object* ResolveAddress(std::string_view address, std::string& error) = 0;
};

// Where a document's parts go.
struct ContentTargets {
  Scene* scene = nullptr;               // objects
  SceneObject* parent = nullptr;        // their parent; roots of `scene` when null
  Scene* templateScene = nullptr;       // templates, under `templateHolder` (an inactive object)
  SceneObject* templateHolder = nullptr;
  ProjectSettings* settings = nullptr;  // tags, layers, sorting layers to read (and to fill)
  bool allowRegistries = false;         // only the scene file fills the registries
  ContentResolver* resolver = nullptr;  // content addresses; none resolve when null
};

// A document built and not yet woken.
struct BuiltContent {
  // Roots of the objects, in document order, each with the active flag the document gave it.
  std::vector<std::pair<SceneObject*, bool>> roots;
  // Data assets, in document order, not yet enabled.
  std::vector<std::unique_ptr<Asset>> assets;
  // Template roots, in document order.
  std::vector<SceneObject*> templates;
  // Named assets and templates, in document order (what addresses select by name).
  std::vector<std::pair<std::string, Object*>> entries;
};

class ContentDocument {
 public:
  // Builds the document's text. On failure nothing remains (built objects are destroyed, the
  // registries untouched) and `error` is "<fileName>: <json path>: <what>".
  static std::optional<BuiltContent> Build(std::string_view text, const std::string& fileName,
                                           const ContentTargets& targets, std::string& error);
  // The same for a text given up to it: the text's memory is let go once it is read, so that what
  // is built reuses it.
  static std::optional<BuiltContent> BuildTaking(std::string&& text, const std::string& fileName,
                                                 const ContentTargets& targets, std::string& error);

  // Wakes built content: the assets hear OnEnable, then the roots the document gave as active
  // become active together.
  static void Wake(const std::vector<Asset*>& assets, const std::vector<std::pair<SceneObject*, bool>>& roots);
};

}  // namespace engine
