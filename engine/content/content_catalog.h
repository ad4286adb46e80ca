#pragma once

// The content catalog (content/catalog.json): every location of content, with its address,
// labels, file, size in bytes and whether it is built in or remote.
//
//   {
//     "remote": {"folder": "/srv/escape-room"},          // or {"url": "https://cdn.example/er"}
//     "locations": [
//       {"address": "Office_01/InteractableAssets", "labels": ["InteractableAssets", "Office_01"],
//        "file": "levels/office_01/interactables.json", "size": 5120},
//       {"address": "Office_02/Environment", "labels": ["Environment", "Office02"],
//        "file": "levels/office_02/environment.json", "size": 91234, "remote": true,
//        "hash": "3a7bd3e2360a3d29eea436fcfb7e44c735d117c42d1c1835420b6b9942dd4f1b"}
//     ]
//   }

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"

namespace engine {

struct ContentLocation {
  ENGINE_RECORD(ContentLocation)
  std::string address;
  std::vector<std::string> labels;
  // The content document, inside the content folder (built in) or the cache (remote).
  std::string file;
  int64_t size = 0;
  bool remote = false;
  // SHA-256 of the file as 64 hex digits; a remote location must give it, a built-in one may.
  std::string hash;
  // The entry of the document this location names; empty when the document has one entry.
  std::string entry;
  // Addresses of other locations this one's content needs (downloaded with it).
  std::vector<std::string> dependencies;

  const std::string& primaryKey() const { return address; }
  // The text form for logs: "address (file)".
  std::string ToString() const;
  bool HasLabel(std::string_view label) const;
};

enum class MergeMode { Intersection, Union };

struct ContentRemote {
  ENGINE_RECORD(ContentRemote)
  // A folder (absolute, or relative to the content folder) or a web address; one of the two.
  std::string folder;
  std::string url;
};

class ContentCatalog {
 public:
  // Reads a catalog. A location that breaks a rule (no address or file, a file that is not a
  // plain path inside its folder, a remote one without a size, a bad hash, a repeated address)
  // is refused alone, with a log line naming `fileName` and its place; a text that is not a
  // catalog at all fails whole, with `error` set.
  static std::optional<ContentCatalog> Parse(std::string_view text, const std::string& fileName,
                                             std::string* error = nullptr);

  const std::vector<ContentLocation>& locations() const { return locations_; }
  const ContentRemote& remote() const { return remote_; }
  const ContentLocation* Find(std::string_view address) const;

  // Locations carrying every label (intersection) or any label (union), in catalog order.
  // An empty label set finds nothing.
  std::vector<ContentLocation> Locate(const std::vector<std::string>& labels, MergeMode mode) const;

  // The location and every location it depends on, each once, dependencies first; unknown
  // dependency addresses are reported in `missing`.
  std::vector<const ContentLocation*> WithDependencies(const ContentLocation& location,
                                                       std::vector<std::string>* missing = nullptr) const;

 private:
  std::vector<ContentLocation> locations_;
  ContentRemote remote_;
};

}  // namespace engine
