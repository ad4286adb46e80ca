/*
 * Spreads rotation through touching gears and keeps each gear's state in step with its contacts.
 * Trigger contacts fill `neighbours` and the counts `innerA` and `outerA`; a gear that turns then
 * hands its drive to placed neighbours, which hand it on by recursion. Each driven gear remembers
 * one driver in `rotationGiver`, and the chain is undone along that same link. ChekStats, which
 * the board repeats after moves, settles `isRotating` from the driver and the counts, and
 * SwitchRotStat then shows the matching picture.
 */
#include "puzzles/placement/kv_cog_gear.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "level/minigame/minigame_helpers.h"
#include "presentation/kv_waver.h"
#include "puzzles/placement/kv_cog_gear_controller.h"

void KvCogGear::Start() { InitialStep(); }

void KvCogGear::NewStart() { InitialStep(); }

void KvCogGear::InitialStep() {
  if (alwaysRotates) isRotating = true;
  if (engine::SceneObject* giver = rotationGiver.get()) {
    rotationGiverScript = giver->GetComponent<KvCogGear>();
    // Opposite sense: a driver at 3 gives this gear -3. The angle is copied, so a later change of
    // the driver's does not reach this gear by itself.
    SetAddAngle(-(rotationGiverScript ? rotationGiverScript->AddAngle() : 0.0f));
    isRotating = true;
  }
}

// Since SetAddAngle does nothing without a waver, such a gear passes 0 on, and the gears it drives
// count as rotating with no spin.
float KvCogGear::AddAngle() const { return waver ? waver->addAngle : 0.0f; }

void KvCogGear::SetAddAngle(float degrees) {
  if (KVWaver* w = waver.get()) w->addAngle = degrees;
}

bool KvCogGear::IsPartOfThis(const engine::SceneObject* o) const { return MinigameHelpers::IsAtOrBelow(o, &gameObject()); }

bool KvCogGear::IsPlacedCoreWhileMoving(const engine::SceneObject* o) const {
  if (!o || IsPartOfThis(o) || o->name() != kCoreName || !isMoving) return false;
  const engine::Transform* parent = o->transform().parent();
  const KvCogGear* owner = parent ? parent->gameObject().GetComponent<KvCogGear>() : nullptr;
  return owner && owner->isPlaced;
}

// ---- contacts ----

void KvCogGear::OnTriggerEnter2D(engine::Collider2D& col) {
  engine::SceneObject* obj = &col.gameObject();
  if (IsPlacedCoreWhileMoving(obj)) ++innerA;
  // A core has no body on its own object, so its contact ends here; only teeth contacts go on to
  // `outerA` and `neighbours`.
  if (IsPartOfThis(obj) || !obj->GetComponent<engine::Rigidbody2D>()) return;
  ++outerA;
  // Empty if the other body is no gear; the loops skip such entries, and the exit removes one by
  // comparing with null.
  neighbours.emplace_back(obj->GetComponent<KvCogGear>());
  CheckIfNeighbourRotating();
  TellNeighboursRotationObject();
  if (alwaysRotates) TellNeighboursRotationObject();
  CheckIfNeighbourRotating();
}

void KvCogGear::OnTriggerExit2D(engine::Collider2D& col) {
  engine::SceneObject* obj = &col.gameObject();
  // One core fewer, but not below 0, and 0 at once when no teeth touch: 2 becomes 1 with `outerA`
  // 1, and 0 with `outerA` 0.
  if (IsPlacedCoreWhileMoving(obj)) innerA = outerA != 0 && innerA - 1 >= 0 ? innerA - 1 : 0;
  if (IsPartOfThis(obj) || !obj->GetComponent<engine::Rigidbody2D>()) return;
  if (obj == rotationGiver.get()) {
    engine::Debug::Log(kGiverLeftLog);
    isRotating = false;
    ClearGiver();
  }
  --outerA;
  const KvCogGear* leaving = obj->GetComponent<KvCogGear>();
  auto it = std::find_if(neighbours.begin(), neighbours.end(), [&](const auto& n) { return n.get() == leaving; });
  if (it != neighbours.end()) neighbours.erase(it);
}

// ---- drive ----

void KvCogGear::ClearGiver() {
  rotationGiver.reset();
  rotationGiverScript.reset();
}

void KvCogGear::TakeDriveFrom(KvCogGear& other) {
  rotationGiver = &other.gameObject();
  rotationGiverScript = &other;
  SetAddAngle(-other.AddAngle());
  isRotating = true;
}

void KvCogGear::CheckIfNeighbourRotating() {
  // A copy: the checks below may change the contacts' lists.
  const std::vector<engine::Ref<KvCogGear>> near = neighbours;
  for (const auto& ref : near) {
    KvCogGear* n = ref.get();
    if (!n || !n->isRotating) continue;
    if (isPlaced && !rotationGiver && !alwaysRotates) {
      TakeDriveFrom(*n);
      // The check may drop the drive just taken, for example when the driver is being moved; the
      // call after it then does nothing.
      ChekStats();
      TellNeighboursRotationObject();
    }
    return;
  }
}

