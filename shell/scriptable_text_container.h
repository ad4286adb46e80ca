#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

namespace engine {
class Font;
class Material;
}  // namespace engine
class LanguagesSO;
class ScriptableText;

// The main text system's data: every localizable string in a fixed order, the supported
// languages and one font per script. Loading a language replaces the string of every text by the
// line of that language's file at the text's position.
//
// A language file is a built-in text resource at "Localization/" + id: an XML document whose
// first node is the root element; each child node of the root, in document order, is one line
// (comments count, whitespace between elements does not), its string the node's whole text.
class ScriptableTextContainer : public engine::Asset {
  ENGINE_TYPE(ScriptableTextContainer, engine::Asset)

 public:
  static constexpr const char* pathToLocalizationFile = "Localization/";

  // The container last loaded.
  static inline engine::Ref<ScriptableTextContainer> instance;

  std::vector<engine::Ref<ScriptableText>> scriptableTexts;
  // The id of the language whose file was last loaded; empty until the first load.
  std::string currentLanguage;
  std::vector<engine::Ref<LanguagesSO>> languagesSos;
  engine::Ref<engine::Font> standardFont;
  engine::Ref<engine::Material> standardFontMaterial;
  engine::Ref<engine::Font> tmProFontAsset_standard;
  engine::Ref<engine::Font> tmProFontAsset_standardoutline;
  engine::Ref<engine::Font> tmProFontAsset_arabic;
  engine::Ref<engine::Font> tmProFontAsset_chinese;
  engine::Ref<engine::Font> tmProFontAsset_japanese;
  engine::Ref<engine::Font> tmProFontAsset_korean;
  engine::Ref<engine::Font> tmProFontAsset_vietnamese;
  engine::Ref<engine::Font> tmProFontAsset_thai;
  engine::Ref<engine::Font> tmProFontAsset_taiwan;
  // The position in `languagesSos` of the language last requested.
  int currentLangIndex = 0;

  void OnEnable() override;
  void OnDisable() override;

  // The first listed language with this id (exact); nothing happens for an unknown id.
  void LoadTextFromXMLString(std::string languageName);
  void LoadTextFromXML(LanguagesSO* language);
  // The next or previous listed language, wrapping; the choice is not stored.
  void NextLang();
  void PrevLang();

  engine::Font* GetCurrentFont(std::string originalName) const;
  engine::Material* GetCurrentFontMaterial(std::string originalName) const;
  // The first text whose string is exactly `currentText`; null for an empty text or no match.
  ScriptableText* CreateNewScriptableText(std::string currentText) const;

  // Authoring exports, written to the log.
  void CreateXMLFromTexts() const;
  void CreateCSVFromTexts() const;

  // The lines of a language file's text; empty when its first node is not the root element.
  // Nullopt (with `error`) when the text is not well-formed XML.
  static std::optional<std::vector<std::string>> ReadLines(std::string_view xml, std::string* error = nullptr);
};
