// The content check over the bundled sample game (content/): every catalog location loads with
// every reference and address in it, every sprite's picture and every clip's sound is a file that
// decodes (at the sprite's size, for the clip's length), every text has its line in every language
// file and every text a player can see is bound to one, every task condition names an object of
// its level, no minigame is awaited by two offices, and each office's last step is its way out,
// which opens only after the others. A broken copy of the content makes the check name the file
// and the place of the fault.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#if ESCAPE_ROOM_WINDOW
#include <SDL_image.h>
#endif

#include "engine/audio/audio_clip.h"
#include "engine/content/content_system.h"
#include "engine/core/paths.h"
#include "engine/core/registry.h"
#include "engine/data/json_value.h"
#include "engine/data/xml_document.h"
#include "engine/render/sprite.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "level/interactables/interactable_collection.h"
#include "level/inventory/inventory_object_collection.h"
#include "level/minigame/mini_game_input_controller.h"
#include "level/tasks/task_collection.h"
#include "shell/languages_so.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/localized_text.h"
#include "shell/only_localize_font.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"
#include "shell/shell_test_fixture.h"
#include "shell/single_level.h"
#include "shell/static_text_arabic_fix.h"

namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using shell_testing::ShellFixture;
namespace fs = std::filesystem;

fs::path SourceFolder() {
  const char* source = std::getenv("ESCAPE_ROOM_SOURCE_DIR");
  return fs::path(source && *source ? source : ".");
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

uint32_t Le32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
uint16_t Le16(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
uint32_t Be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}

std::string Number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// What is wrong with a picture file for a sprite of `size` pixels; nothing when it decodes. An SVG
// is authored at the sprite's aspect (one file may serve sprites of several sizes), its viewBox
// its width and height.
std::optional<std::string> PictureFault(const fs::path& path, engine::Vector2 size) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return "no such file";
  const std::string ext = path.extension().string();
  if (ext == ".svg") {
    engine::XmlDocument doc;
    std::string error;
    if (!doc.Load(*bytes, &error)) return "not XML: " + error;
    const engine::XmlNode svg = doc.documentElement();
    if (svg.name() != "svg") return "its root is <" + svg.name() + ">, not <svg>";
    const std::string w = svg.Attribute("width"), h = svg.Attribute("height");
    if (svg.Attribute("viewBox") != "0 0 " + w + " " + h)
      return "width " + w + " and height " + h + " but viewBox \"" + svg.Attribute("viewBox") + "\"";
    const float sw = std::strtof(w.c_str(), nullptr), sh = std::strtof(h.c_str(), nullptr);
    if (!(sw > 0 && sh > 0 && size.x > 0 && size.y > 0) || std::fabs(sw / sh - size.x / size.y) > 0.02f * size.x / size.y)
      return "authored at " + w + " x " + h + ", not at the aspect of the sprite's " + Number(size.x) + " x " + Number(size.y);
  } else if (ext == ".png") {
    if (bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || bytes->compare(12, 4, "IHDR") != 0)
      return "not a PNG file";
    if (Be32(*bytes, 16) == 0 || Be32(*bytes, 20) == 0) return "a PNG of no pixels";
  } else if (ext == ".jpg" || ext == ".jpeg") {
    if (bytes->size() < 4 || uint8_t((*bytes)[0]) != 0xFF || uint8_t((*bytes)[1]) != 0xD8) return "not a JPEG file";
  } else {
    return "not an SVG, PNG or JPEG file";
  }
#if ESCAPE_ROOM_WINDOW
  // The window build also reads it as the window does.
  if (SDL_Surface* surface = IMG_Load(path.string().c_str())) {
    SDL_FreeSurface(surface);
  } else {
    return std::string("SDL_image cannot read it: ") + IMG_GetError();
  }
#endif
  return std::nullopt;
}

