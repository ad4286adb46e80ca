#include "guidance/hint_manager.h"

#include <algorithm>
#include <string>

#include "economy/economy_manager.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/reactions/reaction_controller.h"
#include "level/tasks/single_level_controller.h"
#include "level/tasks/task_collection.h"
#include "shell/gameplay_screen.h"
#include "shell/level_manager.h"
#include "shell/single_level.h"

namespace {
constexpr const char* kFinishLevel = "Finish level";

SingleLevel* ControllerLevel() {
  Interfaces::SingleLevelController* controller = Interfaces::SingleLevelController::instance.get();
  return controller ? controller->level.get() : nullptr;
}
}  // namespace

void HintManager::Awake() { instance = this; }

void HintManager::Start() { currentLevel = ControllerLevel(); }

void HintManager::OnDestroy() {
  if (instance == this) instance.reset();
}

void HintManager::Setup() {
  activeHintGroup = -1;
  currentLevel = ControllerLevel();
}

void HintManager::HintButtonClicked() {}

void HintManager::TasksChanged() {}

void HintManager::SkipMiniGameClicked() {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetBlackPanelSkipMini(false);
  MinigameController* host = MinigameController::instance.get();
  MinigameObject* current = host ? host->currentMinigame.get() : nullptr;
  if (!current) return;
  const std::string name = current->GetInteractableName();
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->SpendSkip(false);
  if (ReactionController* reactions = ReactionController::instance.get())
    reactions->InvokeReaction("MiniGame Skipped", ReactionObject::CompletionType::Normal);
  host->Skip();
  if (InputManager* input = InputManager::instance.get()) input->MiniGameSkipped(name);
}

void HintManager::StopAndHoldHint(HintBlockReason reason) {
  blockReasons.push_back(reason);
  engine::Debug::Log("<color=yellow>HM STOP AND HOLD HINT TUTORIAL REASON : " + engine::EnumName(reason) +
                     " REASONS COUNT : " + std::to_string(blockReasons.size()) + "</color>");
  hintEnabled = false;
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopAndHoldHint();
}

void HintManager::RemoveBlockReason(HintBlockReason reason) {
  engine::Debug::Log("<color=yellow>HM REMOVE BLOCK REASON TUTORIAL : " + engine::EnumName(reason) +
                     " REASONS COUNT : " + std::to_string(blockReasons.size()) + "</color>");
  if (reason == HintBlockReason::MouseDown || reason == HintBlockReason::TutorialDisabled) {
    std::erase(blockReasons, reason);
  } else if (auto it = std::find(blockReasons.begin(), blockReasons.end(), reason); it != blockReasons.end()) {
    blockReasons.erase(it);
  }
  if (blockReasons.empty()) AllowHint();
}

void HintManager::AllowHint() {
  hintEnabled = true;
  if (HintHandController* hand = HintHandController::instance.get()) hand->hintHandEnabled = true;
}

std::string HintManager::GetBlockReasons() const {
  std::string text = "BLOCK REASONS LIST : ";
  for (HintBlockReason reason : blockReasons) text += engine::EnumName(reason) + ", ";
  text.pop_back();
  return text;
}

bool HintManager::CheckIfTutorialLevel() const {
  const LevelManager* loader = LevelManager::instance.get();
  if (!loader || !loader->singleLevel) return false;
  const std::string& name = loader->singleLevel->levelName;
  return name == "Office_19_6" || name == "Office_T2_01" || name == "Office_T3_01" || name == "Office_T04_01";
}

bool HintManager::IsFinishLevelNext() {
  SingleLevel* level = currentLevel.get();
  if (!level) return false;
  for (const auto& ref : std::vector(level->taskCollection)) {
    Interfaces::Tasks::TaskCollection* group = ref.get();
    if (!group || !group->isActive || group->isFinished || group->skipHint) continue;
    for (Interfaces::Tasks::SingleTask& task : group->tasks) {
      if (task.zoomZone.empty()) task.zoomZone = "default";
      if (task.isCompleted) continue;
      if (task.reactionID == kFinishLevel) return true;
      // The first open task with conditions decides, by its first condition (done or not).
      if (!task.conditions.empty()) return task.conditions.front().reactionID == kFinishLevel;
    }
  }
  return false;
}

ENGINE_REGISTER_ENUM(HintManager::HintBlockReason, {"MouseDown", HintManager::HintBlockReason::MouseDown},
                     {"DialogOpen", HintManager::HintBlockReason::DialogOpen},
                     {"Default", HintManager::HintBlockReason::Default},
                     {"TutorialDisabled", HintManager::HintBlockReason::TutorialDisabled})

ENGINE_REGISTER_TYPE(HintManager) {
  t.Field("currentLevel", &HintManager::currentLevel);
  t.Field("activeHintGroup", &HintManager::activeHintGroup);
  t.Field("hintEnabled", &HintManager::hintEnabled);
  t.Field("blockReasons", &HintManager::blockReasons);
  t.Method("Setup", &HintManager::Setup);
  t.Method("HintButtonClicked", &HintManager::HintButtonClicked);
  t.Method("TasksChanged", &HintManager::TasksChanged);
  t.Method("SkipMiniGameClicked", &HintManager::SkipMiniGameClicked);
  t.Method("CheckIfTutorialLevel", &HintManager::CheckIfTutorialLevel);
  t.Method("IsFinishLevelNext", &HintManager::IsFinishLevelNext);
  t.Method("StopAndHoldHint", &HintManager::StopAndHoldHint);
  t.Method("RemoveBlockReason", &HintManager::RemoveBlockReason);
  t.Method("AllowHint", &HintManager::AllowHint);
  t.Method("IsHintEnabled", &HintManager::IsHintEnabled);
  t.Method("GetBlockReasons", &HintManager::GetBlockReasons);
}
