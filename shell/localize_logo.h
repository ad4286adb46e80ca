#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Sprite;
}
class LanguagesSO;

// A sprite per language, chosen from the stored language when the object is enabled.
class LocalizeLogo : public engine::Component {
  ENGINE_TYPE(LocalizeLogo, engine::Component)

 public:
  struct Logo {
    ENGINE_RECORD(Logo)
    engine::Ref<engine::Sprite> image;
    engine::Ref<LanguagesSO> language;
  };

  std::vector<Logo> logos;

  void OnEnable() override;
  // The first logo whose language's name is the stored "CurrentLanguage" (default "English"),
  // on the sprite renderer, else the UI image; none leaves the sprite as authored.
  void CheckLanguageAndEnableProperLogo();
};
