#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/minigame/mini_game_input_controller.h"

// The indicator of KvRandomClicks: one of the two objects shows at a time.
struct ControlObject {
  ENGINE_RECORD(ControlObject)

  engine::Ref<engine::SceneObject> stateBlue;
  engine::Ref<engine::SceneObject> stateRed;
};

// A board of circle positions, each showing a blue or a red circle, and an indicator of one
// colour. From 1 s after the start and then every `switchTime` seconds a seeded draw picks the
// indicated colour (at most three switches in a row to one colour after a normal switch: a fourth
// forces the other) and reshuffles the board: 3 to 6 distinct blues hide and show red instead.
// Authored wiring (each circle's click) calls CircleClick: a circle of the indicated colour is
// marked pressed and `correctClickEvent` fires; the other colour fires `wrongClickEvent` and clears
// every mark. Only the indicated colour's colliders are on, unless `allowWrongClicks`. There is
// no win test: wiring on the events decides when the puzzle is solved.
//
// The switch is a repeating delayed call, which the engine keeps firing while the object is
// inactive; the switch itself does nothing then, so switching pauses with the object's activity
// and goes on, on the same beat, once it is active again.
class KvRandomClicks : public MiniGameInputController {
  ENGINE_TYPE(KvRandomClicks, MiniGameInputController)

 public:
  enum class ColorState : int32_t { sBLUE = 0, sRED = 1 };

  static constexpr const char* kChangeState = "ChangeState";
  static constexpr float kFirstSwitch = 1;
  static constexpr int kMaxRepeats = 4;  // the switch count that forces the other colour
  static constexpr int kFewestHidden = 3, kMostHidden = 6;
  static constexpr float kPressedDepth = -50;
  static constexpr float kRestingDepth = 0.01f;

  bool allowWrongClicks = false;
  ControlObject controlObject;
  // Circle i of both lists is position i; the blue circles are the children of one parent in
  // list order (a circle's sibling index is its list index).
  std::vector<engine::Ref<engine::SceneObject>> blueCircles;
  engine::Ref<engine::SceneObject> pressedBlues;  // child i: the pressed mark of blue circle i
  std::vector<engine::Ref<engine::SceneObject>> redCircles;
  engine::Ref<engine::SceneObject> pressedReds;
  float switchTime = 1;
  engine::EventList<> correctClickEvent;
  engine::EventList<> wrongClickEvent;

  // ---- run time ----
  ColorState currentState = ColorState::sBLUE;
  int32_t repeateNumber = 0;
  // Sibling indices of the blue circles still to be drawn in the current reshuffle.
  std::vector<int32_t> IDs;

  void Start() override;
  void MiniGameSkipped(std::string miniGameId) override;

  // The repeating switch; nothing while the object is inactive.
  void ChangeState();
  // One touch of circle `go` (from authored wiring).
  void CircleClick(engine::SceneObject* go);
  void CorrectClick() { correctClickEvent.Invoke(); }

 private:
  void Apply(ColorState c);
  void Reshuffle(ColorState c);
  void FillIDs();
  void ClearProgress();
  static int IndexIn(const std::vector<engine::Ref<engine::SceneObject>>& list, const engine::SceneObject* o);
  static engine::SceneObject* At(const std::vector<engine::Ref<engine::SceneObject>>& list, int i);
  static void SetDepth(engine::SceneObject* o, float z);
  static void SetColliders(engine::SceneObject* o, bool on);
  static void SetChildActive(const engine::SceneObject* parent, int i, bool on);
};
