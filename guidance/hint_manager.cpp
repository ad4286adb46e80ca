/*
 * Turns hint requests into one pass over the level's task script and, from its result, a zone
 * guide, a hand pointer or a camera move. The player's button, the tutorial's button and task
 * changes all end in FindNextCondition, which asks FindOpenStep for the step, compares its group
 * number with activeHintGroup and hands the step to ShowStep. The bool that comes back up from the
 * showing decides whether a hint is spent. Setup has to run for each level, because
 * activeHintGroup carries over from one request to the next. The block reasons are kept apart from
 * this walk: they switch hintEnabled and the hand, and the walk does not consult them.
 */
#include "guidance/hint_manager.h"

#include <algorithm>
#include <string>

#include "economy/economy_manager.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/camera/camera_move_controller.h"
#include "level/input/input_manager.h"
#include "level/minigame/minigame_controller.h"
#include "level/minigame/minigame_object.h"
#include "level/reactions/reaction_controller.h"
#include "level/tasks/single_level_controller.h"
#include "level/tasks/task_collection.h"
#include "level/zones/zoom_zone_controller.h"
#include "shell/gameplay_screen.h"
#include "shell/single_level.h"

using Interfaces::Tasks::ConditionEvent;
using Interfaces::Tasks::SingleTask;
using Interfaces::Tasks::TaskCollection;
using Interfaces::Tasks::TaskCondition;

namespace {

constexpr const char* kFinishLevel = "Finish level";
// The id that stands for the room itself. GetActiveZone falls back to it and empty task zones are
// rewritten to it, so a task without a zone compares equal to the room.
constexpr const char* kRoom = "default";

// Gives null when there is no controller or it holds no level; the walks then find no groups and
// end without a hint.
SingleLevel* ControllerLevel() {
  Interfaces::SingleLevelController* controller = Interfaces::SingleLevelController::instance.get();
  return controller ? controller->level.get() : nullptr;
}

// The task groups a hint may look at, in array order.
std::vector<TaskCollection*> HintedGroups(SingleLevel* level) {
  // Borrowed pointers in a fresh list: the level keeps the groups, so the list is built anew for
  // each walk instead of being stored.
  std::vector<TaskCollection*> groups;
  if (!level) return groups;
  for (const auto& ref : level->taskCollection)
    if (TaskCollection* group = ref.get(); group && group->isActive && !group->isFinished && !group->skipHint)
      groups.push_back(group);
  return groups;
}

// A visited task's empty zone id becomes the room's.
void NormaliseZone(SingleTask& task) {
  // Writes into the level's own task, so the change outlasts the walk that made it.
  if (task.zoomZone.empty()) task.zoomZone = kRoom;
}

}  // namespace

void HintManager::Awake() { instance = this; }

void HintManager::Start() { currentLevel = ControllerLevel(); }

void HintManager::OnDestroy() {
  // Clears the shared reference only while it still points here, so an older manager destroyed
  // late does not wipe out one that has since run Awake.
  if (instance == this) instance.reset();
}

void HintManager::Setup() {
  // Groups are compared by number alone, so without this reset a group of the new level with the
  // same number as the last one opened would count as already paid for.
  activeHintGroup = -1;
  currentLevel = ControllerLevel();
}

// ---- the walk ----

std::optional<HintManager::OpenStep> HintManager::FindOpenStep() {
  // The loops go by reference, so the returned pointers lead into the level's own tasks and
  // conditions; use them at once and do not keep them across a change to the script.
  for (TaskCollection* group : HintedGroups(currentLevel.get())) {
    for (SingleTask& task : group->tasks) {
      NormaliseZone(task);
      if (task.isCompleted) continue;
      // An open task that has no conditions, or whose conditions are all met, yields no step, and
      // the walk moves on to the next task.
      for (TaskCondition& condition : task.conditions)
        if (!condition.completed) return OpenStep{group, &task, &condition};
    }
  }
  return std::nullopt;
}

