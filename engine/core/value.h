#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace engine {

// A run of memory that the containers of one large parsed document take their blocks from, in
// order, while it is open; it goes once it is closed and the last of its blocks is freed. Blocks
// are freed from any thread.
class ValueChunk {
 public:
  // A chunk of `bytes` in all, open.
  static ValueChunk* Open(size_t bytes);
  // No block is taken after this; the chunk goes now if none of its blocks is left.
  void Close() noexcept {
    open_ = false;
    if (live_.fetch_sub(kOpen - taken_, std::memory_order_acq_rel) == kOpen - taken_) Free();
  }
  // Whether Take(bytes) gives a block.
  bool Fits(size_t bytes) const { return open_ && size_t(end_ - next_) >= bytes; }
  // A block of `bytes` (a multiple of 8), or null when the chunk is closed or too full.
  void* Take(size_t bytes) noexcept {
    if (!Fits(bytes)) return nullptr;
    void* p = next_;
    next_ += bytes;
    ++taken_;
    return p;
  }
  bool Holds(const void* p) const {
    return static_cast<const char*>(p) >= reinterpret_cast<const char*>(this + 1) && static_cast<const char*>(p) < end_;
  }
  void Drop() noexcept {
    if (live_.fetch_sub(1, std::memory_order_acq_rel) == 1) Free();
  }

 private:
  // Counted in live_ while open, so that it cannot reach zero before Close.
  static constexpr size_t kOpen = SIZE_MAX / 2;
  ValueChunk(char* end) : next_(reinterpret_cast<char*>(this + 1)), end_(end) {}
  void Free() noexcept;

  std::atomic<size_t> live_{kOpen};  // kOpen while open, less each block freed, plus taken_ once closed
  size_t taken_ = 0;
  char* next_;
  char* end_;
  bool open_ = true;
};

// The allocator of Value's containers: the heap, or a chunk that a reader gave the container.
// Copies of a container live on the heap, and a container grows onto the heap once its chunk
// is closed.
template <class T>
class ValueAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  ValueAllocator() = default;
  explicit ValueAllocator(ValueChunk* chunk) : chunk_(chunk) {}
  template <class U>
  ValueAllocator(const ValueAllocator<U>& o) noexcept : chunk_(o.chunk()) {}  // NOLINT
  ValueAllocator select_on_container_copy_construction() const { return {}; }

  T* allocate(size_t n) {
    static_assert(sizeof(T) % alignof(std::max_align_t) == 0 || alignof(T) <= 8);
    if (chunk_)
      if (void* p = chunk_->Take((n * sizeof(T) + 7) & ~size_t(7))) return static_cast<T*>(p);
    return std::allocator<T>().allocate(n);
  }
  void deallocate(T* p, size_t n) noexcept {
    if (chunk_ && chunk_->Holds(p))
      chunk_->Drop();
    else
      std::allocator<T>().deallocate(p, n);
  }
  ValueChunk* chunk() const { return chunk_; }
  friend bool operator==(const ValueAllocator& a, const ValueAllocator& b) { return a.chunk_ == b.chunk_; }

 private:
  ValueChunk* chunk_ = nullptr;
};

// A field or argument value as the type registry moves it between code, content files,
// saved JSON and clones: null, bool, integer, float, string, array, record or an object link.
class Value {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Record, Object };
  using Array = std::vector<Value, ValueAllocator<Value>>;
  using Record = std::vector<std::pair<std::string, Value>, ValueAllocator<std::pair<std::string, Value>>>;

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
