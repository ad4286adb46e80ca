/*
 * Switches the language of the game's texts. A request by id, by object or by a step through the
 * list ends in LoadTextFromXML, which reads the language's file, splits it with ReadLines and
 * hands each text the line at its numberInXML; the text then refreshes its own listeners.
 * currentLanguage names the last file that parsed and stops a second load of the same one, while
 * currentLangIndex follows the request even when the load fails.
 */
#include "shell/scriptable_text_container.h"

#include <optional>

#include "engine/content/content_system.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/xml_document.h"
#include "engine/render/material.h"
#include "engine/ui/font.h"
#include "shell/languages_so.h"
#include "shell/scriptable_text.h"

using engine::Debug;

void ScriptableTextContainer::OnEnable() { instance = this; }

// With the id cleared, the next request for the same language reads its file again instead of
// stopping at the "already set" check.
void ScriptableTextContainer::OnDisable() { currentLanguage.clear(); }

void ScriptableTextContainer::LoadTextFromXMLString(std::string languageName) {
  Debug::Log("LoadTextFromXMLString: " + languageName);
  for (const engine::Ref<LanguagesSO>& language : languagesSos)
    if (language && language->languageID == languageName) {
      LoadTextFromXML(language.get());
      return;
    }
}

// LoadTextFromXML treats only nullopt as a failure. An empty list still makes the language
// current, and since no position is below a count of 0, it changes no text.
std::optional<std::vector<std::string>> ScriptableTextContainer::ReadLines(std::string_view xml, std::string* error) {
  engine::XmlDocument doc;
  if (!doc.Load(xml, error)) return std::nullopt;
  std::vector<std::string> lines;
  // The format is position-based: anything before the root element leaves no lines at all.
  const engine::XmlNode first = doc.firstChild();
  if (!first || first.type() != engine::XmlNodeType::Element) return lines;
  // The place among the children is the line number and attributes are not looked at, so
  // reordering a file's lines moves strings to other texts.
  for (const engine::XmlNode& node : first.children()) lines.push_back(node.InnerText());
  return lines;
}

void ScriptableTextContainer::LoadTextFromXML(LanguagesSO* language) {
  if (!language) return;
  // The index moves before the file is read, so after a failed load NextLang and PrevLang step on
  // from the requested language. A language that is not in the list leaves the index alone but is
  // still loaded.
  for (size_t i = 0; i < languagesSos.size(); ++i)
    if (languagesSos[i].get() == language) currentLangIndex = int(i);
  Debug::Log("LoadTextFromXML: " + language->languageID);
  if (language->languageID == currentLanguage) {
    Debug::Log("language already set");
    return;
  }
  const std::string path = pathToLocalizationFile + language->languageID;
  const std::optional<std::string> text = engine::ContentSystem::Get().LoadTextResource(path);
  std::string error;
  // The whole file is parsed before a text is touched, so a broken file cannot leave the texts
  // half in one language and half in another.
  const std::optional<std::vector<std::string>> lines = text ? ReadLines(*text, &error) : std::nullopt;
  if (!lines) {
    // Every text keeps its string, and the language counts as not loaded, so a later switch
    // reads the file again.
    Debug::LogError("The language file \"" + path + "\" " + (text ? "is not well-formed XML: " + error : "is missing") +
                    "; the texts keep their strings");
    return;
  }
  // Set before the texts are refreshed, so listener code that reads it during the refresh already
  // sees the new language.
  currentLanguage = language->languageID;
  const int count = int(lines->size());
  // Walks a copy, because LocalizeAsset runs listener code that might change the list. With 3
  // lines, the texts numbered 0 to 2 get new strings while 3 and -1 keep theirs; two texts with
  // the same number get the same line.
  for (const engine::Ref<ScriptableText>& text : std::vector(scriptableTexts))
    if (ScriptableText* t = text.get())
      if (t->numberInXML >= 0 && t->numberInXML < count) t->LocalizeAsset((*lines)[size_t(t->numberInXML)]);
}

void ScriptableTextContainer::NextLang() {
  if (languagesSos.empty()) return;
  // With three languages, 0 goes to 1 and 2 goes back to 0.
  currentLangIndex = currentLangIndex + 1 >= int(languagesSos.size()) ? 0 : currentLangIndex + 1;
  LoadTextFromXML(languagesSos[size_t(currentLangIndex)].get());
}

