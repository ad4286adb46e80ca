/*
 * Supplies the white log line for a finish that asks for events, and registers CompleteBlue for
 * calls by name.
 */
#include "level/minigame/kv_minigame_blue.h"

#include "engine/core/registration.h"

std::string KvMinigameBlue::NoFinishEventsLog() const { return "<color=white>Nije bio moguc poziv Finish eventa.</color>"; }

ENGINE_REGISTER_TYPE(KvMinigameBlue) { t.Method("CompleteBlue", &KvMinigameBlue::CompleteBlue); }
