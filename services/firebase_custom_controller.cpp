#include "services/firebase_custom_controller.h"

#include "engine/core/registration.h"

void FirebaseCustomController::Awake() { instance = this; }

void FirebaseCustomController::OnDestroy() {
  if (instance == this) instance.reset();
}

ENGINE_REGISTER_TYPE(FirebaseCustomController) {
  t.Field("userInventoryDefaultsJson", &FirebaseCustomController::userInventoryDefaultsJson);
}
