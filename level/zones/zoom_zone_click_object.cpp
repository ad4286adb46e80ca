/*
 * Opens and closes a zoom zone by scaling and moving its first child over several frames. A tap
 * hands the zone id and the tapped position to the zoom zone controller. Open and Close check the
 * controller's moving flag, set it, update its list of zones and start OpenMinigame or
 * CloseMinigame. The zones share that flag, so both animations have to clear it when they end,
 * also when there is no content; otherwise later Open and Close calls would be ignored.
 */
#include "level/zones/zoom_zone_click_object.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/core/scene_object.h"
#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "guidance/hint_hand_controller.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/interactable_object_events.h"
#include "level/zones/skip_adding_zoom_zone_material.h"
#include "level/zones/zoom_zone_controller.h"
#include "presentation/sound_manager.h"

namespace {
constexpr const char* kCloseButtonMarker = "xPosition";
// Screens taller than this share of their width show zones at three quarters of full size.
constexpr float kTallScreen = 0.74f;
}  // namespace

engine::SceneObject* ZoomZoneClickObject::Content() const {
  const engine::Transform& t = transform();
  return t.childCount() > 0 ? &t.GetChild(0)->gameObject() : nullptr;
}

float ZoomZoneClickObject::FullScale() {
  const float w = float(engine::Screen::width());
  const float h = float(engine::Screen::height());
  // A 1080 by 1920 screen has a ratio of 1.78 and gets 0.75; 1920 by 1080 has 0.56 and gets 1. The
  // width test comes first to avoid dividing by zero.
  return w > 0 && h / w > kTallScreen ? 0.75f : 1.0f;
}

void ZoomZoneClickObject::Start() {
  if (engine::SceneObject* content = Content()) {
    // Centres the content on this object first, so the world position stored next is that of the
    // zone object.
    content->transform().SetLocalPosition(engine::Vector3::zero());
    startPos = content->transform().position();
  }
  if (const ZoomZoneController* zones = ZoomZoneController::instance.get())
    minigameSpeed = zones->fadeSpeed;
  else
    engine::Debug::LogError("ZoomZoneClickObject '" + gameObject().name() +
                            "': no zoom zone controller before the first frame; keeping its own animation length");
}

void ZoomZoneClickObject::InteractableClicked() {
  if (ZoomZoneController* zones = ZoomZoneController::instance.get())
    zones->FindZoomZoneAndOpen(zoomZoneId, transform().position(), false);
}

void ZoomZoneClickObject::Open() {
  ZoomZoneController* zones = ZoomZoneController::instance.get();
  if (isOpened || !zones || zones->isMoving()) return;
  // Has to come before SetMoving(true), because Close returns at once while the moving flag is
  // set.
  if (closeOtherZoomZones) zones->CloseAllZoomZones(nullptr, true, true);
  if (zones->useCustomPositionForCloseButton) SetCustomClosePosition();
  zones->SetMoving(true);
  zones->Add(this);
  // Read again at every opening, since the content may have been moved after Start.
  if (const engine::SceneObject* content = Content()) startPos = content->transform().position();
  // Ends an earlier animation, so that two routines do not write the same transform and lerpValue.
  StopRoutine(tempCor);
  tempCor = StartRoutine("OpenMinigame");
  RaiseMarkers(true);
  // Asked after Add, so a size of 1 means this is the first open zone. Further zones opened on top
  // do not fade the black panel in again.
  if (zones->zoomZones.size() <= 1)
    if (AssetBar* bar = AssetBar::instance.get()) bar->FadeBlackPanel(true);
}

void ZoomZoneClickObject::Close(bool isActiveZoomZone) {
  ZoomZoneController* zones = ZoomZoneController::instance.get();
  if (!isOpened || !zones || zones->isMoving()) return;
  // Can only clear the flag; passing true leaves isActive as it was.
  if (!isActiveZoomZone) isActive = false;
  if (HintHandController* hand = HintHandController::instance.get()) hand->StopHint();
  zones->SetMoving(true);
  zones->Remove(this);
  // x and y keep the place the content grew out of.
  if (const engine::SceneObject* content = Content()) startPos.z = content->transform().position().z;
  // Stopping the old routine is possible only through tempCor, so the handle is replaced each time
  // an animation starts.
  StopRoutine(tempCor);
  tempCor = StartRoutine("CloseMinigame");
  RaiseMarkers(false);
  // Asked after Remove, so the panel stays as long as the controller still reports an open zone.
  if (!zones->isSomethingOpened())
    if (AssetBar* bar = AssetBar::instance.get()) bar->FadeBlackPanel(false);
}

void ZoomZoneClickObject::RaiseMarkers(bool opening) {
  for (SkipAddingZoomZoneMaterial* marker : GetComponentsInChildren<SkipAddingZoomZoneMaterial>(true))
    (opening ? marker->onOpen : marker->onClose).Invoke();
}

// Both animations share the same default, so closing without an override plays ZoomZoneOpen too.
void ZoomZoneClickObject::PlayZoneSound(bool overrideSound, SoundItem sound) {
  if (SoundManager* sounds = SoundManager::instance.get())
    sounds->PlaySound(overrideSound ? sound : SoundItem::ZoomZoneOpen);
}

