/*
 * Puts the logo of the stored language on the object. Enabling reads the preference and searches
 * the list in order, so a language change while the object is enabled shows only after the check
 * is called again or the object is re-enabled.
 */
#include "shell/localize_logo.h"

#include <string>

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/data/preferences.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "shell/language_manager.h"
#include "shell/languages_so.h"

void LocalizeLogo::OnEnable() { CheckLanguageAndEnableProperLogo(); }

void LocalizeLogo::CheckLanguageAndEnableProperLogo() {
  const std::string current = engine::Preferences::GetString(LanguageManager::kCurrentLanguageKey, "English");
  for (const Logo& logo : logos) {
    // An entry without a language is passed over. The match is exact, so a stored "arabic" does
    // not find "Arabic".
    if (!logo.language || logo.language->name() != current) continue;
    if (auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>())
      renderer->sprite = logo.image;
    else if (auto* image = gameObject().GetComponent<engine::Image>())
      image->sprite = logo.image;
    // The first match ends the search even when the object has neither component.
    return;
  }
}

ENGINE_REGISTER_TYPE(LocalizeLogo::Logo) {
  t.Field("image", &LocalizeLogo::Logo::image);
  t.Field("language", &LocalizeLogo::Logo::language);
}

ENGINE_REGISTER_TYPE(LocalizeLogo) {
  t.Field("logos", &LocalizeLogo::logos);
  t.Method("CheckLanguageAndEnableProperLogo", &LocalizeLogo::CheckLanguageAndEnableProperLogo);
}
