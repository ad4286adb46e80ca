#include "engine/core/registry.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

namespace {

// Blocks not yet run, by the hash of their C++ type or of their short name: open-addressed tables
// (a power of two in size, at most half full, probed linearly), filled in link order, so the
// blocks of one hash lie along its probe in link order. Rebuilt when a block was linked since.
struct PendingEntry {
  size_t hash;
  PendingRegistration* node;  // null: a free slot
};
struct PendingIndex {
  std::vector<PendingEntry> byCpp;
  std::vector<PendingEntry> byName;
};

// Hashes names as strings and views alike, so a lookup by view makes no string.
struct NameKeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

struct RegistryState {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::vector<unsigned> typeOrder;  // per type: 0 when added directly, else its block's place + 1
  std::unordered_map<std::type_index, TypeInfo*> byCpp;
  std::unordered_map<std::string, std::vector<TypeInfo*>, NameKeyHash, std::equal_to<>> byName;  // short and qualified names
  std::unordered_map<std::type_index, EnumInfo> enums;
  // The waiting enum registrations by the hash of their C++ type, in link order (null once read):
  // a look-up compares no other enum's type name.
  std::vector<std::pair<size_t, const PendingEnum*>> pendingEnums;
  PendingIndex pending;
  unsigned registering = 0;  // the order key of the block running now
};

uint64_t typeGeneration = 1;  // bumped by each type added
uint64_t fieldsVersion = 1;   // bumped whenever a type's fields change (FindField's lists are gathered again)

// Never destroyed: types are looked up until the process ends, and taking thousands of tables
// apart at exit would only cost time.
RegistryState& State() {
  static RegistryState& s = *new RegistryState;
  return s;
}

// Every registration block, in the order linked (static storage: set before any constructor
// runs).
PendingRegistration* pendingHead = nullptr;
PendingRegistration** pendingTail = &pendingHead;
unsigned pendingLinked = 0;
unsigned pendingLeft = 0;
bool pendingIndexStale = false;  // a block linked since the index was built

void AppendDotted(std::string& out, std::string_view full);
std::string Dotted(std::string_view full);

// Whether the block's type answers to `name` as TypeRegistry::Add files it.
bool AnswersTo(const PendingRegistration& node, std::string_view name) {
  const std::string_view full = node.qualifiedName;
  const std::string_view shortName = ShortView(full);
  if (name == shortName) return true;
  return shortName.size() != full.size() && (name == full || name == Dotted(full));
}

// The short name every type answering to `name` has: what follows the last "::", else the last
// "." (a dotted name; C++ names hold no dots).
std::string_view ShortOfLookup(std::string_view name) {
  if (const std::string_view shortName = ShortView(name); shortName.size() != name.size()) return shortName;
  if (auto p = name.rfind('.'); p != std::string_view::npos) return name.substr(p + 1);
  return name;
}

void Insert(std::vector<PendingEntry>& table, size_t hash, PendingRegistration* node) {
  const size_t mask = table.size() - 1;
  size_t i = hash & mask;
  while (table[i].node) i = (i + 1) & mask;
  table[i] = {hash, node};
}

void BuildPendingIndex(RegistryState& s) {
  PendingIndex& index = s.pending;
  const size_t slots = std::bit_ceil(2 * size_t(pendingLeft) + 1);
  index.byCpp.assign(slots, {});
  index.byName.assign(slots, {});
  for (PendingRegistration* node = pendingHead; node; node = node->next) {
    if (!node->run) continue;
    Insert(index.byCpp, std::type_index(*node->cpp).hash_code(), node);
    Insert(index.byName, node->nameHash, node);
  }
  pendingIndexStale = false;
}

void RunBlock(RegistryState& s, PendingRegistration& node) {
  auto* run = node.run;
  node.run = nullptr;
  --pendingLeft;
  const unsigned outer = s.registering;
  s.registering = node.order + 1;
  run(node.qualifiedName);
  s.registering = outer;
}

// Runs the blocks still waiting among `list` whose entry has `hash` and passes `match`. A block
// that looks another type up runs that type's blocks from inside it, so a lookup during
// registration finds every type, as after it.
template <class Match>
void RunPendingFor(RegistryState& s, std::vector<PendingEntry> PendingIndex::*list, size_t hash, Match&& match) {
  if (pendingLeft == 0) return;
  if (pendingIndexStale) BuildPendingIndex(s);
  // The table is read afresh at each step: a block run here may look other types up.
  for (size_t i = hash & ((s.pending.*list).size() - 1);; i = (i + 1) & ((s.pending.*list).size() - 1)) {
    const PendingEntry entry = (s.pending.*list)[i];
    if (!entry.node) break;
    if (entry.hash == hash && entry.node->run && match(*entry.node)) RunBlock(s, *entry.node);
  }
}

// The registry with the blocks of the C++ type `cpp` run.
RegistryState& RegisteredFor(std::type_index cpp) {
  RegistryState& s = State();
  RunPendingFor(s, &PendingIndex::byCpp, cpp.hash_code(),
                [cpp](const PendingRegistration& node) { return std::type_index(*node.cpp) == cpp; });
  return s;
}

// The registry with the blocks of every type that answers to `name` run.
RegistryState& RegisteredFor(std::string_view name) {
  RegistryState& s = State();
  RunPendingFor(s, &PendingIndex::byName, ShortNameHash(ShortOfLookup(name)),
                [name](const PendingRegistration& node) { return AnswersTo(node, name); });
  return s;
}

// The registry with every block run, in link order.
RegistryState& RegisteredAll() {
  RegistryState& s = State();
  for (PendingRegistration* node = pendingHead; node && pendingLeft > 0; node = node->next)
    if (node->run) RunBlock(s, *node);
  return s;
}

std::string ShortName(std::string_view full) { return std::string(ShortView(full)); }

std::string Dotted(std::string_view full) {
  std::string out;
  AppendDotted(out, full);
  return out;
}

void AppendDotted(std::string& out, std::string_view full) {
  for (size_t i = 0; i < full.size(); ++i) {
    if (full[i] == ':' && i + 1 < full.size() && full[i + 1] == ':') {
      out += '.';
      ++i;
    } else {
      out += full[i];
    }
  }
}

}  // namespace

