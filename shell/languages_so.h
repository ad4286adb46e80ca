#pragma once

#include <cstdint>
#include <string>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Sprite;
}

// The script a language is written in.
enum class CustomFontType : int32_t {
  regular = 0,
  regularExtended = 1,
  arabic = 2,
  chinese = 3,
  japanese = 4,
  korean = 5,
  vietnamese = 6,
  thai = 7,
  traditional_chinese = 8,
};

// One supported language. Its asset name is authored equal to `languageID`; the rest is
// descriptive data carried with it.
class LanguagesSO : public engine::Asset {
  ENGINE_TYPE(LanguagesSO, engine::Asset)

 public:
  // The id used for switching and in the language file's path.
  std::string languageID;
  std::string countryCode;
  std::string nativeName;
  CustomFontType languageType = CustomFontType::regular;
  bool isArab = false;
  bool isFarsi = false;
  engine::Ref<engine::Sprite> langSprite;
};
