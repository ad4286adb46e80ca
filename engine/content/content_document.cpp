#include "engine/content/content_document.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/huge_blocks.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/data/json_value.h"

namespace engine {

namespace {

// A place in the document, formatted only when an error needs it: "/key/index" or "/key".
struct PathNode {
  const PathNode* parent;
  const char* key;
  long index;
};

void AppendPath(std::string& out, const PathNode* n) {
  if (!n) return;
  AppendPath(out, n->parent);
  if (n->key) {
    out += '/';
    out += n->key;
  }
  if (n->index >= 0) {
    out += '/';
    out += std::to_string(n->index);
  }
}

struct LoadError {
  std::string path;
  std::string message;
};

// Items at fixed addresses until the build ends, in the order added: blocks of a fixed size, each
// allocated once. With kSlabs, the blocks past the first 2 MiB are cut from huge blocks
// (detail::TakeHugeBlock: one fault a slab in huge pages, but up to a slab untouched at the end;
// given back, they serve the objects copied next); the other blocks come from the heap.
template <class T, size_t kBlock, bool kSlabs>
class Blocks {
  static constexpr size_t kBlockBytes = sizeof(T) * kBlock;
  static constexpr size_t kSlabBlocks = kSlabs ? detail::kHugeBlockBytes / kBlockBytes : SIZE_MAX;
  static_assert(kSlabBlocks > 0 && alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  static_assert(!kSlabs || kBlockBytes <= detail::kHugeBlockBytes);

 public:
  Blocks() = default;
  Blocks(const Blocks&) = delete;
  Blocks& operator=(const Blocks&) = delete;
  ~Blocks() {
    if constexpr (!std::is_trivially_destructible_v<T>) ForEach([](T& item) { item.~T(); });
    for (size_t b = 0; b < std::min(blocks_.size(), kSlabBlocks); ++b) ::operator delete(blocks_[b]);
    for (void* slab : slabs_) detail::GiveHugeBlock(slab);
  }

  template <class... A>
  T& Add(A&&... a) {
    if (next_ == end_) [[unlikely]]
      Grow();
    T* item = new (next_) T(std::forward<A>(a)...);
    ++next_;
    return *item;
  }
  template <class F>
  void ForEach(F&& f) {
    for (size_t b = 0; b < blocks_.size(); ++b) {
      T* const last = b + 1 == blocks_.size() ? next_ : blocks_[b] + kBlock;
      for (T* item = blocks_[b]; item != last; ++item) f(*item);
    }
  }
  size_t size() const { return blocks_.empty() ? 0 : (blocks_.size() - 1) * kBlock + size_t(next_ - blocks_.back()); }
  T& operator[](size_t i) { return blocks_[i / kBlock][i % kBlock]; }

 private:
  void Grow() {
    if (blocks_.size() == blocks_.capacity()) blocks_.reserve(2 * blocks_.size() + 4);  // push_back cannot throw then
    const size_t b = blocks_.size();
    if (b < kSlabBlocks) {
      next_ = static_cast<T*>(::operator new(kBlockBytes));
    } else {
      if (b % kSlabBlocks == 0) {
        if (slabs_.size() == slabs_.capacity()) slabs_.reserve(2 * slabs_.size() + 4);
        slabs_.push_back(detail::TakeHugeBlock());
      }
      next_ = static_cast<T*>(slabs_.back()) + b % kSlabBlocks * kBlock;
    }
    end_ = next_ + kBlock;
    blocks_.push_back(next_);
  }

  std::vector<T*> blocks_;
  std::vector<void*> slabs_;  // of the blocks past the first kSlabBlocks
  T* next_ = nullptr;  // the free room of the last block
  T* end_ = nullptr;
};

// The keys each kind of entry may have.
constexpr std::array<std::string_view, 6> kDocumentKeys{"objects", "assets", "templates", "tags", "layers", "sortingLayers"};
constexpr std::array<std::string_view, 4> kAssetKeys{"type", "id", "name", "fields"};
constexpr std::array<std::string_view, 11> kObjectKeys{"id",       "name",  "tag",  "layer",      "active",  "position",
                                                       "rotation", "scale", "rect", "components", "children"};
constexpr std::array<std::string_view, 4> kComponentKeys{"type", "id", "enabled", "fields"};
// The keys of an authored call.
constexpr std::array<std::string_view, 3> kCallKeys{"method", "target", "arg"};

// The place of `k` among `Keys`, or their count when it is none of them. Each comparison is
// against constants: the sizes first, then the bytes.
template <const auto& Keys, size_t... I>
size_t KeyIndex(std::string_view k, std::index_sequence<I...>) {
  size_t found = sizeof...(I);
  (void)((k.size() == Keys[I].size() && std::memcmp(k.data(), Keys[I].data(), Keys[I].size()) == 0 ? (found = I, true)
                                                                                                     : false) ||
         ...);
  return found;
}

// Ends `v` and leaves null in its place. The same as `v = Value()` without the moves of a
// temporary through the assignment.
void Drop(Value& v) noexcept {
  std::destroy_at(&v);
  ::new (&v) Value();
}

// Makes `v` a link to `o` in place (a link copies the object's handle: nothing can throw).
void BecomeLink(Value& v, Object* o) noexcept {
  std::destroy_at(&v);
  ::new (&v) Value(Value::FromObject(o));
}

// Arrays and records: the values Resolve has anything to do in.
bool IsContainer(const Value& v) { return v.kind() == Value::Kind::Array || v.kind() == Value::Kind::Record; }

bool HasMethodOrField(Object& target, const std::string& name) {
  std::vector<Object*> candidates{&target};
  if (auto* so = dynamic_cast<SceneObject*>(&target))
    for (Component* c : so->components()) candidates.push_back(c);
  for (Object* o : candidates)
    if (!o->GetType().FindMethods(name).empty() || o->GetType().FindField(name)) return true;
  return false;
}

class Builder {
 public:
  explicit Builder(const ContentTargets& targets) : t_(targets), settings_(targets.settings ? *targets.settings : ProjectSettings{}) {}