TypeInfo::TypeInfo(std::string fullName, TypeKind kind, std::type_index cpp, std::optional<std::type_index> base)
    : fullName_(std::move(fullName)), name_(ShortName(fullName_)), kind_(kind), cpp_(cpp), baseIndex_(base) {}

const TypeInfo* TypeInfo::base() const {
  if (!baseResolved_) {
    if (baseIndex_) base_ = TypeRegistry::Find(*baseIndex_);
    baseResolved_ = true;
  }
  return base_;
}

bool TypeInfo::Is(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base())
    if (t == &other) return true;
  return false;
}

// Types are complete once registered; the list is gathered at the first look.
const std::vector<const FieldInfo*>& TypeInfo::GatherAllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
  allFields_.clear();
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields_) allFields_.push_back(&f);
  allFieldsTaken_ = true;
  return allFields_;
}

void TypeInfo::GatherLookup() const {
  lookup_.clear();
  for (const TypeInfo* t = this; t; t = t->base())
    for (const FieldInfo& f : t->fields_) lookup_.push_back(&f);
  lookupVersion_ = fieldsVersion;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  if (lookupVersion_ != fieldsVersion) [[unlikely]]
    GatherLookup();
  for (const FieldInfo* f : lookup_)
    if (detail::SameName(f->name, name)) return f;
  return nullptr;
}

void TypeInfo::AddField(FieldInfo f) {
  fields_.push_back(std::move(f));
  ++fieldsVersion;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name, int argCount) const {
  for (const TypeInfo* t = this; t; t = t->base())
    for (const MethodInfo& m : t->methods_)
      if (m.name == name && m.argCount() == argCount) return &m;
  return nullptr;
}

std::vector<const MethodInfo*> TypeInfo::FindMethods(std::string_view name) const {
  std::vector<const MethodInfo*> out;
  for (const TypeInfo* t = this; t; t = t->base())
    for (const MethodInfo& m : t->methods_)
      if (m.name == name) out.push_back(&m);
  return out;
}

