#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

enum class Mood { Calm = 0, Angry = 3 };
ENGINE_REGISTER_ENUM(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry})

namespace tones {
enum class Tone { Low = -2, Mid = 0, High = 7 };
}  // namespace tones
ENGINE_REGISTER_ENUM(tones::Tone, {"Low", tones::Tone::Low}, {"Mid", tones::Tone::Mid}, {"High", tones::Tone::High})
// Names that begin one another, and values as wide as the enum's type allows.
enum class Wide : int64_t { Least = INT64_MIN, One = 1, Most = INT64_MAX };
ENGINE_REGISTER_ENUM(Wide, {"L", Wide::Least}, {"Lo", Wide::One}, {"Long", Wide::Most})
enum class Byte : uint8_t { Top = 255, Low = 0 };
ENGINE_REGISTER_ENUM(Byte, {"Top", Byte::Top}, {"Low", Byte::Low})
enum class Hue { Red, Blue };
ENGINE_REGISTER_ENUM(Hue, {"Red", Hue::Red}, {"Blue", Hue::Blue})
enum class Unlisted { Only };
enum class Shade { Light, Dark };
ENGINE_REGISTER_ENUM(Shade, {"Light", Shade::Light}, {"Dark", Shade::Dark})
enum class Late { First, Second };
enum class Waiting { Only };
ENGINE_REGISTER_ENUM(Waiting, {"Only", Waiting::Only})
enum class LinkedLate { A, B };

struct Entry {
  ENGINE_RECORD(Entry)
  std::string id;
  int amount = 1;
  Mood mood = Mood::Calm;
};
ENGINE_REGISTER_TYPE(Entry) {
  t.Field("id", &Entry::id);
  t.Field("amount", &Entry::amount);
  t.Field("mood", &Entry::mood);
}

struct Sheet {
  ENGINE_RECORD(Sheet)
  std::vector<Entry> entries;
  std::vector<std::string> names;
  Vector3 offset{1, 2, 3};
  Color tint = Color::white();
  float speed = 0.5f;
};
ENGINE_REGISTER_TYPE(Sheet) {
  t.Field("entries", &Sheet::entries);
  t.Field("names", &Sheet::names);
  t.Field("offset", &Sheet::offset);
  t.Field("tint", &Sheet::tint);
  t.Field("speed", &Sheet::speed);
}

class Holder : public Component {
  ENGINE_TYPE(Holder, Component)

 public:
  Ref<SceneObject> target;
  Ref<Holder> peer;
  std::vector<Ref<SceneObject>> parts;
  Sheet sheet;
  int count = 0;
};
ENGINE_REGISTER_TYPE(Holder) {
  t.Field("target", &Holder::target);
  t.Field("peer", &Holder::peer);
  t.Field("parts", &Holder::parts);
  t.Field("sheet", &Holder::sheet);
  t.Field("count", &Holder::count);
}

// A field named as one of its base's: its own is the one found.
class ShadowHolder : public Holder {
  ENGINE_TYPE(ShadowHolder, Holder)

 public:
  int ownCount = 0;
};
ENGINE_REGISTER_TYPE(ShadowHolder) { t.Field("count", &ShadowHolder::ownCount); }

class SpecialHolder : public Holder {
  ENGINE_TYPE(SpecialHolder, Holder)

 public:
  bool special = true;
};
ENGINE_REGISTER_TYPE(SpecialHolder) { t.Field("special", &SpecialHolder::special); }

// Records looked up by nothing but the registration of Meter, which registers them inside its own:
// Needle inside Meter's, Pivot inside Needle's.
struct Pivot {
  ENGINE_RECORD(Pivot)
  float x = 0;
  float y = 0;
};
ENGINE_REGISTER_TYPE(Pivot) {
  t.Field("x", &Pivot::x);
  t.Field("y", &Pivot::y);
}
struct Needle {
  ENGINE_RECORD(Needle)
  float length = 1;
  Pivot pivot;
  int ticks = 0;
  void Reset() { ticks = 0; }
};
ENGINE_REGISTER_TYPE(Needle) {
  t.Field("length", &Needle::length);
  t.Field("pivot", &Needle::pivot);
  t.Method("Reset", &Needle::Reset);
  t.Field("ticks", &Needle::ticks);
}
class Meter : public Component {
  ENGINE_TYPE(Meter, Component)

 public:
  int low = 0;
  Needle needle;
  int high = 10;
  void Raise(int by) { high += by; }
  void Lower(int by) { low -= by; }
};
ENGINE_REGISTER_TYPE(Meter) {
  t.Field("low", &Meter::low);
  t.Method("Raise", &Meter::Raise);
  t.Field("needle", &Meter::needle);
  t.Field("high", &Meter::high);
  t.Method("Lower", &Meter::Lower);
}

// A record looked up by nothing but the parameter list of Metronome's method, which registers it
// while that method's argument types are made.
struct Tick {
  ENGINE_RECORD(Tick)
  int at = 0;
  void Clear() { at = 0; }
};
ENGINE_REGISTER_TYPE(Tick) {
  t.Field("at", &Tick::at);
  t.Method("Clear", &Tick::Clear);
}
class Metronome : public Component {
  ENGINE_TYPE(Metronome, Component)

 public:
  int played = 0;
  std::vector<Tick> ticks;
  Routine Play(int times, Tick first, float speed) {
    played = times + first.at + int(speed);
    co_return;
  }
};
ENGINE_REGISTER_TYPE(Metronome) {
  t.Method("Play", &Metronome::Play);
  t.Field("ticks", &Metronome::ticks);
  t.Field("played", &Metronome::played);
}

// A component whose Object part does not start the object: another base comes first.
struct Padding {
  virtual ~Padding() = default;
  int pad[5] = {1, 2, 3, 4, 5};
};
class Padded : public Padding, public Component {
  ENGINE_TYPE(Padded, Component)

 public:
  int weight = 0;
  float scale() const { return scale_; }
  void SetScale(float v) { scale_ = v; }

 private:
  float scale_ = 1;
};
ENGINE_REGISTER_TYPE(Padded) {
  t.Field("weight", &Padded::weight);
  t.Property("scale", &Padded::scale, &Padded::SetScale);
}