// What is wrong with a sound file for a clip of `length` seconds; nothing when it decodes. A WAV
// file's samples last the clip's length.
std::optional<std::string> SoundFault(const fs::path& path, float length) {
  const std::optional<std::string> bytes = ReadFile(path);
  if (!bytes) return "no such file";
  const std::string ext = path.extension().string();
  if (ext == ".ogg") return bytes->compare(0, 4, "OggS") == 0 ? std::nullopt : std::optional<std::string>("not an OGG file");
  if (ext == ".flac") return bytes->compare(0, 4, "fLaC") == 0 ? std::nullopt : std::optional<std::string>("not a FLAC file");
  if (ext == ".mp3")
    return bytes->compare(0, 3, "ID3") == 0 || (bytes->size() > 1 && uint8_t((*bytes)[0]) == 0xFF)
               ? std::nullopt
               : std::optional<std::string>("not an MP3 file");
  if (ext != ".wav") return "not a WAV, OGG, MP3 or FLAC file";
  if (bytes->size() < 12 || bytes->compare(0, 4, "RIFF") != 0 || bytes->compare(8, 4, "WAVE") != 0)
    return "not a WAV file";
  uint32_t bytesPerSecond = 0;
  for (size_t at = 12; at + 8 <= bytes->size();) {
    const std::string id = bytes->substr(at, 4);
    const uint32_t chunk = Le32(*bytes, at + 4);
    if (at + 8 + chunk > bytes->size()) return "its " + id + " chunk runs past the end of the file";
    if (id == "fmt ") {
      if (chunk < 16) return "a fmt chunk of " + std::to_string(chunk) + " bytes";
      if (Le16(*bytes, at + 8) != 1) return "not PCM samples";
      bytesPerSecond = Le32(*bytes, at + 16);
    } else if (id == "data") {
      if (bytesPerSecond == 0) return "samples before their format";
      const double seconds = double(chunk) / bytesPerSecond;
      if (std::fabs(seconds - length) > 0.01)
        return "it lasts " + Number(float(seconds)) + " s, the clip says " + Number(length);
      return std::nullopt;
    }
    at += 8 + chunk + (chunk & 1);
  }
  return "no samples";
}

class SampleContentTest : public ShellFixture {
 protected:
  ~SampleContentTest() override {
    RestartEngine();
    engine::Paths::SetDataFolder({});
    engine::Paths::SetContentFolder("content");
  }