void TypeInfo::TakeMembers(std::vector<FieldInfo>& fields, size_t fieldsFrom, std::vector<MethodInfo>& methods,
                           size_t methodsFrom) {
  const auto fieldsAt = fields.begin() + std::ptrdiff_t(fieldsFrom);
  const auto methodsAt = methods.begin() + std::ptrdiff_t(methodsFrom);
  fields_.reserve(fields_.size() + (fields.size() - fieldsFrom));
  fields_.insert(fields_.end(), std::make_move_iterator(fieldsAt), std::make_move_iterator(fields.end()));
  fields.erase(fieldsAt, fields.end());
  ++fieldsVersion;
  methods_.reserve(methods_.size() + (methods.size() - methodsFrom));
  methods_.insert(methods_.end(), std::make_move_iterator(methodsAt), std::make_move_iterator(methods.end()));
  methods.erase(methodsAt, methods.end());
}

namespace detail {
RegistrationLists& CurrentRegistrations() {
  static RegistrationLists& lists = *new RegistrationLists;  // used until the process ends
  return lists;
}

TypeInfo& AddType(const char* qualifiedName, TypeKind kind, std::type_index cpp, std::optional<std::type_index> base,
                  uint32_t hooks, TypeInfo::Factory factory, Value (*defaultValue)()) {
  auto info = std::make_unique<TypeInfo>(qualifiedName, kind, cpp, base);
  info->SetHooks(hooks);
  info->SetFactory(factory);
  info->defaultValue = defaultValue;
  return TypeRegistry::Add(std::move(info));
}

void AddField(std::vector<FieldInfo>& fields, std::string_view name, TypeNameFn typeName, const FieldPointers& pointers,
              FieldAccess<Value(const void*)>::Fn get,
              FieldAccess<ConvertResult(void*, const Value&, const ConvertContext&)>::Fn set,
              FieldAccess<void(const void*, void*, const CloneMap&)>::Fn copy) {
  FieldInfo f;
  f.name = name;
  f.typeName = typeName();
  f.get = {get, pointers};
  f.set = {set, pointers};
  if (copy) f.copy = {copy, pointers};
  fields.push_back(std::move(f));
}

void AddMethod(std::vector<MethodInfo>& methods, std::string_view name, std::span<const TypeNameFn> argTypes,
               std::span<const ParamTypeFn> params, bool returnsRoutine, bool isStatic, MethodCall&& call) {
  MethodInfo m;
  m.name = name;
  m.argTypes.reserve(argTypes.size());
  for (const TypeNameFn typeName : argTypes) m.argTypes.push_back(typeName());
  m.params.reserve(params.size());
  for (const ParamTypeFn param : params) m.params.push_back(param());
  m.returnsRoutine = returnsRoutine;
  m.isStatic = isStatic;
  m.call = std::move(call);
  methods.push_back(std::move(m));
}
}  // namespace detail

std::unique_ptr<Object> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  RegistryState& s = State();
  TypeInfo* raw = info.get();
  if (s.byCpp.count(raw->cppType())) {
    Debug::LogError("Type registered twice: " + raw->fullName());
    return *s.byCpp[raw->cppType()];
  }
  s.types.push_back(std::move(info));
  s.typeOrder.push_back(s.registering);
  ++typeGeneration;
  s.byCpp[raw->cppType()] = raw;
  s.byName[raw->name()].push_back(raw);
  if (raw->fullName() != raw->name()) {
    s.byName[raw->fullName()].push_back(raw);
    s.byName[Dotted(raw->fullName())].push_back(raw);
  }
  return *raw;
}

void DeferRegistration(PendingRegistration* node) {
  node->next = nullptr;
  node->order = pendingLinked++;
  ++pendingLeft;
  pendingIndexStale = true;
  *pendingTail = node;
  pendingTail = &node->next;
}

const TypeInfo* TypeRegistry::Find(std::type_index cpp) {
  RegistryState& s = RegisteredFor(cpp);
  auto it = s.byCpp.find(cpp);
  return it == s.byCpp.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  RegistryState& s = RegisteredFor(name);
  auto it = s.byName.find(name);
  if (it == s.byName.end() || it->second.size() != 1) return nullptr;
  return it->second.front();
}

