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

#include "engine/core/large_alloc.h"
#include "engine/core/object.h"

namespace engine {

// A run of memory that the containers of one large parsed document take their blocks from, in
// order, while it is this thread's open chunk; it goes once it is closed and the last of its
// blocks is freed (from any thread). Each block of a chunked container (see ValueAllocator) is
// preceded by a word naming its chunk, or null for a heap block: a block never needs its
// container's chunk to be alive, only its own.
class ValueChunk {
 public:
  // A chunk of `bytes` in all.
  static ValueChunk* Open(size_t bytes);
  // A chunk of kHugeBytes, aligned to its size, in transparent huge pages where the system has
  // them (a long document's containers take few fresh pages and address translations).
  static constexpr size_t kHugeBytes = size_t(2) << 20;
  static ValueChunk* OpenHuge();
  // Makes `chunk` (or none) the one that chunked containers made on this thread take their
  // blocks from; gives the one before.
  static ValueChunk* SetOpen(ValueChunk* chunk) noexcept;
  // The open chunk takes no block after this (it is no longer open); it goes now if none of its
  // blocks is left.
  void Close() noexcept {
    if (live_.fetch_sub(kOpen - taken_, std::memory_order_acq_rel) == kOpen - taken_) Free();
  }
  // Whether a block of `bytes` of a chunked container fits, its word included.
  bool Fits(size_t bytes) const { return size_t(end_ - next_) >= BlockBytes(bytes); }
  bool Holds(const void* p) const {
    return static_cast<const char*>(p) >= reinterpret_cast<const char*>(this + 1) && static_cast<const char*>(p) < end_;
  }

  // A block of a chunked container: in the open chunk when it fits, else on the heap.
  static void* Allocate(size_t bytes) {
    const size_t total = BlockBytes(bytes);
    ValueChunk* const chunk = open_;
    if (!chunk || size_t(chunk->end_ - chunk->next_) < total) [[unlikely]]
      return OnHeap(total);
    char* const block = chunk->next_;
    chunk->next_ += total;
    ++chunk->taken_;
    *reinterpret_cast<ValueChunk**>(block) = chunk;
    return block + sizeof(ValueChunk*);
  }
  static void Deallocate(void* p, size_t bytes) noexcept {
    void* const block = static_cast<char*>(p) - sizeof(ValueChunk*);
    if (ValueChunk* const chunk = *static_cast<ValueChunk**>(block))
      chunk->Drop();
    else
      detail::FreeListBlock<alignof(ValueChunk*)>(block, detail::LargeRoom(BlockBytes(bytes)));
  }

 private:
  // Counted in live_ until Close, so that it cannot reach zero before.
  static constexpr size_t kOpen = SIZE_MAX / 2;
  static size_t BlockBytes(size_t bytes) { return ((bytes + 7) & ~size_t(7)) + sizeof(ValueChunk*); }
  ValueChunk(char* end, bool huge) : huge_(huge), next_(reinterpret_cast<char*>(this + 1)), end_(end) {}
  void Drop() noexcept {
    if (live_.fetch_sub(1, std::memory_order_acq_rel) == 1) Free();
  }
  void Free() noexcept;
  // A heap block of `total` bytes (a large one a mapping to the end of its last 2 MiB run), its word
  // naming no chunk.
  static void* OnHeap(size_t total);

  static inline thread_local ValueChunk* open_ = nullptr;  // the thread's open chunk

  std::atomic<size_t> live_{kOpen};  // kOpen until Close, less each block freed, plus taken_ after
  size_t taken_ = 0;
  bool huge_;  // made by OpenHuge
  char* next_;
  char* end_;
};

// The allocator of Value's containers: the heap (a large block a mapping of its own, see
// detail::LargeRoom), or, for a chunked container (one a reader made in a chunk), ValueChunk's
// blocks. Copies of a container are not chunked; a chunked container that grows once its chunk
// is closed grows onto the heap.
template <class T>
class ValueAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  ValueAllocator() = default;
  explicit ValueAllocator(bool chunked) : chunked_(chunked) {}
  template <class U>
  ValueAllocator(const ValueAllocator<U>& o) noexcept : chunked_(o.chunked()) {}  // NOLINT
  ValueAllocator select_on_container_copy_construction() const { return {}; }

  T* allocate(size_t n) {
    static_assert(alignof(T) <= alignof(ValueChunk*));
    if (chunked_) return static_cast<T*>(ValueChunk::Allocate(n * sizeof(T)));
    if (n > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(detail::AllocateListBlock<alignof(T)>(detail::LargeRoom(n * sizeof(T))));
  }
  void deallocate(T* p, size_t n) noexcept {
    if (chunked_)
      ValueChunk::Deallocate(p, n * sizeof(T));
    else
      detail::FreeListBlock<alignof(T)>(p, detail::LargeRoom(n * sizeof(T)));
  }
  bool chunked() const { return chunked_; }
  friend bool operator==(const ValueAllocator& a, const ValueAllocator& b) { return a.chunked_ == b.chunked_; }

 private:
  bool chunked_ = false;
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

  // Moves this value into `to`, which is null, and leaves this one null: `to = std::move(*this);
  // *this = nullptr;` without releasing the emptied storage (it ends in place).
  [[gnu::always_inline]] void MoveInto(Value& to) noexcept {
    to.kind_ = kind_;
    switch (kind_) {
      case Kind::Null: break;
      case Kind::Bool: to.b_ = b_; break;
      case Kind::Int: to.i_ = i_; break;
      case Kind::Float: to.f_ = f_; break;
      case Kind::String: Hand(s_, to.s_); break;
      case Kind::Array: Hand(a_, to.a_); break;
      case Kind::Record: Hand(r_, to.r_); break;
      case Kind::Object: Hand(o_, to.o_); break;
    }
    kind_ = Kind::Null;
  }

  // Makes this value an empty array (record) whose blocks come from `alloc`, and gives it.
  Array& MakeArray(const Array::allocator_type& alloc) noexcept {
    if (!IsPlain(kind_)) Release();
    kind_ = Kind::Array;
    return *new (&a_) Array(alloc);
  }
  Record& MakeRecord(const Record::allocator_type& alloc) noexcept {
    if (!IsPlain(kind_)) Release();
    kind_ = Kind::Record;
    return *new (&r_) Record(alloc);
  }
  // Makes this value an empty string, and gives it.
  std::string& MakeString() noexcept {
    if (!IsPlain(kind_)) Release();
    kind_ = Kind::String;
    return *new (&s_) std::string();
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
  // Moves `from` into the raw storage `to` and ends it, inline, where the compiler sees that it
  // holds nothing left to free.
  template <class T>
  [[gnu::always_inline]] static void Hand(T& from, T& to) noexcept {
    new (&to) T(std::move(from));
    std::destroy_at(&from);
  }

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
