/*
 * Chooses a language, loads its XML file and pushes the strings into the registered texts. Awake
 * takes the stored id or else the device's, and ChangeLanguage replaces the document and walks the
 * listeners; the lookups by tag read that same document until the next change. A text registered
 * after a change is not updated until the following one. The language and the listeners are
 * static, while the document belongs to one controller.
 */
#include "shell/language_controller_new.h"

#include <algorithm>
#include <optional>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/ui/font.h"
#include "shell/localized_text.h"

using engine::Debug;
using engine::Preferences;
using engine::SystemLanguage;

namespace {

// Ids are plain names: a stored id becomes part of a resource path.
bool IsPlainLanguageId(std::string_view id) {
  // Without dots and slashes an id such as "../x" can't lead out of the resource folder; digits
  // and hyphens are refused too. The empty check is needed because all_of is true for an empty
  // range.
  return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  });
}

}  // namespace

LanguageControllerNew::LanguageControllerNew() {
  // Later controllers leave the first in place, and OnDestroy clears the reference only for the
  // one it names.
  if (!instance) instance = this;
}

void LanguageControllerNew::Awake() {
  std::string stored = Preferences::GetString(kLanguageKey);
  if (stored.empty()) {
    stored = GetLanguageFormDevice();
    // Stored before loading, so the device's choice stays stored even if its file is missing and
    // this run falls back to English.
    Preferences::SetString(kLanguageKey, stored);
  }
  ChangeLanguage(stored);
}

void LanguageControllerNew::OnDestroy() {
  if (instance == this) instance.reset();
}

void LanguageControllerNew::AddListener(LocalizedText* text) { listeners.emplace_back(text); }

void LanguageControllerNew::RemoveListener(LocalizedText* text) {
  // Matches by pointer identity and stops at the first hit, so a text registered twice stays
  // registered once.
  auto it = std::find_if(listeners.begin(), listeners.end(), [text](const auto& r) { return r.raw() == text; });
  if (it != listeners.end()) listeners.erase(it);
}

std::optional<std::string> LanguageControllerNew::ReadLanguageFile(const std::string& lang) {
  if (!IsPlainLanguageId(lang)) {
    Debug::LogWarning("LanguageControllerNew: the language \"" + lang + "\" is not a language id");
    return std::nullopt;
  }
  std::optional<std::string> text = engine::ContentSystem::Get().LoadTextResource(kPath + lang);
  if (!text) Debug::LogWarning("LanguageControllerNew: no texts for the language \"" + lang + "\"");
  return text;
}

void LanguageControllerNew::ChangeLanguage(std::string lang) {
  std::optional<std::string> file = ReadLanguageFile(lang);
  // The second condition avoids reading a missing English file twice; `language` is then still
  // "English", with an empty document.
  if (!file && lang != kFallbackLanguage) {
    Debug::LogWarning("LanguageControllerNew: using \"" + std::string(kFallbackLanguage) + "\"");
    lang = kFallbackLanguage;
    file = ReadLanguageFile(lang);
  }
  language = lang;
  // A fresh document each time, so that after a failed load no string of the previous language is
  // found.
  xmlDocument = std::make_unique<engine::XmlDocument>();
  std::string error;
  if (file && !xmlDocument->Load(*file, &error))
    Debug::LogError("LanguageControllerNew: the texts of \"" + lang + "\" (" + kPath + lang + ") are not well-formed XML: " + error);
  // Walks a copy, since a text may register or remove itself while being updated, which would
  // invalidate the iteration.
  for (const engine::Ref<LocalizedText>& listener : std::vector(listeners)) {
    LocalizedText* text = listener.get();
    if (!text) continue;
    const engine::XmlNode element = Element(text->xmlTag);
    // A tag the file lacks leaves the text with its former string and scale.
    if (!element) {
      Debug::LogWarning("LanguageControllerNew: no text \"" + text->xmlTag + "\" in \"" + lang + "\"");
      continue;
    }
    const auto attributes = element.attributes();
    if (!attributes.empty()) text->SetScale(attributes.front().second);
    text->Localize(element.InnerText());
  }
}

void LanguageControllerNew::SetOppositeLang() { ChangeLanguage(language == "English" ? "German" : "English"); }

engine::XmlNode LanguageControllerNew::Element(const std::string& tag) const {
  // An empty tag would give the path "/root/", which names no element.
  if (!xmlDocument || tag.empty()) return {};
  return xmlDocument->SelectSingleNode(parentPath + tag);
}

std::string LanguageControllerNew::ReturnInnerText(std::string tag) const {
  const engine::XmlNode element = Element(tag);
  return element ? element.InnerText() : std::string();
}

std::string LanguageControllerNew::ReturnScaleAttribute(std::string tag) const {
  const engine::XmlNode element = Element(tag);
  Debug::Log("tag:" + tag);
  Debug::Log(element ? element.InnerText() : std::string());
  if (!element) return {};
  const auto attributes = element.attributes();
  return attributes.empty() ? std::string() : attributes.front().second;
}

std::string LanguageControllerNew::GetLanguageFormDevice(SystemLanguage device) {
  // The returned names are also file names below kPath and must pass IsPlainLanguageId, so a new
  // one needs a matching file.
  switch (device) {
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Czech: return "Czech";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Swedish: return "Swedish";
    case SystemLanguage::Danish: return "Danish";
    default: return "English";
  }
}

engine::Font* LanguageControllerNew::FontForLanguage() const {
  if (fonts.empty()) return nullptr;
  // Starts at 1 because entry 0 is the fallback. A matching entry without a font returns null, not
  // the default font.
  for (size_t i = 1; i < fonts.size(); ++i)
    if (fonts[i].language == language) return fonts[i].font.get();
  return fonts.front().font.get();
}

ENGINE_REGISTER_TYPE(LanguageFont) {
  t.Field("language", &LanguageFont::language);
  t.Field("font", &LanguageFont::font);
}

ENGINE_REGISTER_TYPE(LanguageControllerNew) {
  t.Field("fonts", &LanguageControllerNew::fonts);
  t.Method("ChangeLanguage", &LanguageControllerNew::ChangeLanguage);
  t.Method("SetOppositeLang", &LanguageControllerNew::SetOppositeLang);
  t.Method("ReturnInnerText", &LanguageControllerNew::ReturnInnerText);
  t.Method("ReturnScaleAttribute", &LanguageControllerNew::ReturnScaleAttribute);
}
