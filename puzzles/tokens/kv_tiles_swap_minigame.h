#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Coloured tiles on several rings. A tap on the centre piece turns every ring at once: each tile
// moves one place along its ring while the ring spins a full turn backwards; the ring lists
// rotate when the turn ends. A tap on a switch button exchanges the tiles of two fixed places
// (possibly on different rings). A ring is correct when every tile carries its colour; all rings
// correct is the win, tested at the exchange's tap.
//
// The ring lists are the truth; the tiles' scene positions only follow them. Every moving tile
// takes the global input lock at its start and gives it back at its end (the lock is not counted).
class KvTilesSwapMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvTilesSwapMinigame, MiniGameInputController)

 public:
  struct TileColored {
    ENGINE_RECORD(TileColored)

    engine::Ref<engine::SceneObject> tile;
    engine::Ref<engine::SceneObject> tileVA;  // a mirror copy shown elsewhere, optional
    std::string color;
  };
  struct TilesGroup {
    ENGINE_RECORD(TilesGroup)

    bool isCorrect = false;  // the ring's last known state
    std::string groupColor;
    engine::Ref<engine::SceneObject> circle;  // the ring drawing, spun by a turn
    std::vector<TileColored> group;           // places in the order of travel
    KvEventSystem onCorrect;
    KvEventSystem onWrong;
  };
  struct TileIdentifier {
    ENGINE_RECORD(TileIdentifier)

    int group = 0;  // ring index
    int tile = 0;   // place index on that ring
  };
  struct SwitchButtons {
    ENGINE_RECORD(SwitchButtons)

    engine::Ref<engine::SceneObject> button;
    TileIdentifier first;
    TileIdentifier second;
  };

  bool canPlay = false;
  std::vector<TilesGroup> group;
  std::vector<SwitchButtons> buttons;
  float swapDuration = 1;
  float rotationDuration = 1;
  engine::Ref<engine::SceneObject> centreCircle;
  KvEventSystem onFinish;

  // ---- run time ----
  bool clickBlocked = false;  // tiles move

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // One turn of every ring (also from wiring, without the canPlay gate).
  void RotateCircles();
  // The exchange of the switch button `button` (also from wiring).
  void TrySwap(engine::Ref<engine::SceneObject> button);

  void SwapTiles(engine::Ref<engine::SceneObject> a, engine::Ref<engine::SceneObject> b);
  // The mirrors of the tiles at the two places exchange world positions at once (both must have one).
  void SwapTilesVA(TileIdentifier first, TileIdentifier second);
  engine::Routine AnimateSwap(engine::Ref<engine::SceneObject> obj, engine::Vector3 target);
  // The list entries of the two tiles exchange places (across rings too).
  void SwitchPlacesList(engine::Ref<engine::SceneObject> a, engine::Ref<engine::SceneObject> b);
  // Ring index and place index of a tile (first match), -1 when absent.
  int GetGroupIndex(engine::Ref<engine::SceneObject> tile) const;
  int GetTileIndex(engine::Ref<engine::SceneObject> tile) const;

  void MoveTileRight();
  engine::Routine Move(engine::Ref<engine::SceneObject> tile, engine::Vector3 target,
                       engine::Ref<engine::SceneObject> circle);
  engine::Routine WaitChange();
  // Every ring list rotates by one: place j goes to j + 1, the last to 0.
  void MoveListRight();

  void CheckFinish();

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // Moves cut short: taps are taken again. Cut by a closed zone, the moves land at once (tiles on
  // their targets, rings at 0, the ring lists turned), so the lists and the board agree.
  void ClearBusyLatches() override;

 private:
  // A tile on its way: where it ends (local for a ring turn, world for an exchange).
  struct Pending {
    engine::Ref<engine::SceneObject> tile;
    engine::Vector3 target;
    engine::Ref<engine::SceneObject> circle;
    bool turn = false;
  };

  TileColored* At(TileIdentifier id);
  void Land(const Pending& p);
  void Arrived(const engine::SceneObject* tile);

  std::vector<Pending> pending_;
  bool listsPending_ = false;
};
