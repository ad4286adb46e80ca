/*
 * Keeps a scrolling grid of level buttons in step with the player's picks. Enabling it starts a
 * measurement of the grid at the end of the frame, and the width, spacing and cell size stored
 * there are what later turn a level index into a scroll bar value. A click resets every button's
 * scale, enlarges one and fires the selection event. The arrow methods leave the measurements
 * alone and scroll by a fixed step from the bar's present value.
 */
#include "shell/kv_chose_level_buttons_actions.h"

#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/render/sprite.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_bar.h"
#include "shell/kv_play_button_text.h"
#include "shell/kv_scroll_view_control.h"

void KvChoseLevelButtonsActions::OnEnable() {
  // While this key is 0, KvPlayButtonText::FirstPlayHelp cancels its repeating pointer; OnDisable
  // puts it back to 1.
  engine::Preferences::SetInt(KvPlayButtonText::kSpinWheelKey, 0);
  // Stopping first keeps a quick disable and enable from leaving two measurements running.
  StopRoutine("GetContentWidth");
  StartRoutine("GetContentWidth");
}

void KvChoseLevelButtonsActions::OnDisable() { engine::Preferences::SetInt(KvPlayButtonText::kSpinWheelKey, 1); }

void KvChoseLevelButtonsActions::ButtonClicked(engine::SceneObject* button) {
  // The reset has to come before the enlargement, or it would undo it. With a null button all stay
  // at normal size, yet the event still fires.
  DeselectAll();
  if (button) button->transform().SetLocalScale({zoomInVal, zoomInVal, 1});
  onSelectLevelEvent.InvokeEvents();
}

void KvChoseLevelButtonsActions::DeselectAll() {
  engine::SceneObject* parent = parentObject.get();
  if (!parent) return;
  const engine::Vector3 one{1, 1, 1};
  for (engine::SceneObject* child : parent->transform().children())
    if (!(child->transform().localScale() == one)) child->transform().SetLocalScale(one);
}

void KvChoseLevelButtonsActions::SetContentPosition(int selectedLevelIndex) {
  StopRoutine("SetContentPositionCor");
  StartRoutine("SetContentPositionCor", engine::Value(int64_t(selectedLevelIndex)));
}

float KvChoseLevelButtonsActions::ContentPositionFor(int selectedLevelIndex) const {
  if (selectedLevelIndex < 12) return 0;
  const int column = selectedLevelIndex / 3;
  // With spacing 10, cell size 100 and width 1000, index 15 is in column 5, so the offset is 10 +
  // 110 * 2 = 230 and the result 0.23.
  const float offset = spacing + (spacing + cellSize) * float(column - 3);
  // The comparison also guards the division: before the grid is measured both sides are 0, so the
  // result is 1 and nothing is divided by zero.
  return totalContentWidth > offset ? offset / totalContentWidth : 1;
}

engine::Routine KvChoseLevelButtonsActions::SetContentPositionCor(int selectedLevelIndex) {
  co_await engine::WaitForEndOfFrame();
  if (engine::ScrollBar* bar = Target.get()) bar->SetValue(ContentPositionFor(selectedLevelIndex));
}

engine::Routine KvChoseLevelButtonsActions::GetContentWidth() {
  co_await engine::WaitForEndOfFrame();
  engine::SceneObject* parent = parentObject.get();
  if (!parent) co_return;
  // Each component is read on its own, so a missing one leaves the values it would have given as
  // they were.
  if (auto* rect = parent->GetComponent<engine::RectTransform>()) totalContentWidth = rect->sizeDelta().x;
  if (auto* grid = parent->GetComponent<engine::GridLayoutGroup>()) {
    spacing = grid->spacing.x;
    cellSize = grid->cellSize.x;
  }
}

void KvChoseLevelButtonsActions::Increment() {
  // Moves towards the start of the bar: from 0.5 with a Step of 0.1 the target is 0.4. Decrement
  // goes the other way, to 0.6.
  if (engine::ScrollBar* bar = Target.get())
    StartRoutine(KvScrollViewControl::SmoothScroll(Target, bar->value(), bar->value() - Step, time, 3, true));
}

void KvChoseLevelButtonsActions::Decrement() {
  if (engine::ScrollBar* bar = Target.get())
    StartRoutine(KvScrollViewControl::SmoothScroll(Target, bar->value(), bar->value() + Step, time, 3, true));
}

ENGINE_REGISTER_TYPE(KvChoseLevelButtonsActions) {
  t.Field("parentObject", &KvChoseLevelButtonsActions::parentObject);
  t.Field("zoomInVal", &KvChoseLevelButtonsActions::zoomInVal);
  t.Field("blackDot", &KvChoseLevelButtonsActions::blackDot);
  t.Field("whiteDot", &KvChoseLevelButtonsActions::whiteDot);
  t.Field("onSelectLevelEvent", &KvChoseLevelButtonsActions::onSelectLevelEvent);
  t.Field("Target", &KvChoseLevelButtonsActions::Target);
  t.Field("Step", &KvChoseLevelButtonsActions::Step);
  t.Field("time", &KvChoseLevelButtonsActions::time);
  t.Field("tempVal", &KvChoseLevelButtonsActions::tempVal);
  t.Field("totalContentWidth", &KvChoseLevelButtonsActions::totalContentWidth);
  t.Field("spacing", &KvChoseLevelButtonsActions::spacing);
  t.Field("cellSize", &KvChoseLevelButtonsActions::cellSize);
  t.Method("ButtonClicked", &KvChoseLevelButtonsActions::ButtonClicked);
  t.Method("DeselectAll", &KvChoseLevelButtonsActions::DeselectAll);
  t.Method("SetContentPosition", &KvChoseLevelButtonsActions::SetContentPosition);
  t.Method("Increment", &KvChoseLevelButtonsActions::Increment);
  t.Method("Decrement", &KvChoseLevelButtonsActions::Decrement);
  // This name and the next are the strings passed to StartRoutine and StopRoutine above, so a
  // rename has to change both places.
  t.Method("SetContentPositionCor", &KvChoseLevelButtonsActions::SetContentPositionCor);
  t.Method("GetContentWidth", &KvChoseLevelButtonsActions::GetContentWidth);
}
