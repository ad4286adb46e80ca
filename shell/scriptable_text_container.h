#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

// The loaded language's texts.
class ScriptableTextContainer : public engine::Asset {
  ENGINE_TYPE(ScriptableTextContainer, engine::Asset)

 public:
  // The id of the language now loaded ("English", "Arabic", ...).
  std::string currentLanguage;
};
