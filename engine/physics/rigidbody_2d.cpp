#include "engine/physics/rigidbody_2d.h"

#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_ENUM(RigidbodyType2D, {"Dynamic", RigidbodyType2D::Dynamic}, {"Kinematic", RigidbodyType2D::Kinematic},
                     {"Static", RigidbodyType2D::Static})

ENGINE_REGISTER_TYPE(Rigidbody2D) { t.Field("bodyType", &Rigidbody2D::bodyType); }

}  // namespace engine