const TypeInfo* TypeRegistry::Find(std::string_view name, TypeKind kind) {
  RegistryState& s = RegisteredFor(name);
  auto it = s.byName.find(name);
  if (it == s.byName.end()) return nullptr;
  const TypeInfo* found = nullptr;
  for (const TypeInfo* t : it->second) {
    if (t->kind() != kind) continue;
    if (found) return nullptr;
    found = t;
  }
  return found;
}

uint64_t TypeRegistry::Generation() { return typeGeneration; }

// The types added directly first, then those of the registration blocks in link order (as if
// every block had run at once), whatever order lookups ran them in.
std::vector<const TypeInfo*> TypeRegistry::All() {
  RegistryState& s = RegisteredAll();
  std::vector<size_t> at(s.types.size());
  for (size_t i = 0; i < at.size(); ++i) at[i] = i;
  std::stable_sort(at.begin(), at.end(), [&s](size_t a, size_t b) { return s.typeOrder[a] < s.typeOrder[b]; });
  std::vector<const TypeInfo*> out;
  out.reserve(at.size());
  for (size_t i : at) out.push_back(s.types[i].get());
  return out;
}

const TypeInfo& UnregisteredType() {
  static const TypeInfo info("(unregistered)", TypeKind::Object, std::type_index(typeid(void)), std::nullopt);
  return info;
}

const std::string* EnumInfo::NameOf(int64_t v) const {
  for (const auto& [n, x] : values)
    if (x == v) return &n;
  return nullptr;
}

std::optional<int64_t> EnumInfo::Parse(std::string_view name) const {
  for (const auto& [n, x] : values)
    if (n == name) return x;
  return std::nullopt;
}

namespace {
// Enum registrations, in the order linked; their index in RegistryState is made from this list
// at the first look-up, and kept up by DeferEnum after.
PendingEnum* pendingEnums = nullptr;
PendingEnum** pendingEnumsTail = &pendingEnums;
size_t pendingEnumsLeft = 0;
bool pendingEnumsIndexed = false;

// Reads the waiting registrations of `cpp` (in link order, so the last one linked wins, as when
// each registered at once).
void RunPendingEnums(RegistryState& s, std::type_index cpp) {
  if (pendingEnumsLeft == 0) return;
  if (!pendingEnumsIndexed) {
    for (const PendingEnum* node = pendingEnums; node; node = node->next)
      s.pendingEnums.emplace_back(std::type_index(*node->cpp).hash_code(), node);
    pendingEnumsIndexed = true;
  }
  const size_t hash = cpp.hash_code();
  for (auto& [h, waiting] : s.pendingEnums) {
    if (!waiting || h != hash || std::type_index(*waiting->cpp) != cpp) continue;
    const PendingEnum& node = *waiting;
    waiting = nullptr;
    --pendingEnumsLeft;
    EnumInfo info;
    info.name = ShortName(node.name);
    info.values.reserve(node.count);
    ForEachPacked(node.names, node.count,
                  [&](size_t i, std::string_view name) { info.values.emplace_back(name, node.values[i]); });
    s.enums[cpp] = std::move(info);
  }
}
}  // namespace

void DeferEnum(PendingEnum* node) {
  node->next = nullptr;
  *pendingEnumsTail = node;
  pendingEnumsTail = &node->next;
  ++pendingEnumsLeft;
  if (pendingEnumsIndexed) State().pendingEnums.emplace_back(std::type_index(*node->cpp).hash_code(), node);
}

void EnumRegistry::Add(std::type_index cpp, EnumInfo info) {
  RegistryState& s = State();
  RunPendingEnums(s, cpp);  // registered before this one: this one wins
  s.enums[cpp] = std::move(info);
}

const EnumInfo* EnumRegistry::Find(std::type_index cpp) {
  RegistryState& s = State();
  auto it = s.enums.find(cpp);
  if (it == s.enums.end() && pendingEnumsLeft > 0) {
    RunPendingEnums(s, cpp);
    it = s.enums.find(cpp);
  }
  return it == s.enums.end() ? nullptr : &it->second;
}

