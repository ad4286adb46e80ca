/*
 * Gives designer-wired lists access to the log and to the shared asset bar. The bar is looked up
 * through its instance on each call, so nothing is held here, and a request made while no bar
 * exists is dropped silently.
 */
#include "level/designer/kv_helper.h"

#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "level/inventory/asset_bar.h"
#include "level/interactables/interactable_object.h"

// The colour tag wraps prefix and text alike, which sets these messages apart in a log that
// renders rich text; errors and warnings carry the plain prefix.
void KvHelper::KvLog(const std::string& msg) { engine::Debug::Log("<color=fuchsia>KV: " + msg + "</color>"); }
void KvHelper::KvError(const std::string& msg) { engine::Debug::LogError("KV: " + msg); }
void KvHelper::KvWarning(const std::string& msg) { engine::Debug::LogWarning("KV: " + msg); }

void KvHelper::AddToAssetbar(Interfaces::Interactable::InteractableObject* obj) {
  if (AssetBar* bar = AssetBar::instance.get()) bar->MoveToAssetbar(obj);
}

void KvHelper::RemoveFromAssetbar(engine::SceneObject* obj) {
  if (AssetBar* bar = AssetBar::instance.get()) bar->RemoveAsset(obj);
}

void KvHelper::ChangeAssetbarImage(Interfaces::Interactable::InteractableObject* /*obj*/) {}

ENGINE_REGISTER_TYPE(KvHelper) {
  t.Method("KvLog", &KvHelper::KvLog);
  t.Method("KvError", &KvHelper::KvError);
  t.Method("KvWarning", &KvHelper::KvWarning);
  t.Method("AddToAssetbar", &KvHelper::AddToAssetbar);
  t.Method("RemoveFromAssetbar", &KvHelper::RemoveFromAssetbar);
  t.Method("ChangeAssetbarImage", &KvHelper::ChangeAssetbarImage);
}
