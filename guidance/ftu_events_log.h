#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "shell/dialog_ids.h"

// The first-time-user funnel: the scripted milestones of the early levels. Reaching a milestone
// writes its fixed line once per run, and only after the milestone before it in the same level
// was written in this run. Nothing is stored, sent or shown.
//
// Every milestone is one row of one table (level, number, word, operation name); the operation
// names are what content binds to, and code reaches a milestone through `Log` with that name.
class FTUEventsLog : public engine::Component {
  ENGINE_TYPE(FTUEventsLog, engine::Component)

 public:
  struct Step {
    std::string level;      // as written in the line
    int number = 0;         // 1, 2, ... within the level
    std::string word;       // empty: the step has no line and is never recorded
    std::string operation;  // the name content binds to
  };

  // The last one to wake.
  static inline engine::Ref<FTUEventsLog> instance;

  // Every milestone, levels one after the other, each level's steps in number order.
  static const std::vector<Step>& Steps();
  // The row of an operation name, or npos.
  static size_t FindStep(std::string_view operation);
  // "<color=yellow>Details_<level> - Log_step_<NNN>_<word></color>".
  static std::string LineOf(const Step& step);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Runs the milestone of that operation by the step rule; an unknown name does nothing.
  void Log(std::string_view operation);
  // The milestone has been written in this run.
  bool IsDone(std::string_view operation) const;

  // Dialog hub close: the tutorial-complete screen and the level-done screen of some levels.
  void CloseDialog(DialogIDs id);
  // The zoom-zone controller opened a zone by its id / is closing the top zone.
  void OpeningZoomZone(std::string zoomZoneId);
  void ClosingZoomZone(std::string zoomZoneId);

 private:
  void Run(size_t row);

  std::vector<bool> done_ = std::vector<bool>(Steps().size(), false);
  engine::ListenerId closeListener_ = 0;
};
