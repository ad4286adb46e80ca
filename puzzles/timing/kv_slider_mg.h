#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/render/camera.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"

// Straight sliders whose knobs are dragged along their tracks (from `minPosition` to
// `maxPosition`, siblings of the knob). A slider's value is the knob's distance from its minimum
// end over the track's length: 0 there, 1 at the maximum end. Dragging a knob moves each linked
// neighbour by the same change of value, or the opposite one (clamped to its track; a neighbour
// stopped at an end follows again once the drag turns back). Stepped boards (`isInt`) snap the
// dragged knob to `maxValue` evenly spaced steps. Every release of a drag judges: each slider in
// its target range (continuous) or on its target step (stepped); all of them solve it and the
// puzzle's own minigame marker is finished, once per play.
//
// The pointer is followed in the knob's parent's space, so a turned or scaled track follows the
// finger too. Each slider's per-slider events fire when its verdict changes between judgements;
// a stepped slider's verdict is its step against `correctVal`.
class KvSliderMg : public MiniGameInputController {
  ENGINE_TYPE(KvSliderMg, MiniGameInputController)

 public:
  struct CorrectRange {
    ENGINE_RECORD(CorrectRange)

    float max = 0;
    float min = 0;
  };
  struct Neighbor {
    ENGINE_RECORD(Neighbor)

    engine::Ref<engine::SceneObject> neighbor;  // the linked slider's knob
    bool reverseDirection = false;
    int listIndex = -1;  // run time: the linked slider's index in `slider`
  };
  struct Slider {
    ENGINE_RECORD(Slider)

    bool isInt = false;  // taken from the board's isInt when it wakes
    engine::Ref<engine::SceneObject> slider;  // the knob
    float startValue = 0;
    std::vector<Neighbor> neighbor;
    engine::Ref<engine::SceneObject> maxPosition;
    engine::Ref<engine::SceneObject> minPosition;
    CorrectRange correctValue;
    int correctVal = 0;
    KvEventSystem onCorrectEvent;
    KvEventSystem onWrongEvent;
    int currentIntValue = 0;     // run time
    float minMaxDist = 0;        // run time: the track's length
    float previousValue = 0;     // run time: the value at the previous judgement
    int maxVal = 1;              // taken from the board's maxValue when it wakes
    float StartValue = 0;        // run time: the value when the drag began or was last re-based
    bool previousCorrect = false;  // run time: the verdict of the previous judgement
  };

  bool canPlay = true;
  bool isInt = false;
  int maxValue = 1;
  std::vector<Slider> slider;
  KvEventSystem onSliderClick;
  KvEventSystem onValueChange;
  KvEventSystem onFinish;

  // ---- run time ----
  int numInt = 0;
  bool isDragging = false;
  bool canDrag = true;
  int selectedSliderId = -1;
  engine::Ref<engine::Camera> camera;
  engine::Vector3 pos;

  bool CanPlay() const { return canPlay; }
  void SetCanPlay(bool value) { canPlay = value; }

  void Awake() override;
  void Start() override;
  void Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) override;
  void Holding(engine::Vector3 position) override;
  void Released(engine::Vector3 position, bool isClick, engine::RaycastHit2D releasedObject) override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Authored wiring: every slider back at its start value, then a judgement.
  void ResetSliders();
  // What an edit of the board does (run when it wakes): every slider takes the board's isInt and
  // maxValue and stands at its start value.
  void OnValidate();

  // The slider's value in [0, 1] (0 without a track).
  float Value(const Slider& s) const;

 protected:
  const KvEventSystem* CompletionEvents() const override { return &onFinish; }
  // A drag cut short (its release never comes): the next press grabs again (not after the win).
  void ClearBusyLatches() override {
    if (canDrag) isDragging = false;
  }

 private:
  // The knob at fraction t of its track (exactly on an end at 0 and 1).
  static void Place(Slider& s, float t);
  static float TrackLength(const Slider& s);
  int Steps() const { return maxValue - 1; }
  bool IsCorrect(const Slider& s) const;
  void MoveNeighbours(Slider& s);
  void Rebase(Slider& s);
  // Judges every slider and gives the input back; the win when all are right.
  void Judge();
};
