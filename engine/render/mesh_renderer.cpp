/*
 * Registers the mesh's local box as a field and derives the world box from it through the object's
 * transform on each call.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/registration.h"
#include "engine/core/scene_object.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer) { t.Field("localBounds", &MeshRenderer::localBounds); }

Bounds MeshRenderer::bounds() const { return LocalToWorld(transform(), localBounds); }

}  // namespace engine
