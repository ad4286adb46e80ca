/*
 * Lays copies of a sample slot over a background sprite, fills the slot list of the puzzle on the
 * same object and sets the blocks on free slots. Start drives the steps in a fixed order, each
 * using members the step before has set: measure the sprites, derive scale and pitch, size the
 * list, make the slots, place the blocks, enable the puzzle. Slots are numbered row by row as
 * column + row x Columns(), and that number links the inactive slots, the expected blocks and the
 * puzzle's list. MakeSolvable checks the random placement on a plain array of block kinds before
 * anything in the scene moves.
 */
#include "puzzles/boards/kv_empty_slot_puzzle_grid_generator.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "puzzles/boards/board_helpers.h"
#include "puzzles/boards/kv_empty_slot_puzzle.h"
#include "puzzles/boards/slide_board_layout.h"

void KvEmptySlotPuzzleGridGenerator::OnValidate() {
  if (!fixedSlotSize) defaultSlotSize = true;
}

void KvEmptySlotPuzzleGridGenerator::Start() {
  if (!slotSample || !backgroundSprite) {
    engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() +
                            ": a slot sample and a background sprite are needed; no board is made");
    return;
  }
  // The scale formulas below use the sprite and background sizes, so these are measured first.
  GetSpriteSlotSize();
  const int rows = Rows(), columns = Columns();
  if (fixedSlotSize && defaultSlotSize) {
    SpriteScaleX = SpriteScaleY = 1;
  } else if (fixedSlotSize) {
    // The scale is wanted size over sprite size: 3 over 2 gives 1.5. A sprite without size keeps
    // scale 1 instead of dividing by zero.
    SpriteScaleX = slotSpriteSizeX > 0 ? slotSize.x / slotSpriteSizeX : 1;
    SpriteScaleY = slotSpriteSizeY > 0 ? slotSize.y / slotSpriteSizeY : 1;
  } else {
    // What paddings and gaps leave is shared among the columns. A width of 10 with paddings of 1,
    // three columns, gaps of 1 and a sprite 2 wide gives (10 - 2 - 2) / (2 x 3) = 1.
    SpriteScaleX = (backgroundWidth - (padding.left + padding.right) - slotSpacing.x * float(columns - 1)) /
                   (slotSpriteSizeX * float(columns));
    SpriteScaleY = (backgroundHeight - (padding.top + padding.bottom) - slotSpacing.y * float(rows - 1)) /
                   (slotSpriteSizeY * float(rows));
  }
  // Must follow the scale, which needs the bare gaps, and must run once, since each run adds a
  // slot size. A gap of 1 with a sprite of 2 at scale 1 becomes a pitch of 3.
  slotSpacing.x += slotSpriteSizeX * SpriteScaleX;
  slotSpacing.y += slotSpriteSizeY * SpriteScaleY;
  StarPuzzleCreation();
  // StarPuzzleCreation has logged the missing puzzle; CreatePuzzle and PlaceBlocksRandom would
  // dereference it.
  if (!puzzleScriptMain) return;
  CreatePuzzle();
  PlaceBlocksRandom();
  // Last, so that the puzzle is switched on with its slots and blocks already in place.
  puzzleScriptMain->SetEnabled(true);
}

