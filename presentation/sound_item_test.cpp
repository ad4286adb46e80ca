#include "presentation/sound_item.h"

#include <gtest/gtest.h>

#include "engine/core/registry.h"

namespace {

TEST(SoundItemTest, EveryIdIsRegisteredByNameInOrder) {
  const engine::EnumInfo* info = engine::EnumOf<SoundItem>();
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->values.size(), size_t(kSoundItemCount));
  for (int i = 0; i < kSoundItemCount; ++i) EXPECT_EQ(info->values[size_t(i)].second, i);
  const std::pair<SoundItem, const char*> known[] = {
      {SoundItem::fxFirst, "fxFirst"},           {SoundItem::ambience_office_01, "ambience_office_01"},
      {SoundItem::ButtonArrow, "ButtonArrow"},   {SoundItem::ButtonRegular, "ButtonRegular"},
      {SoundItem::DialogOpen, "DialogOpen"},     {SoundItem::ZoomZoneOpen, "ZoomZoneOpen"},
      {SoundItem::CollectSound, "CollectSound"}, {SoundItem::Number_Click_, "Number_Click_"},
      {SoundItem::Shop_Skip_Buy, "Shop_Skip_Buy"}};
  for (const auto& [id, name] : known) {
    EXPECT_EQ(engine::EnumName(id), name);
    EXPECT_EQ(engine::EnumParse<SoundItem>(name), id);
  }
  EXPECT_EQ(int(SoundItem::CollectSound), 332);
  EXPECT_EQ(int(SoundItem::Level_Won), 402);
}

}  // namespace
