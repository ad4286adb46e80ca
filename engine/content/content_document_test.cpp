/*
 * Exercises content loading from end to end: each test writes JSON into a temporary folder, loads
 * it through content(), and checks the resulting objects, assets, settings and log lines. None of
 * them calls Build or Wake directly, so both halves are seen only through LoadScene and
 * LoadObjects. A shared library of one catalog, two data assets and one template supplies what the
 * addresses name. The tests run from a document using many field kinds, through reference scoping
 * and wake order, to rejected documents, bounded error text and a very long file. The component
 * types defined first exist for two narrow cases: a short name that becomes ambiguous during a
 * build, and a field that belongs to a neighbouring component's type.
 */
#include "engine/content/content_document.h"

#include <gtest/gtest.h>

#include "engine/content/content_test_types.h"
#include "engine/core/registration.h"

namespace engine::content_test {

// A component whose first construction registers another component type of the same short name,
// as a type can register while a document builds.
class Twin : public Component {
  ENGINE_TYPE(Twin, Component)

 public:
  Twin();
};

namespace other {
// Has no registration line of its own, so it enters the registry only when the constructor of the
// outer Twin adds it by hand.
class Twin : public Component {};
}  // namespace other

ENGINE_REGISTER_TYPE(Twin) {}

// The first Twin is already being built when the second type arrives, so its own lookup has
// succeeded by then. Only lookups made afterwards see two types ending in Twin.
Twin::Twin() {
  // A function-local static runs its initialiser once, so constructing further Twins does not add
  // the type again.
  static const bool added = [] {
    // The full name differs from the outer Twin's by the extra namespace, while the last part is
    // the same. That makes the short name "Twin" ambiguous without the two full names colliding.
    TypeRegistry::Add(std::make_unique<TypeInfo>("engine::content_test::other::Twin", TypeKind::Component,
                                                 std::type_index(typeid(other::Twin)), std::type_index(typeid(Component))));
    return true;
  }();
  (void)added;
}

// A component type whose name is as long as Probe's.
class Prism : public Component {
  ENGINE_TYPE(Prism, Component)

 public:
  int sides = 3;
};

// The only registered field is sides. A document that gives a Prism the Probe field "amount" must
// therefore fail, even directly after a Probe that accepts it.
ENGINE_REGISTER_TYPE(Prism) { t.Field("sides", &Prism::sides); }

namespace {

using ContentDocumentTest = ContentFixture;

// The two locations differ in how they can be addressed. items.json holds two entries, so one must
// be picked as "items#Coin"; crate.json holds a single template, so plain "crate" is enough.
constexpr const char* kCatalog = R"({"locations": [
  {"address": "items", "labels": ["Items"], "file": "items.json"},
  {"address": "crate", "labels": ["Props"], "file": "props/crate.json"}
]})";

// Coin refers to "gem" before the record with that id appears, so references can't be resolved in
// a single pass from top to bottom. Coin has no id and is reached by its name.
constexpr const char* kItems = R"({"assets": [
  {"type": "Item", "name": "Coin", "fields": {"price": 5, "next": {"ref": "gem"}}},
  {"type": "Item", "id": "gem", "name": "Gem", "fields": {"price": 50}}
]})";

// The component on the root points at a child that is declared after it. Copies of this template
// show whether that inner link is moved to the copied child.
constexpr const char* kCrate = R"({"templates": [
  {"name": "Crate", "components": [{"type": "Probe", "fields": {"amount": 3, "target": {"ref": "lid"}}}],
   "children": [{"id": "lid", "name": "Lid"}]}
]})";