// A component and a record of another namespace that share the short name "Dial".
class Dial : public Component {
  ENGINE_TYPE(Dial, Component)
};
ENGINE_REGISTER_TYPE(Dial) {}
namespace shadow {
struct Dial {
  ENGINE_RECORD(Dial)
  int notch = 0;
};
}  // namespace shadow
ENGINE_REGISTER_TYPE(shadow::Dial) { t.Field("notch", &shadow::Dial::notch); }

// A class that tells the lines its destructor reads, and a subclass with more to destroy that
// does not tell its own.
class Lean : public Component {
  ENGINE_TYPE(Lean, Component)

 public:
  static constexpr uint8_t kLinesReadWhenFreed = 0b1;
  using LinesReadWhenFreedBy = Lean;
};
ENGINE_REGISTER_TYPE(Lean) {}
class LeanWithNotes : public Lean {
  ENGINE_TYPE(LeanWithNotes, Lean)

 public:
  std::vector<std::string> notes;
};
ENGINE_REGISTER_TYPE(LeanWithNotes) {}

// Methods of several parameters, a static one and an extension-style static of a base class.
class Gauge : public Component {
  ENGINE_TYPE(Gauge, Component)

 public:
  std::string seen;
  void Set(float f, double d, int i, std::string s) {
    seen = std::to_string(f) + " " + std::to_string(d) + " " + std::to_string(i) + " " + s;
  }
  void Place(Transform* t, Ref<SceneObject> anchor) {
    if (t && anchor) t->SetPosition(anchor->transform().position());
  }
  static int Twice(int v) { return 2 * v; }
  static void Label(Component* c, std::string text) { c->gameObject().SetName(text); }
};
ENGINE_REGISTER_TYPE(Gauge) {
  t.Method("Set", &Gauge::Set);
  t.Method("Place", &Gauge::Place);
  t.StaticMethod("Twice", &Gauge::Twice);
  t.StaticMethod("Label", &Gauge::Label);
}

// Fields read and written through accessors, which count their calls.
class Dimmer : public Component {
  ENGINE_TYPE(Dimmer, Component)

 public:
  float level() const { return level_; }
  void SetLevel(float v) {
    level_ = v;
    ++sets;
  }
  Ref<SceneObject> lamp() const { return lamp_; }
  void SetLamp(Ref<SceneObject> v) {
    lamp_ = v;
    ++sets;
  }
  int step = 0;
  int sets = 0;

 private:
  float level_ = 0.25f;
  Ref<SceneObject> lamp_;
};
ENGINE_REGISTER_TYPE(Dimmer) {
  t.Field("step", &Dimmer::step);
  t.Property("level", &Dimmer::level, &Dimmer::SetLevel);
  t.Property("lamp", &Dimmer::lamp, &Dimmer::SetLamp);
}

class Swatch : public Asset {
  ENGINE_TYPE(Swatch, Asset)
};
ENGINE_REGISTER_TYPE(Swatch) {}

// A link of a chain: references to the next object, the previous link, an asset, and lists of
// references (which go through values).
class ChainLink : public Component {
  ENGINE_TYPE(ChainLink, Component)

 public:
  Ref<SceneObject> next;
  Ref<ChainLink> previous;
  Ref<Swatch> swatch;
  std::vector<Ref<Object>> seen;
};
ENGINE_REGISTER_TYPE(ChainLink) {
  t.Field("next", &ChainLink::next);
  t.Field("previous", &ChainLink::previous);
  t.Field("swatch", &ChainLink::swatch);
  t.Field("seen", &ChainLink::seen);
}

using RegistryTest = testing::EngineFixture;

// Each field reaches its own member or accessors, for reading, writing and copying.
TEST_F(RegistryTest, FieldsAndAccessorPropertiesReadWriteAndCopyTheirOwnMembers) {
  SceneObject* tmpl = Create("Room");
  SceneObject* lamp = Create("Lamp", tmpl);
  auto* d = tmpl->AddComponent<Dimmer>();
  const TypeInfo& type = TypeOf<Dimmer>();
  const FieldInfo* step = type.FindField("step");
  const FieldInfo* level = type.FindField("level");
  const FieldInfo* lampField = type.FindField("lamp");
  ASSERT_TRUE(step && level && lampField);
  EXPECT_EQ(level->typeName, "float");
  EXPECT_EQ(lampField->typeName, "reference");
  EXPECT_TRUE(step->copy && level->copy && lampField->copy);

  ConvertContext ctx;
  EXPECT_FALSE(step->set(d, Value(3), ctx));
  EXPECT_FALSE(level->set(d, Value(0.75), ctx));
  EXPECT_FALSE(lampField->set(d, Value::FromObject(lamp), ctx));
  EXPECT_EQ(d->step, 3);
  EXPECT_FLOAT_EQ(d->level(), 0.75f);
  EXPECT_EQ(d->lamp().get(), lamp);
  EXPECT_EQ(d->sets, 2);
  EXPECT_EQ(step->get(d).AsInt(), 3);
  EXPECT_FLOAT_EQ(float(level->get(d).AsFloat()), 0.75f);
  EXPECT_EQ(lampField->get(d).AsObject(), lamp);
  // A value that does not convert reaches no setter.
  EXPECT_TRUE(level->set(d, Value("bright"), ctx));
  EXPECT_EQ(d->sets, 2);
  EXPECT_FLOAT_EQ(d->level(), 0.75f);

  // A copy goes through the setters, its reference moved to the copied lamp.
  SceneObject* copy = scene().Instantiate(*tmpl, nullptr);
  auto* c = copy->GetComponent<Dimmer>();
  ASSERT_NE(c, nullptr);
  SceneObject* copiedLamp = &copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(c->step, 3);
  EXPECT_FLOAT_EQ(c->level(), 0.75f);
  EXPECT_EQ(c->lamp().get(), copiedLamp);
  EXPECT_EQ(c->sets, 2);
  EXPECT_EQ(d->lamp().get(), lamp);
}

