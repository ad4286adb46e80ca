#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/math.h"

namespace engine {

// A picture a slot can show, by name, with its authored rotation in degrees.
struct SkeletonAttachment {
  ENGINE_RECORD(SkeletonAttachment)
  std::string slot;
  std::string name;
  float rotation = 0;
};

struct SkeletonSlotData {
  ENGINE_RECORD(SkeletonSlotData)
  std::string name;
  std::string attachment;  // shown in the setup pose; empty: nothing
};

// From `time` on (until the next key of the slot), the slot shows `attachment` ("" clears it).
struct SkeletonAttachmentKey {
  ENGINE_RECORD(SkeletonAttachmentKey)
  float time = 0;
  std::string slot;
  std::string attachment;
};

struct SkeletonAnimationData {
  ENGINE_RECORD(SkeletonAnimationData)
  std::string name;
  float duration = 0;  // seconds
  std::vector<SkeletonAttachmentKey> attachmentKeys;
};

struct SkeletonSkin {
  ENGINE_RECORD(SkeletonSkin)
  std::string name;
  std::vector<SkeletonAttachment> attachments;
};

// An authored skeleton: slots, skins of attachments (the first skin is the default one) and
// named animations.
class SkeletonData : public Asset {
  ENGINE_TYPE(SkeletonData, Asset)

 public:
  std::vector<SkeletonSlotData> slots;
  std::vector<SkeletonSkin> skins;
  std::vector<SkeletonAnimationData> animations;

  SkeletonData() = default;
  explicit SkeletonData(std::string name) : Asset(std::move(name)) {}

  // By exact name; null when there is none.
  const SkeletonAnimationData* FindAnimation(const std::string& name) const;
  const SkeletonSkin* FindSkin(const std::string& name) const;
  int FindSlot(const std::string& name) const;
  const SkeletonSkin* defaultSkin() const { return skins.empty() ? nullptr : &skins.front(); }
};

// A slot of a posed skeleton and the attachment it shows (held by value).
class SkeletonSlot {
 public:
  SkeletonSlot(std::string name) : name_(std::move(name)) {}  // NOLINT
  const std::string& name() const { return name_; }
  // Null while the slot shows nothing.
  const SkeletonAttachment* attachment() const { return shown_ ? &attachment_ : nullptr; }
  // Null clears.
  void SetAttachment(const SkeletonAttachment* a);
  Color color = Color::white();

 private:
  std::string name_;
  SkeletonAttachment attachment_;
  bool shown_ = false;
};

// A posed instance of skeleton data: its slots, skin and colour.
class Skeleton {
 public:
  explicit Skeleton(const SkeletonData& data);

  const SkeletonData& data() const { return *data_; }
  std::vector<SkeletonSlot>& slots() { return slots_; }
  SkeletonSlot* FindSlot(const std::string& name);
  // The attachment of that name for the slot in the current skin, else in the default skin.
  const SkeletonAttachment* GetAttachment(const std::string& slotName, const std::string& attachmentName) const;
  // Shows the named attachment in the slot ("" clears); false (nothing changed) when either is unknown.
  bool SetAttachment(const std::string& slotName, const std::string& attachmentName);
  // Switches skins; slots keep showing attachments of the same names, taken from the new skin.
  // False (nothing changed) when there is no such skin; "" goes back to the default skin.
  bool SetSkin(const std::string& skinName);
  const std::string& skin() const { return skin_; }
  // Every slot back to its authored attachment and colour; no animation applied.
  void SetToSetupPose();

  Color color = Color::white();
  // What the last apply posed: the animation of the lowest track and its time.
  std::string poseAnimation;
  float poseTime = 0;

 private:
  const SkeletonData* data_;
  std::vector<SkeletonSlot> slots_;
  std::string skin_;
};

// An animation playing on a track.
struct SkeletonTrackEntry {
  std::string animationName;
  float animationEnd = 0;  // its duration
  bool loop = false;
  float trackTime = 0;     // seconds since it started, scaled
  float timeScale = 1;

  // The time inside the animation: wrapped when looping, held at its end otherwise.
  float animationTime() const;
  bool isComplete() const { return trackTime >= animationEnd; }
};

// The tracks of animations playing on a skeleton.
class SkeletonAnimationState {
 public:
  explicit SkeletonAnimationState(const SkeletonData& data) : data_(&data) {}

  // Starts the named animation on a track, replacing what played there; null (reported) when
  // the data has no animation of that name.
  std::shared_ptr<SkeletonTrackEntry> SetAnimation(int track, const std::string& name, bool loop);
  std::shared_ptr<SkeletonTrackEntry> GetCurrent(int track) const;
  void ClearTrack(int track);
  void ClearTracks();
  // Advances every track by dt seconds times the state's and the entry's time scale.
  void Update(float dt);
  // Poses the skeleton for the tracks' current times (attachment keys up to that time).
  void Apply(Skeleton& skeleton) const;

  float timeScale = 1;

 private:
  const SkeletonData* data_;
  std::vector<std::shared_ptr<SkeletonTrackEntry>> tracks_;
};

}  // namespace engine
