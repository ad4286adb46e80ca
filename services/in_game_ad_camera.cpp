/*
 * On every enable, destroys the AudioListener found beside it, if there is one, then hands its own
 * game object to the shell's camera stack.
 */
#include "services/in_game_ad_camera.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/registration.h"
#include "services/shell_link.h"

void InGameAdCamera::OnEnable() {
  if (engine::AudioListener* listener = GetComponent<engine::AudioListener>()) engine::Destroy(listener);
  ShellLink::Get().AddCameraToStack(true, &gameObject());
}

ENGINE_REGISTER_TYPE(InGameAdCamera) {}
