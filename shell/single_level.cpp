#include "shell/single_level.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(SingleLevel) {
  t.Field("levelName", &SingleLevel::levelName);
  t.Field("taskCollection", &SingleLevel::taskCollection);
}
