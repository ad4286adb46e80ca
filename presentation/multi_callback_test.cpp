/*
 * Checks how authored calls find their methods, using a Panel component whose instance methods
 * write what they received into a list of strings. The tests build callbacks through the argument
 * helpers and Call, invoke them, and compare the record with the expected text. One test covers
 * the mapping between kinds and parameter types, a table covers resolution with successes and
 * misses, and two more cover static methods and missing or unsuitable objects. The methods are
 * visible to the lookup only through the registrations beside each class.
 */
#include "presentation/multi_callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/core/time.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/engine_fixture.h"

namespace {

using Holvet::Events::MultiArgument;
using Holvet::Events::MultiCallback;
using Holvet::Events::MultiType;

// A receiver whose operations record what reached them.
class Panel : public engine::Component {
  ENGINE_TYPE(Panel, engine::Component)

 public:
  std::vector<std::string> calls;
  // std::to_string prints six decimals, so 0.5 is recorded as 0.500000.
  void Take(float f) { calls.push_back("Take float " + std::to_string(f)); }
  void TakeDouble(double d) { calls.push_back("TakeDouble " + std::to_string(d)); }
  void Paint(engine::Renderer* r) { calls.push_back("Paint " + (r ? r->name() : std::string("none"))); }
  void PaintSprite(engine::SpriteRenderer* r) { calls.push_back("PaintSprite " + (r ? r->name() : std::string("none"))); }
  // Anchor and transform are used without a null check, so a call must supply both.
  void Place(engine::Vector3 to, float speed, engine::SceneObject* anchor, engine::Transform* t) {
    calls.push_back("Place " + std::to_string(to.x) + " " + std::to_string(speed) + " " + anchor->name() + " " +
                    t->gameObject().name());
  }
  void Say(engine::Object* o) { calls.push_back("Say " + (o ? o->name() : std::string("none"))); }
  // Has no instance and so no record to write to; it adds to a total instead.
  static void Count(int n) { counted += n; }
  static inline int counted = 0;
};
ENGINE_REGISTER_TYPE(Panel) {
  t.Method("Take", &Panel::Take);
  t.Method("TakeDouble", &Panel::TakeDouble);
  t.Method("Paint", &Panel::Paint);
  t.Method("PaintSprite", &Panel::PaintSprite);
  t.Method("Place", &Panel::Place);
  t.Method("Say", &Panel::Say);
  t.StaticMethod("Count", &Panel::Count);
}

// Adds no methods, which leaves Take and the others to be found by inheritance and gives extension
// methods a class strictly derived from Panel.
class FancyPanel : public Panel {
  ENGINE_TYPE(FancyPanel, Panel)
};
ENGINE_REGISTER_TYPE(FancyPanel) {}

// Extension methods: a first parameter that receives the component.
struct PanelExtensions {
  ENGINE_RECORD(PanelExtensions)
  static void Glow(Panel* p, float amount) { p->calls.push_back("Glow " + std::to_string(amount)); }
  // Takes the most derived panel class, so no component in these tests strictly derives from it
  // and the lookup cannot reach it.
  static void Shade(FancyPanel* p, float amount) { p->calls.push_back("Shade " + std::to_string(amount)); }
};
ENGINE_REGISTER_TYPE(PanelExtensions) {
  t.StaticMethod("Glow", &PanelExtensions::Glow);
  t.StaticMethod("Shade", &PanelExtensions::Shade);
}

MultiArgument Arg(MultiType type) {
  MultiArgument a;
  // Only the kind is set; the value fields keep their defaults until a helper fills the one that
  // matters.
  a.type = int(type);
  return a;
}
MultiArgument FloatArg(float f) {
  MultiArgument a = Arg(MultiType::Float);
  a.float_ = f;
  return a;
}
MultiArgument DoubleArg(double d) {
  MultiArgument a = Arg(MultiType::Double);
  a.double_ = d;
  return a;
}
MultiArgument ObjectArg(MultiType type, engine::Object* o) {
  MultiArgument a = Arg(type);
  a.object = o;
  return a;
}

class MultiCallbackTest : public engine::testing::EngineFixture {
 protected:
  MultiCallbackTest() {
    panel = CreateWith<Panel>("Panel");
    fancy = CreateWith<FancyPanel>("Fancy");
    sprite = CreateWith<engine::SpriteRenderer>("Sprite");
    // The counter is static and outlives the fixture, so without this reset the total would depend
    // on which tests ran before.
    Panel::counted = 0;
  }
  static MultiCallback Call(engine::Object* component, std::string method, std::vector<MultiArgument> args) {
    MultiCallback c;
    c.component = component;
    c.method = std::move(method);
    c.arguments = std::move(args);
    return c;
  }