// Values are written in several accepted forms on purpose: a layer by name and by number, an enum
// by name and by number, a vector as an array and as an object, and references to an object, a
// component and an asset. "peer" and "onFire" name the second Probe before it is declared.
constexpr const char* kScene = R"({
  "tags": ["Item"], "layers": {"8": "Interactable"}, "sortingLayers": ["Back", "Default", "Front"],
  "assets": [{"type": "Item", "id": "local", "name": "Key", "fields": {"label": "brass"}}],
  "objects": [
    {"id": "door", "name": "Door", "tag": "Item", "layer": "Interactable",
     "position": [1, 2, 3], "rotation": 90, "scale": [2, 2],
     "components": [
       {"type": "Probe", "id": "probe", "fields": {
          "amount": 7, "speed": 2, "flag": true, "label": "door", "kind": "Special",
          "offset": {"x": 1, "y": -1}, "tint": "#FF000080", "list": [1, 2, 3],
          "rewards": [{"amount": 4, "kind": 5}, {}], "main": {"kind": "Special"},
          "target": {"ref": "handle"}, "peer": {"ref": "other"}, "item": {"address": "items#Coin"},
          "prefab": {"address": "crate"}, "parts": [{"ref": "handle"}, {"ref": "door"}],
          "onFire": [{"target": {"ref": "other"}, "method": "Fire"},
                     {"target": {"ref": "other"}, "method": "SetAmount", "arg": 42}]}},
       {"type": "Probe", "id": "other", "enabled": false, "fields": {"item": {"ref": "local"}}}
     ],
     "children": [{"id": "handle", "name": "Handle", "active": false, "layer": 8}]},
    {"name": "Last", "components": [{"type": "Probe", "fields": {"label": "last"}}]}
  ]
})";

// The file names must match the "file" entries of the catalog. Tests that use addresses call this
// before they first touch content().
void WriteLibrary(const testing::TempFolder& folder) {
  folder.Write("catalog.json", kCatalog);
  folder.Write("items.json", kItems);
  folder.Write("props/crate.json", kCrate);
}

// Loads the large scene once and follows each authored value to where it ends up, then invokes the
// event and copies the template to show that both work after loading.
TEST_F(ContentDocumentTest, ASceneWithEveryKindOfFieldLoads) {
  WriteLibrary(folder);
  folder.Write("scene.json", kScene);
  ASSERT_TRUE(content().LoadScene()) << log.Dump();
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();

  EXPECT_TRUE(engine().settings().HasTag("Item"));
  EXPECT_EQ(engine().settings().NameToLayer("Interactable"), 8);
  // The index is the place in the authored list, counted from zero: Back is 0, Default 1, Front 2.
  EXPECT_EQ(engine().settings().SortingLayerIndex("Front"), 2);

  SceneObject* door = scene().Find("Door");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->tag(), "Item");
  EXPECT_EQ(door->layer(), 8);
  EXPECT_EQ(door->transform().localPosition(), Vector3(1, 2, 3));
  // A single number for rotation turns around z, so 90 becomes (0, 0, 90).
  EXPECT_EQ(door->transform().localEulerAngles(), Vector3(0, 0, 90));
  // A scale of two numbers leaves z at 1, so [2, 2] becomes (2, 2, 1) and not (2, 2, 0).
  EXPECT_EQ(door->transform().localScale(), Vector3(2, 2, 1));
  SceneObject* handle = &door->transform().GetChild(0)->gameObject();
  EXPECT_FALSE(handle->activeSelf());
  EXPECT_EQ(handle->layer(), 8);

  const auto probes = door->GetComponents<Probe>();
  // An assertion that stops the test, because probes[0] and probes[1] are used from here on.
  ASSERT_EQ(probes.size(), 2u);
  Probe& p = *probes[0];
  EXPECT_EQ(p.amount, 7);
  EXPECT_FLOAT_EQ(p.speed, 2);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "door");
  EXPECT_EQ(p.kind, Kind::Special);
  // The object form gave only x and y; the z left out stays 0.
  EXPECT_EQ(p.offset, Vector3(1, -1, 0));
  // The last two hex digits of the tint are alpha: 80 hex is 128, and 128 / 255 is about 0.502,
  // hence a tolerance instead of an exact comparison.
  EXPECT_NEAR(p.tint.a, 0.502f, 0.001f);
  EXPECT_EQ(p.list, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(p.rewards.size(), 2u);
  EXPECT_EQ(p.rewards[0].kind, Kind::Special);  // an enum by its number
  EXPECT_EQ(p.rewards[1].amount, 1);            // a field left out keeps its default
  EXPECT_EQ(p.main.kind, Kind::Special);
  EXPECT_EQ(p.target.get(), handle);
  EXPECT_EQ(p.peer.get(), probes[1]);
  ASSERT_TRUE(p.item);
  EXPECT_EQ(p.item->name(), "Coin");
  EXPECT_EQ(p.item->price, 5);
  ASSERT_TRUE(p.item->next);
  EXPECT_EQ(p.item->next->name(), "Gem");
  ASSERT_TRUE(p.prefab);
  EXPECT_EQ(p.prefab->name(), "Crate");
  EXPECT_EQ(scene().Find("Crate"), nullptr);  // templates stay out of the scene
  EXPECT_EQ(p.parts.size(), 2u);
  EXPECT_FALSE(probes[1]->enabled());
  EXPECT_EQ(probes[1]->item->label, "brass");

  // Both calls target the second Probe, which is disabled, and they still reach it. Fire raises
  // its count to 1 and SetAmount passes the authored 42.
  p.onFire.Invoke();
  EXPECT_EQ(probes[1]->fired, 1);
  EXPECT_EQ(probes[1]->amount, 42);

  // The template itself sits inactive outside the scene, yet the copy placed under the active door
  // is active. Its target must be its own Lid; a link copied unchanged would still point into the
  // template.
  SceneObject* copy = scene().Instantiate(*p.prefab, door);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_TRUE(copy->activeInHierarchy());
  EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), &copy->transform().GetChild(0)->gameObject());
}

