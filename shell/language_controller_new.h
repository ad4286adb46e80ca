#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/data/xml_document.h"
#include "engine/platform/device.h"

namespace engine {
class Font;
}
class LocalizedText;

// A font of the second text system for one of its languages ("default" for entry 0).
struct LanguageFont {
  ENGINE_RECORD(LanguageFont)
  std::string language;
  engine::Ref<engine::Font> font;
};

// The second text system: one XML file per language at "Lokalization/" + id, every text a
// direct child of the root "root" named by its tag, whose first attribute is the text's scale and
// whose text content is the string. Its language is stored under "language", apart from the main
// system's. The language and the registered texts outlive the component.
class LanguageControllerNew : public engine::Component {
  ENGINE_TYPE(LanguageControllerNew, engine::Component)

 public:
  static constexpr const char* kLanguageKey = "language";
  static constexpr const char* kPath = "Lokalization/";
  static constexpr const char* kFallbackLanguage = "English";

  // The first controller constructed.
  static inline engine::Ref<LanguageControllerNew> instance;
  // Entry 0 is the default font.
  std::vector<LanguageFont> fonts;
  static inline std::string language;
  static constexpr const char* parentPath = "/root/";
  static inline std::vector<engine::Ref<LocalizedText>> listeners;
  std::unique_ptr<engine::XmlDocument> xmlDocument;

  LanguageControllerNew();
  void Awake() override;
  void OnDestroy() override;

  // A text registered twice is held twice.
  static void AddListener(LocalizedText* text);
  // Removes one occurrence.
  static void RemoveListener(LocalizedText* text);

  // Loads a language for this run (the preference is not written) and updates every registered
  // text. An id that is not a plain name, or that has no file, loads "English" instead.
  void ChangeLanguage(std::string lang);
  // "German" after "English", else "English".
  void SetOppositeLang();
  // The text content of "/root/" + tag; empty when there is no such element.
  std::string ReturnInnerText(std::string tag) const;
  // The value of the element's first attribute; empty when there is none.
  std::string ReturnScaleAttribute(std::string tag) const;
  static std::string GetLanguageFormDevice(engine::SystemLanguage language);
  std::string GetLanguageFormDevice() const { return GetLanguageFormDevice(engine::Device::language()); }

  // The font for the current language: the first entry after entry 0 whose language matches,
  // else entry 0's; null for an empty list.
  engine::Font* FontForLanguage() const;
  // The element "/root/" + tag of the current file, or a null node.
  engine::XmlNode Element(const std::string& tag) const;

 private:
  // The file of a language id, or nullopt (logged) when the id is refused or has no file.
  static std::optional<std::string> ReadLanguageFile(const std::string& lang);
};
