#include "puzzles/placement/kv_cog_gear_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "level/minigame/minigame_harness.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_waver.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/placement/kv_cog_gear.h"
#include "puzzles/placement/placement_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kGearMotorSpin = 3;  // degrees per frame

struct GearSpec {
  std::string name;
  engine::Vector3 at;  // local: under its screw, or under "Loose"
  bool motor = false, target = false;
  bool onBoard = true;        // its board is the object "board"
  bool touchableCore = false;  // the core on the default layer
};

// A gear as the board needs it: teeth (a trigger circle of radius 1.1) and a kinematic body on the
// gear, the core "colliderHelper" (radius 0.5, on "Ignore Raycast" so that touches never take it
// for the gear), the turning picture "Turning" whose child "Teeth" the waver spins, and the still
// picture "Still". A motor turns from the start at kGearMotorSpin per frame and cannot be picked up.
Json GearObject(const GearSpec& g) {
  Json waver{{"rotateFullCircle", true}, {"addAngle", g.motor ? kGearMotorSpin : 0}, {"playOnStart", true}, {"playOnEnable", true}};
  Json fields{{"neverMoves", g.motor},
              {"alwaysRotates", g.motor},
              {"isPlaced", g.motor},
              {"rotateWinCondition", g.target},
              {"waver", GridBoard::Ref(g.name + "waver")},
              {"rotationGraphic", GridBoard::Ref(g.name + "turning")},
              {"staticGraphic", GridBoard::Ref(g.name + "still")}};
  if (g.onBoard) fields["mainScript"] = GridBoard::Ref("board");
  Json gear{{"id", g.name},
            {"name", g.name},
            {"position", {g.at.x, g.at.y, g.at.z}},
            {"components", Json::array({{{"type", "CircleCollider2D"}, {"fields", {{"radius", 1.1}, {"isTrigger", true}}}},
                                        {{"type", "Rigidbody2D"}, {"fields", {{"bodyType", "Kinematic"}}}},
                                        {{"type", "KvCogGear"}, {"fields", fields}}})},
            {"children", Json::array({{{"name", "colliderHelper"},
                                       {"layer", g.touchableCore ? "Default" : "Ignore Raycast"},
                                       {"components", Json::array({{{"type", "CircleCollider2D"}, {"fields", {{"radius", 0.5}}}}})}},
                                      {{"id", g.name + "turning"},
                                       {"name", "Turning"},
                                       {"active", g.motor},
                                       {"children", Json::array({{{"name", "Teeth"},
                                                                  {"components", Json::array({{{"id", g.name + "waver"},
                                                                                               {"type", "KVWaver"},
                                                                                               {"fields", waver}}})}}})}},
                                      {{"id", g.name + "still"},
                                       {"name", "Still"},
                                       {"active", !g.motor},
                                       {"components", Json::array({{{"type", "SpriteRenderer"}, {"fields", {{"sortingOrder", 1}}}}})}}})}};
  return gear;
}

