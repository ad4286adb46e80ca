#pragma once

#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "level/task_collection.h"

// The data asset of one level: its name and its task script.
class SingleLevel : public engine::Asset {
  ENGINE_TYPE(SingleLevel, engine::Asset)

 public:
  std::string levelName;
  // The level's task groups in script order; an empty slot is skipped.
  std::vector<engine::Ref<Interfaces::Tasks::TaskCollection>> taskCollection;
};
