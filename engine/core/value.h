#pragma once

#include <cstdint>
#include <new>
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
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Record, Object };
  using Array = std::vector<Value>;
  using Record = std::vector<std::pair<std::string, Value>>;

  Value() {}
  Value(std::nullptr_t) {}                                    // NOLINT
  Value(bool b) : kind_(Kind::Bool) { b_ = b; }               // NOLINT
  Value(int i) : kind_(Kind::Int) { i_ = i; }                 // NOLINT
  Value(int64_t i) : kind_(Kind::Int) { i_ = i; }             // NOLINT
  Value(uint32_t i) : kind_(Kind::Int) { i_ = i; }            // NOLINT
  Value(float f) : kind_(Kind::Float) { f_ = f; }             // NOLINT
  Value(double f) : kind_(Kind::Float) { f_ = f; }            // NOLINT
  Value(std::string s) : kind_(Kind::String) { new (&s_) std::string(std::move(s)); }  // NOLINT
  Value(const char* s) : kind_(Kind::String) { new (&s_) std::string(s); }             // NOLINT
  Value(std::string_view s) : kind_(Kind::String) { new (&s_) std::string(s); }        // NOLINT
  Value(Array a) : kind_(Kind::Array) { new (&a_) Array(std::move(a)); }               // NOLINT
  Value(Record r) : kind_(Kind::Record) { new (&r_) Record(std::move(r)); }            // NOLINT
  static Value FromObject(Object* o) {
    Value v;
    new (&v.o_) Ref<Object>(o);
    v.kind_ = Kind::Object;
    return v;
  }

  Value(const Value& o) : kind_(o.kind_) { CopyFrom(o); }
  // A value moved from keeps its kind, holding an empty string or container.
  Value(Value&& o) noexcept : kind_(o.kind_) { MoveFrom(o); }
  Value& operator=(const Value& o) {
    if (this != &o) *this = Value(o);
    return *this;
  }
  Value& operator=(Value&& o) noexcept {
    if (this == &o) return *this;
    if (IsPlain(kind_)) {  // nothing to release, and `o` cannot lie inside this value
      kind_ = o.kind_;
      MoveFrom(o);
    } else {
      Value held(std::move(o));  // `o` may lie inside this value
      Release();
      kind_ = held.kind_;
      MoveFrom(held);
    }
    return *this;
  }
  ~Value() {
    if (!IsPlain(kind_)) Release();
  }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind() == Kind::Null; }
  bool isNumber() const { return kind() == Kind::Int || kind() == Kind::Float; }

  // Each throws std::bad_variant_access when the value is of another kind.
  bool AsBool() const { return Checked(Kind::Bool).b_; }
  int64_t AsInt() const { return Checked(Kind::Int).i_; }
  // Integers read as floats too.
  double AsFloat() const { return kind() == Kind::Int ? double(i_) : Checked(Kind::Float).f_; }
  const std::string& AsString() const { return Checked(Kind::String).s_; }
  const Array& AsArray() const { return Checked(Kind::Array).a_; }
  Array& AsArray() { return const_cast<Value&>(Checked(Kind::Array)).a_; }
  const Record& AsRecord() const { return Checked(Kind::Record).r_; }
  Record& AsRecord() { return const_cast<Value&>(Checked(Kind::Record)).r_; }
  // The linked object while it is alive, else null.
  Object* AsObject() const { return Checked(Kind::Object).o_.get(); }
  // The linked pointer whether or not it is alive (identity for remapping).
  Object* ObjectIdentity() const { return Checked(Kind::Object).o_.raw(); }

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
  // Kinds whose storage needs no release.
  static bool IsPlain(Kind k) { return k <= Kind::Float; }
  const Value& Checked(Kind k) const {
    if (kind_ != k) [[unlikely]]
      WrongKind();
    return *this;
  }
  [[noreturn]] static void WrongKind();
  // Makes this value's storage, of kind_, a copy of o's.
  void CopyFrom(const Value& o) {
    switch (kind_) {
      case Kind::Null: break;
      case Kind::Bool: b_ = o.b_; break;
      case Kind::Int: i_ = o.i_; break;
      case Kind::Float: f_ = o.f_; break;
      default: CopyHeld(o);
    }
  }
  void CopyHeld(const Value& o);
  // Makes this value's storage, of kind_, from o's, which keeps an empty string or container.
  void MoveFrom(Value& o) noexcept {
    switch (kind_) {
      case Kind::Null: break;
      case Kind::Bool: b_ = o.b_; break;
      case Kind::Int: i_ = o.i_; break;
      case Kind::Float: f_ = o.f_; break;
      case Kind::String: new (&s_) std::string(std::move(o.s_)); break;
      case Kind::Array: new (&a_) Array(std::move(o.a_)); break;
      case Kind::Record: new (&r_) Record(std::move(o.r_)); break;
      case Kind::Object: new (&o_) Ref<Object>(std::move(o.o_)); break;
    }
  }
  // Ends the storage of a kind that is not plain.
  void Release() noexcept;

  union {
    bool b_;
    int64_t i_;
    double f_;
    std::string s_;
    Array a_;
    Record r_;
    Ref<Object> o_;
  };
  Kind kind_ = Kind::Null;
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