// Fields reach their members through the object's Object part wherever it lies in the object.
TEST_F(RegistryTest, FieldsOfAClassWithAnotherBaseFirstReachTheirMembers) {
  auto* p = CreateWith<Padded>("Padded");
  ASSERT_NE(static_cast<void*>(static_cast<Object*>(p)), static_cast<void*>(p));
  ConvertContext strict;
  strict.strictFields = true;
  EXPECT_FALSE(ObjectFieldsFromValue(*p, Value(Value::Record{{"weight", 7}, {"scale", 2.5}}), strict));
  EXPECT_EQ(p->weight, 7);
  EXPECT_FLOAT_EQ(p->scale(), 2.5f);
  EXPECT_EQ(p->pad[0], 1);
  EXPECT_EQ(p->pad[4], 5);
  const Value fields = ObjectFieldsToValue(*p);
  ASSERT_NE(fields.Find("weight"), nullptr);
  EXPECT_EQ(fields.Find("weight")->AsInt(), 7);
  EXPECT_FLOAT_EQ(float(fields.Find("scale")->AsFloat()), 2.5f);
  SceneObject* copy = scene().Instantiate(p->gameObject(), nullptr);
  auto* c = copy->GetComponent<Padded>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->weight, 7);
  EXPECT_FLOAT_EQ(c->scale(), 2.5f);
}

// Records of their own, looked up first by the test below.
#define INDEX_PROBES(X) \
  X(0) X(1) X(2) X(3) X(4) X(5) X(6) X(7) X(8) X(9) X(10) X(11) X(12) X(13) X(14) X(15) X(16) X(17) X(18) X(19) \
  X(20) X(21) X(22) X(23) X(24) X(25) X(26) X(27) X(28) X(29) X(30) X(31)
#define INDEX_PROBE_TYPE(N)    \
  struct IndexProbe##N {       \
    ENGINE_RECORD(IndexProbe##N) \
    int value = N;             \
  };
namespace probes {
INDEX_PROBES(INDEX_PROBE_TYPE)
}  // namespace probes
#define INDEX_PROBE_REGISTER(N) \
  ENGINE_REGISTER_TYPE(probes::IndexProbe##N) { t.Field("value", &probes::IndexProbe##N::value); }
INDEX_PROBES(INDEX_PROBE_REGISTER)

// Wherever the waiting blocks fall in the registry's lookup tables (sharing slots with blocks of
// other hashes), the first lookup of each type, by its short, qualified or dotted name or by its
// C++ type, runs its block.
TEST_F(RegistryTest, EveryWaitingTypeIsFoundByItsFirstLookup) {
  const TypeInfo* found[] = {
#define INDEX_PROBE_FIND(N)                                                                     \
  N % 4 == 0   ? TypeRegistry::Find("IndexProbe" #N)                                            \
  : N % 4 == 1 ? TypeRegistry::Find(std::type_index(typeid(probes::IndexProbe##N)))             \
  : N % 4 == 2 ? TypeRegistry::Find("probes::IndexProbe" #N)                                    \
               : TypeRegistry::Find("probes.IndexProbe" #N),
      INDEX_PROBES(INDEX_PROBE_FIND)};
  for (size_t i = 0; i < std::size(found); ++i) {
    ASSERT_NE(found[i], nullptr) << i;
    EXPECT_EQ(found[i]->fullName(), "probes::IndexProbe" + std::to_string(i));
    EXPECT_NE(found[i]->FindField("value"), nullptr);
  }
}
#undef INDEX_PROBE_FIND
#undef INDEX_PROBE_REGISTER
#undef INDEX_PROBE_TYPE
#undef INDEX_PROBES

// A type registers when a lookup first needs it, by any of its names or its C++ type; the list
// of every type keeps the order the blocks were linked in, whatever order lookups ran them.
TEST_F(RegistryTest, TypesRegisterAtTheirFirstLookupAndListInLinkOrder) {
  const TypeInfo* special = TypeRegistry::Find("SpecialHolder");
  ASSERT_NE(special, nullptr);
  ASSERT_NE(special->base(), nullptr);
  EXPECT_EQ(special->base()->name(), "Holder");
  EXPECT_NE(special->FindField("special"), nullptr);
  const TypeInfo* qualified = TypeRegistry::Find("shadow::Dial");
  ASSERT_NE(qualified, nullptr);
  EXPECT_EQ(TypeRegistry::Find("shadow.Dial"), qualified);
  EXPECT_EQ(TypeRegistry::Find("Dial"), nullptr);  // the component of that short name registered too
  EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(Sheet))), &TypeOf<Sheet>());
  EXPECT_EQ(TypeRegistry::Find(std::type_index(typeid(Mood))), nullptr);

  const std::vector<const TypeInfo*> all = TypeRegistry::All();
  ASSERT_FALSE(all.empty());
  EXPECT_EQ(all.front()->name(), "Object");
  std::vector<std::string> ours;
  for (const TypeInfo* t : all)
    for (const char* name : {"Entry", "Sheet", "Holder", "SpecialHolder", "Dial", "shadow::Dial", "Gauge"})
      if (t->fullName() == name) ours.push_back(name);
  EXPECT_EQ(ours, (std::vector<std::string>{"Entry", "Sheet", "Holder", "SpecialHolder", "Dial", "shadow::Dial", "Gauge"}));
}

TEST_F(RegistryTest, AShortNameSharedByTwoKindsIsFoundWithinEachKind) {
  EXPECT_EQ(TypeRegistry::Find("Dial"), nullptr);
  EXPECT_EQ(TypeRegistry::Find("Dial", TypeKind::Component), &TypeOf<Dial>());
  EXPECT_EQ(TypeRegistry::Find("Dial", TypeKind::Record), &TypeOf<shadow::Dial>());
  EXPECT_EQ(TypeRegistry::Find("shadow.Dial", TypeKind::Component), nullptr);
  EXPECT_EQ(TypeRegistry::Find("Dial", TypeKind::Asset), nullptr);
  EXPECT_EQ(TypeRegistry::Find("NoSuchType", TypeKind::Component), nullptr);
}

// What a teardown fetches ahead of freeing a component: its class's own word, the same for a
// component made by its registered type; a class that tells none (though its base does) has its
// first four lines fetched.
TEST_F(RegistryTest, AComponentClassTellsTheLinesFreeingItReadsForItselfOnly) {
  struct Case {
    const char* name;
    uint8_t lines;
    const TypeInfo& type;
    uint8_t expected;
  };
  for (const Case& c : {Case{"Lean", LinesReadWhenFreed<Lean>(), TypeOf<Lean>(), 0b1},
                        Case{"LeanWithNotes", LinesReadWhenFreed<LeanWithNotes>(), TypeOf<LeanWithNotes>(), 0b1111},
                        Case{"Dial", LinesReadWhenFreed<Dial>(), TypeOf<Dial>(), 0b1111}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, c.expected);
    EXPECT_EQ(c.type.linesReadWhenFreed(), c.expected);
  }
}

TEST_F(RegistryTest, TypesKnowTheirBaseFieldsAndNames) {
  const TypeInfo* t = TypeRegistry::Find("SpecialHolder");
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(t->IsSubclassOf(TypeOf<Holder>()));
  EXPECT_TRUE(t->Is(TypeOf<Component>()));
  EXPECT_FALSE(TypeOf<Holder>().IsSubclassOf(TypeOf<Holder>()));
  std::vector<std::string> names;
  for (const FieldInfo* f : t->AllFields()) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"target", "peer", "parts", "sheet", "count", "special"}));
  EXPECT_EQ(t->kind(), TypeKind::Component);
  EXPECT_EQ(TypeOf<Entry>().kind(), TypeKind::Record);
  EXPECT_EQ(EnumName(Mood::Angry), "Angry");
  EXPECT_EQ(EnumParse<Mood>("Calm"), Mood::Calm);
  EXPECT_EQ(EnumName(Mood(9)), "9");
}

TEST_F(RegistryTest, TypesRegisteredInsideAnotherTypesRegistrationKeepTheirOwnMembers) {
  auto fieldNames = [](const TypeInfo& t) {
    std::vector<std::string> names;
    for (const FieldInfo& f : t.ownFields()) names.push_back(f.name + ":" + f.typeName);
    return names;
  };
  auto methodNames = [](const TypeInfo& t) {
    std::vector<std::string> names;
    for (const MethodInfo& m : t.ownMethods()) names.push_back(m.name);
    return names;
  };
  const TypeInfo* meter = TypeRegistry::Find("Meter");
  ASSERT_NE(meter, nullptr);
  EXPECT_EQ(fieldNames(*meter), (std::vector<std::string>{"low:int", "needle:Needle", "high:int"}));
  EXPECT_EQ(methodNames(*meter), (std::vector<std::string>{"Raise", "Lower"}));
  const TypeInfo& needle = TypeOf<Needle>();
  EXPECT_EQ(fieldNames(needle), (std::vector<std::string>{"length:float", "pivot:Pivot", "ticks:int"}));
  EXPECT_EQ(methodNames(needle), (std::vector<std::string>{"Reset"}));
  EXPECT_EQ(fieldNames(TypeOf<Pivot>()), (std::vector<std::string>{"x:float", "y:float"}));
  EXPECT_TRUE(TypeOf<Pivot>().ownMethods().empty());

  // The members work on their own objects.
  Meter* g = CreateWith<Meter>("Meter");
  ConvertContext strict;
  strict.strictFields = true;
  Value fields(Value::Record{{"high", 7}, {"needle", Value::Record{{"pivot", Value::Record{{"y", 2.5}}}, {"ticks", 3}}}});
  EXPECT_FALSE(ObjectFieldsFromValue(*g, fields, strict));
  EXPECT_EQ(g->high, 7);
  EXPECT_EQ(g->needle.ticks, 3);
  EXPECT_FLOAT_EQ(g->needle.pivot.y, 2.5f);
  const Value args[] = {Value(int64_t(2))};
  EXPECT_FALSE(meter->FindMethod("Raise", 1)->call(g, args).error);
  EXPECT_EQ(g->high, 9);
}

// A type registered while a method's parameter types are made keeps its own members, the method
// keeps its parameters in order and says it makes a routine, and a field of records copies
// through values, not by assignment.
TEST_F(RegistryTest, MethodParametersThatRegisterTheirTypeAndRoutineMethods) {
  const TypeInfo* metronome = TypeRegistry::Find("Metronome");
  ASSERT_NE(metronome, nullptr);
  const MethodInfo* play = metronome->FindMethod("Play", 3);
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->argTypes, (std::vector<std::string>{"int", "Tick", "float"}));
  EXPECT_EQ(play->params, (std::vector<ParamType>{{typeid(int), false}, {typeid(Tick), false}, {typeid(float), false}}));
  EXPECT_TRUE(play->returnsRoutine);
  EXPECT_FALSE(play->isStatic);
  const TypeInfo& tick = TypeOf<Tick>();
  ASSERT_EQ(tick.ownFields().size(), 1u);
  EXPECT_EQ(tick.ownFields()[0].name + ":" + tick.ownFields()[0].typeName, "at:int");
  ASSERT_EQ(tick.ownMethods().size(), 1u);
  EXPECT_EQ(tick.ownMethods()[0].name, "Clear");
  EXPECT_FALSE(tick.ownMethods()[0].returnsRoutine);
  std::vector<std::string> fields;
  for (const FieldInfo& f : metronome->ownFields()) fields.push_back(f.name + ":" + f.typeName + (f.copy ? ":copy" : ""));
  EXPECT_EQ(fields, (std::vector<std::string>{"ticks:array of Tick", "played:int:copy"}));

  auto* m = CreateWith<Metronome>("Metronome");
  const std::vector<Value> args{Value(2), Value(Value::Record{{"at", 3}}), Value(4.0)};
  MethodResult result = play->call(m, args);
  EXPECT_FALSE(result.error);
  ASSERT_TRUE(result.routine.has_value());
  EXPECT_EQ(m->played, 0);  // made, not started
}

