#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "level/events/kv_event_system.h"
#include "level/minigame/mini_game_input_controller.h"
#include "presentation/bezier_curve_transform_path_point.h"

// A slot of the ring and the token in it (none for a gap).
struct KvTokenOrder {
  ENGINE_RECORD(KvTokenOrder)

  engine::Ref<engine::SceneObject> token;
  engine::Ref<engine::SceneObject> slot;

  KvTokenOrder() = default;
  KvTokenOrder(const KvTokenOrder& other) = default;
  KvTokenOrder& operator=(const KvTokenOrder& other) = default;
};

// A slot and its point on the track.
struct KvSlotsOrder {
  ENGINE_RECORD(KvSlotsOrder)

  engine::Ref<engine::SceneObject> slot;
  engine::Ref<Bezier::BezierAnimation::BezierCurveTransformPathPoint> BezierPathPoint;
};

// Two points of the track.
struct KvBezierSegment {
  engine::Ref<Bezier::BezierAnimation::BezierCurveTransformPathPoint> start;
  engine::Ref<Bezier::BezierAnimation::BezierCurveTransformPathPoint> end;

  KvBezierSegment(Bezier::BezierAnimation::BezierCurveTransformPathPoint* s,
                  Bezier::BezierAnimation::BezierCurveTransformPathPoint* e)
      : start(s), end(e) {}
  // "Segment" when both points are set, else "null".
  std::string ToString() const { return start && end ? "Segment" : "null"; }
};

// Tokens on a closed ring of slots with at least one gap: a tap on a token beside a gap moves it
// into the gap, gliding point by point along the ring's track (the segments of the path animation
// on this object, used only for their points). Solved when the ring holds the tokens in the
// `final` order; the win only fires events (the host is not told). Each token is given its own
// input component, KvTokenBehaviour, when the puzzle starts; tokens and slots go by name.
class KvTokensOrderMinigame : public MiniGameInputController {
  ENGINE_TYPE(KvTokensOrderMinigame, MiniGameInputController)

 public:
  static constexpr const char* kFinishedLog = "ZAVRSIO SAM SE";

  struct Tokens {
    ENGINE_RECORD(Tokens)

    engine::Ref<engine::SceneObject> token;
    std::vector<KvEventSystem> onPathStart;
    std::vector<KvEventSystem> onPathFinish;
  };

  std::vector<KvTokenOrder> start;
  std::vector<KvTokenOrder> final;
  std::vector<Tokens> tokes;
  std::vector<KvSlotsOrder> slots;
  std::vector<KvEventSystem> onFinish;

  void Start() override;
  void MiniGameSkipped(std::string miniGameId) override;
  // With events, FinishedGame(); then the host finishes the current minigame. Once per play.
  void FinishMinigame(bool includeEvents) override;

  void SetupTokens();
  Bezier::BezierAnimation::BezierCurveTransformPathPoint* GetPoint(engine::Ref<engine::SceneObject> slot) const;
  // None when either slot has no point.
  std::optional<KvBezierSegment> GetSegment(engine::Ref<engine::SceneObject> from,
                                            engine::Ref<engine::SceneObject> to) const;
  // Logs kFinishedLog and fires every list of `onFinish` in order.
  void FinishedGame();
  // The first `tokes` entry of a token, or null.
  const Tokens* TokensOf(const engine::SceneObject* token) const;
};
