/*
 * Combines the canvas groups that govern an object, walking from it towards the top of its
 * hierarchy. One template does the walk, and each query passes it a lambda that folds a group into
 * a running value and says whether to go on. With no enabled group the results are 1 and true.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(CanvasGroup) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
// Visits the enabled groups from `object` upward until one ignores its parents; `f` returns false to stop.
template <class F>
void ForEachGroup(const SceneObject& object, F&& f) {
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->enabled()) continue;
      if (!f(*g)) return;
      // Tested after the visit, so a group that ignores its parents still counts itself. It also
      // cuts off any later groups on the same object.
      if (g->ignoreParentGroups) return;
    }
  }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
  float a = 1;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    // Two nested groups at 0.5 give 0.25.
    a *= g.alpha;
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    ok = ok && g.interactable;
    // One false settles the answer, so the walk ends there.
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) {
    ok = ok && g.blocksRaycasts;
    return ok;
  });
  return ok;
}

}  // namespace engine
