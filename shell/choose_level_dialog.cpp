/*
 * Builds the level select from LevelOrder's final levels and runs picking, captioning and starting
 * a level. Start creates the buttons once; a later OnEnable redraws them from the current level
 * states, both through SetupEntry, which also moves currentlySelected to the frontier. A tap
 * arrives in LevelClicked, moves the selection and refreshes the caption, whose number is
 * corrected at the end of the frame. PlayButtonClicked then starts currentlySelected, and it or
 * BackButton swaps the screens through UIManager.
 */
#include "shell/choose_level_dialog.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/preferences.h"
#include "engine/platform/culture.h"
#include "engine/ui/rich_text.h"
#include "level/input/input_manager.h"
#include "presentation/blur_renderer.h"
#include "shell/asset_management_controller.h"
#include "shell/choose_level_button.h"
#include "shell/kv_chose_level_buttons_actions.h"
#include "shell/kv_play_button_text.h"
#include "shell/level_order.h"
#include "shell/localize_me.h"
#include "shell/ui_manager.h"

using engine::Debug;

void ChooseLevelDialog::Awake() { instance = this; }

void ChooseLevelDialog::OnDestroy() {
  // Another dialog may have taken over instance since; its reference must survive this one's
  // destruction.
  if (instance == this) instance.reset();
}

void ChooseLevelDialog::SetupEntry(int index, SingleLevel* level) {
  engine::SceneObject* object = levelButtons[size_t(index)].get();
  auto* button = object ? object->GetComponent<ChooseLevelButton>() : nullptr;
  if (!button) return;
  button->SetupLevelButton(index, level);
  // Tested per entry, so with several frontier levels the last in list order stays selected, and
  // with none currentlySelected keeps its value.
  if (level && ChooseLevelButton::IsFrontier(level->levelState)) {
    currentlySelected = index;
    if (auto* actions = gameObject().GetComponent<KvChoseLevelButtonsActions>()) actions->SetContentPosition(index);
  }
}

void ChooseLevelDialog::Start() {
  levelButtons.clear();
  const LevelOrder* order = LevelOrder::instance.get();
  const engine::SceneObject* templateButton = levelButtonTamplate.get();
  if (!order || !templateButton) {
    Debug::LogError("ChooseLevelDialog: no level order or no button template");
    return;
  }
  // A copy, so the loop keeps its bounds if creating a button changes the play list.
  const std::vector<engine::Ref<SingleLevel>> levels = order->finalLevels;
  for (size_t i = 0; i < levels.size(); ++i) {
    // Stored before SetupEntry, which finds the button by its index in levelButtons.
    levelButtons.emplace_back(engine::Instantiate(*templateButton, buttonsHolder.get()));
    SetupEntry(int(i), levels[i].get());
  }
  levelsGenerated = true;
}

void ChooseLevelDialog::OnEnable() {
  if (InputManager* input = InputManager::instance.get())
    backListener_ = input->systemBackButton.AddListener([this] { BackButton(); }, this);
  // Until Start has built the list there is nothing to redraw, and Start draws the entries itself.
  if (!levelsGenerated) return;
  const LevelOrder* order = LevelOrder::instance.get();
  if (!order) return;
  // Bounded by both lists, since the play list may have changed length after the buttons were
  // made.
  for (size_t i = 0; i < levelButtons.size() && i < order->finalLevels.size(); ++i)
    SetupEntry(int(i), order->finalLevels[i].get());
}

void ChooseLevelDialog::OnDisable() {
  if (InputManager* input = InputManager::instance.get()) input->systemBackButton.RemoveListener(backListener_);
  backListener_ = 0;
}

void ChooseLevelDialog::LevelClicked(SingleLevel::LevelState levelState, int index) {
  if (levelState == SingleLevel::LevelState::Locked) return;
  if (index < 0 || index >= int(levelButtons.size())) return;
  // Clears the marks before Select sets one, so no earlier pick stays marked.
  for (const engine::Ref<engine::SceneObject>& object : levelButtons)
    if (object)
      if (auto* button = object->GetComponent<ChooseLevelButton>()) button->Deselect();
  currentlySelected = index;
  if (engine::SceneObject* object = levelButtons[size_t(index)].get())
    if (auto* button = object->GetComponent<ChooseLevelButton>()) button->Select();
  if (engine::RichText* caption = selectedLevel.get())
    if (auto* localize = caption->gameObject().GetComponent<LocalizeMe>()) localize->RefreshMe();
  // Drops a correction still waiting from an earlier tap, so quick taps leave one pending.
  StopRoutine("UpdateLevelNumberTextCor");
  StartRoutine("UpdateLevelNumberTextCor");
}

