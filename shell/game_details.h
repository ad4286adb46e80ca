#pragma once

#include <string>

#include "engine/core/asset.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/platform/device.h"

class ScriptableText;

// The game's store, link and first-language settings and the entry points behind the rate,
// more-games, game-page, privacy, credits and share buttons. Every entry point first tells the
// app-open ad that the return from the outside page is not a fresh resume.
class GameDetails : public engine::Asset {
  ENGINE_TYPE(GameDetails, engine::Asset)

 public:
  bool isProVersion = false;
  std::string packageName;
  int gameVersionNumber = 0;
  int gameVersionName = 0;
  std::string appleStoreLink;
  std::string steamStoreLink;
  std::string gplayMoreGamesLink;
  std::string iOSMoreGamesLink;
  std::string steamMoreGamesLink;
  std::string googlePlayPrivacyLink;
  std::string appleStorePrivacyLink;
  std::string steamStorePrivacyLink;
  std::string proVersionPrivacyLink;
  engine::Ref<ScriptableText> googlePlayShareText;
  engine::Ref<ScriptableText> appleStoreShareText;
  engine::Ref<ScriptableText> steamShareText;
  // The device language on the first entry; otherwise `predefinedLanguage`.
  bool useSystemLanguageOnFirstEntry = true;
  engine::SystemLanguage predefinedLanguage = engine::SystemLanguage::English;
  std::string creditsLink;

  void RateTheGame(bool fromSettings);
  void MoreGames();
  void OpenGamePage();
  void OpenPrivacy();
  void ShareGame();
  void OpenCreditsLink();
};
