/*
 * Resolves one label to content locations; the throw on failure comes before the first append, so
 * a failed request leaves the caller's list as it was.
 */
#include "shell/addressable_location_loader.h"

#include <stdexcept>

#include "engine/content/content_system.h"

engine::Routine AddressableLocationLoader::GetAll(std::string label,
                                                  std::vector<engine::ContentLocation>* loadedLocations) {
  auto locate = engine::ContentSystem::Get().Locate({label}, engine::MergeMode::Union);
  co_await locate;
  if (!locate->succeeded()) throw std::runtime_error("the locations of \"" + label + "\" were not found: " + locate->error());
  for (const engine::ContentLocation& location : locate->result()) loadedLocations->push_back(location);
}
