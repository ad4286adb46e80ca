/*
 * Judges the main camera's aspect: 2048x1536 (1.33) qualifies, 1920x1080 (1.78) does not.
 */
#include "shell/tablet_layout.h"

#include "engine/render/camera.h"

bool IsTabletScreen() {
  const engine::Camera* camera = engine::Camera::main();
  return camera && camera->aspect() <= 1.5f;
}