  // Builds `doc`; the field records are resolved in place, so `doc` is spent.
  BuiltContent Run(Value& doc) {
    if (doc.kind() != Value::Kind::Record) throw LoadError{"", "expected a content document (an object)"};
    Members<kDocumentKeys>(doc, nullptr);
    Registries(doc);
    if (Value* assets = doc.Find("assets")) ForEach(*assets, nullptr, "assets", [&](Value& v, const PathNode* at) { BuildAsset(v, at); });
    if (Value* templates = doc.Find("templates")) {
      if (!t_.templateScene || !t_.templateHolder) throw LoadError{"/templates", "templates cannot be loaded here"};
      ForEach(*templates, nullptr, "templates", [&](Value& v, const PathNode* at) {
        SceneObject* o = BuildObject(v, at, *t_.templateScene, t_.templateHolder);
        out_.templates.push_back(o);
        out_.entries.emplace_back(o->name(), o);
      });
    }
    if (Value* objects = doc.Find("objects")) {
      if (!t_.scene) throw LoadError{"/objects", "objects cannot be loaded here"};
      ForEach(*objects, nullptr, "objects", [&](Value& v, const PathNode* at) {
        bool active = true;
        SceneObject* o = BuildObject(v, at, *t_.scene, t_.parent, &active);
        out_.roots.emplace_back(o, active);
      });
    }
    // Each field record is let go once its fields are set: the records after it reuse its
    // memory rather than fresh pages. The records and their objects were built long before:
    // the memory of the ones a few places on is asked for while this one is set.
    const size_t count = pending_.size();
    size_t ahead = 4;
    pending_.ForEach([&](Pending& p) {
      if (ahead < count) Prefetch(pending_[ahead]);
      ++ahead;
      SetFields(p);
    });
    if (t_.settings) *t_.settings = settings_;
    return std::move(out_);
  }

  void Rollback() {
    for (const Ref<SceneObject>& o : created_)
      if (o) o->scene().DestroyImmediate(o.get());
    out_ = {};
  }

 private:
  // A field record waiting for its turn: under "fields" of the entry `at` or of its component
  // `component` (when that is not negative), or under "rect" of the object `at`.
  struct Pending {
    Pending(Object* target, Value::Record&& fields, const PathNode* at, int component, bool rect)
        : target(target), fields(std::move(fields)), at(at), component(component), rect(rect) {}
    Object* target;
    Value::Record fields;  // the members of a record taken out of the document
    const PathNode* at;
    int component;
    bool rect;
  };