TEST_F(RegistryTest, EnumsAreReadFromTheirTablesAtTheFirstLookup) {
  const EnumInfo* tone = EnumOf<tones::Tone>();
  ASSERT_NE(tone, nullptr);
  EXPECT_EQ(tone->name, "Tone");
  EXPECT_EQ(tone->values, (std::vector<std::pair<std::string, int64_t>>{{"Low", -2}, {"Mid", 0}, {"High", 7}}));
  EXPECT_EQ(EnumOf<tones::Tone>(), tone);
  EXPECT_EQ(EnumParse<tones::Tone>("High"), tones::Tone::High);
  ASSERT_NE(EnumOf<Wide>(), nullptr);
  EXPECT_EQ(EnumOf<Wide>()->values,
            (std::vector<std::pair<std::string, int64_t>>{{"L", INT64_MIN}, {"Lo", 1}, {"Long", INT64_MAX}}));
  EXPECT_EQ(EnumParse<Wide>("Lo"), Wide::One);
  ASSERT_NE(EnumOf<Byte>(), nullptr);
  EXPECT_EQ(EnumOf<Byte>()->values, (std::vector<std::pair<std::string, int64_t>>{{"Top", 255}, {"Low", 0}}));
  EXPECT_EQ(EnumOf<Unlisted>(), nullptr);
  EXPECT_EQ(EnumName(Unlisted::Only), "0");
  // A registration made in code after the table's replaces it, looked up or not.
  EnumRegistry::Add(std::type_index(typeid(Hue)), EnumInfo{"Hue", {{"Crimson", 0}}});
  EXPECT_EQ(EnumName(Hue::Red), "Crimson");
  EXPECT_EQ(EnumName(Hue::Blue), "1");
}

