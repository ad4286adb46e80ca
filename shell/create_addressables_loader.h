#pragma once

#include <vector>

#include "engine/content/content_operation.h"
#include "engine/content/content_system.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

// Instantiates content locations one after another.
class CreateAddressablesLoader {
 public:
  // For each location in order: an instance with no parent, waited for, appended to
  // `createdObjs` when it is a T (an empty entry otherwise, a failed instance included). The
  // lists must outlive the routine (keep them on the routine's owner).
  template <class T>
  static engine::Routine ByLoadedAddress(const std::vector<engine::ContentLocation>* loadedLocations,
                                         std::vector<engine::Ref<T>>* createdObjs) {
    for (size_t i = 0; i < loadedLocations->size(); ++i) {
      auto made = engine::ContentSystem::Get().Instantiate((*loadedLocations)[i], nullptr);
      co_await made;
      engine::Object* created = made->result();
      createdObjs->emplace_back(dynamic_cast<T*>(created));
    }
  }
};
