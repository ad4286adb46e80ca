#pragma once

// Test support for the text systems: a content folder for the language files, the main text
// system's container with its texts, languages and fonts made in code, and the language manager.

#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/font.h"
#include "shell/language_controller_new.h"
#include "shell/language_manager.h"
#include "shell/languages_so.h"
#include "shell/localize_me.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"
#include "shell/shell_test_fixture.h"

namespace shell_testing {

class LocalizationFixture : public ShellFixture {
 protected:
  LocalizationFixture() {
    engine::Paths::SetContentFolder(folder.path());
    RestartEngine();  // an engine whose content system reads this folder
    ResetTextStatics();
    container.SetName("Texts");
    for (const char* script : {"standard", "standardoutline", "arabic", "chinese", "japanese", "korean", "vietnamese",
                               "thai", "taiwan"})
      fonts.push_back(std::make_unique<engine::Font>(std::string("Font ") + script));
    container.tmProFontAsset_standard = fonts[0].get();
    container.tmProFontAsset_standardoutline = fonts[1].get();
    container.tmProFontAsset_arabic = fonts[2].get();
    container.tmProFontAsset_chinese = fonts[3].get();
    container.tmProFontAsset_japanese = fonts[4].get();
    container.tmProFontAsset_korean = fonts[5].get();
    container.tmProFontAsset_vietnamese = fonts[6].get();
    container.tmProFontAsset_thai = fonts[7].get();
    container.tmProFontAsset_taiwan = fonts[8].get();
    container.standardFont = &plainFont;
    container.OnEnable();
  }
  ~LocalizationFixture() override {
    RestartEngine();
    engine::Paths::SetContentFolder("content");
    ResetTextStatics();
  }

  static void ResetTextStatics() {
    LanguageControllerNew::listeners.clear();
    LanguageControllerNew::language.clear();
  }

  // The main system's file of a language: `lines` as <line> elements under <root>.
  void WriteLanguage(const std::string& id, const std::vector<std::string>& lines) {
    std::string xml = "<root>";
    for (size_t i = 0; i < lines.size(); ++i)
      xml += "\n  <line size=\"1.0\" id=\"" + std::to_string(i) + "\">" + lines[i] + "</line>";
    WriteLanguageXml(id, xml + "\n</root>");
  }
  void WriteLanguageXml(const std::string& id, const std::string& xml) {
    folder.Write("resources/Localization/" + id + ".xml", xml);
  }
  void WriteSecondLanguage(const std::string& id, const std::string& xml) {
    folder.Write("resources/Lokalization/" + id + ".xml", xml);
  }

  // A text of the container at line `line`.
  ScriptableText* Text(int line, const std::string& text) {
    texts.push_back(std::make_unique<ScriptableText>());
    ScriptableText* t = texts.back().get();
    t->SetName("Text " + std::to_string(texts.size()));
    t->SetData(line, text);
    container.scriptableTexts.emplace_back(t);
    return t;
  }
  // A language of the container.
  LanguagesSO* Language(const std::string& id) {
    languages.push_back(std::make_unique<LanguagesSO>());
    LanguagesSO* l = languages.back().get();
    l->SetName(id);
    l->languageID = id;
    container.languagesSos.emplace_back(l);
    return l;
  }
  // The language manager on its own object, woken now (it chooses the launch language).
  LanguageManager* Manager() {
    engine::SceneObject* o = scene().CreateInactiveObject("LanguageManager");
    auto* m = o->AddComponent<LanguageManager>();
    m->sTextContainer = &container;
    o->SetActive(true);
    return m;
  }
  // A text object with a component of type T bound to `text`, woken now.
  template <class T>
  LocalizeMe* Bound(ScriptableText* text, T** component = nullptr, engine::SceneObject* parent = nullptr) {
    engine::SceneObject* o = scene().CreateInactiveObject("Label", parent);
    T* c = o->AddComponent<T>();
    if (component) *component = c;
    auto* l = o->AddComponent<LocalizeMe>();
    l->textContainer = text;
    o->SetActive(true);
    return l;
  }

  engine::testing::TempFolder folder;
  ScriptableTextContainer container;
  engine::Font plainFont{"Font plain"};
  std::vector<std::unique_ptr<engine::Font>> fonts;
  std::vector<std::unique_ptr<ScriptableText>> texts;
  std::vector<std::unique_ptr<LanguagesSO>> languages;
};

}  // namespace shell_testing
