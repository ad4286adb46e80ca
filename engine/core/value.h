#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A field or argument value as the type registry moves it between code, content files,
// saved JSON and clones: null, bool, integer, float, string, array, record or an object link.
class Value {
 public:
  enum class Kind { Null, Bool, Int, Float, String, Array, Record, Object };
  using Array = std::vector<Value>;
  using Record = std::vector<std::pair<std::string, Value>>;

  Value() = default;
  Value(std::nullptr_t) {}                                    // NOLINT
  Value(bool b) : v_(b) {}                                    // NOLINT
  Value(int i) : v_(int64_t(i)) {}                            // NOLINT
  Value(int64_t i) : v_(i) {}                                 // NOLINT
  Value(uint32_t i) : v_(int64_t(i)) {}                       // NOLINT
  Value(float f) : v_(double(f)) {}                           // NOLINT
  Value(double f) : v_(f) {}                                  // NOLINT
  Value(std::string s) : v_(std::move(s)) {}                  // NOLINT
  Value(const char* s) : v_(std::string(s)) {}                // NOLINT
  Value(std::string_view s) : v_(std::string(s)) {}           // NOLINT
  Value(Array a) : v_(std::move(a)) {}                        // NOLINT
  Value(Record r) : v_(std::move(r)) {}                       // NOLINT
  static Value FromObject(Object* o) {
    Value v;
    v.v_ = Ref<Object>(o);
    return v;
  }

  Kind kind() const { return Kind(v_.index()); }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

  bool AsBool() const { return std::get<bool>(v_); }
  int64_t AsInt() const { return std::get<int64_t>(v_); }
  // Integers read as floats too.
  double AsFloat() const { return kind() == Kind::Int ? double(AsInt()) : std::get<double>(v_); }
  const std::string& AsString() const { return std::get<std::string>(v_); }
  const Array& AsArray() const { return std::get<Array>(v_); }
  Array& AsArray() { return std::get<Array>(v_); }
  const Record& AsRecord() const { return std::get<Record>(v_); }
  Record& AsRecord() { return std::get<Record>(v_); }
  // The linked object while it is alive, else null.
  Object* AsObject() const { return std::get<Ref<Object>>(v_).get(); }
  // The linked pointer whether or not it is alive (identity for remapping).
  Object* ObjectIdentity() const { return std::get<Ref<Object>>(v_).raw(); }

  // Record access; Find returns null when the key is absent or this is no record.
  const Value* Find(std::string_view key) const;
  Value* Find(std::string_view key);
  void Set(std::string_view key, Value v);

  bool operator==(const Value& o) const;

  static const char* KindName(Kind k);
  const char* kindName() const { return KindName(kind()); }
  // Compact text for logs and tests.
  std::string ToString() const;

 private:
  std::variant<std::monostate, bool, int64_t, double, std::string, Array, Record, Ref<Object>> v_;
};

// Where a value failed to convert: the path inside the value ("/3/amount") and what was wrong.
struct ConvertError {
  std::string path;
  std::string message;

  ConvertError& Prefix(std::string_view segment) {
    path.insert(0, segment);
    return *this;
  }
  std::string ToString() const { return path.empty() ? message : path + ": " + message; }
};

using ConvertResult = std::optional<ConvertError>;

inline ConvertResult ConvertFail(std::string message) { return ConvertError{"", std::move(message)}; }

// Options of a conversion from a value.
struct ConvertContext {
  // Content files are read strictly: unknown record keys, and enum numbers that name no value,
  // are errors. Saved JSON records ignore unknown keys and keep any enum number.
  bool strictFields = false;
};

}  // namespace engine