  // Every fault of the content under `folder`, each naming its file and the place in it.
  std::vector<std::string> Check(const fs::path& folder) {
    engine::Paths::SetDataFolder(data.path());
    engine::Paths::SetContentFolder(folder);
    RestartEngine();
    std::error_code ec;
    fs::remove_all(data.path() / engine::ContentSystem::kCacheFolder, ec);  // nothing downloaded yet
    ResetStatics();
    log.Clear();
    std::vector<std::string> faults;
    templateFile.clear();
    engine::ContentSystem& content = engine::ContentSystem::Get();
    std::map<const engine::Asset*, std::string> fileOf;  // each asset and the file it came from
    // By the address it was loaded from, else by the load that brought it.
    auto attribute = [&](const std::string& file) {
      for (const engine::Asset* asset : content.assets()) {
        const std::string address = asset->address().substr(0, asset->address().find('#'));
        const engine::ContentLocation* from = nullptr;
        for (const engine::ContentLocation& location : content.catalog().locations())
          if (location.address == address) from = &location;
        fileOf.emplace(asset, from ? from->file : file);
      }
    };
    if (!content.LoadScene()) faults.push_back("scene.json does not load");
    attribute("scene.json");

    // The remote locations, fetched from the catalog's remote into the cache as a player's would be.
    std::vector<engine::ContentLocation> remote;
    for (const engine::ContentLocation& location : content.catalog().locations())
      if (location.remote) remote.push_back(location);
    if (!remote.empty()) {
      auto download = content.Download(remote);
      for (int frame = 0; frame < 600 && !download->isDone(); ++frame) Step();
      if (!download->succeeded()) faults.push_back("catalog.json: the remote locations do not download: " + download->error());
    }

    // Every location, with what it refers to; its templates by label.
    std::map<std::string, std::vector<const engine::SceneObject*>> templatesOf;
    for (const engine::ContentLocation& location : content.catalog().locations()) {
      engine::Object* entry = nullptr;
      std::string error;
      if (!content.LoadLocation(location, &entry, error)) faults.push_back("catalog.json: " + location.ToString() + ": " + error);
      attribute(location.file);
      if (const auto* t = dynamic_cast<const engine::SceneObject*>(entry)) {
        for (const std::string& label : location.labels) templatesOf[label].push_back(t);
        templateFile.emplace(t, location.file);
      }
    }

    for (const auto& [asset, file] : fileOf) {
      if (const auto* sprite = dynamic_cast<const engine::Sprite*>(asset); sprite && !sprite->image.empty())
        if (auto fault = PictureFault(folder / sprite->image, sprite->size))
          faults.push_back(file + ": sprite \"" + sprite->name() + "\": " + sprite->image + ": " + *fault);
      if (const auto* clip = dynamic_cast<const engine::AudioClip*>(asset))
        if (auto fault = clip->file.empty() ? std::optional<std::string>("no file") : SoundFault(folder / clip->file, clip->length))
          faults.push_back(file + ": clip \"" + clip->name() + "\": " + clip->file + ": " + *fault);
    }

    CheckTexts(content, faults);
    CheckTextsListed(content, fileOf, faults);
    for (engine::SceneObject* root : scene().roots()) CheckShownTexts(root->transform(), "scene.json", "", faults);
    for (const auto& [t, file] : templateFile) CheckShownTexts(t->transform(), file, "", faults);
    CheckConditions(fileOf, templatesOf, faults);
    CheckExits(fileOf, templatesOf, faults);
    CheckMinigamesOnce(fileOf, faults);
    // Whatever else the loading refused, in its own words.
    for (const engine::LogLine& line : log.lines())
      if (line.level >= engine::LogLevel::Error) faults.push_back(line.text);
    return faults;
  }

