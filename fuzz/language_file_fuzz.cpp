// A language file from outside, loaded as a player's choice of language loads it: the main text
// system's file (every text of the sample game's container takes its line, shaped right to left
// as Arabic is) and the second system's file (the credits texts), on labels of a small scene,
// which then draw a frame.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/content/content_system.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static fuzzing::FuzzLogCheck check;
  const auto& content = fuzzing::FuzzEngine::Content();
  static const bool written = (content.Write("fuzz_texts.json", kScene), true);
  (void)written;
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  content.Write("resources/Localization/Arabic.xml", file);
  content.Write("resources/Lokalization/Arabic.xml", file);

  LanguageControllerNew::listeners.clear();
  LanguageControllerNew::language.clear();
  fuzzing::FuzzEngine engine;
  if (!engine->GetSystem<engine::ContentSystem>().LoadScene("fuzz_texts.json"))
    fuzzing::FuzzLogCheck::Fail("the texts scene does not load");
  LanguageManager::instance->SwitchToLanguage("Arabic");
  LanguageControllerNew::instance->ChangeLanguage("Arabic");
  engine->Step(1.0 / 60);
  return 0;
}
