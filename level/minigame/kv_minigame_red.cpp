/*
 * Supplies the yellow log line for a finish that asks for events, and registers CompleteRed for
 * calls by name.
 */
#include "level/minigame/kv_minigame_red.h"

#include "engine/core/registration.h"

std::string KvMinigameRed::NoFinishEventsLog() const { return "<color=yellow>Nije bio moguc poziv Finish eventa.</color>"; }

ENGINE_REGISTER_TYPE(KvMinigameRed) { t.Method("CompleteRed", &KvMinigameRed::CompleteRed); }
