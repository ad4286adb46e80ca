/*
 * Implements the button actions that lead out of the game and registers the settings they draw on.
 * Each action first raises a shared flag for the app-open ad, then logs, opens a link through the
 * host, or does both. The links opened here are gplayMoreGamesLink and creditsLink.
 */
#include "shell/game_details.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/platform/host_bridge.h"
#include "services/app_open_controller.h"
#include "shell/scriptable_text.h"

namespace {
// The flag is static and stays set after the call. It is raised before a page is opened, because
// opening one can send the app to the background, and the flag must already be there when the app
// resumes.
void LeavingForOutsidePage() { AppOpenController::skipNextAppOpenOnResume = true; }
}  // namespace

// The argument is ignored, so a call from the settings and a call from elsewhere do the same.
void GameDetails::RateTheGame(bool /*fromSettings*/) {
  LeavingForOutsidePage();
  engine::Debug::Log("RATE THE GAME");
}

void GameDetails::MoreGames() {
  LeavingForOutsidePage();
  engine::Debug::Log("MORE GAMES");
  engine::Host::OpenUrl(gplayMoreGamesLink);
}

void GameDetails::OpenGamePage() {
  LeavingForOutsidePage();
  engine::Debug::Log("OPEN GAME PAGE");
}

void GameDetails::OpenPrivacy() { LeavingForOutsidePage(); }

void GameDetails::ShareGame() { LeavingForOutsidePage(); }

void GameDetails::OpenCreditsLink() {
  LeavingForOutsidePage();
  engine::Host::OpenUrl(creditsLink);
}

// The strings repeat the member names by hand; renaming a member does not change its registered
// name.
ENGINE_REGISTER_TYPE(GameDetails) {
  t.Field("isProVersion", &GameDetails::isProVersion);
  t.Field("packageName", &GameDetails::packageName);
  t.Field("gameVersionNumber", &GameDetails::gameVersionNumber);
  t.Field("gameVersionName", &GameDetails::gameVersionName);
  t.Field("appleStoreLink", &GameDetails::appleStoreLink);
  t.Field("steamStoreLink", &GameDetails::steamStoreLink);
  t.Field("gplayMoreGamesLink", &GameDetails::gplayMoreGamesLink);
  t.Field("iOSMoreGamesLink", &GameDetails::iOSMoreGamesLink);
  t.Field("steamMoreGamesLink", &GameDetails::steamMoreGamesLink);
  t.Field("googlePlayPrivacyLink", &GameDetails::googlePlayPrivacyLink);
  t.Field("appleStorePrivacyLink", &GameDetails::appleStorePrivacyLink);
  t.Field("steamStorePrivacyLink", &GameDetails::steamStorePrivacyLink);
  t.Field("proVersionPrivacyLink", &GameDetails::proVersionPrivacyLink);
  t.Field("googlePlayShareText", &GameDetails::googlePlayShareText);
  t.Field("appleStoreShareText", &GameDetails::appleStoreShareText);
  t.Field("steamShareText", &GameDetails::steamShareText);
  t.Field("useSystemLanguageOnFirstEntry", &GameDetails::useSystemLanguageOnFirstEntry);
  t.Field("predefinedLanguage", &GameDetails::predefinedLanguage);
  t.Field("creditsLink", &GameDetails::creditsLink);
  t.Method("RateTheGame", &GameDetails::RateTheGame);
  t.Method("MoreGames", &GameDetails::MoreGames);
  t.Method("OpenGamePage", &GameDetails::OpenGamePage);
  t.Method("OpenPrivacy", &GameDetails::OpenPrivacy);
  t.Method("ShareGame", &GameDetails::ShareGame);
  t.Method("OpenCreditsLink", &GameDetails::OpenCreditsLink);
}
