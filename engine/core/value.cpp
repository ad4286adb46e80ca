/*
 * Provides the parts of Value that handle strings, containers and object links, together with the
 * making and freeing of the chunks its containers can take blocks from. A chunk's header sits at
 * the start of its own memory and its blocks follow. Value keeps its payload in a union, so kind_
 * alone tells which member is alive, and the functions that copy or end a payload switch on it.
 */
#include "engine/core/value.h"

#include <memory>
#include <sstream>

#include "engine/core/huge_blocks.h"

namespace engine {

// `bytes` includes the header, so it must be at least sizeof(ValueChunk); what remains is the room
// for blocks.
ValueChunk* ValueChunk::Open(size_t bytes) {
  // Keeps the first block, right behind the header, aligned to 8.
  static_assert(sizeof(ValueChunk) % 8 == 0);
  char* m = static_cast<char*>(::operator new(bytes));
  return new (m) ValueChunk(m + bytes, false);
}

ValueChunk* ValueChunk::OpenHuge() {
  static_assert(kHugeBytes == detail::kHugeBlockBytes);
  char* m = static_cast<char*>(detail::TakeHugeBlock());
  return new (m) ValueChunk(m + kHugeBytes, true);
}

// The chunk before is not closed; the caller gets it back to reopen or Close.
ValueChunk* ValueChunk::SetOpen(ValueChunk* chunk) noexcept { return std::exchange(open_, chunk); }

void* ValueChunk::OnHeap(size_t total) {
  // Deallocate works out the same rounded size from the container's byte count, and the null word
  // sends it to the list allocator.
  void* const block = detail::AllocateListBlock<alignof(ValueChunk*)>(detail::LargeRoom(total));
  *static_cast<ValueChunk**>(block) = nullptr;
  return static_cast<char*>(block) + sizeof(ValueChunk*);
}

void ValueChunk::Free() noexcept {
  // Read first, because the member is gone after destroy_at.
  const bool huge = huge_;
  std::destroy_at(this);
  if (huge)
    detail::GiveHugeBlock(this);
  else
    ::operator delete(static_cast<void*>(this));
}

void Value::WrongKind() {
  // The exception std::get throws, what() and all.
  const std::variant<std::monostate, bool> none;
  (void)std::get<bool>(none);
  throw std::bad_variant_access();
}

// The caller has set kind_ already and the storage is raw, hence construction and not assignment.
void Value::CopyHeld(const Value& o) {
  switch (kind_) {
    case Kind::String: new (&s_) std::string(o.s_); break;
    case Kind::Array: new (&a_) Array(o.a_); break;
    case Kind::Record: new (&r_) Record(o.r_); break;
    case Kind::Object: new (&o_) Ref<Object>(o.o_); break;
    default: break;
  }
}

// Leaves kind_ as it was, so a caller that keeps the value must set a new kind afterwards.
void Value::Release() noexcept {
  switch (kind_) {
    case Kind::String: std::destroy_at(&s_); break;
    case Kind::Array: std::destroy_at(&a_); break;
    case Kind::Record: std::destroy_at(&r_); break;
    case Kind::Object: std::destroy_at(&o_); break;
    default: break;
  }
}

const Value* Value::Find(std::string_view key) const {
  if (kind() != Kind::Record) return nullptr;
  for (const auto& [k, v] : AsRecord())
    if (k == key) return &v;
  return nullptr;
}

Value* Value::Find(std::string_view key) {
  if (kind() != Kind::Record) return nullptr;
  for (auto& [k, v] : AsRecord())
    if (k == key) return &v;
  return nullptr;
}

// A value of another kind is replaced by an empty record first: 5 becomes {a:1} after setting "a"
// to 1. Appending may move the entries, which ends pointers from Find.
void Value::Set(std::string_view key, Value v) {
  if (kind() != Kind::Record) *this = Record{};
  if (Value* existing = Find(key)) {
    *existing = std::move(v);
    return;
  }
  AsRecord().emplace_back(std::string(key), std::move(v));
}

bool Value::operator==(const Value& o) const {
  if (kind() != o.kind()) {
    // Int 2 equals Float 2.0. Integers beyond 2^53 can lose digits in the conversion to double.
    if (isNumber() && o.isNumber()) return AsFloat() == o.AsFloat();
    return false;
  }
  switch (kind()) {
    case Kind::Null: return true;
    case Kind::Bool: return AsBool() == o.AsBool();
    case Kind::Int: return AsInt() == o.AsInt();
    case Kind::Float: return AsFloat() == o.AsFloat();
    case Kind::String: return AsString() == o.AsString();
    case Kind::Array: return AsArray() == o.AsArray();
    // Order counts: the same fields in another order are not equal.
    case Kind::Record: return AsRecord() == o.AsRecord();
    // Compares the links themselves, so it also works when the object is dead.
    case Kind::Object: return ObjectIdentity() == o.ObjectIdentity();
  }
  return false;
}

const char* Value::KindName(Kind k) {
  switch (k) {
    case Kind::Null: return "null";
    case Kind::Bool: return "bool";
    case Kind::Int: return "int";
    case Kind::Float: return "float";
    case Kind::String: return "string";
    case Kind::Array: return "array";
    case Kind::Record: return "record";
    case Kind::Object: return "object";
  }
  return "?";
}

std::string Value::ToString() const {
  std::ostringstream out;
  switch (kind()) {
    case Kind::Null: out << "null"; break;
    case Kind::Bool: out << (AsBool() ? "true" : "false"); break;
    case Kind::Int: out << AsInt(); break;
    // Default stream precision gives six digits: 0.1234567 prints as 0.123457, and 2.0 as 2.
    case Kind::Float: out << AsFloat(); break;
    case Kind::String: out << '"' << AsString() << '"'; break;
    case Kind::Array: {
      out << '[';
      bool first = true;
      for (const Value& v : AsArray()) {
        if (!first) out << ',';
        first = false;
        out << v.ToString();
      }
      out << ']';
      break;
    }
    case Kind::Record: {
      out << '{';
      bool first = true;
      for (const auto& [k, v] : AsRecord()) {
        if (!first) out << ',';
        first = false;
        out << k << ':' << v.ToString();
      }
      out << '}';
      break;
    }
    case Kind::Object: {
      Object* o = AsObject();
      out << (o ? "<" + o->name() + ">" : std::string("<none>"));
      break;
    }
  }
  return out.str();
}

}  // namespace engine
