#pragma once

#include <iterator>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/device.h"

class GameDetails;
class ScriptableTextContainer;

// Chooses the main text system's language at launch (the stored choice, else the device's
// language) and switches it on request. The first copy stays; a later one removes its object.
class LanguageManager : public engine::Component {
  ENGINE_TYPE(LanguageManager, engine::Component)

 public:
  static constexpr const char* kCurrentLanguageKey = "CurrentLanguage";
  // The language cycle of NextLanguage.
  static constexpr const char* kLanguageCycle[] = {
      "English", "German", "French",  "Spanish",  "Portuguese", "Italian",   "Russian",
      "Serbian", "Croatian", "Arabic", "Turkish", "Thai",       "Malay",     "Danish",
      "Dutch",   "Indonesian", "Vietnamese", "Polish", "Chinese", "Norwegian", "Romanian",
      "Czech",   "Korean",  "Hungarian", "Swedish", "Japanese",  "Taiwan",    "Slovak"};
  static constexpr int kLanguageCycleLength = int(std::size(kLanguageCycle));

  static inline engine::Ref<LanguageManager> instance;
  engine::Ref<ScriptableTextContainer> sTextContainer;
  engine::Ref<GameDetails> gameDetails;
  // The cursor of NextLanguage; 0 at creation whatever language is loaded.
  int tempIndex = 0;

  void Awake() override;
  void OnDestroy() override;

  // Stores the id under "CurrentLanguage" and loads it.
  void SwitchToLanguage(std::string language);
  static std::string GetLanguageFromDevice(engine::SystemLanguage language);
  // Steps `no` places through the language cycle (past either end: to the other end's id).
  void NextLanguage(int no);
};