  // Each text of the screens has a line in every language file, each tag of the second text set
  // is in each of its files.
  void CheckTexts(engine::ContentSystem& content, std::vector<std::string>& faults) {
    const auto* texts = content.Find<ScriptableTextContainer>("texts#Texts");
    if (!texts) return;  // logged
    for (const auto& language : texts->languagesSos) {
      const std::string file = "resources/Localization/" + language->languageID + ".xml";
      const auto xml = content.LoadTextResource("Localization/" + language->languageID);
      std::string error;
      const auto lines = xml ? ScriptableTextContainer::ReadLines(*xml, &error) : std::nullopt;
      if (!lines) {
        faults.push_back(file + ": " + (xml ? error : "missing"));
        continue;
      }
      if (lines->size() != texts->scriptableTexts.size())
        faults.push_back(file + ": " + std::to_string(lines->size()) + " lines for " +
                         std::to_string(texts->scriptableTexts.size()) + " texts (one line a text, comments count)");
      for (const auto& text : texts->scriptableTexts)
        if (text->numberInXML < 0 || size_t(text->numberInXML) >= lines->size() || (*lines)[size_t(text->numberInXML)].empty())
          faults.push_back(file + ": no line " + std::to_string(text->numberInXML) + " for the text \"" + text->name() + "\"");
    }
    std::set<std::string> tags;
    for (const LocalizedText* text : scene().FindObjectsOfType<LocalizedText>(true)) tags.insert(text->xmlTag);
    const fs::path second = content.contentFolder() / "resources/Lokalization";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(second, ec)) {
      engine::XmlDocument doc;
      std::string error;
      const std::string file = "resources/Lokalization/" + entry.path().filename().string();
      if (!doc.LoadFile(entry.path(), &error)) {
        faults.push_back(file + ": " + error);
        continue;
      }
      for (const std::string& tag : tags)
        if (!doc.SelectSingleNode("/root/" + tag)) faults.push_back(file + ": no element <" + tag + ">");
    }
  }

  // Every text a player can see shows the line of the current language: a text of the content
  // that holds a letter is bound (LocalizeMe, or the second text set's LocalizedText), or is
  // marked as one that reads the same in every language (a language's own name: OnlyLocalizeFont,
  // StaticTextArabicFix). Texts that code fills in (numbers, the names of the shop's cards) are
  // bound where they hold words.
  static void CheckShownTexts(const engine::Transform& t, const std::string& file, const std::string& parent,
                              std::vector<std::string>& faults) {
    const engine::SceneObject& o = t.gameObject();
    const std::string path = parent.empty() ? o.name() : parent + "/" + o.name();
    std::string shown;
    if (const auto* c = o.GetComponent<engine::Text>()) shown = c->text;
    else if (const auto* c = o.GetComponent<engine::RichTextBase>()) shown = c->text;
    else if (const auto* c = o.GetComponent<engine::TextMesh>()) shown = c->text;
    const bool words = std::any_of(shown.begin(), shown.end(), [](char c) {
      return std::isalpha(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80;
    });
    if (words && !o.GetComponent<LocalizeMe>() && !o.GetComponent<LocalizedText>() && !o.GetComponent<OnlyLocalizeFont>() &&
        !o.GetComponent<StaticTextArabicFix>())
      faults.push_back(file + ": " + path + ": the text \"" + shown + "\" is not bound to a localized text (a LocalizeMe)");
    for (const engine::SceneObject* child : t.children()) CheckShownTexts(child->transform(), file, path, faults);
  }

  // Every localizable text is listed by the container, so that each language file has its line.
  static void CheckTextsListed(engine::ContentSystem& content, const std::map<const engine::Asset*, std::string>& fileOf,
                               std::vector<std::string>& faults) {
    const auto* texts = content.Find<ScriptableTextContainer>("texts#Texts");
    if (!texts) return;
    for (const auto& [asset, file] : fileOf)
      if (const auto* text = dynamic_cast<const ScriptableText*>(asset))
        if (std::none_of(texts->scriptableTexts.begin(), texts->scriptableTexts.end(),
                         [text](const auto& listed) { return listed.get() == text; }))
          faults.push_back(file + ": the text \"" + text->name() + "\" is not listed by texts#Texts, so no language file has its line");
  }

  // Each office's last task is its way out: every condition of it ends at a door (the target of
  // a drop, the object of a tap), and a door that takes a tap is not there from the start but
  // appears when an earlier step opens it, so the office is never won before its other steps.
  static void CheckExits(const std::map<const engine::Asset*, std::string>& fileOf,
                         const std::map<std::string, std::vector<const engine::SceneObject*>>& templatesOf,
                         std::vector<std::string>& faults) {
    const LevelOrder* order = LevelOrder::instance.get();
    if (!order) return;
    for (const auto& level : order->defaultLevels) {
      if (!level || level->taskCollection.empty() || !level->taskCollection.back() ||
          level->taskCollection.back()->tasks.empty())
        continue;
      std::map<std::string, bool> startsActive;
      for (const std::string& label : {level->levelName, engine::EnumName(level->levelWorld)}) {
        auto it = templatesOf.find(label);
        if (it == templatesOf.end()) continue;
        for (const engine::SceneObject* t : it->second) Activity(t->transform(), true, startsActive);
      }
      auto file = fileOf.find(level.get());
      const std::string where = (file == fileOf.end() ? std::string("?") : file->second) + ": " + level->levelName;
      const auto& last = level->taskCollection.back()->tasks.back();
      for (const auto& condition : last.conditions) {
        if (condition.interactableNames.empty()) continue;
        const std::string& exit = condition.interactableNames.back();
        std::string lower = exit;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (lower.find("door") == std::string::npos)
          faults.push_back(where + ": the last task \"" + last.taskName + "\" ends at \"" + exit + "\", not at a door");
        else if (condition.conditionEvent == Interfaces::Tasks::ConditionEvent::Clicked && startsActive.count(exit) &&
                 startsActive[exit])
          faults.push_back(where + ": the way out \"" + exit + "\" is there to tap from the start, before the other steps");
      }
    }
  }
  // Whether each interactable of the tree is active when the level loads.
  static void Activity(const engine::Transform& t, bool parentActive, std::map<std::string, bool>& active) {
    const engine::SceneObject& o = t.gameObject();
    const bool now = parentActive && o.activeSelf();
    if (const auto* c = o.GetComponent<Interfaces::Interactable::InteractableCollection>()) active[c->interactableName] = active[c->interactableName] || now;
    for (const engine::SceneObject* child : t.children()) Activity(child->transform(), now, active);
  }

  // A minigame id is awaited by one level only: the saves and the finish count know a minigame by
  // its id, so two offices sharing one would read as one puzzle finished twice.
  static void CheckMinigamesOnce(const std::map<const engine::Asset*, std::string>& fileOf, std::vector<std::string>& faults) {
    const LevelOrder* order = LevelOrder::instance.get();
    if (!order) return;
    std::map<std::string, std::string> awaitedBy;  // minigame id -> the level that first awaits it
    for (const auto& level : order->defaultLevels) {
      if (!level) continue;
      std::set<std::string> own;
      for (const auto& group : level->taskCollection)
        for (const auto& task : group->tasks)
          for (const auto& condition : task.conditions)
            if (condition.conditionEvent == Interfaces::Tasks::ConditionEvent::CompleteMiniGame)
              for (const std::string& name : condition.interactableNames) own.insert(name);
      auto file = fileOf.find(level.get());
      const std::string where = (file == fileOf.end() ? std::string("?") : file->second) + ": " + level->levelName;
      for (const std::string& name : own) {
        auto [at, added] = awaitedBy.emplace(name, level->levelName);
        if (!added) faults.push_back(where + ": the minigame \"" + name + "\" is awaited by " + at->second + " too");
      }
    }
  }

  // Each condition of a level's tasks names an interactable or bar item of the level's content
  // (the locations carrying its name or its world's).
  static void CheckConditions(const std::map<const engine::Asset*, std::string>& fileOf,
                              const std::map<std::string, std::vector<const engine::SceneObject*>>& templatesOf,
                              std::vector<std::string>& faults) {
    const LevelOrder* order = LevelOrder::instance.get();
    if (!order) {
      faults.push_back("scene.json: no LevelOrder");
      return;
    }
    for (const auto& level : order->defaultLevels) {
      if (!level) continue;
      std::set<std::string> names;
      for (const std::string& label : {level->levelName, engine::EnumName(level->levelWorld)}) {
        auto it = templatesOf.find(label);
        if (it == templatesOf.end()) continue;
        for (const engine::SceneObject* t : it->second) Names(t->transform(), names);
      }
      auto file = fileOf.find(level.get());
      const std::string where = (file == fileOf.end() ? std::string("?") : file->second) + ": " + level->levelName;
      for (const auto& group : level->taskCollection)
        for (const auto& task : group->tasks)
          for (const auto& condition : task.conditions)
            for (const std::string& name : condition.interactableNames)
              if (!names.count(name))
                faults.push_back(where + ": task \"" + task.taskName + "\": no object \"" + name + "\" in the level");
    }
  }
  static void Names(const engine::Transform& t, std::set<std::string>& names) {
    const engine::SceneObject& o = t.gameObject();
    if (const auto* c = o.GetComponent<Interfaces::Interactable::InteractableCollection>()) names.insert(c->interactableName);
    if (const auto* c = o.GetComponent<Interfaces::Inventory::InventoryObjectCollection>()) names.insert(c->interactableName);
    for (const engine::SceneObject* child : t.children()) Names(child->transform(), names);
  }

  engine::testing::TempFolder data;
  // The catalog file of each level template.
  std::map<const engine::SceneObject*, std::string> templateFile;
};

