#pragma once

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rich_text.h"

// The dialog shown on the first tap ever on an audio-ad radio: what listening to an ad would
// give (the audio-ad manager's reward bundle). Collecting only marks the level; no reward is
// granted here.
class AudioAdDialog : public engine::Component {
  ENGINE_TYPE(AudioAdDialog, engine::Component)

 public:
  static constexpr int32_t kDialogId = 38;

  // Children 0, 1, 2: the coin, hint and skip icons.
  engine::Ref<engine::SceneObject> rewardHolder;
  engine::Ref<engine::RichText> rewardAmountText;
  engine::Ref<engine::RichText> listenToAdText;
  // The dialog is enabled.
  static inline bool isEnabled = false;

  void OnEnable() override;
  void OnDisable() override;
  // Shows the bundle's first entry; a bundle without one closes the dialog.
  void SetUpReward(const engine::Asset* item);
  void BackButton();
  void CollectButton();

 private:
  engine::ListenerId backListener_ = 0;
};
