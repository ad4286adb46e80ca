#include "economy/dailyor_spin_reward_dialog.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(DailyorSpinRewardDialog) {}