void ScriptableTextContainer::PrevLang() {
  if (languagesSos.empty()) return;
  // With three languages, 2 goes to 1 and 0 goes round to 2.
  currentLangIndex = currentLangIndex <= 0 ? int(languagesSos.size()) - 1 : currentLangIndex - 1;
  LoadTextFromXML(languagesSos[size_t(currentLangIndex)].get());
}

// The name is ignored: the answer is the standard font, whichever language is loaded.
engine::Font* ScriptableTextContainer::GetCurrentFont(std::string /*originalName*/) const { return standardFont.get(); }

engine::Material* ScriptableTextContainer::GetCurrentFontMaterial(std::string /*originalName*/) const {
  return standardFontMaterial.get();
}

// Creates nothing: it searches the list and returns a text that others may be bound to. The
// comparison uses the strings now loaded, so the same argument can stop matching after a language
// switch.
ScriptableText* ScriptableTextContainer::CreateNewScriptableText(std::string currentText) const {
  if (currentText.empty()) return nullptr;
  for (const engine::Ref<ScriptableText>& text : scriptableTexts)
    if (text && text->textData == currentText) return text.get();
  return nullptr;
}

void ScriptableTextContainer::CreateXMLFromTexts() const {
  std::string xml = "<root>";
  for (size_t i = 0; i < scriptableTexts.size(); ++i)
    xml += "\n<line size=\"1.0\" id=\"" + std::to_string(i) + "\">" +
           (scriptableTexts[i] ? scriptableTexts[i]->textData : std::string()) + "</line>";
  Debug::Log(xml + "\n</root>");
}

void ScriptableTextContainer::CreateCSVFromTexts() const {
  std::string csv;
  for (const engine::Ref<ScriptableText>& text : scriptableTexts) {
    std::string line = text ? text->textData : std::string();
    // Each text takes one row; a line break inside a string would push the rows below it out of
    // step.
    for (char& c : line)
      if (c == '\n') c = ' ';
    csv += line + "\n";
  }
  Debug::Log(csv + "\n");
}

ENGINE_REGISTER_TYPE(ScriptableTextContainer) {
  t.Field("scriptableTexts", &ScriptableTextContainer::scriptableTexts);
  t.Field("currentLanguage", &ScriptableTextContainer::currentLanguage);
  t.Field("languagesSos", &ScriptableTextContainer::languagesSos);
  t.Field("standardFont", &ScriptableTextContainer::standardFont);
  t.Field("standardFontMaterial", &ScriptableTextContainer::standardFontMaterial);
  t.Field("tmProFontAsset_standard", &ScriptableTextContainer::tmProFontAsset_standard);
  t.Field("tmProFontAsset_standardoutline", &ScriptableTextContainer::tmProFontAsset_standardoutline);
  t.Field("tmProFontAsset_arabic", &ScriptableTextContainer::tmProFontAsset_arabic);
  t.Field("tmProFontAsset_chinese", &ScriptableTextContainer::tmProFontAsset_chinese);
  t.Field("tmProFontAsset_japanese", &ScriptableTextContainer::tmProFontAsset_japanese);
  t.Field("tmProFontAsset_korean", &ScriptableTextContainer::tmProFontAsset_korean);
  t.Field("tmProFontAsset_vietnamese", &ScriptableTextContainer::tmProFontAsset_vietnamese);
  t.Field("tmProFontAsset_thai", &ScriptableTextContainer::tmProFontAsset_thai);
  t.Field("tmProFontAsset_taiwan", &ScriptableTextContainer::tmProFontAsset_taiwan);
  t.Field("currentLangIndex", &ScriptableTextContainer::currentLangIndex);
  t.Method("LoadTextFromXMLString", &ScriptableTextContainer::LoadTextFromXMLString);
  t.Method("LoadTextFromXML", &ScriptableTextContainer::LoadTextFromXML);
  t.Method("NextLang", &ScriptableTextContainer::NextLang);
  t.Method("PrevLang", &ScriptableTextContainer::PrevLang);
  t.Method("CreateXMLFromTexts", &ScriptableTextContainer::CreateXMLFromTexts);
  t.Method("CreateCSVFromTexts", &ScriptableTextContainer::CreateCSVFromTexts);
}