// Screws S0 (-4, 0) with the motor M, S1 (-2, 0) and S2 (0, 0) (meshing distance 2), and, with
// `nearScrew`, S3 (-4, 1.4), whose gear's teeth would overlap M's core. The loose gears G1, G2,
// G3 under "Loose" at (-3, -2.5), (0, -2.5), (3, -2.5); G3 is the target. The drag area "Area"
// spans (-6, -3.5) to (6, 3.5) on "Ignore Raycast". Screws lie at z 0 with their colliders off.
std::string GearBoard(bool nearScrew = false, bool canPlay = true, bool touchableCore = false) {
  std::vector<engine::Vector3> screwAt = {{-4, 0, 0}, {-2, 0, 0}, {0, 0, 0}};
  if (nearScrew) screwAt.push_back({-4, 1.4f, 0});
  Json screws = Json::array(), screwRefs = Json::array();
  for (size_t i = 0; i < screwAt.size(); ++i) {
    const std::string n = std::to_string(i);
    Json screw{{"id", "s" + n},
               {"name", "S" + n},
               {"position", {screwAt[i].x, screwAt[i].y, 0}},
               {"components", Json::array({{{"type", "CircleCollider2D"}, {"enabled", false}, {"fields", {{"radius", 0.3}}}}})}};
    if (i == 0) screw["children"] = Json::array({GearObject({"M", {0, 0, 2}, true})});
    screws.push_back(screw);
    screwRefs.push_back(GridBoard::Ref("s" + n));
  }
  Json loose = Json::array({GearObject({"G1", {-3, -2.5f, -2}, false, false, true, touchableCore}), GearObject({"G2", {0, -2.5f, -2}}),
                            GearObject({"G3", {3, -2.5f, -2}, false, true})});
  Json objects = Json::array();
  objects.push_back({{"name", "Screws"}, {"children", screws}});
  objects.push_back({{"id", "loose"}, {"name", "Loose"}, {"children", loose}});
  objects.push_back({{"id", "area"},
                     {"name", "Area"},
                     {"layer", "Ignore Raycast"},
                     {"position", {0, 0, 5}},
                     {"components", Json::array({{{"type", "BoxCollider2D"}, {"fields", {{"size", {12, 7}}}}}})}});
  objects.push_back({{"id", "board"},
                     {"name", "Board"},
                     {"components", Json::array({{{"type", "KvCogGearController"},
                                                  {"fields", {{"canPlay", canPlay},
                                                              {"gears", {GridBoard::Ref("M"), GridBoard::Ref("G1"),
                                                                         GridBoard::Ref("G2"), GridBoard::Ref("G3")}},
                                                              {"screws", screwRefs},
                                                              {"boundaries", GridBoard::Ref("area")},
                                                              {"movingSpriteOrder", 10},
                                                              {"placedSpriteOrder", 5},
                                                              {"notPlacedSpriteOrder", 2},
                                                              {"nonPlacedCogsHolder", GridBoard::Ref("loose")},
                                                              {"startGear", GridBoard::Ref("M")}}}}})}});
  return Json{{"objects", objects}}.dump();
}

const engine::Vector3 kGearScrew0{-4, 0, 0}, kGearScrew1{-2, 0, 0}, kGearScrew2{0, 0, 0}, kGearScrew3{-4, 1.4f, 0};
const engine::Vector3 kGearLoose1{-3, -2.5f, 0}, kGearLoose2{0, -2.5f, 0}, kGearLoose3{3, -2.5f, 0};

// A gear carried from `from` onto `to`: the finger rests there a few frames (the contacts of a
// fixed step settle) before it lets go.
void GearDrop(MinigameHarness& h, engine::Vector3 from, engine::Vector3 to) {
  h.PressAt(from);
  h.DragTo(to, 6);
  h.HoldFor(3);
  h.ReleaseTouch();
}

engine::Vector3 GearWhereNow(MinigameHarness& h, const char* name) {
  const engine::Vector3 p = h.scene().Find(name)->transform().position();
  return {p.x, p.y, 0};
}

// G1 onto S1 takes the motor's drive; the target G3 onto S2 takes G1's and wins. A slide onto a
// screw holds the input lock.
MINIGAME_CONTRACT(KvCogGearController, {.board = GearBoard(),
                                        .solve =
                                            [](MinigameHarness& h, KvCogGearController&) {
                                              GearDrop(h, kGearLoose1, kGearScrew1);
                                              h.RunFor(1.2);
                                              GearDrop(h, kGearLoose3, kGearScrew2);
                                            },
                                        .lock = [](MinigameHarness& h,
                                                   KvCogGearController&) { GearDrop(h, GearWhereNow(h, "G1"), kGearScrew1); },
                                        .idle = {"Teeth"}});

