/*
 * Each click compares the wheel's speed with the one kept from the click before, picks a sound
 * from the pair for below 7 or the pair for 7 and above, and then stores the new speed.
 */
#include "economy/wheel_sound.h"

#include "economy/economy_ui.h"
#include "economy/spin_the_wheel_dialog.h"
#include "engine/core/registration.h"

void WheelSound::PinTriggered() {
  const SpinTheWheelDialog* wheel = SpinTheWheelDialog::instance.get();
  // With no dialog instance the speed counts as 0.
  const float v = wheel ? wheel->GetCurrentSpeed() : 0;
  const bool slowing = v < tempSpeed;
  isIncreasing = !slowing;
  if (v < 7)
    economy_ui::PlaySound(slowing ? SoundItem::Wheel_Of_Fortune_Single_Click_V4 : SoundItem::Wheel_Of_Fortune_Single_Click_V1);
  else
    economy_ui::PlaySound(slowing ? SoundItem::Wheel_Of_Fortune_Single_Click_V3 : SoundItem::Wheel_Of_Fortune_Single_Click_V2);
  // Stored last, since the comparison above needs the previous click's speed.
  tempSpeed = v;
}

ENGINE_REGISTER_TYPE(WheelSound) {
  t.Field("isIncreasing", &WheelSound::isIncreasing);
  t.Field("tempSpeed", &WheelSound::tempSpeed);
  t.Method("PinTriggered", &WheelSound::PinTriggered);
}
