// A language file from outside, loaded as a player's choice of language loads it: the main text
// system's file (every text of the sample game's container takes its line, shaped right to left
// as Arabic is) and the second system's file (the credits texts), on labels of a small scene,
// which then draw a frame.
//
// One engine serves the whole run: its scene is loaded once. Each input starts from the state a
// fresh engine has after its launch: both systems on English (the sample content's own files, as
// the headless device's language gives), every text on its English line. Only then do the input's
// files go in as Arabic, so what an input leaves behind (its lines on the texts, or a file that
// did not load) never reaches the next one.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/content_system.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "fuzz/fuzz_engine.h"
#include "fuzz/fuzz_log_check.h"
#include "shell/language_controller_new.h"
#include "shell/language_manager.h"

namespace {

// The text objects of the sample game's scene, a few of each kind.
constexpr const char* kScene = R"({"objects": [
  {"name": "Languages", "components": [
    {"type": "LanguageManager", "fields": {"sTextContainer": {"address": "texts#Texts"}}},
    {"type": "LanguageControllerNew", "fields": {"fonts": [{"language": "default", "font": {"address": "texts#Sans"}}]}}]},
  {"name": "Title", "components": [{"type": "Text", "fields": {"fontSize": 110, "alignment": "MiddleCenter"}},
    {"type": "LocalizeMe", "fields": {"textContainer": {"address": "texts#Title"}}}]},
  {"name": "Level", "components": [{"type": "RichText", "fields": {"fontSize": 64}},
    {"type": "LocalizeMe", "fields": {"textContainer": {"address": "texts#LevelNumber"}}}]},
  {"name": "Back", "components": [{"type": "Text", "fields": {"fontSize": 52}},
    {"type": "LocalizeMe", "fields": {"textContainer": {"address": "texts#Back"}}}]},
  {"name": "Credits", "components": [{"type": "Text", "fields": {"fontSize": 48}},
    {"type": "LocalizedText", "fields": {"xmlTag": "credits"}}]},
  {"name": "Switch", "components": [{"type": "Text", "fields": {"fontSize": 40}},
    {"type": "LocalizedText", "fields": {"xmlTag": "switch"}}]}
]})";

constexpr const char* kBaseLanguage = "English";

// What every label of the scene shows.
std::vector<std::string> Shown(engine::Engine& e) {
  std::vector<std::string> shown;
  for (const engine::Text* t : e.scene().FindObjectsOfType<engine::Text>(true)) shown.push_back(t->text);
  for (const engine::RichTextBase* t : e.scene().FindObjectsOfType<engine::RichTextBase>(true)) shown.push_back(t->text);
  return shown;
}

void SwitchBoth(const char* language) {
  LanguageManager::instance->SwitchToLanguage(language);
  LanguageControllerNew::instance->ChangeLanguage(language);
}

// The engine with the texts scene loaded and its first frame run, on English.
fuzzing::FuzzEngine& TextsEngine() {
  static const std::unique_ptr<fuzzing::FuzzEngine> engine = [] {
    const auto& content = fuzzing::FuzzEngine::Content();
    content.Write("fuzz_texts.json", kScene);
    auto e = std::make_unique<fuzzing::FuzzEngine>();
    if (!(*e)->GetSystem<engine::ContentSystem>().LoadScene("fuzz_texts.json"))
      fuzzing::FuzzLogCheck::Fail("the texts scene does not load");
    if (!LanguageManager::instance || !LanguageControllerNew::instance)
      fuzzing::FuzzLogCheck::Fail("the texts scene has no language systems");
    if (LanguageControllerNew::language != kBaseLanguage)
      fuzzing::FuzzLogCheck::Fail("the texts scene does not start on English");
    (*e)->Step(1.0 / 60);
    return e;
  }();
  return *engine;
}

// The labels as the launch left them.
const std::vector<std::string>& LaunchTexts() {
  static const std::vector<std::string> shown = Shown(TextsEngine().engine());
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzLogCheck check;
  fuzzing::FuzzEngine& engine = TextsEngine();
  LaunchTexts();
  SwitchBoth(kBaseLanguage);
  if (Shown(engine.engine()) != LaunchTexts()) fuzzing::FuzzLogCheck::Fail("the texts of an earlier input outlive it");

  const auto& content = fuzzing::FuzzEngine::Content();
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  content.Write("resources/Localization/Arabic.xml", file);
  content.Write("resources/Lokalization/Arabic.xml", file);
  SwitchBoth("Arabic");
  engine->Step(1.0 / 60);
  return 0;
}