  Panel* panel = nullptr;
  FancyPanel* fancy = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
};

TEST_F(MultiCallbackTest, KindsMapToExactParameterTypesOnly) {
  using engine::ParamTypeOf;
  struct Case {
    engine::ParamType type;
    MultiType kind;
  };
  // A raw pointer and an engine::Ref to the same class give the same kind, as the two SceneObject
  // rows show.
  const Case cases[] = {
      {ParamTypeOf<int>(), MultiType::Int},
      {ParamTypeOf<std::string>(), MultiType::String},
      {ParamTypeOf<bool>(), MultiType::Bool},
      {ParamTypeOf<float>(), MultiType::Float},
      {ParamTypeOf<double>(), MultiType::Double},
      {ParamTypeOf<engine::Color>(), MultiType::Color},
      {ParamTypeOf<engine::Vector2>(), MultiType::Vector2},
      {ParamTypeOf<engine::Vector3>(), MultiType::Vector3},
      {ParamTypeOf<engine::Vector4>(), MultiType::Vector4},
      {ParamTypeOf<engine::SceneObject*>(), MultiType::GameObject},
      {ParamTypeOf<engine::Ref<engine::SceneObject>>(), MultiType::GameObject},
      {ParamTypeOf<engine::Transform*>(), MultiType::Transform},
      {ParamTypeOf<engine::Renderer*>(), MultiType::Renderer},
      // Everything else is Object: a derived renderer, other links, other value types.
      {ParamTypeOf<engine::SpriteRenderer*>(), MultiType::Object},
      {ParamTypeOf<Panel*>(), MultiType::Object},
      {ParamTypeOf<engine::Object*>(), MultiType::Object},
      {ParamTypeOf<int64_t>(), MultiType::Object},
      {ParamTypeOf<engine::Quaternion>(), MultiType::Object},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type.cpp.name());
    EXPECT_EQ(MultiArgument::MultiTypeOf(c.type), c.kind);
  }
  // The reverse; numbers that are no kind give the general object class.
  EXPECT_EQ(MultiArgument::TypeOf(MultiType::Double), ParamTypeOf<double>());
  EXPECT_EQ(MultiArgument::TypeOf(MultiType::Object), ParamTypeOf<engine::Object*>());
  // 57 falls in the gap between Double (4) and Color (100).
  EXPECT_EQ(MultiArgument::TypeOf(MultiType(57)), ParamTypeOf<engine::Object*>());
  // The trip is one-way for Light: its type has no row in the table, so it comes back as Object.
  EXPECT_EQ(MultiArgument::MultiTypeOf(MultiArgument::TypeOf(MultiType::Light)), MultiType::Object);
}

