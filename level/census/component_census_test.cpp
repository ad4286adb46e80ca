/*
 * Checks the census against the engine's own full search of a tree. Each parameterised case builds
 * the same room, applies one change from the table, and then takes each object of the scene as the
 * root of a search, so both the components found and their order must agree with
 * GetComponentsInChildren. The number of live entries is compared with the scene's markers at the
 * end. Changes reach their objects by child index, so they depend on the order in which BuildRoom
 * creates things.
 */
#include "level/census/component_census.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/registration.h"
#include "engine/testing/engine_fixture.h"
#include "level/level_test_fixture.h"

namespace {

class Marker : public engine::Component {
  ENGINE_TYPE(Marker, engine::Component)

 private:
  // Made and ended with the component, so listing needs no call from elsewhere. Subclasses inherit
  // the member and are listed in the Marker census too.
  census::ComponentCensus<Marker>::Entry census_{this};
};
ENGINE_REGISTER_TYPE(Marker) {}

class SpecialMarker : public Marker {
  ENGINE_TYPE(SpecialMarker, Marker)
};
ENGINE_REGISTER_TYPE(SpecialMarker) {}

class Plain : public engine::Component {
  ENGINE_TYPE(Plain, engine::Component)
};
ENGINE_REGISTER_TYPE(Plain) {}

using Census = census::ComponentCensus<Marker>;

class ComponentCensusTest : public engine::testing::EngineFixture {
 public:
  using EngineFixture::Create;
  using EngineFixture::Step;

  // A room: a root with a wide row of plain objects, a few marked among them, and a nested
  // branch with markers on several levels, one object holding two with a plain one between.
  engine::SceneObject* BuildRoom() {
    // Row becomes child 0 of the room and Branch child 1; the changes below rely on these places.
    engine::SceneObject* room = Create("Room");
    engine::SceneObject* row = Create("Row", room);
    for (int i = 0; i < 40; ++i) {
      engine::SceneObject* o = Create("Item" + std::to_string(i), row);
      o->AddComponent<Plain>();
      // Marks items 5, 18 and 31 of the forty, leaving long unmarked stretches that the census
      // search has to skip.
      if (i % 13 == 5) o->AddComponent<Marker>();
    }
    engine::SceneObject* branch = Create("Branch", room);
    engine::SceneObject* shelf = Create("Shelf", branch);
    shelf->AddComponent<Marker>();
    shelf->AddComponent<Plain>();
    // Found through its base class: a search for Marker must return it after the shelf's own
    // Marker, with the Plain between them left out.
    shelf->AddComponent<SpecialMarker>();
    // Box carries no marker itself, yet must count as holding one because of Deep below it. Empty,
    // made next, is the branch that must not.
    Create("Deep", Create("Box", shelf))->AddComponent<Marker>();
    Create("Empty", branch);
    return room;
  }

  engine::SceneObject* Child(engine::SceneObject* o, int index) {
    return &o->transform().GetChild(index)->gameObject();
  }

  // Every object of the scene as the root of a search: the census finds what the full search does.
  void ExpectEveryTreeAsTheFullSearch() {
    std::vector<engine::SceneObject*> all;
    scene().ForEachObject(true, [&](engine::SceneObject& o) { all.push_back(&o); });
    // One set of branches can serve the whole loop because nothing in the loop changes the tree.
    const census::Branches branches = Census::Find();
    for (engine::SceneObject* o : all) {
      SCOPED_TRACE(o->name());
      const std::vector<Marker*> expected = o->GetComponentsInChildren<Marker>(true);
      // Comparing vectors checks order as well as content. This overload gathers the branches
      // afresh, the next one reuses the shared set.
      EXPECT_EQ(Census::InTree(*o), expected);
      EXPECT_EQ(Census::InTree(*o, branches), expected);
      EXPECT_EQ(branches.Holds(o), !expected.empty());
    }
  }

