#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite_renderer.h"

class KvEmptySlotPuzzle;

// Builds the sliding-block board before its first frame: slots copied from `slotSample` inside
// the background sprite (fixed size, sprite size, or fitted between the paddings), the blocks
// scattered over free slots at random so that the board can be solved, then the
// KvEmptySlotPuzzle on the same object switched on.
class KvEmptySlotPuzzleGridGenerator : public engine::Component {
  ENGINE_TYPE(KvEmptySlotPuzzleGridGenerator, engine::Component)

 public:
  struct Index {
    ENGINE_RECORD(Index)

    int row = 0;
    int col = 0;
  };
  struct CorrectBlocksInfo {
    ENGINE_RECORD(CorrectBlocksInfo)

    engine::Ref<engine::SceneObject> gameObjectName;  // the block; its name is what the slot expects
    Index slotNum;
  };
  struct Vector2Int {
    ENGINE_RECORD(Vector2Int)

    int x = 0;
    int y = 0;
  };
  struct PaddingKv {
    ENGINE_RECORD(PaddingKv)

    float top = 0;
    float bottom = 0;
    float left = 0;
    float right = 0;
  };

  bool fixedSlotSize = true;
  bool defaultSlotSize = true;
  engine::Vector2 slotSize;
  Vector2Int gridSize;  // x rows, y columns
  engine::Vector2 slotSpacing;  // the gaps; after set-up the distance between slot centres
  PaddingKv padding;
  float moveTime = 0;
  engine::Ref<engine::SceneObject> slotSample;
  float slotSpriteSizeX = 0;
  float slotSpriteSizeY = 0;
  engine::Ref<engine::SpriteRenderer> slotRenderer;
  engine::Ref<engine::SpriteRenderer> backgroundSprite;
  float backgroundWidth = 0;
  float backgroundHeight = 0;
  float SpriteScaleX = 1;
  float SpriteScaleY = 1;
  std::vector<CorrectBlocksInfo> IndexOfCorrectBlocks;
  std::vector<Index> IndexOfInactiveSlots;
  engine::Ref<KvEmptySlotPuzzle> puzzleScriptMain;

  void Start() override;
  // What the editor does on every edit: without a fixed size the default size is set back.
  void OnValidate();

  void GetSpriteSlotSize();
  void GetBackgroundSize();
  void StarPuzzleCreation();
  void CreatePuzzle();
  bool ShouldSlotBeActive(int slotNumber) const;
  std::string SlotWinName(int slotNumber) const;
  void PlaceBlocksRandom();

 private:
  // The blocks' slots (`placed`, in the blocks' order) made solvable, `scatter` drawing again.
  std::vector<engine::SceneObject*> MakeSolvable(const std::vector<engine::SceneObject*>& blocks,
                                                 std::vector<engine::SceneObject*> placed,
                                                 const std::function<std::vector<engine::SceneObject*>()>& scatter) const;
  int Columns() const { return gridSize.y; }
  int Rows() const { return gridSize.x; }
};
