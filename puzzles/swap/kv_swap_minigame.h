#pragma once

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/interactables/click_event_object.h"
#include "level/minigame/mini_game_input_controller.h"
#include "puzzles/common/part_reactions.h"

// A board whose parts change places two at a time until each stands where the solved board puts
// it. It reads no touches: a tap on part k arrives as the reaction "part0<k+1>" (PartReactions;
// the tenth part answers "part010"). The first tap selects a part and pulses it; a tap on the same
// part deselects it; a tap on another pulses that one too and, 0.25 s later, the two glide to each
// other's place. Solved when `startPosition` equals `finalPosition` after a swap; the current
// minigame is then finished through the host, once per play.
//
// The selection and the swap's block are shared by every board of the class (one is played at a
// time).
class KvSwapMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvSwapMinigame, MiniGameInputController)

 public:
  static constexpr const char* kFinishedLog = "KV: Finished minigame swap.";
  static constexpr const char* kNoFinishEvents = "<color=white>Nije bio moguc poziv Finish eventa.</color>";
  static constexpr float kSwapDelay = 0.25f;
  static constexpr int kLastPrefixedPart = 9;

  using Part = engine::Ref<Interfaces::Interactable::ClickEventObject>;

  bool enableOnStart = false;
  float swapAnimationDuration = 0.25f;
  // Entry i is the part now at place i; swaps rewrite it.
  std::vector<Part> startPosition;
  // Entry i is the part that belongs at place i.
  std::vector<Part> finalPosition;
  // Part k, as the reaction for number k taps it.
  std::vector<Part> values;
  KvEventSystem onSelect;
  KvEventSystem onSwap;

  // ---- class-wide ----
  static inline bool blocking = false;  // a swap glides: taps are ignored
  static inline int selected = -1;      // the selected part's number, or -1

  void Awake() override;
  void MiniGameSkipped(std::string miniGameId) override;

  // Resets the class-wide state, checks the lists and registers the part reactions (once).
  void InitializeGame();
  void EnableMinigame() { InitializeGame(); }
  // The tap on part `index`.
  void SelectPart(int index);
  engine::Routine SwapCor(int index);
  void Swap(int index);
  engine::Routine SelectAnimation(engine::Ref<engine::SceneObject> obj);
  engine::Routine SwapAnimation(int a, int b);
  // The place (index into `startPosition`) of part `index`, or -1.
  int GetIndex(int index) const;
  void SwapPositions(int a, int b);
  bool Won() const;
  // Logs kFinishedLog and finishes the current minigame through the host; once per play.
  void CompleteMinigame();
  // The number text of part `index` in its reaction id.
  static std::string ToString(int index);
  // Registers the reactions of part `index` alone (the lists are not checked).
  void CreateEventSelected(int index);

 protected:
  std::string_view NoFinishEventsLog() const override { return kNoFinishEvents; }
  // A swap cut short: taps are taken again.
  void ClearBusyLatches() override { blocking = false; }

 private:
  engine::SceneObject* PartObject(int k) const;
  std::vector<engine::SceneObject*> PartObjects() const;

  PartReactions reactions_;
};