engine::Routine ChooseLevelDialog::UpdateLevelNumberTextCor() {
  // The refresh in LevelClicked brings back the active level's number; waiting lets it be in the
  // text before it is replaced.
  co_await engine::WaitForEndOfFrame();
  UpdateLevelNumberText(true);
}

void ChooseLevelDialog::UpdateLevelNumberText(bool levelClicked) {
  const LevelOrder* order = LevelOrder::instance.get();
  engine::RichText* caption = selectedLevel.get();
  if (!order || !caption) return;
  const int active = order->activeLevelIndex + 1;
  if (!levelClicked) {
    Debug::Log("<color=yellow>UPDATE LEVEL NUMBER TEXT ACTIVE LEVEL " + std::to_string(active) + "</color>");
    caption->SetText(KvPlayButtonText::FillLevelNumber(caption->GetText(), active));
    return;
  }
  Debug::Log("<color=yellow>UPDATE LEVEL NUMBER TEXT CURRENTLY SELECTED " + std::to_string(currentlySelected + 1) +
             "</color>");
  // With level 15 active and index 2 selected, "Level 15" becomes "Level 3"; the replacement needs
  // the active number to be in the caption already.
  caption->SetText(
      engine::Culture::ReplaceAll(caption->GetText(), std::to_string(active), std::to_string(currentlySelected + 1)));
}

void ChooseLevelDialog::PlayButtonClicked() {
  LevelOrder* order = LevelOrder::instance.get();
  if (!order) return;
  const bool active = currentlySelected == order->activeLevelIndex;
  // The download wall holds back the active level alone; another selected level goes on to be
  // spawned.
  if (active)
    if (AssetManagementController* downloads = AssetManagementController::instance.get(); downloads && downloads->DidHitTheWall()) {
      downloads->LevelsLoaded(false);
      Debug::Log("pokusava da startuje aktivni level a udario je u zid - NE MOZE");
      return;
    }
  if (gameplayHelpButton) gameplayHelpButton->SetActive(true);
  if (gameplaySettingsButton) gameplaySettingsButton->SetActive(true);
  engine::Preferences::SetInt(KvPlayButtonText::kFirstPlayKey, 1);
  if (!order->levelText) order->levelText = selectedLevel;
  // Must precede the show of GamePlayMenu, whose opening asks to hide the blur; this call makes
  // the blur ignore that one request.
  if (!active)
    if (BlurRenderer* blur = BlurRenderer::instance.get()) blur->ShowBlurAndDisableNextHideBlur();
  order->SpawnLevelByIndex(currentlySelected, false);
  UIManager::Close(DialogIDs::ChooseLevel);
  UIManager::Show(DialogIDs::GamePlayMenu);
}

void ChooseLevelDialog::BackButton() {
  UIManager::Close(DialogIDs::ChooseLevel);
  UIManager::Show(DialogIDs::MainMenu);
}

ENGINE_REGISTER_TYPE(ChooseLevelDialog) {
  t.Field("buttonsHolder", &ChooseLevelDialog::buttonsHolder);
  t.Field("levelButtonTamplate", &ChooseLevelDialog::levelButtonTamplate);
  t.Field("levelButtons", &ChooseLevelDialog::levelButtons);
  t.Field("selectedLevel", &ChooseLevelDialog::selectedLevel);
  t.Field("levelsGenerated", &ChooseLevelDialog::levelsGenerated);
  t.Field("currentlySelected", &ChooseLevelDialog::currentlySelected);
  t.Field("gameplayHelpButton", &ChooseLevelDialog::gameplayHelpButton);
  t.Field("gameplaySettingsButton", &ChooseLevelDialog::gameplaySettingsButton);
  t.Method("PlayButtonClicked", &ChooseLevelDialog::PlayButtonClicked);
  t.Method("BackButton", &ChooseLevelDialog::BackButton);
  t.Method("UpdateLevelNumberText", &ChooseLevelDialog::UpdateLevelNumberText);
  t.Method("LevelClicked", &ChooseLevelDialog::LevelClicked);
  t.Method("UpdateLevelNumberTextCor", &ChooseLevelDialog::UpdateLevelNumberTextCor);
}
