/*
 * Decides which language the texts appear in and remembers it in the preferences. Awake picks an
 * id, and both it and NextLanguage end in SwitchToLanguage, which hands the id to the text
 * container. Because that method stores the id before loading, a later launch starts with the last
 * id requested, even one whose load changed no text.
 */
#include "shell/language_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "shell/game_details.h"
#include "shell/scriptable_text_container.h"

using engine::Debug;
using engine::Preferences;
using engine::SystemLanguage;

void LanguageManager::Awake() {
  // Leaving here, before the preferences are read, keeps a duplicate from loading the language a
  // second time.
  if (instance && instance.get() != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance = this;
  if (Preferences::HasKey(kCurrentLanguageKey)) {
    SwitchToLanguage(Preferences::GetString(kCurrentLanguageKey));
    return;
  }
  const GameDetails* details = gameDetails.get();
  // Without game details the device language is used, as if the flag were set. A predefined
  // language goes through the same mapping, so both sources end as an id.
  const SystemLanguage device =
      !details || details->useSystemLanguageOnFirstEntry ? engine::Device::language() : details->predefinedLanguage;
  const std::string id = GetLanguageFromDevice(device);
  Preferences::SetString(kCurrentLanguageKey, id);
  SwitchToLanguage(id);
}

void LanguageManager::OnDestroy() {
  // A duplicate is destroyed too, and it must not clear the reference to the manager that stayed.
  if (instance == this) instance.reset();
}

void LanguageManager::SwitchToLanguage(std::string language) {
  Preferences::SetString(kCurrentLanguageKey, language);
  Debug::Log("<color=white>SWITCH LANGUAGE TO : " + language + "</color>");
  if (ScriptableTextContainer* texts = sTextContainer.get())
    texts->LoadTextFromXMLString(language);
  else
    Debug::LogError("LanguageManager: no text container");
}

std::string LanguageManager::GetLanguageFromDevice(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::Arabic: return "Arabic";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified: return "Chinese";
    case SystemLanguage::ChineseTraditional: return "Taiwan";
    case SystemLanguage::Czech: return "Czech";
    case SystemLanguage::Danish: return "Danish";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Hungarian: return "Hungarian";
    case SystemLanguage::Indonesian: return "Indonesian";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Norwegian: return "Norwegian";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Romanian: return "Romanian";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Slovak: return "Slovak";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Swedish: return "Swedish";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Vietnamese: return "Vietnamese";
    // A language without a case, such as Ukrainian, becomes English. Serbian, Croatian and Malay
    // are in the cycle but have no case, so the device setting does not lead to them.
    default: return "English";
  }
}

void LanguageManager::NextLanguage(int no) {
  tempIndex += no;
  std::string id;
  // An overshoot is not carried round: with 28 ids, index 2 plus 26 and index 2 plus 40 both land
  // on 0. The literal ids here and below must match the two ends of kLanguageCycle.
  if (tempIndex >= kLanguageCycleLength) {
    tempIndex = 0;
    id = "English";
  } else if (tempIndex < 0) {
    tempIndex = kLanguageCycleLength - 1;
    id = "Slovak";
  } else {
    id = kLanguageCycle[tempIndex];
  }
  SwitchToLanguage(id);
}

ENGINE_REGISTER_TYPE(LanguageManager) {
  t.Field("sTextContainer", &LanguageManager::sTextContainer);
  t.Field("gameDetails", &LanguageManager::gameDetails);
  t.Field("tempIndex", &LanguageManager::tempIndex);
  t.Method("SwitchToLanguage", &LanguageManager::SwitchToLanguage);
  t.Method("NextLanguage", &LanguageManager::NextLanguage);
}
