/*
 * Registers the two input field events by name so that authored data can fill them.
 */
#include "presentation/multi_input_field.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(Holvet::Events::MultiInputField) {
  t.Field("onEndEdit", &Holvet::Events::MultiInputField::onEndEdit);
  t.Field("onValueChanged", &Holvet::Events::MultiInputField::onValueChanged);
}