// References are resolved inside each loaded document: a file loaded twice, a template copied
// twice and an id named by several records each get links of their own.
TEST_F(ContentDocumentTest, EachLoadAndEachCopyResolvesItsOwnReferences) {
  WriteLibrary(folder);
  folder.Write("levels/pair.json", R"({"objects": [
    {"id": "a", "name": "A", "components": [
      {"type": "Probe", "fields": {"target": {"ref": "b"}, "parts": [{"ref": "a"}, {"ref": "b"}], "list": [1, 2]}},
      {"type": "Probe", "fields": {"target": {"ref": "b"}, "prefab": {"address": "crate"}}}]},
    {"id": "b", "name": "B"}]})");
  std::vector<SceneObject*> first, second;
  // Both loads use the ids "a" and "b" in the same scene. They don't clash, because an id counts
  // only within one load of its document.
  ASSERT_TRUE(content().LoadObjects("levels/pair.json", nullptr, &first)) << log.Dump();
  ASSERT_TRUE(content().LoadObjects("levels/pair.json", nullptr, &second)) << log.Dump();
  for (const auto* roots : {&first, &second}) {
    ASSERT_EQ(roots->size(), 2u);
    const auto probes = (*roots)[0]->GetComponents<Probe>();
    ASSERT_EQ(probes.size(), 2u);
    // Two components name the same id, so resolving it for the first must not use it up for the
    // second. Comparing with this load's own root catches a link into the other load.
    for (Probe* p : probes) EXPECT_EQ(p->target.get(), (*roots)[1]);
    ASSERT_EQ(probes[0]->parts.size(), 2u);
    EXPECT_EQ(probes[0]->parts[0].get(), (*roots)[0]);
    EXPECT_EQ(probes[0]->parts[1].get(), (*roots)[1]);
    EXPECT_EQ(probes[0]->list, (std::vector<int>{1, 2}));
  }
  SceneObject* prefab = first[0]->GetComponents<Probe>()[1]->prefab.get();
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(second[0]->GetComponents<Probe>()[1]->prefab.get(), prefab);  // one template, loaded once
  SceneObject* lid = &prefab->transform().GetChild(0)->gameObject();
  EXPECT_EQ(prefab->GetComponent<Probe>()->target.get(), lid);
  for (int i = 0; i < 2; ++i) {
    SceneObject* copy = scene().Instantiate(*prefab);
    EXPECT_EQ(copy->GetComponent<Probe>()->target.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(copy->GetComponent<Probe>()->amount, 3);
  }
  // Checked again after the copies, since copying must redirect links in the copy without touching
  // those of the template.
  EXPECT_EQ(prefab->GetComponent<Probe>()->target.get(), lid);
}

