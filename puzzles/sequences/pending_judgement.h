#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

// The wait of a board's judgement (a tap or a figure judged some seconds later), kept when it is
// cut short: a board whose object goes inactive mid-wait (its zone closed) or whose routines are
// stopped would otherwise stay closed for ever, so the judgement is kept and starts again when the
// board is next enabled.
//
//   void Tap(...)            { judgement_.Start(*this, Judge(go)); }
//   engine::Routine Judge()  { co_await ...wait...; judgement_.Ended(); verdict...; }
//   void ClearBusyLatches()  { judgement_.KeepIfCut(*this); }
//   void OnEnable()          { base; if (judgement_.TakeKept()) judgement_.Start(*this, Judge(...)); }
class PendingJudgement {
 public:
  // Runs `judgement` on `owner`; it calls Ended() when its wait is over.
  void Start(engine::Component& owner, engine::Routine judgement);
  void Ended() { waiting_ = false; }
  // A judgement is waiting.
  bool waiting() const { return waiting_; }
  // A waiting judgement whose routine was stopped, or is about to stop with its object, is kept.
  void KeepIfCut(const engine::Component& owner);
  // Whether a kept judgement is to start again (once).
  bool TakeKept();

 private:
  bool waiting_ = false;
  bool kept_ = false;
  engine::RoutineHandle routine_;
};