void KvEmptySlotPuzzleGridGenerator::GetSpriteSlotSize() {
  slotRenderer = slotSample->GetComponent<engine::SpriteRenderer>();
  if (slotRenderer) {
    const engine::Vector3 size = slotRenderer->bounds().size();
    slotSpriteSizeX = size.x;
    slotSpriteSizeY = size.y;
  } else {
    // The sprite sizes keep their former values here, 0 by default, and set-up goes on.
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
  // CreatePuzzle hangs the slots under this object, and the puzzle takes presses only on what lies
  // at or below it.
  puzzle->SlotParent = &backgroundSprite->gameObject();
  puzzle->moveTime = moveTime;
  // Needs the height and width set above, and drops any entries authored in the list.
  puzzle->GenerateList();
}

void KvEmptySlotPuzzleGridGenerator::CreatePuzzle() {
  KvEmptySlotPuzzle& puzzle = *puzzleScriptMain;
  engine::SceneObject& background = backgroundSprite->gameObject();
  const engine::Bounds bounds = backgroundSprite->bounds();
  // Centre of the top-left slot. For a background 10 wide around 0, padding 1 and a slot 2 wide,
  // x0 = -5 + 1 + 1 = -3; with a pitch of 3 the columns stand at -3, 0 and 3. Rows go downward, so
  // y is subtracted.
  const float x0 = bounds.center.x - bounds.extents.x + padding.left + slotSpriteSizeX * 0.5f * SpriteScaleX;
  const float y0 = bounds.center.y + bounds.extents.y - padding.top - slotSpriteSizeY * 0.5f * SpriteScaleY;
  const int columns = Columns();
  for (int row = 0; row < Rows(); ++row)
    for (int column = 0; column < columns; ++column) {
      const int n = column + row * columns;
      KvEmptySlotPuzzle::PuzzleSlot& entry = puzzle.puzzleSlot[size_t(n)];
      if (!ShouldSlotBeActive(n)) {
        // The entry stays in the list without an object, so the numbers of later slots do not
        // shift.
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
  // Copies the entries, so it has to wait until the loop has filled them all. Placing the blocks
  // later changes only the scene, and the copies stay valid.
  puzzle.GenerateMatrix();
}

bool KvEmptySlotPuzzleGridGenerator::ShouldSlotBeActive(int slotNumber) const {
  for (const Index& i : IndexOfInactiveSlots)
    if (i.col + i.row * Columns() == slotNumber) return false;
  return true;
}

// If two entries name the same slot the first one counts. An entry without a block gives the empty
// name, which stands for a slot expecting nothing.
std::string KvEmptySlotPuzzleGridGenerator::SlotWinName(int slotNumber) const {
  for (const CorrectBlocksInfo& b : IndexOfCorrectBlocks)
    if (b.slotNum.col + b.slotNum.row * Columns() == slotNumber)
      return b.gameObjectName ? b.gameObjectName->name() : std::string();
  return {};
}

void KvEmptySlotPuzzleGridGenerator::PlaceBlocksRandom() {
  engine::Transform& background = backgroundSprite->gameObject().transform();
  std::vector<engine::SceneObject*> blocks;
  // A block listed for several slots is still one object and is placed once.
  for (const CorrectBlocksInfo& b : IndexOfCorrectBlocks)
    if (engine::SceneObject* block = b.gameObjectName.get(); block && std::find(blocks.begin(), blocks.end(), block) == blocks.end())
      blocks.push_back(block);
  std::vector<engine::SceneObject*> free;
  // Free means a childless child of the background that is not itself one of the blocks. Children
  // other than the made slots can qualify too, which is why MakeSolvable tests for them.
  for (engine::SceneObject* child : background.children())
    if (child->transform().childCount() == 0 && std::find(blocks.begin(), blocks.end(), child) == blocks.end())
      free.push_back(child);
  // Blocks are served in list order: with one free slot and two blocks, only blocks[1] is
  // reported, and the resize below drops it.
  for (size_t k = free.size(); k < blocks.size(); ++k)
    engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() + ": no free slot for block " +
                            blocks[k]->name() + "; it stays where it is");
  blocks.resize(std::min(blocks.size(), free.size()));

  // Each block on a free slot drawn uniformly among those left, in the blocks' order.
  auto scatter = [&] {
    // Starts from a fresh copy of the free slots on each call. A drawn slot is erased so that no
    // two blocks share it, and the resize above ensures the copy does not run out.
    std::vector<engine::SceneObject*> left = free, placed;
    for (size_t k = 0; k < blocks.size(); ++k) {
      const size_t pick = size_t(engine::Random::Range(0, int(left.size())));
      placed.push_back(left[pick]);
      left.erase(left.begin() + long(pick));
    }
    return placed;
  };
  std::vector<engine::SceneObject*> placed = MakeSolvable(blocks, scatter(), scatter);

  for (size_t k = 0; k < blocks.size(); ++k) {
    engine::SceneObject* block = blocks[k];
    // Parent first, then scale: on a slot scaled by 2, a block kept at world scale 1 has local
    // scale 0.5, and 0.5 x 2 = 1 makes it follow the slot's size.
    BoardHelpers::Reparent(*block, placed[k]);
    block->transform().SetLocalPosition({});
    const engine::Vector3 s = block->transform().localScale();
    block->transform().SetLocalScale({s.x * SpriteScaleX, s.y * SpriteScaleY, 1});
  }
}

// Half of all scatters cannot be solved. With one empty slot on a whole rectangle two blocks are
// exchanged to right the parity; otherwise the moves are searched and the blocks scattered
// again, and when no solvable scatter turns up (or the search is too large) the blocks are put
// on their own slots and mixed by random slides.
std::vector<engine::SceneObject*> KvEmptySlotPuzzleGridGenerator::MakeSolvable(
    const std::vector<engine::SceneObject*>& blocks, std::vector<engine::SceneObject*> placed,
    const std::function<std::vector<engine::SceneObject*>()>& scatter) const {
  // The first placement counts as one, so the loop below draws at most 99 more.
  constexpr int kScatters = 100;
  constexpr size_t kSearchBudget = 200000;
  const KvEmptySlotPuzzle& puzzle = *puzzleScriptMain;
  const int slots = Rows() * Columns();
  // The loops below index puzzleSlot up to `slots`, so a shorter list has to leave here.
  if (blocks.empty() || slots <= 0 || puzzle.puzzleSlot.size() < size_t(slots)) return placed;

  // Kinds by block name: blocks of one name stand for each other.
  std::vector<std::string> kinds;
  // Gives the index of a name, adding it only on request. Blocks named A, B, A get the kinds 0, 1,
  // 0.
  auto kindOf = [&kinds](const std::string& name, bool add) {
    const auto at = std::find(kinds.begin(), kinds.end(), name);
    if (at != kinds.end()) return int(at - kinds.begin());
    if (!add) return SlideBoardLayout::kNone;
    kinds.push_back(name);
    return int(kinds.size()) - 1;
  };
  std::vector<int> blockKind;
  for (const engine::SceneObject* block : blocks) blockKind.push_back(kindOf(block->name(), true));
  const size_t count = static_cast<size_t>(slots);
  std::vector<bool> onBoard(count);
  std::vector<int> expected(count);
  std::vector<engine::SceneObject*> slotObject(count);
  for (int n = 0; n < slots; ++n) {
    const KvEmptySlotPuzzle::PuzzleSlot& entry = puzzle.puzzleSlot[size_t(n)];
    onBoard[size_t(n)] = !entry.inactive && entry.slotPosition;
    // Slots off the board keep a null here, so positions in this array remain slot numbers.
    slotObject[size_t(n)] = onBoard[size_t(n)] ? entry.slotPosition.get() : nullptr;
    // The blocks' names are all registered by now, so a name no block bears gives kNone, like a
    // slot that expects nothing.
    expected[size_t(n)] = entry.correctObject.empty() ? SlideBoardLayout::kNone : kindOf(entry.correctObject, false);
  }
  // Slot by slot, the kind of the block standing there; false when a block stands off the board.
  auto arrangementOf = [&](const std::vector<engine::SceneObject*>& at, std::vector<int>& out) {
    out.assign(count, SlideBoardLayout::kEmpty);
    for (size_t k = 0; k < at.size(); ++k) {
      const auto n = std::find(slotObject.begin(), slotObject.end(), at[k]) - slotObject.begin();
      // A search that ends at the array's end gives n == slots: the target is some other child of
      // the background.
      if (n == slots) return false;
      out[size_t(n)] = blockKind[k];
    }
    return true;
  };
  const SlideBoardLayout layout(Rows(), Columns(), onBoard, expected);
  std::vector<int> arrangement;
  if (!arrangementOf(placed, arrangement)) return placed;  // not a board of the made slots only
  // Another scatter would help in neither case, so the blocks stay as drawn and the reason is
  // logged.
  if (!layout.HasSolution(arrangement) || layout.EmptySlots(arrangement) == 0) {
    engine::Debug::LogError("KvEmptySlotPuzzleGridGenerator " + gameObject().name() +
                            (layout.EmptySlots(arrangement) == 0 ? ": no slot is left empty, so no block can move"
                                                                 : ": the slots do not expect these blocks") +
                            "; the board cannot be solved");
    return placed;
  }

  SlideBoardLayout::Verdict verdict = layout.Reachable(arrangement, kSearchBudget);
  if (verdict == SlideBoardLayout::Verdict::Unsolvable && layout.ParityDecides(arrangement)) {
    // Exchanging two blocks flips the parity. Where parity alone decides, that settles it, so the
    // verdict is set without a new search.
    SlideBoardLayout::SwapFirstTwo(arrangement);
    verdict = SlideBoardLayout::Verdict::Solvable;
  }
  // Only a verdict of Unsolvable draws again; any other ends the loop, including one that the
  // search could not settle.
  for (int again = 1; verdict == SlideBoardLayout::Verdict::Unsolvable && again < kScatters; ++again) {
    arrangementOf(scatter(), arrangement);
    verdict = layout.Reachable(arrangement, kSearchBudget);
  }
  if (verdict != SlideBoardLayout::Verdict::Solvable) {
    engine::Debug::Log("KvEmptySlotPuzzleGridGenerator " + gameObject().name() +
                       ": no solvable scatter found; the blocks are mixed by slides from their own slots");
    // An odd or even count, so that the empty slot may end on either colour of the board.
    arrangement = layout.Scramble(arrangement, 40 * slots + engine::Random::Range(0, 2));
  }

  // Back from kinds to blocks: the blocks of a kind take its slots in order.
  std::vector<engine::SceneObject*> out(blocks.size(), nullptr);
  // With block kinds 0, 1, 0 and slots holding 0, empty, 0, 1, the first block gets slot 0, the
  // third slot 2 and the second slot 3. The test on out[k] keeps a block from being used twice.
  for (int n = 0; n < slots; ++n) {
    if (arrangement[size_t(n)] == SlideBoardLayout::kEmpty) continue;
    for (size_t k = 0; k < blocks.size(); ++k)
      if (!out[k] && blockKind[k] == arrangement[size_t(n)]) {
        out[k] = slotObject[size_t(n)];
        break;
      }
  }
  // Same order as `blocks`, because PlaceBlocksRandom pairs the two by index.
  return out;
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

// Measured sizes, scales and the puzzle reference are left out; Start works them out.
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