void HintManager::FindNextCondition(bool checkForNewGroup, bool tutorialActive) {
  // Stored before the search, so it changes even when no step is found; a walk from TasksChanged
  // sets it back to false.
  isHintForTutorialActive = tutorialActive;
  const std::optional<OpenStep> step = FindOpenStep();
  if (!step) return;
  // Example: after Setup the group is -1 and the next step lies in group 2. A button press opens
  // group 2 and spends one hint; further presses in group 2 come through this branch for free.
  // Once the next step lies in group 3, TasksChanged only logs, and it takes another press to go
  // on.
  if (step->group->hintGroup == activeHintGroup) {
    engine::Debug::Log(step->task->zoomZone + " ??? " + GetActiveZone());
    ShowStep(*step);
  } else if (checkForNewGroup) {
    // Set before the showing, so a walk started while the hint is being shown already finds the
    // group open and does not pay a second time.
    activeHintGroup = step->group->hintGroup;
    // Paid after the showing, and only when it showed something; the group stays open whether or
    // not a hint could be spent.
    if (!ShowStep(*step) || tutorialActive) return;
    if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->SpendHint();
  } else {
    // The Serbian text says that the end of the current hint group is reached and a new hint must
    // be spent to go further.
    engine::Debug::Log(
        "ovo znaci da je dosao do kraja trenutne hint grupe i da treba da potrosi novi hint da bi isao dalje");
  }
}

// A step in another zone gets only the way there; its condition is shown by a later walk, once
// that zone is the active one.
bool HintManager::ShowStep(const OpenStep& step) {
  if (step.task->zoomZone != GetActiveZone()) return ShowHintForZoomZone(step.task->zoomZone);
  return ShowStandardHintForCondition(*step.condition);
}

bool HintManager::ShowHintForZoomZone(std::string zoomZone) {
  ZoomZoneController* zones = ZoomZoneController::instance.get();
  // A guide that points nowhere moves no camera either.
  if (!zones || !zones->GoToZoomZone(zoomZone)) return false;
  // The empty name list leaves the zone as the only target. With another zone open the camera
  // stays put, yet the hint still counts as shown.
  CheckIfVisible({}, zoomZone, false);
  return true;
}

bool HintManager::ShowStandardHintForCondition(TaskCondition condition) {
  const std::string eventName = engine::EnumName(condition.conditionEvent);
  // Must come first: the log below reads the first name, and front() on an empty list is
  // undefined.
  if (condition.interactableNames.empty()) {
    engine::Debug::LogError("ShowStandardHintForCondition: the " + eventName +
                            " condition names no interactable; no hint is shown");
    return false;
  }
  engine::Debug::Log("ShowStandardHintForCondition: " + eventName + " int0: " + condition.interactableNames.front());
  if (ReactionController* reactions = ReactionController::instance.get())
    reactions->InvokeReaction(condition.reactionID, ReactionObject::CompletionType::BeforeHint);
  // Without a pointer the number of names is not checked: the reaction and the camera make up the
  // hint, and it counts as shown.
  if (condition.showPointerHint) {
    if (HintHandController* hand = HintHandController::instance.get())
      hand->ShowHint(condition.conditionEvent, condition.interactableNames);
    // The hand refuses a condition without the names its kind needs: the hint ends here.
    if (condition.interactableNames.size() < HintHandController::NamesNeeded(condition.conditionEvent)) return false;
  }
  CheckIfVisible(condition.interactableNames, "", condition.conditionEvent == ConditionEvent::DroppedOn);
  return true;
}

void HintManager::CheckIfVisible(std::vector<std::string> interactableNames, std::string zoomZone, bool isDrag) {
  // With a zone open this returns before moveCameraString is touched, so the earlier target stays
  // recorded.
  const std::string open = GetActiveZone();
  if (open != kRoom && !open.empty()) return;
  HintHandController* hand = HintHandController::instance.get();
  std::string target;
  if (!zoomZone.empty()) {
    engine::Debug::Log(zoomZone);
    // A zone the hand cannot point at directly is replaced by its parent's name, or by the room
    // when there is no zone controller.
    if (hand && hand->canShowHintOnIt(zoomZone)) {
      target = zoomZone;
    } else {
      const ZoomZoneController* zones = ZoomZoneController::instance.get();
      target = zones ? zones->GetParentName(zoomZone) : kRoom;
    }
  } else if (!interactableNames.empty()) {
    // With the names "key" and "door" the camera goes to "door".
    target = interactableNames.back();
  }
  // Recorded even when the camera or the hand is absent and no move follows.
  moveCameraString = target;
  CameraMoveController* camera = CameraMoveController::instance.get();
  if (!camera || !hand) return;
  camera->MoveCameraToPosition(hand->FindInteractablePosition(target, true), hand->isZoomable(target, isDrag));
}

