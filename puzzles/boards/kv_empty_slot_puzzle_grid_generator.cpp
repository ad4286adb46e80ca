#include "puzzles/boards/kv_empty_slot_puzzle_grid_generator.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/boards/kv_empty_slot_puzzle.h"

void KvEmptySlotPuzzleGridGenerator::OnValidate() {
  if (!fixedSlotSize) defaultSlotSize = true;
}

void KvEmptySlotPuzzleGridGenerator::Start() {
  if (!slotSample || !backgroundSprite) {
    engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() +
                            ": a slot sample and a background sprite are needed; no board is made");
    return;
  }
  GetSpriteSlotSize();
  const int rows = Rows(), columns = Columns();
  if (fixedSlotSize && defaultSlotSize) {
    SpriteScaleX = SpriteScaleY = 1;
  } else if (fixedSlotSize) {
    SpriteScaleX = slotSpriteSizeX > 0 ? slotSize.x / slotSpriteSizeX : 1;
    SpriteScaleY = slotSpriteSizeY > 0 ? slotSize.y / slotSpriteSizeY : 1;
  } else {
    SpriteScaleX = (backgroundWidth - (padding.left + padding.right) - slotSpacing.x * float(columns - 1)) /
                   (slotSpriteSizeX * float(columns));
    SpriteScaleY = (backgroundHeight - (padding.top + padding.bottom) - slotSpacing.y * float(rows - 1)) /
                   (slotSpriteSizeY * float(rows));
  }
  slotSpacing.x += slotSpriteSizeX * SpriteScaleX;
  slotSpacing.y += slotSpriteSizeY * SpriteScaleY;
  StarPuzzleCreation();
  if (!puzzleScriptMain) return;
  CreatePuzzle();
  PlaceBlocksRandom();
  puzzleScriptMain->SetEnabled(true);
}

void KvEmptySlotPuzzleGridGenerator::GetSpriteSlotSize() {
  slotRenderer = slotSample->GetComponent<engine::SpriteRenderer>();
  if (slotRenderer) {
    const engine::Vector3 size = slotRenderer->bounds().size();
    slotSpriteSizeX = size.x;
    slotSpriteSizeY = size.y;
  } else {
    engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() +
                            ": the slot sample has no sprite renderer");
  }
  GetBackgroundSize();
}

void KvEmptySlotPuzzleGridGenerator::GetBackgroundSize() {
  const engine::Vector3 size = backgroundSprite->bounds().size();
  backgroundWidth = size.x;
  backgroundHeight = size.y;
}

void KvEmptySlotPuzzleGridGenerator::StarPuzzleCreation() {
  puzzleScriptMain = GetComponent<KvEmptySlotPuzzle>();
  KvEmptySlotPuzzle* puzzle = puzzleScriptMain.get();
  if (!puzzle) {
    engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() +
                            ": no KvEmptySlotPuzzle on the same object");
    return;
  }
  puzzle->gridHeight = Rows();
  puzzle->gridWidth = Columns();
  puzzle->SlotParent = &backgroundSprite->gameObject();
  puzzle->moveTime = moveTime;
  puzzle->GenerateList();
}

void KvEmptySlotPuzzleGridGenerator::CreatePuzzle() {
  KvEmptySlotPuzzle& puzzle = *puzzleScriptMain;
  engine::SceneObject& background = backgroundSprite->gameObject();
  const engine::Bounds bounds = backgroundSprite->bounds();
  const float x0 = bounds.center.x - bounds.extents.x + padding.left + slotSpriteSizeX * 0.5f * SpriteScaleX;
  const float y0 = bounds.center.y + bounds.extents.y - padding.top - slotSpriteSizeY * 0.5f * SpriteScaleY;
  const int columns = Columns();
  for (int row = 0; row < Rows(); ++row)
    for (int column = 0; column < columns; ++column) {
      const int n = column + row * columns;
      KvEmptySlotPuzzle::PuzzleSlot& entry = puzzle.puzzleSlot[size_t(n)];
      if (!ShouldSlotBeActive(n)) {
        entry.inactive = true;
        continue;
      }
      const engine::Vector3 centre(x0 + float(column) * slotSpacing.x, y0 - float(row) * slotSpacing.y, 0);
      engine::SceneObject* slot = gameObject().scene().Instantiate(*slotSample, centre, engine::Quaternion::identity());
      BoardHelpers::Reparent(*slot, &background);
      const engine::Vector3 s = slot->transform().localScale();
      slot->transform().SetLocalScale({s.x * SpriteScaleX, s.y * SpriteScaleY, 1});
      entry.slotPosition = slot;
      entry.correctObject = SlotWinName(n);
    }
  puzzle.GenerateMatrix();
}

