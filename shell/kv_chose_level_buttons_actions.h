#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"

namespace engine {
class ScrollBar;
class Sprite;
}  // namespace engine

// The level select's list: enlarges the picked button, fires the designer's selection events,
// keeps the frontier level's column in view and scrolls by the arrows. "spinWheel" is 0 while it
// is shown.
class KvChoseLevelButtonsActions : public engine::Component {
  ENGINE_TYPE(KvChoseLevelButtonsActions, engine::Component)

 public:
  // Never set.
  static inline engine::Ref<KvChoseLevelButtonsActions> instance;
  // The grid whose children are the level buttons.
  engine::Ref<engine::SceneObject> parentObject;
  float zoomInVal = 1.2f;
  engine::Ref<engine::Sprite> blackDot;
  engine::Ref<engine::Sprite> whiteDot;
  KvEventSystem onSelectLevelEvent;
  engine::Ref<engine::ScrollBar> Target;
  float Step = 0.1f;
  float time = 1;
  int tempVal = -1;
  // Measured at the end of the frame the list is enabled in.
  float totalContentWidth = 0;
  float spacing = 0;
  float cellSize = 0;

  void OnEnable() override;
  void OnDisable() override;

  // Enlarges `button` after setting every other one back.
  void ButtonClicked(engine::SceneObject* button);
  void DeselectAll();
  // Brings the column of the level at `selectedLevelIndex` into view at the end of the frame;
  // the last request wins.
  void SetContentPosition(int selectedLevelIndex);
  // The scroll value for a level index: the start for the first four columns (three buttons to
  // a column), else the offset of the index's column less three over the list width.
  float ContentPositionFor(int selectedLevelIndex) const;
  void Increment();
  void Decrement();

  engine::Routine SetContentPositionCor(int selectedLevelIndex);
  engine::Routine GetContentWidth();
};
