/*
 * Gives the text on its object the standard font of the language manager's text container whenever
 * it is enabled. The first time, it also records the name of the font it found. Without a manager
 * or container the font stays as it is.
 */
#include "shell/only_localize_font.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text.h"
#include "engine/ui/text_mesh.h"
#include "shell/language_manager.h"
#include "shell/scriptable_text_container.h"

void OnlyLocalizeFont::OnEnable() {
  engine::SceneObject& o = gameObject();
  auto* mesh = o.GetComponent<engine::TextMesh>();
  auto* plain = o.GetComponent<engine::Text>();
  // Has to run before the font is replaced below, or the standard font's name would be recorded.
  // The flag is set even when no text is found, so there is no second attempt.
  if (!didSetNameOfFont) {
    didSetNameOfFont = true;
    // The last present of plain world, plain UI, rich world and rich UI text names it.
    if (auto* rich = o.GetComponent<engine::RichText>())
      nameOfOriginalFont = rich->fontName();
    else if (auto* world = o.GetComponent<engine::RichWorldText>())
      nameOfOriginalFont = world->fontName();
    else if (plain)
      nameOfOriginalFont = plain->fontName();
    else if (mesh)
      nameOfOriginalFont = mesh->fontName();
  }
  const LanguageManager* manager = LanguageManager::instance.get();
  const ScriptableTextContainer* texts = manager ? manager->sTextContainer.get() : nullptr;
  if (!texts) return;
  // A world text takes precedence over a UI text, and font and material are each replaced only
  // when the container has one.
  if (mesh) {
    if (texts->standardFont) mesh->font = texts->standardFont;
    if (auto* renderer = o.GetComponent<engine::MeshRenderer>())
      if (texts->standardFontMaterial) renderer->sharedMaterial = texts->standardFontMaterial;
  } else if (plain && texts->standardFont) {
    plain->font = texts->standardFont;
  }
}

ENGINE_REGISTER_TYPE(OnlyLocalizeFont) {
  t.Field("nameOfOriginalFont", &OnlyLocalizeFont::nameOfOriginalFont);
  t.Field("didSetNameOfFont", &OnlyLocalizeFont::didSetNameOfFont);
}