bool KvEmptySlotPuzzleGridGenerator::ShouldSlotBeActive(int slotNumber) const {
  for (const Index& i : IndexOfInactiveSlots)
    if (i.col + i.row * Columns() == slotNumber) return false;
  return true;
}

std::string KvEmptySlotPuzzleGridGenerator::SlotWinName(int slotNumber) const {
  for (const CorrectBlocksInfo& b : IndexOfCorrectBlocks)
    if (b.slotNum.col + b.slotNum.row * Columns() == slotNumber)
      return b.gameObjectName ? b.gameObjectName->name() : std::string();
  return {};
}

void KvEmptySlotPuzzleGridGenerator::PlaceBlocksRandom() {
  engine::Transform& background = backgroundSprite->gameObject().transform();
  for (const CorrectBlocksInfo& b : IndexOfCorrectBlocks) {
    engine::SceneObject* block = b.gameObjectName.get();
    if (!block) continue;
    std::vector<engine::SceneObject*> free;
    for (engine::SceneObject* child : background.children())
      if (child->transform().childCount() == 0) free.push_back(child);
    if (free.empty()) {
      engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() + ": no free slot for block " +
                              block->name() + "; it stays where it is");
      continue;
    }
    engine::SceneObject* slot = free[size_t(engine::Random::Range(0, int(free.size())))];
    BoardHelpers::Reparent(*block, slot);
    block->transform().SetLocalPosition({});
    const engine::Vector3 s = block->transform().localScale();
    block->transform().SetLocalScale({s.x * SpriteScaleX, s.y * SpriteScaleY, 1});
  }
}

ENGINE_REGISTER_TYPE(KvEmptySlotPuzzleGridGenerator::Index) {
  t.Field("row", &KvEmptySlotPuzzleGridGenerator::Index::row);
  t.Field("col", &KvEmptySlotPuzzleGridGenerator::Index::col);
}

ENGINE_REGISTER_TYPE(KvEmptySlotPuzzleGridGenerator::Vector2Int) {
  t.Field("x", &KvEmptySlotPuzzleGridGenerator::Vector2Int::x);
  t.Field("y", &KvEmptySlotPuzzleGridGenerator::Vector2Int::y);
}

ENGINE_REGISTER_TYPE(KvEmptySlotPuzzleGridGenerator::CorrectBlocksInfo) {
  t.Field("gameObjectName", &KvEmptySlotPuzzleGridGenerator::CorrectBlocksInfo::gameObjectName);
  t.Field("slotNum", &KvEmptySlotPuzzleGridGenerator::CorrectBlocksInfo::slotNum);
}

ENGINE_REGISTER_TYPE(KvEmptySlotPuzzleGridGenerator::PaddingKv) {
  t.Field("top", &KvEmptySlotPuzzleGridGenerator::PaddingKv::top);
  t.Field("bottom", &KvEmptySlotPuzzleGridGenerator::PaddingKv::bottom);
  t.Field("left", &KvEmptySlotPuzzleGridGenerator::PaddingKv::left);
  t.Field("right", &KvEmptySlotPuzzleGridGenerator::PaddingKv::right);
}

ENGINE_REGISTER_TYPE(KvEmptySlotPuzzleGridGenerator) {
  t.Field("fixedSlotSize", &KvEmptySlotPuzzleGridGenerator::fixedSlotSize);
  t.Field("defaultSlotSize", &KvEmptySlotPuzzleGridGenerator::defaultSlotSize);
  t.Field("slotSize", &KvEmptySlotPuzzleGridGenerator::slotSize);
  t.Field("gridSize", &KvEmptySlotPuzzleGridGenerator::gridSize);
  t.Field("slotSpacing", &KvEmptySlotPuzzleGridGenerator::slotSpacing);
  t.Field("padding", &KvEmptySlotPuzzleGridGenerator::padding);
  t.Field("moveTime", &KvEmptySlotPuzzleGridGenerator::moveTime);
  t.Field("slotSample", &KvEmptySlotPuzzleGridGenerator::slotSample);
  t.Field("backgroundSprite", &KvEmptySlotPuzzleGridGenerator::backgroundSprite);
  t.Field("IndexOfCorrectBlocks", &KvEmptySlotPuzzleGridGenerator::IndexOfCorrectBlocks);
  t.Field("IndexOfInactiveSlots", &KvEmptySlotPuzzleGridGenerator::IndexOfInactiveSlots);
}
