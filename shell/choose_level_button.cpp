/*
 * Draws one level's button and passes taps on to the ChooseLevelDialog. SetupLevelButton is the
 * entry point: it copies the level's state, maps it with DisplayState, lets SetState switch looks
 * and text, and picks or unpicks the button. A tap goes the other way, through ClickedOnLevel to
 * the dialog, which answers by calling Select on the chosen button. The dialog and its list are
 * looked up through ChooseLevelDialog::instance at each use, so both may be absent.
 */
#include "shell/choose_level_button.h"

#include <stdexcept>
#include <string>

#include "engine/core/registration.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "shell/choose_level_dialog.h"
#include "shell/kv_chose_level_buttons_actions.h"

using LevelState = SingleLevel::LevelState;

int ChooseLevelButton::DisplayState(LevelState state) {
  switch (state) {
    case LevelState::Locked: return 0;
    case LevelState::Active: return 1;
    // The last level once finished or skipped stays the frontier (it is picked) but reads as
    // done, not as one still to play.
    case LevelState::Skipped:
    case LevelState::FinalSkipped: return 2;
    case LevelState::Completed:
    case LevelState::FinalFinished: return 3;
  }
  // Reached by a value that matches no enumerator, such as LevelState(6); the cast puts the raw
  // number in the message.
  throw std::out_of_range("ChooseLevelButton: level state " + std::to_string(int(state)));
}

bool ChooseLevelButton::IsFrontier(LevelState state) {
  return state == LevelState::Active || state == LevelState::FinalFinished || state == LevelState::FinalSkipped;
}

KvChoseLevelButtonsActions* ChooseLevelButton::Actions() {
  const ChooseLevelDialog* screen = ChooseLevelDialog::instance.get();
  return screen ? screen->gameObject().GetComponent<KvChoseLevelButtonsActions>() : nullptr;
}

void ChooseLevelButton::OnDestroy() {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->onClick.RemoveListener(clickListener_);
}

// Can run again on the same button, as it does at each reopening of the screen; name, number, look
// and selection are all rewritten.
void ChooseLevelButton::SetupLevelButton(int levelIndex, SingleLevel* singleLevel) {
  level = levelIndex + 1;
  const std::string number = std::to_string(level);
  gameObject().SetName("Level " + number + " btn");
  if (auto* text = gameObject().GetComponentInChildren<engine::Text>(true)) text->SetText(number);
  if (auto* rich = gameObject().GetComponentInChildren<engine::RichText>(true)) rich->SetText(number);
  // A null level is drawn as locked.
  levelState = singleLevel ? singleLevel->levelState : LevelState::Locked;
  SetState(DisplayState(levelState));
  if (IsFrontier(levelState))
    Select();
  else
    Deselect();
  gameObject().SetActive(true);
  // A zero id means not yet subscribed. Without this test each redraw would add another listener
  // and one tap would be handled several times.
  if (clickListener_ == 0)
    if (auto* button = gameObject().GetComponent<engine::Button>())
      clickListener_ = button->onClick.AddListener([this] { ClickedOnLevel(); }, this);
}

// With index 1 the second look alone is active and the text is black and enabled; index 0 disables
// the text. An index beyond the vector turns all looks off.
void ChooseLevelButton::SetState(int index) {
  for (size_t i = 0; i < buttonStates.size(); ++i)
    if (buttonStates[i]) buttonStates[i]->SetActive(int(i) == index);
  const engine::Color colour = index == 1 ? engine::Color::black() : engine::Color::white();
  const bool shown = index != 0;
  if (auto* text = gameObject().GetComponentInChildren<engine::Text>(true)) {
    text->color = colour;
    text->SetEnabled(shown);
  }
  if (auto* rich = gameObject().GetComponentInChildren<engine::RichText>(true)) {
    rich->color = colour;
    rich->SetEnabled(shown);
  }
  const KvChoseLevelButtonsActions* actions = Actions();
  if (!selectedState || !actions) return;
  const engine::Ref<engine::Sprite>& dot = index == 1 ? actions->blackDot : actions->whiteDot;
  if (auto* image = selectedState->GetComponent<engine::Image>(); image && dot) image->sprite = dot;
}

// Leaves the other buttons' marks alone; ChooseLevelDialog::LevelClicked deselects them first.
void ChooseLevelButton::Select() {
  if (selectedState) selectedState->SetActive(true);
  if (KvChoseLevelButtonsActions* actions = Actions()) actions->ButtonClicked(&gameObject());
}

void ChooseLevelButton::Deselect() {
  if (selectedState) selectedState->SetActive(false);
}

void ChooseLevelButton::ClickedOnLevel() {
  // Undoes the + 1 of SetupLevelButton: the button numbered 15 reports index 14.
  if (ChooseLevelDialog* screen = ChooseLevelDialog::instance.get()) screen->LevelClicked(levelState, level - 1);
}

ENGINE_REGISTER_TYPE(ChooseLevelButton) {
  t.Field("level", &ChooseLevelButton::level);
  t.Field("levelState", &ChooseLevelButton::levelState);
  t.Field("buttonStates", &ChooseLevelButton::buttonStates);
  t.Field("selectedState", &ChooseLevelButton::selectedState);
  t.Method("SetupLevelButton", &ChooseLevelButton::SetupLevelButton);
  t.Method("SetState", &ChooseLevelButton::SetState);
  t.Method("Select", &ChooseLevelButton::Select);
  t.Method("Deselect", &ChooseLevelButton::Deselect);
  t.Method("ClickedOnLevel", &ChooseLevelButton::ClickedOnLevel);
}
