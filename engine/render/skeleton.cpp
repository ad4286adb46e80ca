/*
 * Turns authored slots, skins and animations into a pose that changes over time. A Skeleton copies
 * attachments out of the data into its slots, and a SkeletonAnimationState moves track times
 * forward in Update and writes the resulting attachments into a skeleton in Apply. Both keep a
 * plain pointer to the same SkeletonData, which must outlive them. Lookups go by exact name, and
 * the first match wins.
 */
#include "engine/render/skeleton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/registration.h"

namespace engine {

ENGINE_REGISTER_TYPE(SkeletonAttachment) {
  t.Field("slot", &SkeletonAttachment::slot);
  t.Field("name", &SkeletonAttachment::name);
  t.Field("rotation", &SkeletonAttachment::rotation);
}
ENGINE_REGISTER_TYPE(SkeletonSlotData) {
  t.Field("name", &SkeletonSlotData::name);
  t.Field("attachment", &SkeletonSlotData::attachment);
}
ENGINE_REGISTER_TYPE(SkeletonAttachmentKey) {
  t.Field("time", &SkeletonAttachmentKey::time);
  t.Field("slot", &SkeletonAttachmentKey::slot);
  t.Field("attachment", &SkeletonAttachmentKey::attachment);
}
ENGINE_REGISTER_TYPE(SkeletonAnimationData) {
  t.Field("name", &SkeletonAnimationData::name);
  t.Field("duration", &SkeletonAnimationData::duration);
  t.Field("attachmentKeys", &SkeletonAnimationData::attachmentKeys);
}
ENGINE_REGISTER_TYPE(SkeletonSkin) {
  t.Field("name", &SkeletonSkin::name);
  t.Field("attachments", &SkeletonSkin::attachments);
}
ENGINE_REGISTER_TYPE(SkeletonData) {
  t.Field("slots", &SkeletonData::slots);
  t.Field("skins", &SkeletonData::skins);
  t.Field("animations", &SkeletonData::animations);
}

// ---- data ----

const SkeletonAnimationData* SkeletonData::FindAnimation(const std::string& n) const {
  // The result points into the vector, so adding or removing animations can leave it dangling.
  for (const SkeletonAnimationData& a : animations)
    if (a.name == n) return &a;
  return nullptr;
}

const SkeletonSkin* SkeletonData::FindSkin(const std::string& n) const {
  for (const SkeletonSkin& s : skins)
    if (s.name == n) return &s;
  return nullptr;
}

int SkeletonData::FindSlot(const std::string& n) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i].name == n) return int(i);
  return -1;
}

// ---- skeleton ----

void SkeletonSlot::SetAttachment(const SkeletonAttachment* a) {
  // The attachment is copied, so the slot does not depend on the caller's object afterwards.
  // Clearing also blanks the stored copy.
  shown_ = a != nullptr;
  attachment_ = a ? *a : SkeletonAttachment{};
}

Skeleton::Skeleton(const SkeletonData& data) : data_(&data) {
  // Slots are made in the order of the data's slots; SetToSetupPose pairs the two lists by index.
  for (const SkeletonSlotData& s : data.slots) slots_.emplace_back(s.name);
  SetToSetupPose();
}

SkeletonSlot* Skeleton::FindSlot(const std::string& n) {
  for (SkeletonSlot& s : slots_)
    if (s.name() == n) return &s;
  return nullptr;
}

namespace {
const SkeletonAttachment* FindIn(const SkeletonSkin* skin, const std::string& slot, const std::string& name) {
  if (!skin) return nullptr;
  for (const SkeletonAttachment& a : skin->attachments)
    if (a.slot == slot && a.name == name) return &a;
  return nullptr;
}
}  // namespace

const SkeletonAttachment* Skeleton::GetAttachment(const std::string& slotName, const std::string& attachmentName) const {
  if (attachmentName.empty()) return nullptr;
  // The current skin is asked first, and an attachment it lacks comes from the default skin. A
  // skin may therefore hold only the pictures it changes.
  if (!skin_.empty())
    if (const SkeletonAttachment* a = FindIn(data_->FindSkin(skin_), slotName, attachmentName)) return a;
  return FindIn(data_->defaultSkin(), slotName, attachmentName);
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
  SkeletonSlot* slot = FindSlot(slotName);
  if (!slot) return false;
  if (attachmentName.empty()) {
    slot->SetAttachment(nullptr);
    return true;
  }
  const SkeletonAttachment* a = GetAttachment(slotName, attachmentName);
  if (!a) return false;
  slot->SetAttachment(a);
  return true;
}

