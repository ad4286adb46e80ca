/*
 * Draws an index into `actions` and runs that entry. When repeats are not allowed, `oldVal`
 * carries the previous draw from call to call and equal draws are thrown again.
 */
#include "level/designer/kv_random_action.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/registration.h"

void KvRandomAction::RandomAction() {
  const int count = int(actions.size());
  if (count == 0) {
    engine::Debug::LogError("KV: RandomAction has no actions on " + gameObject().name());
    return;
  }
  // The upper bound is exclusive, so the draw is a valid index.
  randomNum = engine::Random::Range(0, count);
  if (!AllowSameConsecutiveRandomValues) {
    // A single action cannot differ from the last one: it runs again.
    if (count < 2)
      engine::Debug::LogWarning("KV: RandomAction needs two actions when repeats are not allowed, on " +
                                gameObject().name());
    else
      while (randomNum == oldVal) {
        // With 3 actions and `oldVal` 1, a draw of 1 is repeated until it gives 0 or 2; with 2
        // actions they simply alternate.
        engine::Debug::Log("Desilo se ponavljanje random vrednosti");
        randomNum = engine::Random::Range(0, count);
      }
    // Stored before the action runs, so an action that calls RandomAction again already sees
    // itself as the last one.
    oldVal = randomNum;
  }
  actions[size_t(randomNum)].InvokeEvents();
}

ENGINE_REGISTER_TYPE(KvRandomAction) {
  t.Field("AllowSameConsecutiveRandomValues", &KvRandomAction::AllowSameConsecutiveRandomValues);
  t.Field("actions", &KvRandomAction::actions);
  t.Field("oldVal", &KvRandomAction::oldVal);
  t.Field("randomNum", &KvRandomAction::randomNum);
  t.Method("RandomAction", &KvRandomAction::RandomAction);
}