TEST_F(ContentDocumentTest, NothingWakesBeforeTheWholeDocumentIsSet) {
  WriteLibrary(folder);
  folder.Write("scene.json", kScene);
  ASSERT_TRUE(content().LoadScene());
  // The data assets first, then the objects in authored order.
  EXPECT_EQ(Item::events, (std::vector<std::string>{"enable Coin", "enable Gem", "enable Key"}));
  // Door appears twice because its disabled Probe hears Awake as well. The Probe on the Crate
  // template is absent, since loading a template does not wake it.
  EXPECT_EQ(Probe::order, (std::vector<std::string>{"awake Door", "awake Door", "awake Last"}));
  Probe* first = scene().Find("Door")->GetComponent<Probe>();
  EXPECT_TRUE(first->awakeSawFields);
  EXPECT_TRUE(first->awakeFoundLast);  // every root is active before the first Awake
}

// Each case breaks one document in its own way and expects a single log line with the exact JSON
// path, and no trace of the document in the scene, the assets or the tags.
TEST_F(ContentDocumentTest, BrokenDocumentsAreRejectedWhole) {
  WriteLibrary(folder);
  // Loaded ahead of the loop so that cases addressing "items" find it already counted in
  // assetsBefore, and the comparison of asset counts concerns the broken document alone.
  ASSERT_TRUE(content().Find("items#Coin"));  // another document; it stays loaded whatever happens here
  struct Case {
    std::string text;
    std::string error;  // after "<file>: "
  };
  // Puts the components on the second root, so their paths start with /objects/1/components. The
  // sound root "Fine" in front shows that objects built before the fault are destroyed too.
  auto obj = [](const std::string& components) {
    return R"({"objects": [{"name": "Fine"}, {"name": "A", "components": [)" + components + "]}]}";
  };
  // Expected texts are compared whole, path included. In the last case the text is 60 characters
  // long and ends too early, so the parser reports column 61, one past the end, counting from 1.
  // Where two components are faulty, only the earlier one is reported.
  const Case cases[] = {
      {obj(R"({"type": "Probe", "fields": {"amount": "many"}})"),
       "/objects/1/components/0/fields/amount: expected int, got string"},
      {obj(R"({"type": "Blinker"})"), "/objects/1/components/0/type: unknown component type \"Blinker\""},
      {obj(R"({"type": "Probe", "fields": {"amonut": 2}})"), "/objects/1/components/0/fields/amonut: unknown field of Probe"},
      {obj(R"({"type": "Probe", "fields": {"amount": "many"}}, {"type": "Probe", "fields": {"list": [1, {"ref": "x"}]}})"),
       "/objects/1/components/0/fields/amount: expected int, got string"},  // the records after it are let go unset
      {obj(R"({"type": "Probe", "fields": {"target": {"ref": "ghost"}}})"),
       "/objects/1/components/0/fields/target: unknown local id \"ghost\""},
      {obj(R"({"type": "Probe", "fields": {"rewards": [{}, {"kind": "Huge"}]}})"),
       "/objects/1/components/0/fields/rewards/1/kind: unknown Kind value \"Huge\""},
      {obj(R"({"type": "Probe", "fields": {"rewards": [{"kind": 9}]}})"),
       "/objects/1/components/0/fields/rewards/0/kind: the number 9 names no Kind value"},
      {obj(R"({"type": "Probe", "fields": {"onFire": [{"target": {"ref": "p"}, "method": "Explode"}]}, "id": "p"})"),
       "/objects/1/components/0/fields/onFire/0: no method or field \"Explode\" on 'A'"},
      {obj(R"({"type": "Probe", "fields": {"parts": [null, {"ref": "ghost"}]}})"),
       "/objects/1/components/0/fields/parts/1: unknown local id \"ghost\""},
      {obj(R"({"type": "Probe", "fields": {"onFire": [{"target": {"ref": "p"}, "method": "Explode", "note": 1}]}, "id": "p"})"),
       "/objects/1/components/0/fields/onFire/0/note: unknown field of persistent call"},  // no call: no method check
      {obj(R"({"type": "Probe", "fields": {"item": {"address": "nowhere"}}})"),
       "/objects/1/components/0/fields/item: address \"nowhere\": no location \"nowhere\" in the catalog"},
      {obj(R"({"type": "Probe", "fields": {"item": {"address": "items"}}})"),
       "/objects/1/components/0/fields/item: address \"items\": the document of items holds 2 entries; name one as "
       "\"items#name\""},
      {obj(R"({"type": "Item"})"), "/objects/1/components/0/type: \"Item\" is not a component type"},
      {R"({"assets": [{"type": "Item", "name": "I"}], "objects": [{"name": "A", "components": [{"type": "Item"}]}]})",
       "/objects/0/components/0/type: \"Item\" is not a component type"},  // found before as an asset type
      {obj(R"({"type": "Probe", "colour": 1})"), "/objects/1/components/0: unknown key \"colour\""},
      {obj(R"({"type": "Probe", "fieldz": {}})"), "/objects/1/components/0: unknown key \"fieldz\""},
      {obj(R"({"type": "Probe"}, {"type": "Prism", "fields": {"amount": 2}})"),
       "/objects/1/components/1/fields/amount: unknown field of Prism"},
      {obj(R"({"id": "p", "fields": {}})"), "/objects/1/components/0/type: missing"},
      {obj(R"({"type": "Probe", "id": 7})"), "/objects/1/components/0/id: expected string, got int"},
      {obj(R"({"fields": {}, "type": "Probe", "enabled": 2})"), "/objects/1/components/0/enabled: expected bool, got int"},
      {R"({"objects": [{"name": 5}]})", "/objects/0/name: expected string, got int"},
      {R"({"assets": [{"type": "Item", "name": "I"}, {"type": "Item", "name": "J", "fields": {"price": "x"}}]})",
       "/assets/1/fields/price: expected int, got string"},
      {R"({"objects": [{"name": "A"}, {"name": "B", "rect": {"sizeDelta": 3}}]})",
       "/objects/1/rect/sizeDelta: expected Vector2, got int"},
      {R"({"objects": [{"children": [], "name": "A", "active": 3}]})", "/objects/0/active: expected bool, got int"},
      {R"({"objects": [{"name": "A", "tag": "Player"}]})", "/objects/0/tag: unknown tag \"Player\""},
      {R"({"objects": [{"name": "A", "positoin": [1, 2, 3]}]})", "/objects/0: unknown key \"positoin\""},
      {R"({"objects": [{"name": "A", "layer": "Water2"}]})", "/objects/0/layer: unknown layer \"Water2\""},
      {R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "id": "x"}]})",
       "/objects/1/id: local id \"x\" is empty or used twice"},
      {R"({"objects": [{"name": "A", "children": [{}, {"components": [{"type": "Probe", "fields": {"flag": 3}}]}]}]})",
       "/objects/0/children/1/components/0/fields/flag: expected bool, got int"},
      {R"({"tags": ["Extra"], "objects": []})", "/tags: only the scene file holds tags, layers and sorting layers"},
      {R"({"objects": [{"name": "A"}], "extra": 1})", "unknown key \"extra\""},
      {R"({"objects": [{"name": "A", "components": [{"type": "Probe"}])",
       "parse error at line 1, column 61: unexpected end of input; expected '}'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The same path is overwritten for each case, so a load has to read the file afresh and not
    // keep anything from the previous attempt.
    folder.Write("levels/a.json", c.text);
    const size_t objectsBefore = scene().objectCount();
    const size_t assetsBefore = content().assets().size();
    const size_t tagsBefore = engine().settings().tags.size();
    log.Clear();
    EXPECT_FALSE(content().LoadObjects("levels/a.json"));
    // Stops the test unless there is exactly one error, as the next check reads lines()[0]. That
    // check also requires the error to be the first line logged.
    ASSERT_EQ(log.ErrorCount(), 1) << log.Dump();
    EXPECT_EQ(log.lines()[0].text, Shown("levels/a.json") + ": " + c.error);
    EXPECT_EQ(scene().objectCount(), objectsBefore);
    EXPECT_EQ(content().assets().size(), assetsBefore);
    EXPECT_EQ(engine().settings().tags.size(), tagsBefore);
    EXPECT_EQ(scene().Find("Fine"), nullptr);
  }
  EXPECT_TRUE(Probe::order.empty());  // nothing of a rejected document ever woke
}