  // The types found by name, the two found last looked at first (entries alternate between a few).
  using FoundType = std::pair<const std::string, const TypeInfo*>;
  struct FoundTypes {
    std::unordered_map<std::string, const TypeInfo*> byName;
    std::array<const FoundType*, 2> recent{};

    const TypeInfo& Recent(const FoundType& e) {
      recent[1] = recent[0];
      recent[0] = &e;
      return *e.second;
    }
  };

  [[noreturn]] void Fail(const PathNode* at, std::string message, std::string_view sub = {}) {
    LoadError e;
    AppendPath(e.path, at);
    e.path += Debug::Excerpt(sub, 2 * Debug::kExcerptLength);  // keys of the file may be long
    e.message = std::move(message);
    throw e;
  }

  const PathNode* Node(const PathNode* parent, const char* key, long index = -1) {
    return &nodes_.Add(PathNode{parent, key, index});
  }

  // The record's members under each of `Keys` (null when absent), found in one pass; a key not
  // among them fails.
  template <const auto& Keys, size_t N = std::tuple_size_v<std::remove_cvref_t<decltype(Keys)>>>
  std::array<Value*, N> Members(Value& record, const PathNode* at) {
    std::array<Value*, N> found{};
    for (auto& [k, v] : record.AsRecord()) {
      const size_t i = KeyIndex<Keys>(k, std::make_index_sequence<N>());
      if (i == N) Fail(at, "unknown key \"" + Debug::Excerpt(k) + "\"");
      if (!found[i]) found[i] = &v;
    }
    return found;
  }

  // Calls f(entry, its node) for each entry of `list`. An entry's node lasts the whole build
  // unless `kOnStack` (a component's: its field record keeps its object's node and its place).
  template <bool kOnStack = false, class F>
  void ForEach(Value& list, const PathNode* at, const char* key, F&& f) {
    if (list.kind() != Value::Kind::Array) Fail(Node(at, key), detail::ExpectMessage("array", list));
    auto& a = list.AsArray();
    for (size_t i = 0; i < a.size(); ++i) {
      PathNode onStack{at, key, long(i)};
      const PathNode* item = kOnStack ? &onStack : Node(at, key, long(i));
      if (a[i].kind() != Value::Kind::Record) Fail(item, detail::ExpectMessage("object", a[i]));
      f(a[i], item);
    }
  }

  template <class T>
  T Read(const Value& v, const PathNode* at, const char* key) {
    T out{};
    if (auto err = FromValue(v, out)) [[unlikely]]
      ReadFailed(*err, at, key);
    return out;
  }
  [[noreturn, gnu::noinline]] void ReadFailed(const ConvertError& err, const PathNode* at, const char* key) {
    Fail(Node(at, key), err.message, err.path);
  }

  // The string `v` of a record's member `key` (null when the record lacks it).
  const std::string& ReadString(const Value* v, const PathNode* at, const char* key) {
    if (!v || v->kind() != Value::Kind::String) [[unlikely]]
      NotAString(v, at, key);
    return v->AsString();
  }
  [[noreturn]] void NotAString(const Value* v, const PathNode* at, const char* key) {
    Fail(Node(at, key), v ? detail::ExpectMessage("string", *v) : std::string("missing"));
  }

  // ---- registries ----

  void Registries(const Value& doc) {
    const bool any = doc.Find("tags") || doc.Find("layers") || doc.Find("sortingLayers");
    if (any && !t_.allowRegistries) {
      const char* key = doc.Find("tags") ? "tags" : doc.Find("layers") ? "layers" : "sortingLayers";
      Fail(Node(nullptr, key), "only the scene file holds tags, layers and sorting layers");
    }
    if (const Value* tags = doc.Find("tags"))
      for (const std::string& tag : Read<std::vector<std::string>>(*tags, nullptr, "tags"))
        if (!settings_.HasTag(tag)) settings_.tags.push_back(tag);
    if (const Value* layers = doc.Find("layers")) Layers(*layers);
    if (const Value* sorting = doc.Find("sortingLayers")) {
      settings_.sortingLayers = Read<std::vector<std::string>>(*sorting, nullptr, "sortingLayers");
      if (!settings_.SortingLayerIndex("Default")) settings_.sortingLayers.insert(settings_.sortingLayers.begin(), "Default");
    }
  }

