/*
 * Shifts the draw order of whole object trees relative to their present values, so repeated calls
 * add up, and starts lists of delayed events.
 */
#include "puzzles/swap/swap_board_helpers.h"

#include "engine/render/sprite_renderer.h"

void SwapBoardHelpers::AddLayerOrder(engine::SceneObject* o, int by) {
  if (!o || by == 0) return;
  for (engine::SpriteRenderer* sprite : o->GetComponentsInChildren<engine::SpriteRenderer>(true)) sprite->sortingOrder += by;
}

void SwapBoardHelpers::StartEvents(engine::Component& owner, const std::vector<KvEvent>& events) {
  for (const KvEvent& e : events) owner.StartRoutine(e.InvokeDelayed(nullptr));
}
