/*
 * Registers two components made of plain string fields, each field under its own member name.
 * Neither registers a method, so they only carry text.
 */
#include "shell/dummy_component.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(DummyComponent) {
  t.Field("dummyEditorField1", &DummyComponent::dummyEditorField1);
  t.Field("dummyEditorField2", &DummyComponent::dummyEditorField2);
}

ENGINE_REGISTER_TYPE(DummyComponentAttribute) {
  t.Field("dummyEditorField3", &DummyComponentAttribute::dummyEditorField3);
  t.Field("textField", &DummyComponentAttribute::textField);
  t.Field("dummyEditorField2", &DummyComponentAttribute::dummyEditorField2);
}