  void Layers(const Value& v) {
    const PathNode* at = Node(nullptr, "layers");
    if (v.kind() == Value::Kind::Array) {
      const auto names = Read<std::vector<std::string>>(v, nullptr, "layers");
      if (names.size() > settings_.layers.size()) Fail(at, "at most 32 layers");
      for (size_t i = 0; i < names.size(); ++i) settings_.layers[i] = names[i];
      return;
    }
    if (v.kind() != Value::Kind::Record) Fail(at, detail::ExpectMessage("array or object of layer names", v));
    for (const auto& [k, name] : v.AsRecord()) {
      size_t used = 0;
      int index = -1;
      try {
        index = std::stoi(k, &used);
      } catch (...) {
      }
      if (used != k.size() || index < 0 || index >= int(settings_.layers.size()))
        Fail(at, "layer index \"" + Debug::Excerpt(k) + "\" is not 0 to 31");
      if (name.kind() != Value::Kind::String) Fail(at, detail::ExpectMessage("string", name), "/" + k);
      settings_.layers[size_t(index)] = name.AsString();
    }
  }

  // ---- building ----

  // Each name is looked up in the registry once while no type registers; a name that finds no
  // type, or one of another kind, fails each time.
  [[gnu::always_inline]] const TypeInfo& TypeOfEntry(const Value* typeName, const PathNode* at, TypeKind kind,
                                                     const char* what) {
    const std::string& name = ReadString(typeName, at, "type");
    FoundTypes& found = foundTypes_[kind == TypeKind::Asset];
    if (TypeRegistry::Generation() == typesGeneration_)
      for (const FoundType* e : found.recent)
        if (e && detail::SameName(e->first, name)) return *e->second;
    return FindType(name, found, at, kind, what);
  }

  const TypeInfo& FindType(const std::string& name, FoundTypes& found, const PathNode* at, TypeKind kind, const char* what) {
    KeepFoundTypes();
    if (auto it = found.byName.find(name); it != found.byName.end()) return found.Recent(*it);
    const TypeInfo* type = TypeRegistry::Find(name, kind);
    if (!type) type = TypeRegistry::Find(name);
    if (!type) Fail(Node(at, "type"), std::string("unknown ") + what + " type \"" + Debug::Excerpt(name) + "\"");
    if (type->kind() != kind) Fail(Node(at, "type"), "\"" + Debug::Excerpt(name) + "\" is not a " + what + " type");
    if (!type->canCreate()) Fail(Node(at, "type"), std::string(what) + " type \"" + name + "\" cannot be created");
    KeepFoundTypes();
    return found.Recent(*found.byName.emplace(name, type).first);
  }

  // Forgets the types found once a type has registered since (a name may find another then).
  void KeepFoundTypes() {
    const uint64_t generation = TypeRegistry::Generation();
    if (generation == typesGeneration_) return;
    for (FoundTypes& found : foundTypes_) found = {};
    typesGeneration_ = generation;
  }

  void Id(const Value& given, const PathNode* at, Object* o) {
    const std::string& id = ReadString(&given, at, "id");
    if (id.empty() || !ids_.emplace(id, o).second) Fail(Node(at, "id"), "local id \"" + Debug::Excerpt(id) + "\" is empty or used twice");
  }

  // The field record of the entry `at` (`rect`: the rect record of the object `at`; a component's
  // record is kept with its object's node and its place, see ForEach).
  void Fields(Value& fields, const PathNode* at, Object* o, bool rect = false, bool component = false) {
    if (fields.kind() != Value::Kind::Record) Fail(Node(at, rect ? "rect" : "fields"), detail::ExpectMessage("object", fields));
    pending_.Add(o, std::move(fields.AsRecord()), component ? at->parent : at, component ? int(at->index) : -1, rect);
  }

  void BuildAsset(Value& v, const PathNode* at) {
    enum { kType, kId, kName, kFields };
    const auto m = Members<kAssetKeys>(v, at);
    const TypeInfo& type = TypeOfEntry(m[kType], at, TypeKind::Asset, "asset");
    std::unique_ptr<Object> made = type.Create();
    std::unique_ptr<Asset> asset(dynamic_cast<Asset*>(made.get()));
    if (!asset) Fail(Node(at, "type"), "asset type \"" + type.name() + "\" cannot be created");
    made.release();
    asset->SetName(m[kName] ? ReadString(m[kName], at, "name") : m[kId] ? ReadString(m[kId], at, "id") : type.name());
    if (m[kId]) Id(*m[kId], at, asset.get());
    if (m[kFields]) Fields(*m[kFields], at, asset.get());
    out_.entries.emplace_back(asset->name(), asset.get());
    out_.assets.push_back(std::move(asset));
  }

