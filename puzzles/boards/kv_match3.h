#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/kv_sprite_fader.h"

// A collect-the-goals match-3 board. The cells are the children of `gridHolder` (row by row, the
// top row first), one column per spawn point under `spawnPositionHolder`; a cell's token is its
// first child, and a token's kind is the template whose name it carries. Destroyed tokens count
// toward the goal of their kind; the board refills by gravity one row per pass. Connect mode: drag
// a chain of three or more tokens of one kind. Swap mode: swap two neighbours so a line of three
// or more forms. Special tokens never start a chain or a line; they go when they stand in the
// bottom row next to a destroyed token. Won when every goal has its amount.
class KvMatch3 : public MiniGameInputController {
  ENGINE_TYPE(KvMatch3, MiniGameInputController)

 public:
  enum class MatchType : int32_t { Connect = 0, Swap = 1 };

  // One token kind.
  struct Token {
    ENGINE_RECORD(Token)

    engine::Ref<engine::SceneObject> token;  // the template; its name is the kind's identity
    bool isSpecial = false;
    engine::Ref<engine::Sprite> inactiveSprite;  // shown until a special token reaches the bottom row
    int maxOnField = 0;
    int currentOnField = 0;
  };

  // One goal.
  struct Collectable {
    ENGINE_RECORD(Collectable)

    engine::Ref<engine::SceneObject> token;  // names the goal's kind
    int amount = 0;
    engine::Ref<engine::SceneObject> mask;  // the progress display
    engine::Vector3 maskMax;
    engine::Vector3 maskMin;
    int currentAmount = 0;

    // The mask between `maskMin` (nothing collected) and `maskMax` (the amount reached; an
    // amount of 0 or less counts as reached).
    void MaskPlacemet() const;
  };

  struct Index {
    int i = 0;  // row, 0 at the top
    int j = 0;  // column, 0 at the left
    bool operator==(const Index&) const = default;
    // "[i, j]"
    std::string ToString() const;
  };

  struct Neighbor;
  struct MatchGrid {
    engine::Ref<engine::SceneObject> cell;  // carries the collider presses hit
    engine::Ref<KvSpriteFader> spriteFader;
    std::vector<Neighbor> neighbor;           // orthogonal, within `neighborDistance`
    std::vector<Neighbor> neighborConnected;  // the eight around, within `maxConnectionDistance`
    Index index;
    std::vector<Index> checkedIndices;

    // The cell's first child, or null.
    engine::SceneObject* Token() const;
  };
  // A neighbouring cell's entry as it stood at set-up, without its own neighbour lists: only its
  // cell and index are read; tokens are always looked up through the cell.
  struct Neighbor {
    MatchGrid neighbor;
  };

  MatchType type = MatchType::Connect;
  engine::Ref<engine::SceneObject> lightningPrefab;
  engine::Ref<engine::SceneObject> onDestroyParticle;
  float maxConnectionDistance = 3;
  engine::Ref<engine::SceneObject> gridHolder;
  std::vector<Token> tokens;
  engine::Ref<engine::SceneObject> spawnPositionHolder;
  float neighborDistance = 1;
  float swapSpeed = 0;  // distance per second of every fall, swap and spawn
  std::string destroyAnimationName;
  float fadeOutTo = 0.5f;
  float fadeTime = 0.2f;
  std::vector<Collectable> tokensToCollect;
  KvEventSystem onClick;
  KvEventSystem onFinish;

  // ---- run time ----
  std::vector<engine::Ref<engine::SceneObject>> spawnPosition;
  std::vector<std::vector<MatchGrid>> grid;  // [row][column]
  bool canClick = true;
  Index indexToSwitchWith{-1, -1};
  Index indexOfDragged{-1, -1};
  bool dragging = false;
  bool canSwap = false;
  bool canSelect = false;
  std::vector<Index> connected;
  float lightningHeight = 0;
  std::vector<engine::Ref<engine::SceneObject>> lightnings;
  std::vector<engine::Ref<engine::SceneObject>> aditives;
  engine::Vector3 lightningSide{0, 1, 0};
  bool pressed = false;
  bool startDrag = false;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::SceneObject> selectedObject;

  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  int rows() const { return int(grid.size()); }
  int columns() const { return grid.empty() ? 0 : int(grid[0].size()); }
  engine::SceneObject* TokenAt(Index index) const { return grid[size_t(index.i)][size_t(index.j)].Token(); }

  void WinCheck();
  // The first kind whose template carries the object's name, or -1.
  int TokenId(const engine::SceneObject* obj) const;
  bool IsCell(const engine::SceneObject* obj, Index& index) const;

  // ---- moves ----
  void StartDrag(Index index);
  void PointerEnter(Index index);
  void PointerExit();
  void EndDrag();
  bool Connect(Index index);
  void CreateLightning(engine::SceneObject* from, engine::SceneObject* to);
  void DissableDifferentTypeTokens(const std::string& name);
  void EnableAllDissabledTokens();
  void DestroyConnected();
  // The lines of three or more through a cell, with the specials below them; empty when none.
  std::vector<Index> NeighborsToDestroy(Index start) const;
  bool DestroyAllMatches();
  bool HasMatches() const;
  void RandomizeTokens();
  // A refill chain runs (one pass after another until the board is full).
  bool IsRefilling() const { return bool(refill_); }

  // ---- timed routines ----
  engine::Routine SpawnFromTop();
  engine::Routine DestroyTokens(std::vector<Index> cells);
  engine::Routine Swap(Index a, Index b, bool firstSwap);
  engine::Routine GoToLocalZero(Index cell, float time);
  engine::Routine SwitchTokens(std::vector<engine::Ref<engine::SceneObject>> moved,
                               std::vector<engine::Vector3> startPositions);

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }

 private:
  // Starts a refill chain unless one runs: the running chain rescans the gaps at every pass.
  void LaunchRefill();
  // A kind for a new token, counting a special onto the field; -1 when every kind is capped.
  int PickKind();
  void ActivateSpecials();
  void CountToken(const engine::SceneObject* token);
  bool IsSpecial(const engine::SceneObject* token) const;
  bool IsSpecialName(const std::string& name) const;
  // The name of the cell's token; empty for an empty cell.
  const std::string& NameAt(int i, int j) const;
  // The destroy clip's length on the token's animator; 0 without one.
  float DestroyClipLength(const engine::SceneObject* token) const;
  void SetHighlight(engine::SceneObject* token);

  engine::RoutineHandle refill_;
};
