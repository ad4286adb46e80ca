#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

// The game services: achievements and the leaderboard.
class GameServicesController : public engine::Component {
  ENGINE_TYPE(GameServicesController, engine::Component)

 public:
  static inline engine::Ref<GameServicesController> instance;

  void Awake() override;
  void OnDestroy() override;

  // The player is never signed in: two log lines.
  virtual void Initialize();
  // Every level of the play list is completed.
  virtual void AllLevelsCompleted();
  // No game-services screen is part of the game: the player is never signed in, so each only
  // remembers to show its screen after a sign-in.
  virtual void ShowLeaderboard();
  virtual void ShowAchievements();

  bool showLeaderboardBeforeLogin = false;
  bool showAchievementsBeforeLogin = false;
};