// Each row is one call with the text the receiver should record. Several rows differ from a
// neighbour in one deciding detail, such as a float against a double argument for Take. In the
// Place row the Transform argument holds a scene object, and the expected second Anchor shows it
// being converted to that object's transform.
TEST_F(MultiCallbackTest, ResolutionTable) {
  struct Case {
    const char* what;
    engine::Object* component;
    std::string method;
    std::vector<MultiArgument> args;
    Panel* receiver;
    std::string heard;  // empty: the call resolves to nothing
  };
  engine::SceneObject* anchor = Create("Anchor");
  const std::vector<Case> cases = {
      {"a float argument matches a float parameter", panel, "Take", {FloatArg(0.5f)}, panel, "Take float 0.500000"},
      {"a double argument matches no float parameter", panel, "Take", {DoubleArg(0.5)}, panel, ""},
      {"a double argument matches a double parameter", panel, "TakeDouble", {DoubleArg(0.25)}, panel,
       "TakeDouble 0.250000"},
      {"a renderer argument matches a renderer parameter", panel, "Paint", {ObjectArg(MultiType::Renderer, sprite)},
       panel, "Paint Sprite"},
      {"a renderer argument does not match a derived renderer", panel, "PaintSprite",
       {ObjectArg(MultiType::Renderer, sprite)}, panel, ""},
      {"an object argument matches a derived renderer", panel, "PaintSprite", {ObjectArg(MultiType::Object, sprite)},
       panel, "PaintSprite Sprite"},
      {"an object argument matches an object parameter exactly", panel, "Say", {ObjectArg(MultiType::Object, anchor)},
       panel, "Say Anchor"},
      {"a kind of its own does not fit a plain object parameter", panel, "Say",
       {ObjectArg(MultiType::GameObject, anchor)}, panel, ""},
      {"several arguments in order", panel, "Place",
       {[] {
          MultiArgument a = Arg(MultiType::Vector3);
          a.vector3 = {2, 0, 0};
          return a;
        }(),
        FloatArg(1.5f), ObjectArg(MultiType::GameObject, anchor), ObjectArg(MultiType::Transform, anchor)},
       panel, "Place 2.000000 1.500000 Anchor Anchor"},
      {"the wrong number of arguments", panel, "Take", {FloatArg(1), FloatArg(2)}, panel, ""},
      {"inherited methods are the subclass's", fancy, "Take", {FloatArg(2)}, fancy, "Take float 2.000000"},
      {"an extension of a base class", fancy, "Glow", {FloatArg(0.75f)}, fancy, "Glow 0.750000"},
      {"an extension of the exact class is not found", fancy, "Shade", {FloatArg(0.75f)}, fancy, ""},
      {"an extension of the component's own class is not found", panel, "Glow", {FloatArg(0.75f)}, panel, ""},
      {"an unknown method", panel, "Vanish", {}, panel, ""},
      {"a light argument fits nothing", panel, "Say", {ObjectArg(MultiType::Light, anchor)}, panel, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rows share panel and fancy, so entries from earlier rows must go first.
    c.receiver->calls.clear();
    const MultiCallback call = Call(c.component, c.method, c.args);
    call.Invoke();
    if (c.heard.empty()) {
      EXPECT_TRUE(c.receiver->calls.empty());
      // Both searches must fail, which tells a call that found no method from one that was found
      // and then failed.
      EXPECT_EQ(call.GetMethodInfo(), nullptr);
      EXPECT_EQ(call.GetExtensionMethodInfo(), nullptr);
    } else {
      EXPECT_EQ(c.receiver->calls, (std::vector<std::string>{c.heard}));
    }
  }
  // An unresolved call is silent: the rows that miss log no error.
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(MultiCallbackTest, TheExactLookUpComesFirstAndStaticMethodsOfTheClassAreFound) {
  MultiCallback c = Call(panel, "Take", {FloatArg(1)});
  const engine::MethodInfo* exact = c.GetMethodInfo();
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->params.front(), engine::ParamTypeOf<float>());
  EXPECT_TRUE(c.IsMethodMatches(*exact));
  // Take has one parameter, but as an extension method it would need two for one argument:
  // receiver and value.
  EXPECT_FALSE(c.IsExtensionMethodMatches(engine::TypeOf<FancyPanel>(), *exact));

  MultiArgument three = Arg(MultiType::Int);
  three.int_ = 3;
  Call(panel, "Count", {three}).Invoke();
  // FancyPanel inherits the static method, so 3 is added twice and the total is 6.
  Call(fancy, "Count", {three}).Invoke();
  EXPECT_EQ(Panel::counted, 6);
}

TEST_F(MultiCallbackTest, AMissingReceiverOrABadArgumentValueDoesNothingHarmful) {
  MultiCallback none = Call(nullptr, "Take", {FloatArg(1)});
  // Returns at the null check, before any lookup.
  none.Invoke();
  EXPECT_EQ(none.GetMethodInfo(), nullptr);
  // A destroyed receiver reads as missing.
  auto* doomed = CreateWith<Panel>("Doomed");
  MultiCallback late = Call(doomed, "Take", {FloatArg(1)});
  engine::DestroyImmediate(&doomed->gameObject());
  late.Invoke();
  // An object of the wrong class for the parameter is refused by the conversion, with an error.
  Call(panel, "PaintSprite", {ObjectArg(MultiType::Object, Create("Plain"))}).Invoke();
  EXPECT_TRUE(panel->calls.empty());
  // PaintSprite does resolve for the plain object, as an Object argument fits its parameter; the
  // failure comes in the call, which logs the one error. The two missing receivers logged nothing.
  EXPECT_EQ(log.ErrorCount(), 1);
}

}  // namespace
