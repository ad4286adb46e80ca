#pragma once

// Test support for the tutorial: the dialog hub, a loader on a tutorial level, a hint manager
// that counts the tutorial's presses, a hand that writes what it is asked to tap, the tutorial
// dialog with ten bubbles and the three button dummies, and the level's tutorial control.
// Every hand request goes to `trail` as "tap <target>" (", ui" in interface mode, ", loop" when
// looping) or "stop".

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/canvas_group.h"
#include "guidance/hint_hand_controller.h"
#include "guidance/hint_manager.h"
#include "guidance/kv_tutorial_control.h"
#include "guidance/kv_tutorial_dialog.h"
#include "level/input/input_manager.h"
#include "shell/constants.h"
#include "shell/level_manager.h"
#include "shell/shell_test_fixture.h"

namespace guidance_testing {

class PressCountingHints : public HintManager {
 public:
  int presses = 0;
  void TutorialHintButtonClicked() override { ++presses; }
};

class TappingHand : public HintHandController {
 public:
  std::vector<std::string>* trail = nullptr;
  void ShowPointerClickOnPosition(engine::SceneObject* target, bool loop, bool ui, bool /*tutorial*/) override {
    trail->push_back("tap " + (target ? target->name() : std::string("none")) + (ui ? ", ui" : "") +
                     (loop ? ", loop" : ""));
  }
  void StopHint() override { trail->push_back("stop"); }
};

class TutorialFixture : public shell_testing::ShellFixture {
 public:
  explicit TutorialFixture(const std::string& level = "Office_T04_01", int tutorialIndex = 6) {
    KvTutorialControl::currentStep = KvTutorialControl::TutorialSteps::level_01_step_01_dialog_1;
    Constants::tutorialEnabled = true;
    Hub();
    loader = CreateWith<LevelManager>("Loader");
    loader->singleLevel = Level(level);
    input = CreateWith<InputManager>("Input");
    inputBlocker = Create("Input blocker");
    inputBlocker->SetActive(false);
    input->UI_blocker = inputBlocker;
    hints = CreateWith<PressCountingHints>("Hints");
    hand = CreateWith<TappingHand>("Hand");
    hand->trail = &trail;
    engine::SceneObject* screen = Create("Tutorial screen");
    group = screen->AddComponent<engine::CanvasGroup>();
    dialog = CreateWith<KvTutorialDialog>("Tutorial dialog", screen);
    for (int i = 0; i < 10; ++i) {
      engine::SceneObject* bubble = Create("Bubble " + std::to_string(i), screen);
      bubble->SetActive(false);
      dialog->tutorials.emplace_back(bubble);
    }
    dialog->helpButtonDummy = Create("Help dummy");
    dialog->skipButtonDummy = Create("Skip dummy");
    dialog->hintButtonDummy = Create("Hint dummy");
    control = CreateWith<KvTutorialControl>("Tutorial control");
    control->tutorialIndex = tutorialIndex;
    control->blockClickDuration = 2;
    for (const char* name : {"lever_01", "table_slide"}) control->tutorialDummy.emplace_back(Create(name));
    Step();
    TakeDialogEvents();
  }
  ~TutorialFixture() override {
    KvTutorialControl::currentStep = KvTutorialControl::TutorialSteps::level_01_step_01_dialog_1;
    Constants::tutorialEnabled = true;
  }

  // The bubbles shown, by index.
  std::vector<int> ShownBubbles() const {
    std::vector<int> out;
    for (size_t i = 0; i < dialog->tutorials.size(); ++i)
      if (dialog->tutorials[i]->activeSelf()) out.push_back(int(i));
    return out;
  }
  std::vector<std::string> TakeTrail() { return std::exchange(trail, {}); }

  LevelManager* loader = nullptr;
  InputManager* input = nullptr;
  engine::SceneObject* inputBlocker = nullptr;
  PressCountingHints* hints = nullptr;
  TappingHand* hand = nullptr;
  engine::CanvasGroup* group = nullptr;
  KvTutorialDialog* dialog = nullptr;
  KvTutorialControl* control = nullptr;
  std::vector<std::string> trail;
};

}  // namespace guidance_testing
