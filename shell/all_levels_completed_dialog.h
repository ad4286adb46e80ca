/*
 * Declares a dialog component that holds a reference to the game details and forwards one call.
 */
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"

class GameDetails;

// The screen after the last level.
class AllLevelsCompletedDialog : public engine::Component {
  ENGINE_TYPE(AllLevelsCompletedDialog, engine::Component)

 public:
  engine::Ref<GameDetails> gameDetails;

  void MoreGames();
};