  // An object and its subtree. A root of the objects is built inactive (its own flag goes to
  // `rootActive`) so that nothing wakes before the whole document is in place; templates and
  // children keep their flags (their parents are inactive).
  SceneObject* BuildObject(Value& v, const PathNode* at, Scene& scene, SceneObject* parent,
                           bool* rootActive = nullptr) {
    enum { kId, kName, kTag, kLayer, kActive, kPosition, kRotation, kScale, kRect, kComponents, kChildren };
    const auto m = Members<kObjectKeys>(v, at);
    bool active = true;
    if (const Value* a = m[kActive]) active = Read<bool>(*a, at, "active");
    // The name is moved out of the record, which is spent.
    auto name = [&] {
      return m[kName] ? std::move(const_cast<std::string&>(ReadString(m[kName], at, "name"))) : std::string("Object");
    };
    SceneObject* o = (active && !rootActive) ? scene.CreateObject(name(), parent) : scene.CreateInactiveObject(name(), parent);
    if (rootActive) *rootActive = active;
    if (rootActive || parent == t_.templateHolder) created_.emplace_back(o);
    if (m[kId]) Id(*m[kId], at, o);
    if (m[kTag]) {
      const std::string& tag = ReadString(m[kTag], at, "tag");
      if (!settings_.HasTag(tag)) Fail(Node(at, "tag"), "unknown tag \"" + Debug::Excerpt(tag) + "\"");
      o->SetTag(tag);
    }
    if (const Value* layer = m[kLayer]) o->SetLayer(Layer(*layer, at));
    Transform& tr = o->transform();
    if (const Value* p = m[kPosition]) tr.SetLocalPosition(Read<Vector3>(*p, at, "position"));
    if (const Value* r = m[kRotation])
      tr.SetLocalEulerAngles(r->isNumber() ? Vector3(0, 0, float(r->AsFloat())) : Read<Vector3>(*r, at, "rotation"));
    if (const Value* s = m[kScale]) tr.SetLocalScale(Scale(*s, at));
    if (m[kRect]) {
      const TypeInfo* rect = TypeRegistry::Find("RectTransform");
      if (!rect || rect->kind() != TypeKind::Component || !rect->canCreate())
        Fail(Node(at, "rect"), "rect values need the RectTransform component type");
      Fields(*m[kRect], at, o->AddComponent(*rect), true);
    }
    if (Value* comps = m[kComponents])
      ForEach<true>(*comps, at, "components", [&](Value& cv, const PathNode* cat) { BuildComponent(cv, cat, *o); });
    if (Value* children = m[kChildren])
      ForEach(*children, at, "children", [&](Value& child, const PathNode* cat) { BuildObject(child, cat, scene, o); });
    // The rest of the record is spent (its field records were taken out): the objects built
    // next reuse its memory.
    Drop(v);
    return o;
  }

  int Layer(const Value& v, const PathNode* at) {
    if (v.kind() == Value::Kind::String) {
      const int l = settings_.NameToLayer(v.AsString());
      if (l < 0) Fail(Node(at, "layer"), "unknown layer \"" + Debug::Excerpt(v.AsString()) + "\"");
      return l;
    }
    const int l = Read<int>(v, at, "layer");
    if (l < 0 || l > 31) Fail(Node(at, "layer"), "layer " + std::to_string(l) + " is not 0 to 31");
    return l;
  }

  Vector3 Scale(const Value& v, const PathNode* at) {
    if (v.isNumber()) return Vector3(float(v.AsFloat()), float(v.AsFloat()), float(v.AsFloat()));
    Vector3 s = Read<Vector3>(v, at, "scale");
    if (v.kind() == Value::Kind::Array && v.AsArray().size() == 2) s.z = 1;
    return s;
  }

  void BuildComponent(Value& v, const PathNode* at, SceneObject& o) {
    enum { kType, kId, kEnabled, kFields };
    const auto m = Members<kComponentKeys>(v, at);
    const TypeInfo& type = TypeOfEntry(m[kType], at, TypeKind::Component, "component");
    Component* c = o.AddComponent(type);
    if (!c) Fail(Node(at, "type"), "component type \"" + type.name() + "\" cannot be created");
    if (const Value* e = m[kEnabled]) c->SetEnabled(Read<bool>(*e, at, "enabled"));
    if (m[kId]) Id(*m[kId], at, c);
    if (m[kFields]) Fields(*m[kFields], at, c, false, true);
  }

