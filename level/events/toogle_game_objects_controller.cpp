/*
 * Passes an object's name on to the list's listeners. Nothing here looks the object up or switches
 * it, so the toggling is left to them.
 */
#include "level/events/toogle_game_objects_controller.h"

#include "engine/core/registration.h"

void ToogleGameObjectsController::Awake() { instance = this; }

void ToogleGameObjectsController::ToggleGameObject(const std::string& objName) { toggleEvent.Invoke(objName); }

ENGINE_REGISTER_TYPE(ToogleGameObjectsController) {
  t.Field("toggleEvent", &ToogleGameObjectsController::toggleEvent);
  t.Method("ToggleGameObject", &ToogleGameObjectsController::ToggleGameObject);
}
