/*
 * Copies the renderer's sorting layer name to the canvas on enable, when both are set; a later
 * change on the renderer is picked up only at the next enable.
 */
#include "level/designer/kv_world_canvas_layer_order.h"

#include "engine/core/registration.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"

void KvWorldCanvasLayerOrder::OnEnable() {
  engine::Canvas* target = canvas.get();
  const engine::SpriteRenderer* source = spriteRenderer.get();
  if (target && source) target->sortingLayerName = source->sortingLayerName;
}

ENGINE_REGISTER_TYPE(KvWorldCanvasLayerOrder) {
  t.Field("canvas", &KvWorldCanvasLayerOrder::canvas);
  t.Field("spriteRenderer", &KvWorldCanvasLayerOrder::spriteRenderer);
}