  // ---- fields and references ----

  // Asks for the memory that setting `p` reads and writes first: its record, the blocks made
  // just before it (a reader makes a record's containers before the record itself), and the
  // start of its object.
  static void Prefetch(const Pending& p) {
    const auto line = [](uintptr_t a) { __builtin_prefetch(reinterpret_cast<const void*>(a)); };
    const auto record = reinterpret_cast<uintptr_t>(p.fields.data());
    line(record - 128);
    line(record - 64);
    line(record);
    line(record + 64);
    line(record + 128);
    const auto target = reinterpret_cast<uintptr_t>(p.target);
    line(target);
    line(target + 64);
    line(target + 128);
  }

  // Resolves the record in place and sets its fields; the record is let go at the end.
  void SetFields(Pending& p) {
    Value fields(std::move(p.fields));
    ConvertContext strict;
    strict.strictFields = true;
    const PathNode component{p.at, "components", p.component};
    const PathNode at{p.component >= 0 ? &component : p.at, p.rect ? "rect" : "fields", -1};
    Resolve(fields, &at, nullptr);
    if (ConvertResult err = ObjectFieldsFromValue(*p.target, fields, strict)) Fail(&at, err->message, err->path);
  }

  // One step of the path inside a field record, kept on the stack while Resolve walks below it: a
  // key, or an index when `key` is null.
  struct Step {
    const Step* up;
    const std::string* key;
    size_t index;
  };

  // "/key/3" for the steps taken to `s`, formatted only for an error.
  static std::string FieldPath(const Step* s) {
    if (!s) return {};
    std::string out = FieldPath(s->up);
    out += '/';
    out += s->key ? *s->key : std::to_string(s->index);
    return out;
  }

  // The object of a local id, null when none has it. References to one id come in runs: the last
  // one found is looked at first (the ids are all known before the first reference resolves).
  Object* LocalTarget(const std::string& id) {
    if (lastRef_ && detail::SameName(lastRef_->first, id)) return lastRef_->second;
    auto it = ids_.find(id);
    if (it == ids_.end()) return nullptr;
    lastRef_ = &*it;
    return it->second;
  }

  // Replaces {"ref": id} and {"address": a} with links, and checks the method of every authored
  // call ({"target": ..., "method": ...}) exists on its target. Only arrays and records are
  // walked: scalars hold nothing to resolve. `path` is where `v` is inside the field record.
  void Resolve(Value& v, const PathNode* at, const Step* path) {
    if (v.kind() == Value::Kind::Array) {
      auto& a = v.AsArray();
      for (size_t i = 0; i < a.size(); ++i) {
        if (!IsContainer(a[i])) continue;
        const Step step{path, nullptr, i};
        Resolve(a[i], at, &step);
      }
      return;
    }
    if (v.kind() != Value::Kind::Record || Link(v, at, path)) return;
    for (auto& [k, e] : v.AsRecord()) {
      if (!IsContainer(e)) continue;
      const Step step{path, &k, 0};
      // Links and arrays of plain values, the common members, are done here.
      if (e.kind() == Value::Kind::Array ? !HoldsContainers(e.AsArray()) : Link(e, at, &step)) continue;
      Resolve(e, at, &step);
    }
    CheckCall(v, at, path);
  }

  static bool HoldsContainers(const Value::Array& a) {
    for (const Value& e : a)
      if (IsContainer(e)) return true;
    return false;
  }

  // Replaces the record `v` with a link when it is {"ref": id} or {"address": a}; false when it is
  // neither.
  [[gnu::always_inline]] bool Link(Value& v, const PathNode* at, const Step* path) {
    auto& record = v.AsRecord();
    if (record.size() != 1 || record[0].second.kind() != Value::Kind::String) return false;
    const std::string_view key = record[0].first;
    if (key == "ref") {
      const std::string& name = record[0].second.AsString();  // read before `v` becomes the link
      Object* o = LocalTarget(name);
      if (!o) [[unlikely]]
        UnknownId(name, at, path);
      BecomeLink(v, o);
      return true;
    }
    if (key == "address") {
      BecomeLink(v, Address(record[0].second.AsString(), at, path));
      return true;
    }
    return false;
  }

