#include "engine/core/value.h"

#include <sstream>

namespace engine {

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

void Value::Set(std::string_view key, Value v) {
  if (kind() != Kind::Record) v_ = Record{};
  if (Value* existing = Find(key)) {
    *existing = std::move(v);
    return;
  }
  AsRecord().emplace_back(std::string(key), std::move(v));
}

bool Value::operator==(const Value& o) const {
  if (kind() != o.kind()) {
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
    case Kind::Record: return AsRecord() == o.AsRecord();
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