namespace detail {

Object* FindComponentOn(Object* o, bool (*test)(const Object*)) {
  auto* so = dynamic_cast<SceneObject*>(o);
  if (!so) {
    if (auto* c = dynamic_cast<Component*>(o)) so = &c->gameObject();
  }
  if (!so) return nullptr;
  for (Component* c : so->components())
    if (test(c)) return c;
  return nullptr;
}

std::string ExpectMessage(const char* what, const Value& v) {
  return std::string("expected ") + what + ", got " + v.kindName();
}

std::string UnknownEnumMessage(const EnumInfo* info, const std::string& name) {
  return "unknown " + (info ? info->name : std::string("enum")) + " value \"" + Debug::Excerpt(name, 40) + "\"";
}

std::string UnknownEnumNumberMessage(const EnumInfo& info, int64_t number) {
  return "the number " + std::to_string(number) + " names no " + info.name + " value";
}

std::string ReferenceMessage(const Object& o, const char* why) {
  return "reference to " + Debug::Excerpt(o.name(), 40) + " " + why;
}

Value RecordTo(const TypeInfo& type, const void* self) {
  Value::Record r;
  for (const FieldInfo* f : type.AllFields()) r.emplace_back(f->name, f->get(self));
  return r;
}

ConvertResult RecordFrom(const TypeInfo& type, const Value& v, void* self, const ConvertContext& ctx) {
  if (v.isNull()) return {};
  if (v.kind() != Value::Kind::Record) return ConvertFail(ExpectMessage(type.name().c_str(), v));
  for (const auto& [key, value] : v.AsRecord()) {
    const FieldInfo* f = type.FindField(key);
    if (!f) {
      if (ctx.strictFields)
        return ConvertError{"/" + Debug::Excerpt(key, 40), "unknown field of " + type.name()};
      continue;
    }
    if (auto err = f->set(self, value, ctx)) return std::move(err->Prefix("/" + key));
  }
  return {};
}

namespace {

ConvertResult FloatsFrom(const Value& v, float* out, std::initializer_list<const char*> names, size_t minCount,
                         const char* what) {
  const size_t n = names.size();
  if (v.kind() == Value::Kind::Array) {
    const auto& a = v.AsArray();
    if (a.size() < minCount || a.size() > n) return ConvertFail(std::string("expected ") + what);
    for (size_t i = 0; i < a.size(); ++i) {
      if (!a[i].isNumber()) return ConvertFail(std::string("expected ") + what);
      out[i] = float(a[i].AsFloat());
    }
    return {};
  }
  if (v.kind() == Value::Kind::Record) {
    size_t i = 0;
    for (const char* name : names) {
      if (const Value* x = v.Find(name)) {
        if (!x->isNumber()) return ConvertError{std::string("/") + name, "expected float"};
        out[i] = float(x->AsFloat());
      }
      ++i;
    }
    return {};
  }
  return ConvertFail(ExpectMessage(what, v));
}

// Reads `v` when it is an array of minCount to maxCount numbers, the form content and saves
// write; false when it is anything else (FloatsFrom then reads it or says why not).
bool NumbersFrom(const Value& v, float* out, size_t minCount, size_t maxCount) {
  if (v.kind() != Value::Kind::Array) return false;
  const auto& a = v.AsArray();
  if (a.size() < minCount || a.size() > maxCount) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i].isNumber()) return false;
    out[i] = float(a[i].AsFloat());
  }
  return true;
}

Value FloatsTo(const float* in, size_t n) {
  Value::Array a;
  for (size_t i = 0; i < n; ++i) a.emplace_back(double(in[i]));
  return a;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace
}  // namespace detail

Value ValueTraits<Vector2>::To(const Vector2& s) { return detail::FloatsTo(&s.x, 2); }
ConvertResult ValueTraits<Vector2>::From(const Value& v, Vector2& out, const ConvertContext&) {
  float f[2] = {out.x, out.y};
  if (!detail::NumbersFrom(v, f, 2, 2))
    if (auto e = detail::FloatsFrom(v, f, {"x", "y"}, 2, "Vector2")) return e;
  out = {f[0], f[1]};
  return {};
}