bool Skeleton::SetSkin(const std::string& skinName) {
  if (!skinName.empty() && !data_->FindSkin(skinName)) return false;
  skin_ = skinName;
  // Slots showing nothing stay empty. A shown attachment found in neither the new skin nor the
  // default one is left as it was.
  for (SkeletonSlot& s : slots_)
    if (const SkeletonAttachment* shown = s.attachment()) {
      const std::string name = shown->name;
      if (const SkeletonAttachment* a = GetAttachment(s.name(), name)) s.SetAttachment(a);
    }
  return true;
}

void Skeleton::SetToSetupPose() {
  for (size_t i = 0; i < slots_.size(); ++i) {
    slots_[i].color = Color::white();
    // The lookup uses the current skin, which is kept. An empty or unknown attachment name yields
    // null, so the slot is cleared.
    slots_[i].SetAttachment(GetAttachment(slots_[i].name(), data_->slots[i].attachment));
  }
  poseAnimation.clear();
  poseTime = 0;
}

// ---- animation state ----

float SkeletonTrackEntry::animationTime() const {
  if (animationEnd <= 0) return 0;
  // The track time runs on past the end, so 2.5 s of a 2 s loop gives 0.5, and exactly 2 s gives
  // 0. Negative times are raised to 0 first because fmod would keep their sign.
  if (loop) return std::fmod(std::max(0.0f, trackTime), animationEnd);
  return std::clamp(trackTime, 0.0f, animationEnd);
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::SetAnimation(int track, const std::string& name, bool loop) {
  const SkeletonAnimationData* a = data_->FindAnimation(name);
  // A negative track is refused with the same warning, before it is cast to an unsigned index.
  if (!a || track < 0) {
    Debug::LogWarning("Skeleton '" + data_->name() + "' has no animation \"" + name + "\"");
    return nullptr;
  }
  auto e = std::make_shared<SkeletonTrackEntry>();
  e->animationName = a->name;
  e->animationEnd = a->duration;
  e->loop = loop;
  // Growing the list leaves empty entries on the tracks in between, so every walk over tracks_ has
  // to skip nulls.
  if (tracks_.size() <= size_t(track)) tracks_.resize(size_t(track) + 1);
  // A caller still holding the replaced entry keeps a valid object, but Update no longer advances
  // it.
  tracks_[size_t(track)] = e;
  return e;
}

std::shared_ptr<SkeletonTrackEntry> SkeletonAnimationState::GetCurrent(int track) const {
  return track >= 0 && size_t(track) < tracks_.size() ? tracks_[size_t(track)] : nullptr;
}

void SkeletonAnimationState::ClearTrack(int track) {
  // The entry is emptied, not erased, so higher tracks keep their numbers.
  if (track >= 0 && size_t(track) < tracks_.size()) tracks_[size_t(track)].reset();
}

void SkeletonAnimationState::ClearTracks() { tracks_.clear(); }

void SkeletonAnimationState::Update(float dt) {
  for (const auto& e : tracks_)
    if (e) e->trackTime += dt * timeScale * e->timeScale;
}

void SkeletonAnimationState::Apply(Skeleton& skeleton) const {
  bool posed = false;
  for (const auto& e : tracks_) {
    if (!e) continue;
    const float t = e->animationTime();
    // Only the lowest occupied track is recorded as the pose. Later tracks still write their
    // attachments and win on slots they share with lower ones.
    if (!posed) {
      skeleton.poseAnimation = e->animationName;
      skeleton.poseTime = t;
      posed = true;
    }
    const SkeletonAnimationData* a = data_->FindAnimation(e->animationName);
    if (!a) continue;
    // Per slot, the last key at or before t.
    for (const SkeletonSlotData& slot : data_->slots) {
      // Keys need not be sorted, and of two at the same time the later in the list wins. With keys
      // at 0.5 and 2.5, t = 1.5 picks the first and t = 3 the second. A slot with no key up to t
      // keeps what it already shows.
      const SkeletonAttachmentKey* last = nullptr;
      for (const SkeletonAttachmentKey& k : a->attachmentKeys)
        if (k.slot == slot.name && k.time <= t && (!last || k.time >= last->time)) last = &k;
      if (last) skeleton.SetAttachment(last->slot, last->attachment);
    }
  }
}

}  // namespace engine
