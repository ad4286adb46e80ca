#pragma once

#include <string>
#include <vector>

#include "engine/content/content_catalog.h"
#include "engine/core/routine.h"

// Finds the content locations of one label.
class AddressableLocationLoader {
 public:
  // Appends every location carrying `label` to `loadedLocations`, in catalog order, once the
  // request completes. A failed request ends the routine with its error. The list must outlive
  // the routine (keep it on the routine's owner).
  static engine::Routine GetAll(std::string label, std::vector<engine::ContentLocation>* loadedLocations);
};