std::string HintManager::GetActiveZone() const {
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  return zones ? zones->GetOpenedZoomZoneId() : kRoom;
}

// ---- the entries ----

void HintManager::HintButtonClicked() {
  hintButtonJustClicked = true;
  engine::Debug::Log("HINT BUTTON CLICKED");
  if (CheckIfTutorialLevel()) {
    if (KvTutorialControl* tutorial = KvTutorialControl::instance.get()) tutorial->ClickedHintButton();
    const KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
    // While the tutorial dialog is unfinished, the hand's masking stays on; in all other cases the
    // code below removes it first. Both paths can open and pay for a group.
    if (dialog && !dialog->IsTutorialFinished()) {
      FindNextCondition(true, false);
      return;
    }
  }
  UnmaskHand();
  FindNextCondition(true, false);
}

void HintManager::TutorialHintButtonClicked() {
  engine::Debug::Log("TUTORIAL HINT BUTTON CLICKED");
  const KvTutorialDialog* dialog = KvTutorialDialog::instance.get();
  if (!CheckIfTutorialLevel() || !dialog || dialog->IsTutorialFinished()) UnmaskHand();
  FindNextCondition(true, true);
}

void HintManager::TasksChanged() { FindNextCondition(false, false); }

void HintManager::UnmaskHand() {
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopMasking();
}

void HintManager::SkipButtonClicked() {
  // The announcement below does not depend on the outcome of the spending.
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->SpendSkip(false);
  if (ReactionController* reactions = ReactionController::instance.get())
    reactions->InvokeReaction("Level Skipped", ReactionObject::CompletionType::Normal);
}

void HintManager::SkipMiniGameClicked() {
  if (GameplayScreen* screen = GameplayScreen::instance.get()) screen->SetBlackPanelSkipMini(false);
  MinigameController* host = MinigameController::instance.get();
  MinigameObject* current = host ? host->currentMinigame.get() : nullptr;
  if (!current) return;
  // Copied before Skip, because the minigame may no longer be current, or even alive, when the
  // input manager is told its name at the end.
  const std::string name = current->GetInteractableName();
  if (Economy::EconomyManager* economy = Economy::EconomyManager::instance.get()) economy->SpendSkip(false);
  if (ReactionController* reactions = ReactionController::instance.get())
    reactions->InvokeReaction("MiniGame Skipped", ReactionObject::CompletionType::Normal);
  host->Skip();
  if (InputManager* input = InputManager::instance.get()) input->MiniGameSkipped(name);
}

// ---- block reasons ----

void HintManager::StopAndHoldHint(HintBlockReason reason) {
  // Duplicates are kept on purpose of the count: two DialogOpen holds need two removals.
  blockReasons.push_back(reason);
  engine::Debug::Log("<color=yellow>HM STOP AND HOLD HINT TUTORIAL REASON : " + engine::EnumName(reason) +
                     " REASONS COUNT : " + std::to_string(blockReasons.size()) + "</color>");
  hintEnabled = false;
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopAndHoldHint();
}

void HintManager::RemoveBlockReason(HintBlockReason reason) {
  engine::Debug::Log("<color=yellow>HM REMOVE BLOCK REASON TUTORIAL : " + engine::EnumName(reason) +
                     " REASONS COUNT : " + std::to_string(blockReasons.size()) + "</color>");
  // Example: from MouseDown, MouseDown, DialogOpen, removing MouseDown once leaves DialogOpen and
  // the hand stays held; removing DialogOpen then empties the list and allows it.
  if (reason == HintBlockReason::MouseDown || reason == HintBlockReason::TutorialDisabled) {
    std::erase(blockReasons, reason);
  } else if (auto it = std::find(blockReasons.begin(), blockReasons.end(), reason); it != blockReasons.end()) {
    blockReasons.erase(it);
  }
  // Also reached when the reason was not listed, so removing from an empty list allows the hand
  // again.
  if (blockReasons.empty()) AllowHint();
}

// Leaves blockReasons as it is; reasons still listed must be removed before RemoveBlockReason can
// empty the list.
void HintManager::AllowHint() {
  hintEnabled = true;
  if (HintHandController* hand = HintHandController::instance.get()) hand->hintHandEnabled = true;
}