// Lookups made before a registration in code see it: one of an enum already read from its table
// (which replaces it), and one of an enum that was not registered at all then.
TEST_F(RegistryTest, EnumsLookedUpBeforeALaterRegistrationSeeIt) {
  EXPECT_EQ(EnumName(Shade::Dark), "Dark");
  EnumRegistry::Add(std::type_index(typeid(Shade)), EnumInfo{"Shade", {{"Night", 1}}});
  EXPECT_EQ(EnumName(Shade::Dark), "Night");
  EXPECT_EQ(EnumName(Shade::Light), "0");
  EXPECT_EQ(EnumParse<Shade>("Dark"), std::nullopt);

  EXPECT_EQ(EnumOf<Late>(), nullptr);
  EXPECT_EQ(EnumName(Late::Second), "1");
  EnumRegistry::Add(std::type_index(typeid(Late)), EnumInfo{"Late", {{"First", 0}, {"Second", 1}}});
  ASSERT_NE(EnumOf<Late>(), nullptr);
  EXPECT_EQ(EnumName(Late::Second), "Second");
  EXPECT_EQ(EnumParse<Late>("First"), Late::First);
}

// A table linked after look-ups have begun (a registrar made later than static initialisation) is
// found as well, and so is one waiting since start-up.
TEST_F(RegistryTest, EnumTablesLinkedAfterTheFirstLookUpAreFound) {
  EXPECT_EQ(EnumOf<Unlisted>(), nullptr);  // a miss while `Waiting` waits: the waiting ones are indexed
  static constexpr std::pair<const char*, LinkedLate> kValues[] = {{"A", LinkedLate::A}, {"B", LinkedLate::B}};
  static constexpr auto kTable = PackEnum<PackedChars(kValues)>(kValues);
  static const DeferredEnumRegistrar registrar("LinkedLate", kTable);
  EXPECT_EQ(EnumName(LinkedLate::B), "B");
  EXPECT_EQ(EnumParse<LinkedLate>("A"), LinkedLate::A);
  EXPECT_EQ(EnumName(Waiting::Only), "Only");
}

TEST_F(RegistryTest, RecordsKeepDefaultsForMissingFieldsAndIgnoreUnknownKeys) {
  Sheet s;
  Value v(Value::Record{{"entries", Value::Array{Value(Value::Record{{"id", "a"}, {"mood", "Angry"}}),
                                                 Value(Value::Record{{"id", "b"}, {"amount", 4}, {"mood", 3}})}},
                        {"unknown", 1},
                        {"tint", "#FF000080"}});
  ASSERT_FALSE(FromValue(v, s));
  ASSERT_EQ(s.entries.size(), 2u);
  EXPECT_EQ(s.entries[0].amount, 1);
  EXPECT_EQ(s.entries[0].mood, Mood::Angry);
  EXPECT_EQ(s.entries[1].amount, 4);
  EXPECT_EQ(s.offset, Vector3(1, 2, 3));
  EXPECT_FLOAT_EQ(s.tint.r, 1.0f);
  EXPECT_NEAR(s.tint.a, 0.502f, 0.001f);

  ConvertContext strict;
  strict.strictFields = true;
  auto err = FromValue(v, s, strict);
  ASSERT_TRUE(err);
  EXPECT_EQ(err->ToString(), "/unknown: unknown field of Sheet");
}

TEST_F(RegistryTest, ConversionErrorsNameThePath) {
  struct Case {
    Value value;
    std::string error;
  };
  const Case cases[] = {
      {Value(Value::Record{{"entries", Value::Array{Value(Value::Record{{"amount", "x"}})}}}),
       "/entries/0/amount: expected int, got string"},
      {Value(Value::Record{{"speed", true}}), "/speed: expected float, got bool"},
      {Value(Value::Record{{"offset", Value::Array{Value(1)}}}), "/offset: expected Vector3"},
      {Value(Value::Record{{"offset", Value::Array{Value(1), Value(2), Value(3), Value(4)}}}), "/offset: expected Vector3"},
      {Value(Value::Record{{"offset", Value::Array{Value(1), Value("2"), Value(3)}}}), "/offset: expected Vector3"},
      {Value(Value::Record{{"entries", Value::Array{Value(Value::Record{{"mood", "Sad"}})}}}),
       "/entries/0/mood: unknown Mood value \"Sad\""},
      // An outside name is quoted short, however long it is.
      {Value(Value::Record{{"entries", Value::Array{Value(Value::Record{{"mood", std::string(300, 'P')}})}}}),
       "/entries/0/mood: unknown Mood value \"" + std::string(40, 'P') + "... (300 bytes)\""},
      {Value(Value::Record{{"entries", Value::Array{Value(Value::Record{{"amount", 1.5}})}}}),
       "/entries/0/amount: expected int, got float"},
  };
  for (const Case& c : cases) {
    Sheet s;
    auto err = FromValue(c.value, s);
    ASSERT_TRUE(err) << c.error;
    EXPECT_EQ(err->ToString(), c.error);
  }
}

TEST_F(RegistryTest, VectorsReadFromArraysOfTheirSizesAndFromRecords) {
  struct Case {
    Value value;
    Vector3 read;  // from (1, 2, 3)
  };
  const Case cases[] = {
      {Value(Value::Array{Value(4), Value(5.5)}), Vector3(4, 5.5f, 0)},
      {Value(Value::Array{Value(4), Value(5), Value(-6)}), Vector3(4, 5, -6)},
      {Value(Value::Record{{"y", 7}}), Vector3(1, 7, 3)},
  };
  for (const Case& c : cases) {
    Vector3 v(1, 2, 3);
    ASSERT_FALSE(FromValue(c.value, v)) << c.value.ToString();
    EXPECT_EQ(v, c.read) << c.value.ToString();
  }
  Vector2 flat(1, 2);
  EXPECT_FALSE(FromValue(Value(Value::Array{Value(3), Value(4)}), flat));
  EXPECT_EQ(flat, Vector2(3, 4));
  for (const Value& bad : {Value(Value::Array{Value(3)}), Value(Value::Array{Value(3), Value(4), Value(5)}),
                           Value(Value::Array{Value(3), Value(true)})}) {
    auto err = FromValue(bad, flat);
    ASSERT_TRUE(err) << bad.ToString();
    EXPECT_EQ(err->ToString(), "expected Vector2");
    EXPECT_EQ(flat, Vector2(3, 4));
  }
}

