/*
 * Applies a record to an object's fields behind a snapshot, since a conversion can fail after
 * earlier fields were already written, and logs reads that fail.
 */
#include "engine/data/json_records.h"

#include "engine/core/log.h"

namespace engine {

ConvertResult JsonRecords::OverwriteObject(const Value& v, Object& target) {
  const Value before = ObjectFieldsToValue(target);
  ConvertResult err = ObjectFieldsFromValue(target, v, ConvertContext{});
  if (err) ObjectFieldsFromValue(target, before, ConvertContext{});
  return err;
}

bool JsonRecords::Fail(const TypeInfo& type, const std::string& error) {
  Debug::LogError("JSON of " + type.name() + " not read: " + error);
  return false;
}

}  // namespace engine