  // The rare and the slow ends of Resolve, kept out of its frame.
  [[noreturn, gnu::noinline]] void UnknownId(const std::string& id, const PathNode* at, const Step* path) {
    Fail(at, "unknown local id \"" + Debug::Excerpt(id) + "\"", FieldPath(path));
  }
  [[gnu::noinline]] Object* Address(const std::string& address, const PathNode* at, const Step* path) {
    std::string why = "no content resolver";
    Object* o = t_.resolver ? t_.resolver->ResolveAddress(address, why) : nullptr;
    if (!o) Fail(at, "address \"" + Debug::Excerpt(address) + "\": " + why, FieldPath(path));
    return o;
  }

  void CheckCall(const Value& v, const PathNode* at, const Step* path) {
    const Value* method = nullptr;
    const Value* target = nullptr;
    for (const auto& [k, e] : v.AsRecord()) {
      switch (KeyIndex<kCallKeys>(k, std::make_index_sequence<kCallKeys.size()>())) {
        case 0:
          if (!method) method = &e;
          break;
        case 1:
          if (!target) target = &e;
          break;
        case 2: break;
        default: return;
      }
    }
    if (!method || !target || method->kind() != Value::Kind::String || target->kind() != Value::Kind::Object) return;
    CheckMethod(*method, *target, at, path);
  }

  [[gnu::noinline]] void CheckMethod(const Value& method, const Value& target, const PathNode* at, const Step* path) {
    Object* o = target.AsObject();
    if (o && !HasMethodOrField(*o, method.AsString()))
      Fail(at, "no method or field \"" + Debug::Excerpt(method.AsString()) + "\" on '" + Debug::Excerpt(o->name(), 40) + "'",
           FieldPath(path));
  }

  const ContentTargets& t_;
  ProjectSettings settings_;
  BuiltContent out_;
  Blocks<Pending, 512, true> pending_;  // the longest list of a long document
  std::vector<Ref<SceneObject>> created_;  // roots built so far, for the rollback
  std::unordered_map<std::string, Object*> ids_;
  const std::pair<const std::string, Object*>* lastRef_ = nullptr;  // the id a reference found last
  std::array<FoundTypes, 2> foundTypes_;  // components, assets
  uint64_t typesGeneration_ = 0;
  Blocks<PathNode, 2048, false> nodes_;
};

}  // namespace

namespace {

// The members whose records the build keeps until its end (see Builder::Fields), read apart from
// the rest, whose memory then goes as the build drops it.
constexpr std::array<std::string_view, 2> kKeptKeys{"fields", "rect"};

std::optional<BuiltContent> BuildParsed(std::optional<Value> doc, const std::string& parseError,
                                        const std::string& fileName, const ContentTargets& targets, std::string& error) {
  if (!doc) {
    error = fileName + ": " + parseError;
    return std::nullopt;
  }
  Builder builder(targets);
  try {
    return builder.Run(*doc);
  } catch (const LoadError& e) {
    builder.Rollback();
    error = fileName + ": " + (e.path.empty() ? std::string() : e.path + ": ") + e.message;
    return std::nullopt;
  }
}

}  // namespace

std::optional<BuiltContent> ContentDocument::Build(std::string_view text, const std::string& fileName,
                                                   const ContentTargets& targets, std::string& error) {
  std::string parseError;
  std::optional<Value> doc = ParseJson(text, &parseError, kKeptKeys);
  return BuildParsed(std::move(doc), parseError, fileName, targets, error);
}

std::optional<BuiltContent> ContentDocument::BuildTaking(std::string&& text, const std::string& fileName,
                                                         const ContentTargets& targets, std::string& error) {
  std::string parseError;
  std::optional<Value> doc = ParseJson(text, &parseError, kKeptKeys);
  std::string().swap(text);
  return BuildParsed(std::move(doc), parseError, fileName, targets, error);
}

void ContentDocument::Wake(const std::vector<Asset*>& assets, const std::vector<std::pair<SceneObject*, bool>>& roots) {
  for (Asset* a : assets) Guarded(a, "OnEnable", [a] { a->OnEnable(); });
  std::vector<SceneObject*> active;
  for (const auto& [o, on] : roots)
    if (on) active.push_back(o);
  SceneObject::ActivateTogether(active);
}

}  // namespace engine