class GearTrainTest : public MinigameHarness {
 public:
  KvCogGearController* Board(bool nearScrew = false, bool touchableCore = false) {
    board = AuthorComponent<KvCogGearController>(GearBoard(nearScrew, true, touchableCore));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Gears");
    AddStrayPuzzle();
    Note(board->pickCog, "pick");
    Note(board->dropCog, "drop");
    Step();
    return board;
  }
  KvCogGear* Gear(const char* name) { return scene().Find(name)->GetComponent<KvCogGear>(); }
  engine::SceneObject* Part(const char* gear, const char* part) {
    return scene().Find(gear)->transform().Find(part) ? &scene().Find(gear)->transform().Find(part)->gameObject() : nullptr;
  }
  float Spin(const char* gear) { return Gear(gear)->AddAngle(); }
  float TeethAngle(const char* gear) { return MinigameHelpers::LocalZ(*scene().Find(gear)->transform().Find("Turning/Teeth")); }
  // The teeth's turn over one frame, in (-180, 180].
  float StepOfOneFrame(const char* gear) {
    const float before = TeethAngle(gear);
    Step();
    float d = std::fmod(TeethAngle(gear) - before + 540.0f, 360.0f) - 180.0f;
    return d == -180.0f ? 180.0f : d;
  }
  std::string ParentOf(const char* gear) { return scene().Find(gear)->transform().parent()->gameObject().name(); }
  // Dropped and slid, and the re-check series that followed have ended.
  void Place(engine::Vector3 from, engine::Vector3 to) {
    GearDrop(*this, from, to);
    RunFor(1.5);
  }
  bool Turning(const char* gear) {
    const bool shown = Part(gear, "Turning")->activeSelf();
    EXPECT_NE(shown, Part(gear, "Still")->activeSelf()) << gear;
    return Gear(gear)->isRotating && shown;
  }

  KvCogGearController* board = nullptr;
};

TEST_F(GearTrainTest, MeshingGearsOnScrewsSpreadTheDriveWithAlternatingSpins) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  EXPECT_TRUE(Turning("M"));
  EXPECT_EQ(StepOfOneFrame("M"), kGearMotorSpin);

  GearDrop(*this, kGearLoose1, kGearScrew1);
  EXPECT_TRUE(InputLocked());  // it slides onto the screw
  RunFor(KvCogGearController::kSlideTime + 0.05);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(ParentOf("G1"), "S1");
  EXPECT_EQ(scene().Find("G1")->transform().localPosition(), engine::Vector3(0, 0, 2));
  EXPECT_TRUE(Gear("G1")->isPlaced);
  EXPECT_EQ(Part("G1", "Still")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 5);
  RunFor(1.2);
  EXPECT_TRUE(Turning("G1"));
  EXPECT_EQ(Spin("G1"), -kGearMotorSpin);
  EXPECT_EQ(Gear("G1")->rotationGiverScript.get(), Gear("M"));
  EXPECT_EQ(StepOfOneFrame("G1"), -kGearMotorSpin);  // the waver's step in every frame

  Place(kGearLoose2, kGearScrew2);
  EXPECT_TRUE(Turning("G2"));
  EXPECT_EQ(Spin("G2"), kGearMotorSpin);
  EXPECT_EQ(StepOfOneFrame("G2"), kGearMotorSpin);
  EXPECT_EQ(StepOfOneFrame("G1"), -kGearMotorSpin);
  EXPECT_EQ(StepOfOneFrame("M"), kGearMotorSpin);
  EXPECT_FALSE(Gear("G3")->isRotating);
  EXPECT_THAT(journal, ElementsAre("pick", "drop", "pick", "drop"));
  EXPECT_EQ(Count("complete Gears"), 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(GearTrainTest, PickingUpTheMiddleGearStopsTheGearsDownstreamWhileTheMotorTurnsOn) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Place(kGearLoose1, kGearScrew1);
  Place(kGearLoose2, kGearScrew2);
  log.Clear();
  PressAt(kGearScrew1);
  EXPECT_EQ(log.Count("G2 je ostao bez givera krzo Neighbours remove"), 1);
  EXPECT_FALSE(Gear("G2")->isRotating);
  EXPECT_FALSE(Gear("G2")->rotationGiver);
  EXPECT_TRUE(Gear("G1")->isMoving);
  EXPECT_EQ(ParentOf("G1"), "Loose");
  EXPECT_EQ(Part("G1", "Still")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 10);
  DragTo({-3, 2.5f, 0}, 6);
  EXPECT_EQ(scene().Find("G1")->transform().position(), engine::Vector3(-3, 2.5f, KvCogGearController::kDragZ));
  HoldFor(60);  // the re-check series switch the pictures
  EXPECT_FALSE(Turning("G1"));
  EXPECT_FALSE(Turning("G2"));
  EXPECT_TRUE(Turning("M"));
  ReleaseTouch();  // off the screws: put down where it is
  EXPECT_FALSE(Gear("G1")->isPlaced);
  EXPECT_FALSE(Gear("G1")->isMoving);
  EXPECT_EQ(scene().Find("G1")->transform().localPosition(), engine::Vector3(-3, 2.5f, KvCogGearController::kLooseZ));
  EXPECT_EQ(Part("G1", "Still")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 2);
  RunFor(1.2);
  EXPECT_FALSE(Turning("G2"));

  Place({-3, 2.5f, 0}, kGearScrew1);  // back in the middle: the chain turns again
  EXPECT_TRUE(Turning("G1"));
  EXPECT_TRUE(Turning("G2"));
  EXPECT_EQ(Spin("G2"), kGearMotorSpin);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 5);
}