  size_t MarkersInScene() {
    size_t n = 0;
    // Each object lies under exactly one root, so adding up the roots counts no marker twice.
    for (engine::SceneObject* root : scene().roots()) n += root->GetComponentsInChildren<Marker>(true).size();
    return n;
  }
};

struct Change {
  const char* what;
  std::function<void(ComponentCensusTest&, engine::SceneObject* room)> apply;
};

// GoogleTest finds this by overload and prints the case's words instead of its raw bytes.
void PrintTo(const Change& c, std::ostream* os) { *os << c.what; }

class ComponentCensusChangeTest : public ComponentCensusTest, public ::testing::WithParamInterface<Change> {};

const Change kChanges[] = {
    {"none", [](ComponentCensusTest&, engine::SceneObject*) {}},
    {"inactive objects and parents",
     [](ComponentCensusTest& f, engine::SceneObject* room) {
       f.Child(room, 1)->SetActive(false);
       f.Child(f.Child(room, 0), 5)->SetActive(false);
     }},
    {"siblings reordered",
     [](ComponentCensusTest& f, engine::SceneObject* room) {
       f.Child(room, 1)->transform().SetAsFirstSibling();
       // Row is child 1 now that Branch has moved to the front. Item18 goes before Item5, so the
       // row's markers must come out as 18, 5, 31.
       f.Child(f.Child(room, 1), 18)->transform().SetSiblingIndex(2);
     }},
    {"a marked object moved out and another moved in",
     [](ComponentCensusTest& f, engine::SceneObject* room) {
       engine::SceneObject* outside = f.Create("Outside");
       outside->AddComponent<SpecialMarker>();
       f.Child(f.Child(room, 0), 5)->transform().SetParent(&outside->transform());
       f.Create("Inner", outside)->AddComponent<Marker>();
       // The new parent is Empty, which held no marker before; it and its ancestors must now be
       // found as holding Item5, Inner and Outside's own marker.
       outside->transform().SetParent(&f.Child(f.Child(room, 1), 1)->transform());
     }},
    {"markers destroyed at once, oldest first",
     [](ComponentCensusTest& f, engine::SceneObject* room) {
       // Item5's marker was the first made in the room, so its end moves another entry into the
       // freed slot. Destroying Shelf next removes several markers together and would show a
       // wrongly updated slot.
       engine::DestroyImmediate(f.Child(f.Child(room, 0), 5)->GetComponent<Marker>());
       engine::DestroyImmediate(f.Child(f.Child(room, 1), 0));
     }},
    {"a marked object destroyed at the end of the frame, before and after",
     [](ComponentCensusTest& f, engine::SceneObject* room) {
       engine::Destroy(f.Child(f.Child(room, 0), 18));
       // Compares while the destruction is still pending; the test body compares again after the
       // step has carried it out.
       f.ExpectEveryTreeAsTheFullSearch();
       f.Step();
     }},
    {"a copy of the room and a marker added to the copy's row",
     [](ComponentCensusTest& f, engine::SceneObject* room) {
       // Entries cannot be copied, so the copy's markers must have been listed by entries of their
       // own.
       engine::SceneObject* copy = engine::Instantiate(*room);
       f.Child(f.Child(copy, 0), 0)->AddComponent<Marker>();
     }},
    {"the room destroyed", [](ComponentCensusTest&, engine::SceneObject* room) { engine::DestroyImmediate(room); }},
};

TEST_P(ComponentCensusChangeTest, FindsWhatTheFullSearchFinds) {
  engine::SceneObject* room = BuildRoom();
  GetParam().apply(*this, room);
  ExpectEveryTreeAsTheFullSearch();
  // Find drops duplicate objects, so a marker listed twice would pass the searches and show up
  // only in this count.
  EXPECT_EQ(Census::count(), MarkersInScene());
}

INSTANTIATE_TEST_SUITE_P(Changes, ComponentCensusChangeTest, ::testing::ValuesIn(kChanges),
                         [](const ::testing::TestParamInfo<Change>& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, while the case texts contain spaces and commas.
                           return level_testing::CaseName(info.param.what);
                         });

// With no entries the root itself is not held, so InTree returns an empty list without walking
// anything.
TEST_F(ComponentCensusTest, WithNoMarkerAnywhereNothingIsHeld) {
  engine::SceneObject* room = Create("Room");
  Create("A", room)->AddComponent<Plain>();
  EXPECT_TRUE(Census::Find().empty());
  EXPECT_TRUE(Census::InTree(*room).empty());
}

}  // namespace
