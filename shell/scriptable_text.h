#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/registry.h"

// One localizable string: its line in the language file and the text now loaded.
class ScriptableText : public engine::Asset {
  ENGINE_TYPE(ScriptableText, engine::Asset)

 public:
  int numberInXML = 0;
  std::string textData;
};