Value ValueTraits<Vector3>::To(const Vector3& s) { return detail::FloatsTo(&s.x, 3); }
ConvertResult ValueTraits<Vector3>::From(const Value& v, Vector3& out, const ConvertContext&) {
  float f[3] = {out.x, out.y, 0};
  if (v.kind() != Value::Kind::Array) f[2] = out.z;
  if (!detail::NumbersFrom(v, f, 2, 3))
    if (auto e = detail::FloatsFrom(v, f, {"x", "y", "z"}, 2, "Vector3")) return e;
  out = {f[0], f[1], f[2]};
  return {};
}

Value ValueTraits<Vector4>::To(const Vector4& s) { return detail::FloatsTo(&s.x, 4); }
ConvertResult ValueTraits<Vector4>::From(const Value& v, Vector4& out, const ConvertContext&) {
  float f[4] = {out.x, out.y, out.z, out.w};
  if (auto e = detail::FloatsFrom(v, f, {"x", "y", "z", "w"}, 4, "Vector4")) return e;
  out = {f[0], f[1], f[2], f[3]};
  return {};
}

Value ValueTraits<Color>::To(const Color& s) { return detail::FloatsTo(&s.r, 4); }
ConvertResult ValueTraits<Color>::From(const Value& v, Color& out, const ConvertContext&) {
  if (v.kind() == Value::Kind::String) {
    const std::string& s = v.AsString();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const int hi = detail::HexDigit(s[1 + i * 2]), lo = detail::HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return ConvertFail("expected colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        c[i] = float(hi * 16 + lo) / 255.0f;
      }
      out = {c[0], c[1], c[2], c[3]};
      return {};
    }
    return ConvertFail("expected colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  }
  float f[4] = {out.r, out.g, out.b, v.kind() == Value::Kind::Array ? 1.0f : out.a};
  if (auto e = detail::FloatsFrom(v, f, {"r", "g", "b", "a"}, 3, "Color")) return e;
  out = {f[0], f[1], f[2], f[3]};
  return {};
}

Value ValueTraits<Quaternion>::To(const Quaternion& q) {
  const Vector3 e = q.eulerAngles();
  return detail::FloatsTo(&e.x, 3);
}
ConvertResult ValueTraits<Quaternion>::From(const Value& v, Quaternion& out, const ConvertContext&) {
  if (v.kind() == Value::Kind::Record && v.Find("w")) {
    float f[4] = {0, 0, 0, 1};
    if (auto e = detail::FloatsFrom(v, f, {"x", "y", "z", "w"}, 4, "Quaternion")) return e;
    out = Quaternion{f[0], f[1], f[2], f[3]}.normalized();
    return {};
  }
  float e[3] = {0, 0, 0};
  if (v.isNumber()) {
    e[2] = float(v.AsFloat());
  } else if (auto err = detail::FloatsFrom(v, e, {"x", "y", "z"}, 1, "Euler angles")) {
    return err;
  }
  if (v.kind() == Value::Kind::Array && v.AsArray().size() == 1) {
    e[2] = e[0];
    e[0] = 0;
  }
  out = Quaternion::Euler(e[0], e[1], e[2]);
  return {};
}

Value ValueTraits<Transform*>::To(Transform* t) { return Value::FromObject(t ? &t->gameObject() : nullptr); }

ConvertResult ValueTraits<Transform*>::From(const Value& v, Transform*& out, const ConvertContext&) {
  if (v.isNull()) {
    out = nullptr;
    return {};
  }
  if (v.kind() != Value::Kind::Object) return ConvertFail(detail::ExpectMessage("reference", v));
  Object* o = v.AsObject();
  if (!o) {
    out = nullptr;
    return {};
  }
  if (auto* so = dynamic_cast<SceneObject*>(o)) {
    out = &so->transform();
    return {};
  }
  if (auto* c = dynamic_cast<Component*>(o)) {
    out = &c->transform();
    return {};
  }
  return ConvertFail(detail::ReferenceMessage(*o, "has no transform"));
}

Value ObjectFieldsToValue(const Object& o) {
  return detail::RecordTo(o.GetType(), static_cast<const void*>(&o));
}

ConvertResult ObjectFieldsFromValue(Object& o, const Value& record, const ConvertContext& ctx) {
  return detail::RecordFrom(o.GetType(), record, static_cast<void*>(&o), ctx);
}

}  // namespace engine
