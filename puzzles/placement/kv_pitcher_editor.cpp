/*
 * Rebuilds the liquid shown in each pitcher from two authored lists: pitchers with a wanted colour
 * and level, and pictures keyed by the same pair. Listing has to come first, because it makes
 * fresh entries and so drops any colours and levels set before; filling then reads those entries
 * and can be repeated after each change. The registrations at the end make the fields and both
 * calls reachable by name.
 */
#include "puzzles/placement/kv_pitcher_editor.h"

#include "engine/core/registration.h"
#include "engine/core/scene.h"
#include "level/minigame/minigame_helpers.h"

engine::SceneObject* KvPitcherEditor::Pitcher::Fill() const { return MinigameHelpers::FirstChild(pitcher.get()); }

void KvPitcherEditor::SetPitcherList() {
  // Cleared before the holder is looked at, so without a holder the list ends up empty instead of
  // keeping its former entries.
  pitcher.clear();
  const engine::SceneObject* holder = pitcherHolder.get();
  if (!holder) return;
  for (engine::SceneObject* child : holder->transform().children()) {
    Pitcher entry;
    entry.pitcher = child;
    pitcher.push_back(entry);
  }
}

// The result points into `pitcherFill`, so it holds only until that vector changes.
const KvPitcherEditor::PitcherFill* KvPitcherEditor::FindFill(PitchColor color, PitcherFillAmount amount) const {
  for (const PitcherFill& f : pitcherFill)
    if (f.color == color && f.fillAmount == amount) return &f;
  return nullptr;
}

void KvPitcherEditor::FillPitcher() {
  for (const Pitcher& entry : pitcher) {
    engine::SceneObject* jug = entry.pitcher.get();
    if (!jug) continue;
    // Must be gone before the copy is added: Fill() takes the first child, and a leftover would
    // stay ahead of the new copy.
    if (engine::SceneObject* old = entry.Fill()) jug->scene().DestroyImmediate(old);
    const PitcherFill* fill = FindFill(entry.color, entry.fillAmount);
    if (!fill || !fill->pitchFill) continue;
    engine::SceneObject* copy = jug->scene().Instantiate(*fill->pitchFill, jug);
    if (copy) copy->transform().SetLocalPosition(fill->localOffset);
  }
}

// Scene data spells the values by these names, as in "color": "Red".
ENGINE_REGISTER_ENUM(PitchColor, {"Red", PitchColor::Red}, {"Yellow", PitchColor::Yellow}, {"Blue", PitchColor::Blue},
                     {"Green", PitchColor::Green})

ENGINE_REGISTER_ENUM(PitcherFillAmount, {"Empty", PitcherFillAmount::Empty}, {"Half", PitcherFillAmount::Half},
                     {"Quarter", PitcherFillAmount::Quarter}, {"Full", PitcherFillAmount::Full})

ENGINE_REGISTER_TYPE(KvPitcherEditor::PitcherFill) {
  t.Field("pitchFill", &KvPitcherEditor::PitcherFill::pitchFill);
  t.Field("localOffset", &KvPitcherEditor::PitcherFill::localOffset);
  t.Field("color", &KvPitcherEditor::PitcherFill::color);
  t.Field("fillAmount", &KvPitcherEditor::PitcherFill::fillAmount);
}

ENGINE_REGISTER_TYPE(KvPitcherEditor::Pitcher) {
  t.Field("pitcher", &KvPitcherEditor::Pitcher::pitcher);
  t.Field("color", &KvPitcherEditor::Pitcher::color);
  t.Field("fillAmount", &KvPitcherEditor::Pitcher::fillAmount);
}

ENGINE_REGISTER_TYPE(KvPitcherEditor) {
  t.Field("pitcherHolder", &KvPitcherEditor::pitcherHolder);
  t.Field("pitcherFill", &KvPitcherEditor::pitcherFill);
  t.Field("pitcher", &KvPitcherEditor::pitcher);
  t.Method("SetPitcherList", &KvPitcherEditor::SetPitcherList);
  t.Method("FillPitcher", &KvPitcherEditor::FillPitcher);
}