TEST_F(GearTrainTest, AGearOnAnOccupiedScrewSlidesBackAndNoTouchComesMeanwhile) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Place(kGearLoose1, kGearScrew1);
  journal.clear();
  GearDrop(*this, kGearLoose2, kGearScrew1);
  EXPECT_TRUE(Gear("G2")->isTouchingInner);  // over G1's core
  RunFor(KvCogGearController::kSlideTime + 0.05);
  EXPECT_TRUE(InputLocked());  // the slide back holds the lock
  EXPECT_TRUE(Gear("G2")->isMoving);
  PressAt(kGearLoose3);  // during the slide back: nobody hears it
  DragTo(kGearScrew2, 4);
  ReleaseTouch();
  EXPECT_EQ(stray->presses, 3);
  EXPECT_EQ(ParentOf("G3"), "Loose");
  RunFor(KvCogGearController::kSlideTime);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(scene().Find("G2")->transform().position(), engine::Vector3(0, -2.5f, -2));
  EXPECT_FALSE(Gear("G2")->isPlaced);
  EXPECT_FALSE(Gear("G2")->isMoving);
  EXPECT_EQ(Part("G2", "Still")->GetComponent<engine::SpriteRenderer>()->sortingOrder, 1);
  EXPECT_EQ(ParentOf("G1"), "S1");
  EXPECT_THAT(journal, ElementsAre("pick"));  // no drop
  RunFor(1.2);
  EXPECT_EQ(Gear("G2")->innerA, 0);
  EXPECT_FALSE(Gear("G2")->isTouchingInner);

  // A gear taken from a screw and sent back returns onto that screw and takes drive again.
  GearDrop(*this, kGearScrew1, kGearScrew0);
  RunFor(2 * KvCogGearController::kSlideTime + 0.1);
  EXPECT_EQ(ParentOf("G1"), "S1");
  EXPECT_TRUE(Gear("G1")->isPlaced);
  RunFor(1.2);
  EXPECT_TRUE(Turning("G1"));
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(GearTrainTest, AGearOverlappingAPlacedCoreSlidesBackFromAFreeScrew) {
  ASSERT_NE(Board(true), nullptr);
  TapEmpty();
  PressAt(kGearLoose2);
  DragTo(kGearScrew3, 6);
  HoldFor(3);
  // Its teeth lie over M's core, and both its teeth and its own core touch M's teeth: the core's
  // contact reaches the gear through its body.
  EXPECT_EQ(Gear("G2")->innerA, 1);
  EXPECT_EQ(Gear("G2")->outerA, 2);
  EXPECT_EQ(Gear("G2")->neighbours.size(), 2u);
  ReleaseTouch();
  RunFor(2 * KvCogGearController::kSlideTime + 0.1);
  EXPECT_EQ(scene().Find("G2")->transform().position(), engine::Vector3(0, -2.5f, -2));
  EXPECT_EQ(ParentOf("G2"), "Loose");
  EXPECT_EQ(scene().Find("S3")->transform().childCount(), 0);
  RunFor(1.2);
  EXPECT_EQ(Gear("G2")->outerA, 0);  // no gear touched any more: the count falls back
  EXPECT_EQ(Gear("G2")->innerA, 0);
  EXPECT_FALSE(Gear("G2")->isTouchingInner);
  EXPECT_FALSE(Gear("M")->isMoving);
  EXPECT_TRUE(Turning("M"));  // a motor never stops
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(GearTrainTest, TheTargetGearTurningFinishesExactlyOnce) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Place(kGearLoose1, kGearScrew1);
  GearDrop(*this, kGearLoose3, kGearScrew2);
  RunFor(3);  // every re-check series finds the target turning
  EXPECT_TRUE(Turning("G3"));
  EXPECT_EQ(Count("complete Gears"), 1);
  EXPECT_FALSE(board->canClick);
  TapAt(kGearScrew2);  // won: no gear is picked up
  EXPECT_EQ(ParentOf("G3"), "S2");
  RunFor(1.2);
  EXPECT_EQ(Count("complete Gears"), 1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(GearTrainTest, TheMotorCannotBeTakenAndTheDragStopsAtTheEdgeOfTheArea) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt(kGearScrew0);
  EXPECT_EQ(board->activeGearIndex, -1);
  EXPECT_FALSE(board->isHolding);
  EXPECT_EQ(ParentOf("M"), "S0");
  EXPECT_THAT(journal, IsEmpty());

  PressAt(kGearLoose3);
  DragTo({5.5f, -2.5f, 0}, 4);
  DragTo({7, 3.75f, 0}, 4);  // out of the area: the gear stays at its last point inside
  const engine::Vector3 last = scene().Find("G3")->transform().position();
  EXPECT_LT(last.x, 6);
  EXPECT_LT(last.y, 3.5f);
  ReleaseTouch();  // off the screws, where it stands
  EXPECT_EQ(scene().Find("G3")->transform().position(), engine::Vector3(last.x, last.y, KvCogGearController::kLooseZ));
  EXPECT_FALSE(Gear("G3")->isPlaced);
  EXPECT_EQ(board->activeDropSpot, -1);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

TEST_F(GearTrainTest, ACoreThatTouchesCanHitTakesThePressesOnTheMiddleOfItsGear) {
  ASSERT_NE(Board(false, true), nullptr);
  TapEmpty();
  // Same z as the teeth, made after them: the core wins the point query and is no gear.
  PressAt(kGearLoose1);
  EXPECT_FALSE(board->isHolding);
  ReleaseTouch();
  PressAt(kGearLoose1 + engine::Vector3(0.8f, 0, 0));  // on the ring of teeth outside the core
  EXPECT_TRUE(board->isHolding);
  DragTo({-3, 2.5f, 0}, 3);
  ReleaseTouch();
  // On "Ignore Raycast" (G2's) the core never takes a touch.
  PressAt(kGearLoose2);
  EXPECT_TRUE(board->isHolding);
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

// ---- the gear alone ----

// A lone loose gear with no board.
std::string GearAlone() {
  return Json{{"objects", Json::array({GearObject({"G", {2, -2, 0}, false, false, false})})}}.dump();
}

MINIGAME_CONTRACT(KvCogGear, {.board = GearAlone()});

TEST_F(GearTrainTest, AnAuthoredDriverDrivesFromTheStartWithTheOppositeSpin) {
  ASSERT_NE(Board(), nullptr);
  KvCogGear* g2 = Gear("G2");
  g2->rotationGiver = scene().Find("M");
  WireCall(*g2, "NewStart");
  EXPECT_TRUE(g2->isRotating);
  EXPECT_EQ(g2->rotationGiverScript.get(), Gear("M"));
  EXPECT_EQ(Spin("G2"), -kGearMotorSpin);
  RunFor(1.2);  // not placed and touching nothing: the status checks stop it, its driver stays
  EXPECT_FALSE(g2->isRotating);
  EXPECT_EQ(g2->rotationGiver.get(), scene().Find("M"));
  EXPECT_FALSE(Turning("G2"));
  TapEmpty();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 1);
}

}  // namespace
}  // namespace minigame_testing