// A link converts to a reference of its object's class or a base of it, or to the first
// component of that class on a linked scene object.
TEST_F(RegistryTest, ReferencesTakeTheirClassTheirSubclassesOrAComponentOfThem) {
  auto* holder = CreateWith<Holder>("Plain");
  auto* special = CreateWith<SpecialHolder>("Special");
  auto* meter = CreateWith<Meter>("Gauge");
  struct Case {
    Object* linked;
    Object* found;  // null: the conversion fails
  };
  const Case cases[] = {
      {holder, holder},
      {special, special},
      {&holder->gameObject(), holder},
      {&special->gameObject(), special},
      {meter, nullptr},
      {&meter->gameObject(), nullptr},
  };
  for (const Case& c : cases) {
    Ref<Holder> r;
    auto err = FromValue(Value::FromObject(c.linked), r);
    if (c.found) {
      EXPECT_FALSE(err) << c.linked->name();
      EXPECT_EQ(r.get(), c.found) << c.linked->name();
    } else {
      ASSERT_TRUE(err) << c.linked->name();
      EXPECT_EQ(err->ToString(), "reference to " + c.linked->name() + " has the wrong type");
    }
  }
  Ref<SceneObject> object;
  EXPECT_TRUE(FromValue(Value::FromObject(holder), object));
  EXPECT_FALSE(FromValue(Value::FromObject(&holder->gameObject()), object));
  EXPECT_EQ(object.get(), &holder->gameObject());
}

TEST_F(RegistryTest, FieldsAreFoundOwnFirstAndWhenAddedAfterALookup) {
  auto* shadow = CreateWith<ShadowHolder>("Shadow");
  ConvertContext strict;
  strict.strictFields = true;
  ASSERT_FALSE(ObjectFieldsFromValue(*shadow, Value(Value::Record{{"count", 4}, {"target", nullptr}}), strict));
  EXPECT_EQ(shadow->ownCount, 4);
  EXPECT_EQ(shadow->count, 0);

  struct Loose {};
  TypeInfo loose("Loose", TypeKind::Record, std::type_index(typeid(Loose)), std::nullopt);
  FieldInfo a;
  a.name = "a";
  loose.AddField(a);
  ASSERT_NE(loose.FindField("a"), nullptr);
  EXPECT_EQ(loose.FindField("b"), nullptr);
  for (const char* name : {"b", "c", "d", "e", "f"}) {  // the list of fields grows and moves
    FieldInfo f;
    f.name = name;
    loose.AddField(f);
  }
  for (const char* name : {"a", "b", "f"}) {
    const FieldInfo* f = loose.FindField(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->name, name);
    EXPECT_EQ(f, &loose.ownFields()[size_t(name[0] - 'a')]);
  }
}

// Names of each length that the comparison reads in its own way, each also with one byte
// changed at its start, middle or end: only the name in full finds its field.
TEST_F(RegistryTest, FieldsAreFoundOnlyByTheirNameInFull) {
  struct Loose {};
  TypeInfo loose("Loose", TypeKind::Record, std::type_index(typeid(Loose)), std::nullopt);
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  std::vector<std::string> names;
  for (size_t n : {1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 17, 26}) names.push_back(letters.substr(0, n));
  for (const std::string& name : names) {
    FieldInfo f;
    f.name = name;
    loose.AddField(f);
  }
  for (const std::string& name : names) {
    const FieldInfo* f = loose.FindField(name);
    ASSERT_NE(f, nullptr) << name;
    EXPECT_EQ(f->name, name);
    for (size_t at : {size_t(0), name.size() / 2, name.size() - 1}) {
      std::string near = name;
      near[at] = '#';
      EXPECT_EQ(loose.FindField(near), nullptr) << near;
    }
  }
  EXPECT_EQ(loose.FindField(""), nullptr);
}

TEST_F(RegistryTest, RecordRoundTripsThroughValue) {
  Sheet s;
  s.entries.push_back({"x", 2, Mood::Angry});
  s.names = {"a", "b"};
  Sheet copy;
  ASSERT_FALSE(FromValue(ToValue(s), copy));
  EXPECT_EQ(copy.entries[0].id, "x");
  EXPECT_EQ(copy.entries[0].mood, Mood::Angry);
  EXPECT_EQ(copy.names, s.names);
}

TEST_F(RegistryTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
  SceneObject* tmpl = Create("Crate");
  SceneObject* lid = Create("Lid", tmpl);
  SceneObject* outside = Create("Outside");
  auto* h = tmpl->AddComponent<SpecialHolder>();
  auto* h2 = lid->AddComponent<Holder>();
  h->target = lid;
  h->peer = h2;
  h->parts = {Ref<SceneObject>(lid), Ref<SceneObject>(outside)};
  h->count = 4;
  h->special = false;
  h->sheet.names = {"n"};
  tmpl->transform().SetLocalPosition({1, 2, 3});

  SceneObject* parent = Create("Parent");
  parent->transform().SetPosition({10, 0, 0});
  SceneObject* copy = scene().Instantiate(*tmpl, parent);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  ASSERT_EQ(copy->transform().childCount(), 1);
  SceneObject* copyLid = &copy->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copyLid->name(), "Lid");
  auto* ch = copy->GetComponent<SpecialHolder>();
  ASSERT_NE(ch, nullptr);
  EXPECT_EQ(ch->target.get(), copyLid);
  EXPECT_EQ(ch->peer.get(), copyLid->GetComponent<Holder>());
  EXPECT_EQ(ch->parts[0].get(), copyLid);
  EXPECT_EQ(ch->parts[1].get(), outside);  // outside the tree: kept
  EXPECT_EQ(ch->count, 4);
  EXPECT_FALSE(ch->special);
  EXPECT_EQ(ch->sheet.names, std::vector<std::string>{"n"});
  EXPECT_EQ(copy->transform().position(), Vector3(11, 2, 3));

  SceneObject* placed = scene().Instantiate(*tmpl, Vector3(5, 5, 0), Quaternion::identity());
  EXPECT_EQ(placed->transform().position(), Vector3(5, 5, 0));
  EXPECT_EQ(placed->transform().parent(), nullptr);
}