std::string HintManager::GetBlockReasons() const {
  std::string text = "BLOCK REASONS LIST : ";
  for (HintBlockReason reason : blockReasons) text += engine::EnumName(reason) + ", ";
  // The prefix keeps the string non-empty, so pop_back is valid with no reasons listed; it takes
  // off one trailing space.
  text.pop_back();
  return text;
}

// ---- queries ----

bool HintManager::CheckIfTutorialLevel() const { return KvTutorialControl::CheckIfTutorialLevel(); }

// Unlike FindOpenStep, this stops at the first open task that has conditions, even if they are all
// met, so the two can settle on different tasks.
bool HintManager::IsFinishLevelNext() {
  for (TaskCollection* group : HintedGroups(currentLevel.get())) {
    for (SingleTask& task : group->tasks) {
      NormaliseZone(task);
      if (task.isCompleted) continue;
      if (task.reactionID == kFinishLevel) return true;
      // The first open task with conditions decides, by its first condition (done or not).
      if (!task.conditions.empty()) return task.conditions.front().reactionID == kFinishLevel;
    }
  }
  return false;
}

bool HintManager::IsMiniGameNext() {
  const std::optional<OpenStep> step = FindOpenStep();
  return step && step->condition->conditionEvent == ConditionEvent::CompleteMiniGame;
}

bool HintManager::HasUnfinishedTasksInActiveGroup() {
  const std::optional<OpenStep> step = FindOpenStep();
  // Looks at the first open step alone: false once that step is in another group, even if a later
  // one has the active number.
  return step && step->group->hintGroup == activeHintGroup;
}

ENGINE_REGISTER_ENUM(HintManager::HintBlockReason, {"MouseDown", HintManager::HintBlockReason::MouseDown},
                     {"DialogOpen", HintManager::HintBlockReason::DialogOpen},
                     {"Default", HintManager::HintBlockReason::Default},
                     {"TutorialDisabled", HintManager::HintBlockReason::TutorialDisabled})

ENGINE_REGISTER_TYPE(HintManager) {
  // The registered names are plain strings, so renaming a member in C++ does not change the name
  // given here.
  t.Field("currentLevel", &HintManager::currentLevel);
  t.Field("activeHintGroup", &HintManager::activeHintGroup);
  t.Field("hintEnabled", &HintManager::hintEnabled);
  t.Field("isHintForTutorialActive", &HintManager::isHintForTutorialActive);
  t.Field("blockReasons", &HintManager::blockReasons);
  t.Field("hintButtonJustClicked", &HintManager::hintButtonJustClicked);
  t.Field("moveCameraString", &HintManager::moveCameraString);
  t.Method("Setup", &HintManager::Setup);
  t.Method("HintButtonClicked", &HintManager::HintButtonClicked);
  t.Method("TutorialHintButtonClicked", &HintManager::TutorialHintButtonClicked);
  t.Method("TasksChanged", &HintManager::TasksChanged);
  t.Method("RepeatHint", &HintManager::RepeatHint);
  t.Method("FindNextConditionFromBlockedHint", &HintManager::FindNextConditionFromBlockedHint);
  t.Method("FindNextCondition", &HintManager::FindNextCondition);
  t.Method("ShowHintForZoomZone", &HintManager::ShowHintForZoomZone);
  t.Method("GetActiveZone", &HintManager::GetActiveZone);
  t.Method("SkipButtonClicked", &HintManager::SkipButtonClicked);
  t.Method("SkipMiniGameClicked", &HintManager::SkipMiniGameClicked);
  t.Method("CheckIfTutorialLevel", &HintManager::CheckIfTutorialLevel);
  t.Method("IsFinishLevelNext", &HintManager::IsFinishLevelNext);
  t.Method("IsMiniGameNext", &HintManager::IsMiniGameNext);
  t.Method("HasUnfinishedTasksInActiveGroup", &HintManager::HasUnfinishedTasksInActiveGroup);
  t.Method("StopAndHoldHint", &HintManager::StopAndHoldHint);
  t.Method("RemoveBlockReason", &HintManager::RemoveBlockReason);
  t.Method("AllowHint", &HintManager::AllowHint);
  t.Method("IsHintEnabled", &HintManager::IsHintEnabled);
  t.Method("GetBlockReasons", &HintManager::GetBlockReasons);
}
