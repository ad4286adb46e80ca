/*
 * Pairs the script enum's values and the language asset's fields with the names they are
 * registered under.
 */
#include "shell/languages_so.h"

#include "engine/core/registration.h"
#include "engine/render/sprite.h"

// Each pair is written by hand, so a new enumerator needs its own entry here.
ENGINE_REGISTER_ENUM(CustomFontType, {"regular", CustomFontType::regular},
                     {"regularExtended", CustomFontType::regularExtended}, {"arabic", CustomFontType::arabic},
                     {"chinese", CustomFontType::chinese}, {"japanese", CustomFontType::japanese},
                     {"korean", CustomFontType::korean}, {"vietnamese", CustomFontType::vietnamese},
                     {"thai", CustomFontType::thai}, {"traditional_chinese", CustomFontType::traditional_chinese})

ENGINE_REGISTER_TYPE(LanguagesSO) {
  // The list is also kept by hand: a field added to the class stays unregistered until it gets a
  // line here.
  t.Field("languageID", &LanguagesSO::languageID);
  t.Field("countryCode", &LanguagesSO::countryCode);
  t.Field("nativeName", &LanguagesSO::nativeName);
  t.Field("languageType", &LanguagesSO::languageType);
  t.Field("isArab", &LanguagesSO::isArab);
  t.Field("isFarsi", &LanguagesSO::isFarsi);
  t.Field("langSprite", &LanguagesSO::langSprite);
}