engine::Routine ZoomZoneClickObject::OpenMinigame() {
  PlayZoneSound(overrideOpenSound, openSound);
  engine::SceneObject* content = Content();
  if (!content) {
    engine::Debug::LogError("Zoom zone '" + gameObject().name() + "' has no content to show");
    // The zone counts as open even with nothing to show, so Close can still take it off the
    // controller's list.
    isOpened = true;
    if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->SetMoving(false);
    co_return;
  }
  engine::Transform& t = content->transform();
  // Starts above 0 so that the first scale is not zero: with minigameSpeed 0.2, f begins at 0.05.
  // A minigameSpeed of 0.01 or less skips the loop, which also keeps the division away from 0.
  lerpValue = 0.01f;
  content->SetActive(true);
  t.SetLocalScale(zeroFix);
  // Keeps the content's current z, so its depth does not change while it grows.
  const engine::Vector3 target{0, 0, t.position().z};
  isOpened = true;
  const float s = FullScale();
  while (lerpValue < minigameSpeed) {
    const float f = lerpValue / minigameSpeed;
    t.SetLocalScale(engine::Vector3::one() * (f * s));
    t.SetPosition(engine::Vector3::LerpUnclamped(startPos, target, f));
    lerpValue += engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  // The last pass has f below 1, so the exact end position and scale are set here.
  t.SetPosition(target);
  t.SetLocalScale(engine::Vector3::one() * s);
  content->SetActive(true);
  if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->SetMoving(false);
}

engine::Routine ZoomZoneClickObject::CloseMinigame() {
  PlayZoneSound(overrideCloseSound, closeSound);
  engine::SceneObject* content = Content();
  if (!content) {
    isOpened = false;
    if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->SetMoving(false);
    co_return;
  }
  engine::Transform& t = content->transform();
  const float s = FullScale();
  content->SetActive(true);
  t.SetLocalScale(engine::Vector3::one() * s);
  // Cleared before the first wait, so the zone counts as closed while it shrinks. Until the end it
  // is the moving flag that holds back a new Open.
  isOpened = false;
  lerpValue = minigameSpeed;
  const engine::Vector3 from = t.position();
  // Runs the opening backwards: f falls from 1 at the current position towards 0 at startPos. With
  // minigameSpeed 0.2 and frames of 0.05 seconds, f takes 1, 0.75, 0.5 and 0.25.
  while (lerpValue >= 0.01f) {
    const float f = minigameSpeed > 0 ? lerpValue / minigameSpeed : 0;
    t.SetLocalScale(engine::Vector3::one() * (f * s));
    t.SetPosition(engine::Vector3::LerpUnclamped(startPos, from, f));
    lerpValue -= engine::Time::deltaTime();
    co_await engine::WaitForFrame();
  }
  // The loop ends before f reaches 0, so the resting position and the hidden scale are set
  // outright before the content is switched off.
  t.SetPosition(startPos);
  t.SetLocalScale(zeroFix);
  content->SetActive(false);
  if (ZoomZoneController* zones = ZoomZoneController::instance.get()) zones->SetMoving(false);
}

void ZoomZoneClickObject::Refresh() {
  const ZoomZoneController* zones = ZoomZoneController::instance.get();
  if (zones && zones->useCustomPositionForCloseButton) SetCustomClosePosition();
}

void ZoomZoneClickObject::SetCustomClosePosition() {
  engine::Transform* marker = transform().Find(kCloseButtonMarker);
  // Without a marker the close button keeps the place it has.
  if (!marker) return;
  engine::Debug::Log("found");
  // The marker is hidden, but its transform still supplies the button's position below.
  marker->gameObject().SetActive(false);
  if (const AssetBar* bar = AssetBar::instance.get())
    if (engine::SceneObject* button = bar->closeZoomZone.get()) button->transform().SetPosition(marker->position());
}

void ZoomZoneClickObject::SetIsActive(bool b) { isActive = b; }

void ZoomZoneClickObject::CompleteMinigame() {
  // Only raises the event with this zone as its argument; closing the zone is left to the
  // listeners.
  if (auto* bus = Interfaces::Interactable::InteractableObjectEvents::instance.get()) bus->completeMinigame.Invoke(this);
}

ENGINE_REGISTER_TYPE(ZoomZoneClickObject) {
  t.Field("zoomZoneId", &ZoomZoneClickObject::zoomZoneId);
  t.Field("craftingObject", &ZoomZoneClickObject::craftingObject);
  t.Field("craftsInto", &ZoomZoneClickObject::craftsInto);
  t.Field("craftsIntoDelay", &ZoomZoneClickObject::craftsIntoDelay);
  t.Field("minigameSpeed", &ZoomZoneClickObject::minigameSpeed);
  t.Field("lerpValue", &ZoomZoneClickObject::lerpValue);
  t.Field("isOpened", &ZoomZoneClickObject::isOpened);
  t.Field("zeroFix", &ZoomZoneClickObject::zeroFix);
  t.Field("startPos", &ZoomZoneClickObject::startPos);
  t.Field("closeOtherZoomZones", &ZoomZoneClickObject::closeOtherZoomZones);
  t.Field("overrideOpenSound", &ZoomZoneClickObject::overrideOpenSound);
  t.Field("openSound", &ZoomZoneClickObject::openSound);
  t.Field("overrideCloseSound", &ZoomZoneClickObject::overrideCloseSound);
  t.Field("closeSound", &ZoomZoneClickObject::closeSound);
  t.Method("Open", &ZoomZoneClickObject::Open);
  t.Method("Close", &ZoomZoneClickObject::Close);
  t.Method("Refresh", &ZoomZoneClickObject::Refresh);
  t.Method("SetCustomClosePosition", &ZoomZoneClickObject::SetCustomClosePosition);
  t.Method("SetIsActive", &ZoomZoneClickObject::SetIsActive);
  t.Method("CompleteMinigame", &ZoomZoneClickObject::CompleteMinigame);
  // Open and Close pass these two names to StartRoutine, so a rename has to be made in both
  // places.
  t.Method("OpenMinigame", &ZoomZoneClickObject::OpenMinigame);
  t.Method("CloseMinigame", &ZoomZoneClickObject::CloseMinigame);
}
