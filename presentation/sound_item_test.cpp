/*
 * Checks that the SoundItem enum and its registered names agree. The names matter because clips
 * find their id by name, and the numbers because some code plays sounds by value. The first part
 * checks the whole list for gaps, and the rest spot-checks names and values in both directions.
 */
#include "presentation/sound_item.h"

#include <gtest/gtest.h>

#include "engine/core/registry.h"

namespace {

TEST(SoundItemTest, EveryIdIsRegisteredByNameInOrder) {
  const engine::EnumInfo* info = engine::EnumOf<SoundItem>();
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(info->values.size(), size_t(kSoundItemCount));
  // Each value equals its place in the list, so there are no gaps or duplicates, and a loop from 0
  // to kSoundItemCount - 1 meets every id once.
  for (int i = 0; i < kSoundItemCount; ++i) EXPECT_EQ(info->values[size_t(i)].second, i);
  // Pairs each enumerator with its spelling, which catches a name registered for the wrong id.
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
  // Values from the list of ids, the ones code plays by number among them.
  const std::pair<int, const char*> listed[] = {
      {0, "fxFirst"},          {7, "ambience_office_01"},    {98, "ButtonArrow"},
      {99, "ButtonLocked"},    {100, "ButtonNegative"},      {101, "ButtonPositive"},
      {102, "ButtonRegular"},  {162, "ambience_office_02"},  {176, "ambience_office_03_fireplace"},
      {265, "DialogClose"},    {266, "DialogOpen"},          {326, "ZoomZoneClose"},
      {327, "ZoomZoneOpen"},   {332, "CollectSound"},        {394, "Wheel_Of_Fortune_End"},
      {396, "Wheel_Of_Fortune_Single_Click_V1"},             {399, "Wheel_Of_Fortune_Single_Click_V4"},
      {400, "Level_Won_V1"},   {401, "Number_Click_"},       {402, "Level_Won"},
      {403, "Level_Skipped"},  {404, "Level_Won_Again"},     {405, "Shop_Coins_Buy"},
      {406, "Shop_Hint_Buy"},  {407, "Shop_Skip_Buy"}};
  // Here the number is written out, so inserting an id in the middle of the enum fails even if all
  // names still match.
  for (const auto& [value, name] : listed) {
    EXPECT_EQ(engine::EnumName(SoundItem(value)), name);
    EXPECT_EQ(engine::EnumParse<SoundItem>(name), SoundItem(value));
  }
  EXPECT_EQ(engine::EnumParse<SoundItem>("5"), std::nullopt);  // clips are filed by name only
}

}  // namespace
