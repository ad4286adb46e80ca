/*
 * Presses real buttons and checks what reaches the UIManager and the sound manager. MakeButton
 * builds a wired button, Click presses it through the engine's own event, and the dialog events
 * collected by the fixture are then compared as text, in order.
 */
#include "shell/button_action.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "shell/menu_test_fixture.h"

namespace shell_testing {
namespace {

using ::testing::ElementsAre;
using Type = ButtonAction::ButtonType;

class ButtonActionTest : public MenuFixture {
 protected:
  // Builds the object inactive so that ButtonAction's OnEnable runs once the Button exists and the
  // lists are filled; SetActive(true) is what subscribes it.
  ButtonAction* MakeButton(std::vector<DialogIDs> close, std::vector<DialogIDs> open, Type type = Type::Regular) {
    engine::SceneObject* o = scene().CreateInactiveObject("Button");
    o->AddComponent<engine::Button>();
    auto* action = o->AddComponent<ButtonAction>();
    action->closeDialogs = std::move(close);
    action->openDialogs = std::move(open);
    action->buttonType = type;
    o->SetActive(true);
    return action;
  }
  static void Click(ButtonAction* action) { action->GetComponent<engine::Button>()->Press(); }
};

TEST_F(ButtonActionTest, AClickClosesEveryListedScreenThenOpensEveryOneInOrder) {
  DialogInstance* menu = Screen(DialogIDs::MainMenu);
  DialogInstance* select = Screen(DialogIDs::ChooseLevel);
  Step();
  ui->showDialog.Invoke(DialogIDs::MainMenu);
  // Drops the event of the setup's own show, so the list below holds the click's events alone.
  TakeDialogEvents();
  ButtonAction* action = MakeButton({DialogIDs::MainMenu, DialogIDs::SettingsDialog},
                                    {DialogIDs::ChooseLevel, DialogIDs::CoinsShopDialog});
  Click(action);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close MainMenu", "close SettingsDialog", "show ChooseLevel",
                                              "show CoinsShopDialog"));
  EXPECT_FALSE(menu->dialogShown);
  EXPECT_TRUE(select->dialogShown);
  EXPECT_EQ(ui->lastOpenedDialog, DialogIDs::CoinsShopDialog);
  EXPECT_TRUE(log.Contains("poziva invoke :ChooseLevel"));
  EXPECT_EQ(log.ErrorCount(), 1);  // "SoundManager missing": only the sound is lost
  EXPECT_TRUE(log.Contains("SoundManager missing"));
}

TEST_F(ButtonActionTest, EachTypePlaysItsClickSound) {
  auto* sounds = CreateWith<RecordingSounds>("Sounds");
  const std::pair<Type, std::vector<SoundItem>> rows[] = {
      {Type::Regular, {SoundItem::ButtonRegular}},   {Type::Positive, {SoundItem::ButtonPositive}},
      {Type::Negative, {SoundItem::ButtonNegative}}, {Type::Locked, {SoundItem::ButtonLocked}},
      {Type::Arrow, {SoundItem::ButtonArrow}},       {Type::NoSound, {}},
  };
  // No dialogs are listed, so each row exercises the sound path alone; NoSound must leave the
  // record empty.
  for (const auto& [type, expected] : rows) {
    sounds->played.clear();
    Click(MakeButton({}, {}, type));
    EXPECT_EQ(sounds->played, expected) << engine::EnumName(type);
  }
}

TEST_F(ButtonActionTest, AShopOpenedFromTheLastScreenReturnsThereWhenItCloses) {
  Screen(DialogIDs::ChooseLevel);
  Screen(DialogIDs::CoinsShopDialog);
  Step();
  ui->showDialog.Invoke(DialogIDs::ChooseLevel);
  ButtonAction* shop = MakeButton({DialogIDs::ChooseLevel}, {DialogIDs::CoinsShopDialog});
  shop->opensShop = true;
  shop->shopOpenedFrom = ButtonAction::ShopOpenedFrom::LastOpenedDialog;
  Click(shop);
  EXPECT_EQ(ui->shopOpenedFrom, ButtonAction::ShopOpenedFrom::LastOpenedDialog);
  // ChooseLevel was the last screen shown when the click came; it is remembered although the same
  // click closes it and shows the shop.
  EXPECT_EQ(ui->tempLastDialog, DialogIDs::ChooseLevel);
  TakeDialogEvents();
  ui->CloseShop();
  EXPECT_EQ(TakeDialogEvents().back(), "show ChooseLevel");
}

TEST_F(ButtonActionTest, ItListensOnlyWhileEnabledAndOnlyOnItsOwnButton) {
  ButtonAction* action = MakeButton({}, {DialogIDs::PauseDialog});
  // MakeButton already enabled it once, so this cycle subscribes a second time; if OnDisable left
  // the first listener in place, one press would show PauseDialog twice.
  action->gameObject().SetActive(false);
  action->gameObject().SetActive(true);
  Click(action);
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("show PauseDialog"));  // once, after a re-enable
  // Disables the component alone: the object and its Button stay active and can still be pressed.
  action->SetEnabled(false);
  Click(action);
  EXPECT_TRUE(TakeDialogEvents().empty());

  // OnEnable returns early for an object with no Button, which must neither fail nor show
  // anything.
  auto* bare = CreateWith<ButtonAction>("No button");
  bare->openDialogs = {DialogIDs::PauseDialog};
  Step();
  EXPECT_TRUE(TakeDialogEvents().empty());
}

}  // namespace
}  // namespace shell_testing
