/*
 * Registers the record's three fields under the text names by which authored data sets them.
 */
#include "puzzles/sequences/sequence_object.h"

#include "engine/core/registration.h"

ENGINE_REGISTER_TYPE(SequenceObject) {
  t.Field("sequenceObject", &SequenceObject::sequenceObject);
  t.Field("correctPositionInSequence", &SequenceObject::correctPositionInSequence);
  t.Field("onCorrectClickEvent", &SequenceObject::onCorrectClickEvent);
}