void KvCogGear::TellNeighboursRotationObject() {
  if (!isRotating) return;
  const std::vector<engine::Ref<KvCogGear>> near = neighbours;
  for (const auto& ref : near) {
    KvCogGear* n = ref.get();
    // Gears already turning are passed over, and TakeDriveFrom marks a gear before the recursion,
    // so a closed ring of gears comes to an end.
    if (!n || !n->isPlaced || n->isRotating || n->rotationGiver) continue;
    n->TakeDriveFrom(*this);
    n->TellNeighboursRotationObject();
  }
}

void KvCogGear::TellNeighboursRemoveObject() {
  const std::vector<engine::Ref<KvCogGear>> near = neighbours;
  for (const auto& ref : near) {
    KvCogGear* n = ref.get();
    if (!n || !n->isPlaced || !n->isRotating || n->rotationGiver.get() != &gameObject()) continue;
    engine::Debug::Log(n->gameObject().name() + kLostGiverLog);
    n->isRotating = false;
    n->ClearGiver();
    n->TellNeighboursRemoveObject();
  }
}

// ---- status ----

void KvCogGear::ChekStats() {
  if (innerA < 0 || outerA == 0) innerA = 0;
  // The board's CheckIfCanPlace reads this flag, so it judges by the latest status check and not
  // by the live count.
  isTouchingInner = innerA > 0;
  if (rotationGiver) {
    const KvCogGear* driver = rotationGiverScript.get();
    isRotating = driver && driver->isRotating;
    if (!driver || driver->isMoving || !driver->isRotating) {
      engine::Debug::Log(kGiverStoppedLog);
      isRotating = false;
      ClearGiver();
    }
  }
  // Comes after the driver check so that it has the last word. It would also stop a motor that
  // touches nothing, but the board's check pass skips motors.
  if (outerA <= 0 || isMoving || !isPlaced) isRotating = false;
  SwitchRotStat();
  if (isRotating && rotateWinCondition)
    if (KvCogGearController* board = mainScript.get()) board->GameWon();
}

void KvCogGear::SwitchRotStat() {
  engine::SceneObject* turning = rotationGraphic.get();
  engine::SceneObject* still = staticGraphic.get();
  if (isRotating) {
    if (turning) turning->SetActive(true);
    if (still) still->SetActive(false);
    isMoving = false;
    TellNeighboursRotationObject();
    return;
  }
  // The still picture takes over the angle at which the teeth stopped, so the swap shows no jump.
  if (still)
    if (const engine::SceneObject* teeth = MinigameHelpers::FirstChild(turning))
      still->transform().SetRotation(teeth->transform().rotation());
  if (turning) turning->SetActive(false);
  if (still) still->SetActive(true);
}

void KvCogGear::PlaceCogOnScrew(engine::SceneObject* screw) {
  MinigameHelpers::Reparent(gameObject(), screw);
  transform().SetLocalPosition({0, 0, 2});
  // Must be set before the two calls below: an unplaced gear takes no drive.
  isPlaced = true;
  if (outerA == 0) innerA = 0;
  CheckIfNeighbourRotating();
  TellNeighboursRotationObject();
}

ENGINE_REGISTER_TYPE(KvCogGear) {
  t.Field("isRotating", &KvCogGear::isRotating);
  t.Field("isPlaced", &KvCogGear::isPlaced);
  t.Field("isTouchingInner", &KvCogGear::isTouchingInner);
  t.Field("isMoving", &KvCogGear::isMoving);
  t.Field("mainScript", &KvCogGear::mainScript);
  t.Field("neverMoves", &KvCogGear::neverMoves);
  t.Field("alwaysRotates", &KvCogGear::alwaysRotates);
  t.Field("waver", &KvCogGear::waver);
  t.Field("rotationGiver", &KvCogGear::rotationGiver);
  t.Field("rotationGiverScript", &KvCogGear::rotationGiverScript);
  t.Field("rotationGraphic", &KvCogGear::rotationGraphic);
  t.Field("staticGraphic", &KvCogGear::staticGraphic);
  t.Field("rotateWinCondition", &KvCogGear::rotateWinCondition);
  t.Field("innerA", &KvCogGear::innerA);
  t.Field("outerA", &KvCogGear::outerA);
  t.Field("neighbours", &KvCogGear::neighbours);
  t.Method("CheckIfNeighbourRotating", &KvCogGear::CheckIfNeighbourRotating);
  t.Method("TellNeighboursRotationObject", &KvCogGear::TellNeighboursRotationObject);
  t.Method("TellNeighboursRemoveObject", &KvCogGear::TellNeighboursRemoveObject);
  t.Method("ChekStats", &KvCogGear::ChekStats);
  t.Method("SwitchRotStat", &KvCogGear::SwitchRotStat);
  t.Method("NewStart", &KvCogGear::NewStart);
}
