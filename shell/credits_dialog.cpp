/*
 * Counts presses that match a fixed button sequence and pays the wallet at its end. The button
 * handlers feed one method, which keeps its place in `code`; the payout checks the cheat switch
 * itself, so a direct call obeys it too.
 */
#include "shell/credits_dialog.h"

#include <iterator>

#include "economy/user_inventory.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "shell/constants.h"

void CreditsDialog::OnEnable() { code = 0; }

void CreditsDialog::ClickedButton(ButtonType type) {
#ifndef NDEBUG
  constexpr int length = int(std::size(kSequence));
  // `code` is public and indexes the table, so an out-of-range value restarts at 0.
  if (code < 0 || code >= length) code = 0;
  // After Button1 and Button2, a wrong Button1 leaves the count at 1, since it may begin a new
  // try.
  if (type == kSequence[code])
    ++code;
  else
    code = type == kSequence[0] ? 1 : 0;
  if (code < length) return;
  code = 0;
  Reward();
#else
  (void)type;
#endif
}

void CreditsDialog::Reward() {
#ifndef NDEBUG
  if (!Constants::cheatEnabled) return;
  Economy::Inventory::UserInventory* wallet = inventory.get();
  if (!wallet) {
    engine::Debug::LogWarning("CreditsDialog: no wallet");
    return;
  }
  engine::Debug::Log("CreditsDialog: tester stock granted");
  wallet->AddCoins(kRewardCoins);
  wallet->AddHints(kRewardHints);
  wallet->AddSkips(kRewardSkips);
#endif
}

ENGINE_REGISTER_ENUM(CreditsDialog::ButtonType, {"Button1", CreditsDialog::ButtonType::Button1},
                     {"Button2", CreditsDialog::ButtonType::Button2}, {"Button3", CreditsDialog::ButtonType::Button3})

ENGINE_REGISTER_TYPE(CreditsDialog) {
  t.Field("inventory", &CreditsDialog::inventory);
  t.Method("ClickedButton1", &CreditsDialog::ClickedButton1);
  t.Method("ClickedButton2", &CreditsDialog::ClickedButton2);
  t.Method("ClickedButton3", &CreditsDialog::ClickedButton3);
  t.Method("ClickedButton", &CreditsDialog::ClickedButton);
  t.Method("Reward", &CreditsDialog::Reward);
}