TEST_F(SampleContentTest, TheShippedContentHasNoFault) {
  EXPECT_THAT(Check(SourceFolder() / "content"), IsEmpty());
}

// A copy of the content with one fault put in: the check names the file and the place.
TEST_F(SampleContentTest, ABrokenCopyIsReportedByFileAndPlace) {
  struct Case {
    const char* fault;
    const char* file;
    const char* from;
    const char* to;
    std::vector<std::string> reported;  // all in one line of the report
  };
  const std::vector<Case> cases = {
      {"a picture that is not there", "levels/office_01_04/room.json", "pictures/office_01_04/screw.svg",
       "pictures/office_01_04/bolt.svg", {"levels/office_01_04/room.json", "sprite \"Screw\"", "bolt.svg", "no such file"}},
      {"a picture at another size", "pictures/office_01_02/battery.svg", "width=\"", "width=\"1",
       {"levels/office_01_02/", "battery.svg", "but viewBox"}},
      {"a sound that is not a WAV file", "sounds/office_01_04/keypad_click.wav", "RIFF", "JUNK",
       {"levels/office_01_04/sounds.json", "clip \"keypad_click\"", "not a WAV file"}},
      {"a clip that does not last its length", "levels/office_01_03/sounds.json", "\"length\": 8.0", "\"length\": 4.0",
       {"levels/office_01_03/sounds.json", "clip \"song_005\"", "lasts 8 s, the clip says 4"}},
      {"a reference to nothing", "levels/office_01_04/room.json", "{\"ref\": \"wheel2End\"}", "{\"ref\": \"wheel9End\"}",
       {"levels/office_01_04/room.json", "/templates/0/children/", "wheel9End"}},
      {"a remote file that is not what the catalog says", "remote/levels/office_01_06/room.json", "archive", "Archive",
       {"catalog.json", "Office_01_06/InteractableAssets", "hash does not match"}},
      {"an entry the document does not hold", "catalog.json", "\"entry\": \"Room 4\"", "\"entry\": \"Room 40\"",
       {"catalog.json", "Office_01_04/InteractableAssets", "Room 40"}},
      {"a condition naming no object of its level", "levels/levels.json", "[\"Doorway\"]", "[\"Trapdoor\"]",
       {"levels/levels.json: Office_01_02: task \"Leave\"", "no object \"Trapdoor\""}},
      {"a minigame awaited by two offices", "levels/levels.json", "\"interactableNames\": [\"Lamp lock\"]",
       "\"interactableNames\": [\"Door lock\"]", {"levels/levels.json: Office_01_07", "\"Door lock\"", "awaited by Office_01_05 too"}},
      {"a text shown in English in every language", "scene.json",
       "{\"type\": \"LocalizeMe\", \"fields\": {\"textContainer\": {\"address\": \"texts#Stuck\"}}}",
       "{\"type\": \"Image\", \"fields\": {\"raycastTarget\": false}}",
       {"scene.json: Screens/HelpDialog/Frame/Content/Title", "\"Stuck?\"", "not bound"}},
      {"a text of an office's room shown as it is", "levels/office_01_01/bar.json", "\"text\": \"\"", "\"text\": \"half\"",
       {"levels/office_01_01/bar.json: Note/Count", "\"half\"", "not bound"}},
      {"a text no language file has a line for", "localization/texts.json", ", {\"ref\": \"shopNoVideo\"}", "",
       {"localization/texts.json", "\"shopNoVideo\"", "not listed"}},
      {"an office won at its last puzzle, not at its door", "levels/levels.json",
       ", {\"taskName\": \"Leave\", \"conditions\": [{\"conditionEvent\": \"Clicked\", \"interactableNames\": [\"Doorway\"]}]}]}",
       "]}", {"levels/levels.json: Office_01_02", "\"Put it into the clock\" ends at \"Clock\"", "not at a door"}},
      {"a door to leave by before the other steps", "levels/office_01_03/room.json",
       "{\"id\": \"doorway\", \"name\": \"Doorway\", \"active\": false,", "{\"id\": \"doorway\", \"name\": \"Doorway\",",
       {"levels/levels.json: Office_01_03", "\"Doorway\"", "from the start"}},
      {"a language file one line short", "resources/Localization/German.xml", "  <line size=\"1.0\" id=\"1\">Spielen</line>\n", "",
       {"resources/Localization/German.xml", "lines for", "texts"}},
      {"a tag missing from the second text set", "resources/Lokalization/German.xml",
       "<switch scale=\"1.0\">English</switch>", "<toggle scale=\"1.0\">English</toggle>",
       {"resources/Lokalization/German.xml", "no element <switch>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    engine::testing::TempFolder copy;
    fs::copy(SourceFolder() / "content", copy.path(), fs::copy_options::recursive);
    const fs::path file = copy.path() / c.file;
    std::optional<std::string> text = ReadFile(file);
    ASSERT_TRUE(text);
    const size_t at = text->find(c.from);
    ASSERT_NE(at, std::string::npos);
    text->replace(at, std::string(c.from).size(), c.to);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << *text;

    const std::vector<std::string> faults = Check(copy.path());
    ASSERT_FALSE(faults.empty());
    bool found = false;
    for (const std::string& fault : faults) {
      bool all = true;
      for (const std::string& part : c.reported) all = all && fault.find(part) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(faults);
  }
}

// The type names a content document uses: every "type" in it.
void ContentTypes(const engine::Value& v, std::set<std::string>& types) {
  if (v.kind() == engine::Value::Kind::Record) {
    for (const auto& [key, value] : v.AsRecord()) {
      if (key == "type" && value.kind() == engine::Value::Kind::String) types.insert(value.AsString());
      ContentTypes(value, types);
    }
  } else if (v.kind() == engine::Value::Kind::Array) {
    for (const engine::Value& item : v.AsArray()) ContentTypes(item, types);
  }
}

// Every puzzle class of the code is named by the shipped content, but for those the README's
// sentence "Puzzle classes no content file names: ..." lists (its first sentence, in backticks):
// parts a board gives its pieces itself.
TEST(SampleContentCoverage, EveryPuzzleClassIsInTheContentButThoseTheReadmeNames) {
  std::set<std::string> used;
  for (const auto& entry : fs::recursive_directory_iterator(SourceFolder() / "content")) {
    if (entry.path().extension() != ".json") continue;
    const std::optional<std::string> text = ReadFile(entry.path());
    ASSERT_TRUE(text) << entry.path();
    std::string error;
    const std::optional<engine::Value> doc = engine::ParseJson(*text, &error);
    ASSERT_TRUE(doc) << entry.path() << ": " << error;
    ContentTypes(*doc, used);
  }
  const std::optional<std::string> readme = ReadFile(SourceFolder() / "README.md");
  ASSERT_TRUE(readme);
  const std::string kLine = "Puzzle classes no content file names:";
  const size_t at = readme->find(kLine);
  ASSERT_NE(at, std::string::npos) << "README.md has no sentence \"" << kLine << "\"";
  const std::string sentence = readme->substr(at, readme->find(". ", at) - at);
  std::set<std::string> named;
  for (size_t open = sentence.find('`'); open != std::string::npos; open = sentence.find('`', open)) {
    const size_t close = sentence.find('`', open + 1);
    if (close == std::string::npos) break;
    named.insert(sentence.substr(open + 1, close - open - 1));
    open = close + 1;
  }

  const engine::TypeInfo& base = engine::TypeOf<MiniGameInputController>();
  std::vector<std::string> unused, namedButUsed;
  for (const engine::TypeInfo* t : engine::TypeRegistry::All()) {
    if (t->kind() != engine::TypeKind::Component || !t->IsSubclassOf(base) || !t->canCreate()) continue;
    if (t->fullName().rfind("minigame_testing::", 0) == 0) continue;
    const bool inContent = used.count(t->name()) || used.count(t->fullName());
    if (!inContent && !named.count(t->name())) unused.push_back(t->name());
    if (inContent && named.count(t->name())) namedButUsed.push_back(t->name());
  }
  std::sort(unused.begin(), unused.end());
  std::sort(namedButUsed.begin(), namedButUsed.end());
  EXPECT_THAT(unused, IsEmpty()) << "puzzle classes no shipped content uses";
  EXPECT_THAT(namedButUsed, IsEmpty()) << "named by the README, but the content names them";
}

}  // namespace
