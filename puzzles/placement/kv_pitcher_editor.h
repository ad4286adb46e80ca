#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"

enum class PitchColor : int32_t { Red = 0, Yellow = 1, Blue = 2, Green = 3 };
enum class PitcherFillAmount : int32_t { Empty = 0, Half = 1, Quarter = 2, Full = 3 };

// An authoring tool for scenes of pitchers filled with coloured liquid: SetPitcherList lists the
// children of `pitcherHolder` (each then given its colour and fill level by hand), FillPitcher
// gives each pitcher a copy of the fill picture of its colour and level. The game never calls
// either; the component does nothing while the game runs.
class KvPitcherEditor : public engine::Component {
  ENGINE_TYPE(KvPitcherEditor, engine::Component)

 public:
  struct PitcherFill {
    ENGINE_RECORD(PitcherFill)

    engine::Ref<engine::SceneObject> pitchFill;  // the template of the fill picture
    engine::Vector3 localOffset;
    PitchColor color = PitchColor::Red;
    PitcherFillAmount fillAmount = PitcherFillAmount::Empty;
  };

  struct Pitcher {
    ENGINE_RECORD(Pitcher)

    engine::Ref<engine::SceneObject> pitcher;
    PitchColor color = PitchColor::Red;
    PitcherFillAmount fillAmount = PitcherFillAmount::Empty;

    // The pitcher's current fill: its first child, or null.
    engine::SceneObject* Fill() const;
  };

  engine::Ref<engine::SceneObject> pitcherHolder;
  std::vector<PitcherFill> pitcherFill;
  std::vector<Pitcher> pitcher;

  // One entry per child of `pitcherHolder`, in child order, red and empty.
  void SetPitcherList();
  // Each pitcher's current fill goes at once; the first fill picture of its colour and level is
  // copied under it at that picture's offset (none matching: the pitcher stays empty).
  void FillPitcher();

  // The first fill picture of that colour and level, or null.
  const PitcherFill* FindFill(PitchColor color, PitcherFillAmount amount) const;
};