// Trees of a few and of many objects: every reference into the tree names the copy, references
// out of it (objects, components, assets) are kept, empty ones stay empty.
TEST_F(RegistryTest, InstantiateRemapsEveryInnerReferenceOfSmallAndLargeTrees) {
  Swatch swatch;
  SceneObject* outside = Create("Outside");
  auto* outsideLink = outside->AddComponent<ChainLink>();
  for (const int links : {2, 7, 40, 300}) {
    SCOPED_TRACE(links);
    SceneObject* tmpl = Create("Chain");
    std::vector<SceneObject*> objects;
    std::vector<ChainLink*> chain;
    for (int i = 0; i < links; ++i) {
      objects.push_back(Create("Link", i % 3 == 2 ? objects.back() : tmpl));
      chain.push_back(objects.back()->AddComponent<ChainLink>());
    }
    for (int i = 0; i < links; ++i) {
      ChainLink& l = *chain[size_t(i)];
      l.next = i + 1 < links ? objects[size_t(i) + 1] : outside;
      l.previous = i > 0 ? chain[size_t(i) - 1] : outsideLink;
      if (i % 2) l.swatch = &swatch;
      l.seen = {Ref<Object>(tmpl), Ref<Object>(chain[size_t(links - 1 - i)]), Ref<Object>(&swatch)};
    }

    SceneObject* copy = scene().Instantiate(*tmpl);
    std::vector<SceneObject*> copied;
    copy->VisitTree(true, [&](const SceneObject& o) {
      if (&o != copy) copied.push_back(const_cast<SceneObject*>(&o));
      return true;
    });
    ASSERT_EQ(copied.size(), objects.size());
    std::vector<ChainLink*> copiedChain;
    for (SceneObject* o : copied) copiedChain.push_back(o->GetComponent<ChainLink>());
    // Hierarchy order is the order the links were made in.
    for (int i = 0; i < links; ++i) {
      const ChainLink& c = *copiedChain[size_t(i)];
      EXPECT_EQ(c.next.get(), i + 1 < links ? copied[size_t(i) + 1] : outside) << i;
      EXPECT_EQ(c.previous.get(), i > 0 ? copiedChain[size_t(i) - 1] : outsideLink) << i;
      EXPECT_EQ(c.swatch.get(), i % 2 ? &swatch : nullptr) << i;
      ASSERT_EQ(c.seen.size(), 3u);
      EXPECT_EQ(c.seen[0].get(), copy) << i;
      EXPECT_EQ(c.seen[1].get(), copiedChain[size_t(links - 1 - i)]) << i;
      EXPECT_EQ(c.seen[2].get(), &swatch) << i;
      // The template keeps its own references.
      EXPECT_EQ(chain[size_t(i)]->next.get(), i + 1 < links ? objects[size_t(i) + 1] : outside) << i;
    }
  }
}