// A short name shared by two types finds neither, from the entry after the second one registered.
TEST_F(ContentDocumentTest, ATypeRegisteredWhileADocumentBuildsCountsForItsLaterEntries) {
  // The same type name stands in two neighbouring entries. The first resolves and registers the
  // rival while being built; the second must then fail, so a result remembered from the first
  // entry may not outlive a change in the registry.
  folder.Write("levels/twins.json", R"({"objects": [{"name": "A", "components": [{"type": "Twin"}, {"type": "Twin"}]}]})");
  EXPECT_FALSE(content().LoadObjects("levels/twins.json"));
  EXPECT_EQ(log.CountContaining(Shown("levels/twins.json") +
                                ": /objects/0/components/1/type: unknown component type \"Twin\""),
            1)
      << log.Dump();
}

TEST_F(ContentDocumentTest, AnErrorLineQuotesAShortExcerptOfHugeBadText) {
  WriteLibrary(folder);
  // 1 << 20 is 1,048,576 characters, so any message that quoted the bad text in full would far
  // exceed the limit of 700 checked below.
  const std::string huge(1 << 20, 'q');
  auto obj = [](const std::string& components) {
    return R"({"objects": [{"name": "A", "components": [)" + components + "]}]}";
  };
  const std::string files[] = {
      obj(R"({"type": ")" + huge + R"("})"),                                        // unknown type
      obj(R"({"type": "Probe", ")" + huge + R"(": 1})"),                            // unknown key
      obj(R"({"type": "Probe", "fields": {")" + huge + R"(": 1}})"),                // unknown field
      obj(R"({"type": "Probe", "fields": {"target": {"ref": ")" + huge + R"("}}})"),  // unknown id
      obj(R"({"type": "Probe", "fields": {"item": {"address": ")" + huge + R"("}}})"),
      R"({"objects": [{"name": "A", "tag": ")" + huge + R"("}]})",
      R"({"objects": [{"name": "A", "layer": ")" + huge + R"("}]})",
      R"({"objects": [{"name": "A", "active": )" + huge + "}]}",                     // a bad literal
  };
  for (const std::string& text : files) {
    folder.Write("levels/a.json", text);
    log.Clear();
    EXPECT_FALSE(content().LoadObjects("levels/a.json"));
    ASSERT_GE(log.ErrorCount(), 1);
    // The limit applies to each logged line, not only to errors. The failure output is cut to 200
    // characters so that a failing run does not print the huge text itself.
    for (const LogLine& line : log.lines()) EXPECT_LT(line.text.size(), 700u) << line.text.substr(0, 200);
  }
}

