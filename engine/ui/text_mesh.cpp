/*
 * Registers six fields of TextMesh with the engine's type registration, each under the name of the
 * member it points to.
 */
#include "engine/ui/text_mesh.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(TextMesh) {
  t.Field("text", &TextMesh::text);
  t.Field("font", &TextMesh::font);
  t.Field("fontSize", &TextMesh::fontSize);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("color", &TextMesh::color);
  t.Field("anchor", &TextMesh::anchor);
}

}  // namespace engine