// Objects made between the template's own lie inside the range of the originals' addresses yet
// were not copied: references to them are kept, whether the copy looks up a few references
// (searched in order) or many (indexed), while references into the tree name the copies.
TEST_F(RegistryTest, InstantiateTellsCopiedObjectsFromOnesMadeAmongThem) {
  struct Case {
    int links;
    int every;  // every `every`-th link holds references
  };
  for (const Case c : {Case{40, 40}, Case{40, 1}, Case{300, 150}, Case{300, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.links << " links, every " << c.every);
    const size_t n = size_t(c.links);
    SceneObject* tmpl = Create("Chain");
    std::vector<SceneObject*> objects, among;
    std::vector<ChainLink*> chain;
    for (size_t i = 0; i < n; ++i) {
      objects.push_back(Create("Link", tmpl));
      chain.push_back(objects.back()->AddComponent<ChainLink>());
      among.push_back(Create("Among"));
    }
    for (size_t i = 0; i < n; i += size_t(c.every)) {
      chain[i]->next = among[i];
      chain[i]->previous = chain[(i * 7 + 3) % n];
      chain[i]->seen = {Ref<Object>(among[(i + 1) % n]), Ref<Object>(objects[(i * 5 + 1) % n])};
    }

    SceneObject* copy = scene().Instantiate(*tmpl);
    ASSERT_EQ(copy->transform().childCount(), c.links);
    auto copiedObject = [&](size_t i) { return &copy->transform().GetChild(int(i))->gameObject(); };
    auto copiedLink = [&](size_t i) { return copiedObject(i)->GetComponent<ChainLink>(); };
    for (size_t i = 0; i < n; ++i) {
      const ChainLink& l = *copiedLink(i);
      if (i % size_t(c.every)) {
        EXPECT_EQ(l.next.get(), nullptr) << i;
        EXPECT_EQ(l.previous.get(), nullptr) << i;
        EXPECT_TRUE(l.seen.empty()) << i;
        continue;
      }
      EXPECT_EQ(l.next.get(), among[i]) << i;
      EXPECT_EQ(l.previous.get(), copiedLink((i * 7 + 3) % n)) << i;
      ASSERT_EQ(l.seen.size(), 2u) << i;
      EXPECT_EQ(l.seen[0].get(), among[(i + 1) % n]) << i;
      EXPECT_EQ(l.seen[1].get(), copiedObject((i * 5 + 1) % n)) << i;
    }
  }
}

// Every copy has its original's name (the root's with "(Clone)"), tag, layer and own active flag,
// and its components in order with their fields and enabled flags; copying a component's object
// gives that component's copy.
TEST_F(RegistryTest, InstantiateCopiesEachObjectsNamesFlagsAndComponents) {
  struct Part {
    std::string name, tag;
    int layer;
    bool active, enabled;
    int parent;  // index of an earlier part, or -1 for the template itself
  };
  const std::vector<Part> parts = {
      {"Lid", "Untagged", 0, true, true, -1},
      {"A hinge with a name too long to be kept in place", "A tag long enough to need the heap", 5, false, true, 0},
      {"Latch", "Metal", 31, true, false, 1},  // under an inactive object
      {"", "", 2, true, true, -1},
  };
  SceneObject* tmpl = Create("Crate");
  tmpl->SetTag("Box");
  tmpl->SetLayer(3);
  tmpl->AddComponent<Meter>();
  std::vector<SceneObject*> objects;
  for (const Part& p : parts) {
    SceneObject* o = Create(p.name, p.parent < 0 ? tmpl : objects[size_t(p.parent)]);
    o->SetTag(p.tag);
    o->SetLayer(p.layer);
    auto* holder = o->AddComponent<Holder>();
    holder->SetEnabled(p.enabled);
    holder->count = p.layer + 100;
    o->AddComponent<Meter>()->high = p.layer + 200;
    objects.push_back(o);
  }
  for (size_t i = 0; i < parts.size(); ++i) objects[i]->SetActive(parts[i].active);

  SceneObject* copy = scene().Instantiate(*tmpl);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_EQ(copy->tag(), "Box");
  EXPECT_EQ(copy->layer(), 3);
  std::vector<const SceneObject*> copied;
  copy->VisitTree(true, [&](const SceneObject& o) {
    if (&o != copy) copied.push_back(&o);
    return true;
  });
  ASSERT_EQ(copied.size(), parts.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    SCOPED_TRACE(i);
    const Part& p = parts[i];
    const SceneObject& o = *copied[i];
    EXPECT_EQ(o.name(), p.name);
    EXPECT_EQ(o.tag(), p.tag);
    EXPECT_EQ(o.layer(), p.layer);
    EXPECT_EQ(o.activeSelf(), p.active);
    EXPECT_EQ(o.activeInHierarchy(), objects[i]->activeInHierarchy());
    ASSERT_EQ(o.componentCount(), 2);
    const auto* holder = dynamic_cast<Holder*>(o.GetComponentAtIndex(0));
    const auto* meter = dynamic_cast<Meter*>(o.GetComponentAtIndex(1));
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(holder->count, p.layer + 100);  // each type's fields, whatever type came before
    EXPECT_EQ(meter->high, p.layer + 200);
    EXPECT_EQ(o.GetComponentAtIndex(0)->enabled(), p.enabled);
    EXPECT_TRUE(o.GetComponentAtIndex(1)->enabled());
  }

  Meter* latch = objects[2]->GetComponent<Meter>();
  Meter* latchCopy = scene().Instantiate(*latch);
  ASSERT_NE(latchCopy, nullptr);
  EXPECT_NE(latchCopy, latch);
  EXPECT_EQ(latchCopy->gameObject().name(), "Latch(Clone)");
  EXPECT_EQ(latchCopy, latchCopy->gameObject().GetComponent<Meter>());
}

TEST_F(RegistryTest, MethodsCallableByNameConvertArguments) {
  struct Counter : Component {
    int total = 0;
  };
  auto* h = CreateWith<Holder>("H");
  const MethodInfo* m = TypeOf<SceneObject>().FindMethod("SetActive", 1);
  ASSERT_NE(m, nullptr);
  Value arg(false);
  EXPECT_FALSE(m->call(&h->gameObject(), std::span<const Value>(&arg, 1)).error);
  EXPECT_FALSE(h->gameObject().activeSelf());
  Value wrong("yes");
  EXPECT_TRUE(m->call(&h->gameObject(), std::span<const Value>(&wrong, 1)).error);
}

TEST_F(RegistryTest, MethodsRecordTheirParameterTypesAndStaticMethodsNeedNoReceiver) {
  const TypeInfo& type = TypeOf<Gauge>();
  const MethodInfo* set = type.FindMethod("Set", 4);
  ASSERT_NE(set, nullptr);
  // float and double convert alike but stay apart as parameter types.
  EXPECT_EQ(set->argTypes, (std::vector<std::string>{"float", "float", "int", "string"}));
  EXPECT_EQ(set->params, (std::vector<ParamType>{{typeid(float), false}, {typeid(double), false},
                                                 {typeid(int), false}, {typeid(std::string), false}}));
  EXPECT_FALSE(set->isStatic);
  // Links record the class they link to, whatever form the link takes.
  const MethodInfo* place = type.FindMethod("Place", 2);
  ASSERT_NE(place, nullptr);
  EXPECT_EQ(place->params, (std::vector<ParamType>{{typeid(Transform), true}, {typeid(SceneObject), true}}));

  auto* g = CreateWith<Gauge>("Gauge");
  const std::vector<Value> args{Value(0.5f), Value(0.25), Value(3), Value("x")};
  EXPECT_FALSE(set->call(g, args).error);
  EXPECT_EQ(g->seen, "0.500000 0.250000 3 x");

  const MethodInfo* twice = type.FindMethod("Twice", 1);
  ASSERT_NE(twice, nullptr);
  EXPECT_TRUE(twice->isStatic);
  const Value seven(7);
  EXPECT_EQ(twice->call(nullptr, std::span<const Value>(&seven, 1)).value, Value(14));

  const MethodInfo* label = type.FindMethod("Label", 2);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->params.front(), (ParamType{typeid(Component), true}));
  const std::vector<Value> labelArgs{Value::FromObject(g), Value("Dial")};
  EXPECT_FALSE(label->call(nullptr, labelArgs).error);
  EXPECT_EQ(g->gameObject().name(), "Dial");
}

TEST_F(RegistryTest, TransformParametersTakeALinkToAnObjectOrAComponent) {
  auto* g = CreateWith<Gauge>("Gauge");
  SceneObject* anchor = Create("Anchor");
  anchor->transform().SetPosition({3, 4, 0});
  SceneObject* moved = Create("Moved");
  const MethodInfo* place = TypeOf<Gauge>().FindMethod("Place", 2);
  ASSERT_NE(place, nullptr);
  EXPECT_FALSE(place->call(g, std::vector<Value>{Value::FromObject(moved), Value::FromObject(anchor)}).error);
  EXPECT_EQ(moved->transform().position(), Vector3(3, 4, 0));
  // A component stands for its object's transform.
  anchor->transform().SetPosition({-1, 2, 0});
  EXPECT_FALSE(place->call(g, std::vector<Value>{Value::FromObject(g), Value::FromObject(anchor)}).error);
  EXPECT_EQ(g->transform().position(), Vector3(-1, 2, 0));
  // A missing link is none; a number is no link.
  EXPECT_FALSE(place->call(g, std::vector<Value>{Value(), Value::FromObject(anchor)}).error);
  EXPECT_TRUE(place->call(g, std::vector<Value>{Value(2), Value::FromObject(anchor)}).error);
  EXPECT_EQ(ToValue<Transform*>(&moved->transform()), Value::FromObject(moved));
}

}  // namespace
}  // namespace engine