TEST_F(ContentDocumentTest, ABrokenSceneLeavesTheRegistriesAlone) {
  // The tag is valid and comes before the fault. It must still be missing afterwards, which holds
  // only if the registries are filled once the whole document has been accepted.
  folder.Write("scene.json", R"({"tags": ["Item"], "objects": [{"name": "A", "layer": 40}]})");
  EXPECT_FALSE(content().LoadScene());
  EXPECT_EQ(log.CountContaining(Shown("scene.json") + ": /objects/0/layer: layer 40 is not 0 to 31"), 1);
  EXPECT_FALSE(engine().settings().HasTag("Item"));
  EXPECT_FALSE(content().LoadScene("missing.json"));
  // A path that climbs out with ".." is refused by its form, with a log line of its own, as
  // distinct from a file that is merely missing.
  EXPECT_FALSE(content().LoadScene("../scene.json"));
  EXPECT_EQ(log.CountContaining("Refused content file path \"../scene.json\""), 1);
}

// More field records than the heap blocks of a build hold, so that most wait in the large slabs:
// each is set on its own component, references and all.
TEST_F(ContentDocumentTest, ALongDocumentSetsEveryFieldRecord) {
  // Each object carries two components with fields, which makes 80,000 field records in one
  // document.
  constexpr int kObjects = 40000;
  std::string text = "{\"objects\": [";
  // The values depend on i so that a record set on the wrong component shows up. Object 99, for
  // example, gets amount 99, a target of o49 and 99 % 97 = 2 sides; object 0 targets itself.
  for (int i = 0; i < kObjects; ++i) {
    const std::string n = std::to_string(i);
    text += (i ? ",{\"id\": \"o" : "{\"id\": \"o") + n + "\", \"name\": \"O" + n +
            "\", \"components\": [{\"type\": \"Probe\", \"fields\": {\"amount\": " + n +
            ", \"target\": {\"ref\": \"o" + std::to_string(i / 2) + "\"}}}, {\"type\": \"Prism\", \"fields\": {\"sides\": " +
            std::to_string(i % 97) + "}}]}";
  }
  text += "]}";
  folder.Write("long.json", text);
  std::vector<SceneObject*> roots;
  ASSERT_TRUE(content().LoadObjects("long.json", nullptr, &roots)) << log.Dump();
  ASSERT_EQ(roots.size(), size_t(kObjects));
  int wrong = 0;
  for (int i = 0; i < kObjects; ++i) {
    const Probe* probe = roots[size_t(i)]->GetComponent<Probe>();
    const Prism* prism = roots[size_t(i)]->GetComponent<Prism>();
    // The null checks come first in the chain, so a missing component counts as wrong and is not
    // dereferenced. Mismatches are summed to give one failure line instead of thousands.
    wrong += !probe || !prism || probe->amount != i || probe->target.get() != roots[size_t(i / 2)] || prism->sides != i % 97;
  }
  EXPECT_EQ(wrong, 0);
}

// With a parent given, the roots become its children in document order. The inactive one keeps its
// place, and its active flag doesn't affect the sibling after it.
TEST_F(ContentDocumentTest, ObjectsLoadUnderAParentInOrder) {
  folder.Write("room.json", R"({"objects": [{"name": "One"}, {"name": "Two", "active": false}, {"name": "Three"}]})");
  SceneObject* holder = Create("Holder");
  std::vector<SceneObject*> roots;
  ASSERT_TRUE(content().LoadObjects("room.json", holder, &roots));
  ASSERT_EQ(holder->transform().childCount(), 3);
  EXPECT_EQ(holder->transform().GetChild(2)->gameObject().name(), "Three");
  EXPECT_FALSE(roots[1]->activeSelf());
  EXPECT_TRUE(roots[2]->activeInHierarchy());
}

}  // namespace
}  // namespace engine::content_test
