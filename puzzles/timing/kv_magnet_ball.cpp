/*
 * Pulls a ball towards tapped magnets and lets its trigger contacts decide the outcome. A tap
 * replaces the running pull with a new `Move`, which writes the ball's position until it arrives
 * or a contact stops it. `activeMagnet` outlives the arrival, so a magnet the ball rests on
 * ignores further taps until another is chosen or the pull is reset.
 */
#include "puzzles/timing/kv_magnet_ball.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/legacy_animation.h"
#include "level/minigame/minigame_helpers.h"

void KvMagnetBall::Start() { spawnLocation = transform().localPosition(); }

void KvMagnetBall::MiniGameSkipped(std::string miniGameId) { MiniGameInputController::MiniGameSkipped(miniGameId); }

// ---- magnets ----

void KvMagnetBall::Pressed(engine::Vector3 position, engine::RaycastHit2D hitObject) {
  MiniGameInputController::Pressed(position, hitObject);
  engine::SceneObject* hit = hitObject.gameObject.get();
  if (!canClick || !canPlay || !hitObject.collider || !hit) return;
  if (hit == activeMagnet.get() || !MinigameHelpers::IsAtOrBelow(hit, magnetParentObject.get())) return;
  StopAllRoutines();
  // Assigned after the stop, because stopping routines may clear it through `ClearBusyLatches`.
  activeMagnet = hit;
  magnetClick.InvokeEvents();
  if (engine::LegacyAnimation* animation = hit->GetComponent<engine::LegacyAnimation>()) animation->Play();
  // Fired even when the ball was at rest; stop before start leaves listeners in the moving state
  // after a redirect too.
  stoppedMoving.InvokeEvents();
  startedMoving.InvokeEvents();
  movement_ = StartRoutine(Move(hit));
}

engine::Routine KvMagnetBall::Move(engine::Ref<engine::SceneObject> magnet) {
  const engine::Vector3 from = transform().position();
  const engine::Vector3 target = magnet ? magnet->transform().position() : from;
  const float distance = engine::Vector2::Distance(from.xy(), target.xy());
  // The duration is fixed at the start: 3 units at speed 2 take 1.5 s, so a magnet that moves away
  // changes the ball's speed and not its arrival time.
  engine::Routine move = MinigameHelpers::Blend(MinigameHelpers::TravelTime(distance, moveSpeed), [this, magnet, from](float t) {
    // Towards where the magnet is now: it arrives on time even if the magnet moves.
    const engine::Vector3 to = magnet ? magnet->transform().position() : from;
    // The last step takes the target itself, free of interpolation rounding. If the magnet
    // reference turns null, `to` equals `from` and the ball returns to where this pull began.
    const engine::Vector2 p = t >= 1 ? to.xy() : engine::Vector2::Lerp(from.xy(), to.xy(), t);
    transform().SetPosition({p.x, p.y, from.z});
  });
  co_await move;
}

// ---- contacts ----

void KvMagnetBall::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::Debug::Log(kTriggerLog);
  engine::SceneObject* o = &other.gameObject();
  if (labyrinth && o == &labyrinth->gameObject()) {
    hitEdge.InvokeEvents();
    stoppedMoving.InvokeEvents();
    // Without this the pull would overwrite the respawn position on its next frame.
    StopRoutine(movement_);
    transform().SetLocalPosition(spawnLocation);
    activeMagnet = nullptr;
  }
  if (o == finishPoint.get()) {
    // The ball stays where it met the finish instead of travelling on to the magnet.
    StopAllRoutines();
    Win();
  }
  if (MinigameHelpers::IsAtOrBelow(o, checkPointsParentObject.get())) {
    // The checkpoint's place in the ball's parent's space (where the ball's local position lives).
    const engine::Vector3 world = o->transform().position();
    const engine::Transform* parent = transform().parent();
    spawnLocation = parent ? parent->InverseTransformPoint(world) : world;
  }
}

void KvMagnetBall::Win() {
  canPlay = false;
  // Setting `CanPlay` to true after a win does not bring taps back, since `Pressed` also needs
  // this flag.
  canClick = false;
  FinishSolved(&completed);
}

ENGINE_REGISTER_TYPE(KvMagnetBall) {
  t.Field("canPlay", &KvMagnetBall::canPlay);
  t.Field("checkPointsParentObject", &KvMagnetBall::checkPointsParentObject);
  t.Field("finishPoint", &KvMagnetBall::finishPoint);
  t.Field("labyrinth", &KvMagnetBall::labyrinth);
  t.Field("magnetParentObject", &KvMagnetBall::magnetParentObject);
  t.Field("moveSpeed", &KvMagnetBall::moveSpeed);
  t.Field("completed", &KvMagnetBall::completed);
  t.Field("startedMoving", &KvMagnetBall::startedMoving);
  t.Field("stoppedMoving", &KvMagnetBall::stoppedMoving);
  t.Field("hitEdge", &KvMagnetBall::hitEdge);
  t.Field("magnetClick", &KvMagnetBall::magnetClick);
  t.Field("spawnLocation", &KvMagnetBall::spawnLocation);
  t.Field("activeMagnet", &KvMagnetBall::activeMagnet);
  t.Field("canClick", &KvMagnetBall::canClick);
  t.Property("CanPlay", &KvMagnetBall::CanPlay, &KvMagnetBall::SetCanPlay);
}
