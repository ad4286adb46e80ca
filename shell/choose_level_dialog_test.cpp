/*
 * Runs the level select with its buttons, caption, list actions and scroll bar together, from the
 * launch of a play list to the start of a level. A test usually calls LaunchSixteen, then Open,
 * then taps a button or calls the screen, and reads the result through Drawn, Caption and the
 * recorded dialog, blur and download calls. Time moves only by Step and RunFor, so work left for
 * the end of a frame shows after the next of them. The last tests cover the arrows that glide the
 * scroll bar.
 */
#include "shell/choose_level_dialog.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/data/preferences.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_bar.h"
#include "engine/ui/text.h"
#include "level/input/input_manager.h"
#include "shell/choose_level_button.h"
#include "shell/kv_chose_level_buttons_actions.h"
#include "shell/kv_play_button_text.h"
#include "shell/kv_scroll_view_control.h"
#include "shell/localize_me.h"
#include "shell/menu_test_fixture.h"
#include "shell/scriptable_text.h"
#include "shell/scriptable_text_container.h"

namespace shell_testing {
namespace {

using engine::Preferences;
using ::testing::ElementsAre;

// The level select as the scene authors it: the screen's content carries the list's actions and
// the dialog; a grid of buttons copied from an inactive template, a caption bound to "Level [x]"
// whose refresh fills in the active number, a horizontal scroll bar.
class ChooseLevelDialogTest : public MenuFixture {
 protected:
  ChooseLevelDialogTest() {
    blur = CreateWith<RecordingBlur>("Blur");
    downloads = CreateWith<WallDownloads>("Downloads");
    dialog = Screen(DialogIDs::ChooseLevel);
    menuDialog = Screen(DialogIDs::MainMenu);
    gameplayDialog = Screen(DialogIDs::GamePlayMenu, false);
    // The list and the dialog sit two levels below the screen's root, on the content object, so
    // they are enabled and disabled with it.
    content = &dialog->transform().GetChild(0)->GetChild(0)->gameObject();
    // Shares its object with ChooseLevelDialog, which looks the list up there and does without
    // picking and scrolling if it finds none.
    actions = content->AddComponent<KvChoseLevelButtonsActions>();
    screen = content->AddComponent<ChooseLevelDialog>();
    actions->blackDot = &blackDot;
    actions->whiteDot = &whiteDot;
    // One event slot is enough: its listener counts how often the list reports a pick.
    actions->onSelectLevelEvent.events.resize(1);
    actions->onSelectLevelEvent.events[0].eventToInvoke.AddListener([this] { ++picks; });

    grid = Create("Grid", content);
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->cellSize = {100, 100};
    layout->spacing = {20, 20};
    // Three rows of 100 with gaps of 20 need 340, so a height of 360 holds three rows and the
    // column of a button is its index / 3.
    engine::RectTransform::Of(*grid).SetSizeDelta({1000, 360});
    actions->parentObject = grid;
    screen->buttonsHolder = grid;
    actions->Target = Create("Scroll bar", content)->AddComponent<engine::ScrollBar>();

    // The template stays inactive; a copy of it is switched on at the end of SetupLevelButton,
    // when it is fully drawn.
    engine::SceneObject* button = scene().CreateInactiveObject("Level button", content);
    button->AddComponent<engine::Image>();
    button->AddComponent<engine::Button>();
    auto* b = button->AddComponent<ChooseLevelButton>();
    // The order is that of the display states 0 to 3, and Drawn reports the active look by these
    // names.
    for (const char* look : {"locked", "active", "skipped", "completed"}) b->buttonStates.emplace_back(Create(look, button));
    Create("Number", button)->AddComponent<engine::Text>();
    b->selectedState = Create("Mark", button);
    b->selectedState->AddComponent<engine::Image>();
    screen->levelButtonTamplate = button;

    captionText.SetData(0, "Level [x]");
    // Inactive until LocalizeMe has its text container and its listener, so that it is not enabled
    // half wired.
    engine::SceneObject* caption = scene().CreateInactiveObject("Caption", content);
    screen->selectedLevel = caption->AddComponent<engine::RichText>();
    auto* localize = caption->AddComponent<LocalizeMe>();
    localize->textContainer = &captionText;
    // Each refresh ends by writing the active level's number, which the end-of-frame correction
    // after a tap relies on.
    localize->didFinishLocalizationEvent.AddListener([this] { screen->UpdateLevelNumberText(false); });
    caption->SetActive(true);
    screen->gameplayHelpButton = Create("Help");
    screen->gameplaySettingsButton = Create("Settings");
    // Starts hidden so that a test can see PlayButtonClicked show it.
    screen->gameplayHelpButton->SetActive(false);
    // The container is a plain member rather than a scene component, so its OnEnable is called by
    // hand.
    texts.OnEnable();
  }

  // Sixteen levels: completed and skipped ones, the active one at index 14, a locked last.
  void LaunchSixteen() {
    std::vector<std::pair<std::string, LevelState>> levels;
    // Besides the last two, i % 4 == 1 makes indices 1, 5, 9 and 13 skipped and leaves the rest
    // completed.
    for (int i = 0; i < 16; ++i)
      levels.push_back({"L" + std::to_string(i + 1),
                        i == 14 ? LevelState::Active : i == 15 ? LevelState::Locked
                                                     : i % 4 == 1 ? LevelState::Skipped
                                                                  : LevelState::Completed});
    Launch(levels);
    // Drops the events of the launch, so a test sees those of its own steps.
    TakeDialogEvents();
  }
  void Open() {
    ui->showDialog.Invoke(DialogIDs::ChooseLevel);
    Step();  // the end of the frame measures the list and scrolls
  }
  ChooseLevelButton* Button(int index) const {
    return screen->levelButtons[size_t(index)]->GetComponent<ChooseLevelButton>();
  }
  // "state number colour mark" of a button: its active look, whether its number shows (and in
  // which colour), and its mark.
  std::string Drawn(int index) const {
    const ChooseLevelButton* b = Button(index);
    std::string out;
    // Joins the names of all active looks, so two left on at once would show up as a run-together
    // word.
    for (const auto& look : b->buttonStates)
      if (look->activeSelf()) out += look->name();
    const auto* number = b->gameObject().GetComponentInChildren<engine::Text>(true);
    out += number->enabled() ? " " + number->text : " hidden";
    out += number->color == engine::Color::black() ? " black" : " white";
    // A mark whose sprite is anything but blackDot is reported as white.
    if (b->selectedState->activeSelf())
      out += std::string(" mark ") + (b->selectedState->GetComponent<engine::Image>()->sprite == &blackDot ? "black" : "white");
    return out;
  }
  std::string Caption() const { return screen->selectedLevel->text; }
  // Goes through the Button's own event, so the subscription made in SetupLevelButton is tested as
  // well.
  void Tap(int index) { Button(index)->GetComponent<engine::Button>()->Press(); }

  RecordingBlur* blur = nullptr;
  WallDownloads* downloads = nullptr;
  DialogInstance* dialog = nullptr;
  DialogInstance* menuDialog = nullptr;
  DialogInstance* gameplayDialog = nullptr;
  engine::SceneObject* content = nullptr;
  engine::SceneObject* grid = nullptr;
  KvChoseLevelButtonsActions* actions = nullptr;
  ChooseLevelDialog* screen = nullptr;
  engine::Sprite blackDot{"black dot"};
  engine::Sprite whiteDot{"white dot"};
  ScriptableText captionText;
  ScriptableTextContainer texts;
  int picks = 0;
};

TEST_F(ChooseLevelDialogTest, EveryPlayListEntryGetsAButtonDrawnByItsStateAndTheFrontierIsPicked) {
  LaunchSixteen();
  Open();
  ASSERT_EQ(screen->levelButtons.size(), 16u);
  // The number is the index + 1: index 0 reads 1.
  EXPECT_EQ(Drawn(0), "completed 1 white");
  EXPECT_EQ(Drawn(1), "skipped 2 white");
  EXPECT_EQ(Drawn(14), "active 15 black mark black");
  // A locked button still has its number set; the text is merely disabled, and its colour is the
  // white of each state but the active one.
  EXPECT_EQ(Drawn(15), "locked hidden white");
  EXPECT_EQ(Button(14)->gameObject().name(), "Level 15 btn");
  EXPECT_EQ(screen->currentlySelected, 14);
  // A picked button is enlarged to 1.2 by the list, and its neighbour keeps its size.
  EXPECT_EQ(Button(14)->transform().localScale(), (engine::Vector3{1.2f, 1.2f, 1}));
  EXPECT_EQ(Button(13)->transform().localScale(), (engine::Vector3{1, 1, 1}));
  // The first opening picks the frontier once: Start draws the list, and OnEnable does not draw it
  // a second time.
  EXPECT_EQ(picks, 1);
  EXPECT_EQ(Caption(), "Level 15");
  // Opening the screen leaves this at 0; the test that plays another level finds 1.
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 0);
  // Index 14 is in column 4: (spacing + (spacing + cell) x 1) / width.
  EXPECT_FLOAT_EQ(actions->Target->value(), (20 + 120 * 1) / 1000.0f);
}

// The last level once finished is still the frontier, so it is picked, but it reads as done: the
// look of a completed level, not the active one's (a skipped last level reads as skipped).
TEST_F(ChooseLevelDialogTest, AFinishedLastLevelIsPickedButDrawnAsDone) {
  // The list ends in a finished last level, so no entry is Active and the frontier must come from
  // FinalFinished.
  Launch({{"L1", LevelState::Completed}, {"L2", LevelState::Skipped}, {"L3", LevelState::FinalFinished}});
  TakeDialogEvents();
  Open();
  EXPECT_EQ(Drawn(0), "completed 1 white");
  // Display state 3 gives the completed look with white text, and therefore the white dot, while
  // the mark shows that it is picked.
  EXPECT_EQ(Drawn(2), "completed 3 white mark white");
  EXPECT_EQ(screen->currentlySelected, 2);
  EXPECT_EQ(Button(2)->transform().localScale(), (engine::Vector3{1.2f, 1.2f, 1}));
  EXPECT_EQ(ChooseLevelButton::DisplayState(LevelState::FinalSkipped), ChooseLevelButton::DisplayState(LevelState::Skipped));
}

TEST_F(ChooseLevelDialogTest, TheScrollValueKeepsTheFrontierColumnInView) {
  // Set by hand so that ContentPositionFor can be checked before an opening has measured the grid.
  actions->spacing = 20;
  actions->cellSize = 100;
  actions->totalContentWidth = 1000;
  // offset = spacing + (spacing + cell) x (index / 3 - 3), over the width while it fits.
  const std::pair<int, float> rows[] = {{0, 0},     {11, 0},     {12, 0.14f}, {14, 0.14f}, {15, 0.26f},
                                        {26, 0.62f}, {33, 0.98f}, {36, 1},     {200, 1}};
  // Columns 0 to 3 give 0. Index 26 is in column 8: 20 + 120 x 5 = 620, or 0.62 of the width.
  // Index 36 is in column 12: 20 + 120 x 9 = 1100 exceeds 1000 and gives 1.
  for (const auto& [index, value] : rows) EXPECT_FLOAT_EQ(actions->ContentPositionFor(index), value) << index;
  // The last request of a frame wins.
  LaunchSixteen();
  Open();
  // The same value now comes from the measured grid: index 14 is in column 4, so 140 / 1000.
  EXPECT_FLOAT_EQ(actions->Target->value(), 0.14f);
  // Both orders are tried, so a rule that kept the larger or the first request would fail one of
  // them. Index 15 is in column 5: (20 + 240) / 1000 = 0.26; index 3 is in column 1 and gives 0.
  actions->SetContentPosition(3);
  actions->SetContentPosition(15);
  Step();
  EXPECT_FLOAT_EQ(actions->Target->value(), 0.26f);
  actions->SetContentPosition(15);
  actions->SetContentPosition(3);
  Step();
  EXPECT_EQ(actions->Target->value(), 0);
}

TEST_F(ChooseLevelDialogTest, ATapOnALockedLevelIsIgnoredAndOnAReachedOnePicksItAndItsNumber) {
  LaunchSixteen();
  Open();
  // The opening itself picked the frontier; counting starts afresh for the taps.
  picks = 0;
  // LevelClicked returns for a locked level before it clears marks, so the old pick stays whole.
  Tap(15);
  EXPECT_EQ(screen->currentlySelected, 14);
  EXPECT_EQ(picks, 0);

  // Index 2 is a completed level, hence reached. The mark and the scale must both move from button
  // 14 to button 2.
  Tap(2);
  EXPECT_EQ(screen->currentlySelected, 2);
  EXPECT_EQ(picks, 1);
  EXPECT_TRUE(Button(2)->selectedState->activeSelf());
  EXPECT_FALSE(Button(14)->selectedState->activeSelf());
  EXPECT_EQ(Button(2)->transform().localScale().x, 1.2f);
  EXPECT_EQ(Button(14)->transform().localScale().x, 1);
  EXPECT_EQ(Caption(), "Level 15");  // the refresh shows the active number first...
  Step();
  EXPECT_EQ(Caption(), "Level 3");  // ...and the end of the frame the picked one

  // Opened again, the frontier is picked once more; a click is handled once however often the
  // screen opened.
  for (int i = 0; i < 3; ++i) {
    ui->closeDialog.Invoke(DialogIDs::ChooseLevel);
    Open();
  }
  // The pick of index 2 is not kept over a reopening: redrawing the entries selects the frontier
  // again.
  EXPECT_EQ(screen->currentlySelected, 14);
  picks = 0;
  Tap(0);
  // The screen has been opened four times; one listener added per opening would make this 4.
  EXPECT_EQ(picks, 1);
}

TEST_F(ChooseLevelDialogTest, InArabicTheShapedPlaceholdersReceiveTheNumberToo) {
  LaunchSixteen();
  // Set before the opening, so the first refresh of the caption already takes the Arabic path.
  texts.currentLanguage = "Arabic";
  // The caption as shaping leaves it: the code reversed around the Arabic word.
  captionText.textData = "x[] \u0649\u0648\u062A\u0633\u0645\u0644\u0627";
  Open();
  // The whole reversed code "x[]" gives way to the active number 15, and the word beside it is
  // untouched.
  EXPECT_EQ(Caption(), "15 \u0649\u0648\u062A\u0633\u0645\u0644\u0627");
  // The other shaped form, with the code as "[]x" after the word.
  captionText.textData = "\u0649\u0648\u062A\u0633\u0645\u0644\u0627 []x";
  Tap(3);
  Step();
  // The tap's refresh fills in 15, and the end of the frame turns that into 4 for index 3.
  EXPECT_EQ(Caption(), "\u0649\u0648\u062A\u0633\u0645\u0644\u0627 4");

  texts.currentLanguage = "English";
  captionText.textData = "Level x[]";
  screen->selectedLevel->GetComponent<LocalizeMe>()->RefreshMe();
  // In English the reversed code is ordinary text and must be left as it is.
  EXPECT_EQ(Caption(), "Level x[]");
}

TEST_F(ChooseLevelDialogTest, PlayingAnotherLevelShowsTheBlurAndReplacesTheLoadedOne) {
  LaunchSixteen();
  Open();
  // Selects a level other than the active one, which is what makes PlayButtonClicked ask for the
  // blur.
  Tap(3);
  // Forgets the calls made while opening, so the order checked below belongs to the start of the
  // level.
  blur->calls.clear();
  TakeDialogEvents();
  screen->PlayButtonClicked();
  // The gameplay screen's opening asks to hide the blur: the blur ignores that one request.
  EXPECT_THAT(blur->calls, ElementsAre("show over next hide", "hide"));
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close ChooseLevel", "show GamePlayMenu"));
  // Read by its literal name, so a changed key constant would fail here.
  EXPECT_EQ(Preferences::GetInt("firstPlay"), 1);
  EXPECT_TRUE(screen->gameplayHelpButton->activeSelf());
  // The started index is the tapped one while the active level stays at 14, so the level order
  // must not report the active level as playing.
  EXPECT_EQ(order->startedLevelIndex, 3);
  EXPECT_FALSE(order->isActiveLevelPlaying);
  // Level names are the index + 1, so index 3 loads L4.
  EXPECT_EQ(Loaded(), "L4");
  EXPECT_EQ(order->levelText.get(), screen->selectedLevel.get());  // the level order had no caption
  EXPECT_EQ(Preferences::GetInt("spinWheel"), 1);
}

TEST_F(ChooseLevelDialogTest, PlayingTheActiveLevelReloadsNothingAndBehindTheWallStaysHere) {
  LaunchSixteen();
  Open();
  // The selection is still the frontier, index 14, which equals the active index; that is the case
  // the wall applies to.
  downloads->wall = true;
  downloads->calls.clear();
  blur->calls.clear();
  screen->PlayButtonClicked();
  EXPECT_THAT(downloads->calls, ElementsAre("loaded false"));
  EXPECT_TRUE(log.Contains("pokusava da startuje aktivni level a udario je u zid - NE MOZE"));
  EXPECT_TRUE(dialog->dialogShown);
  // The return comes before the first preference is written and before any screen is closed.
  EXPECT_FALSE(Preferences::HasKey("firstPlay"));

  downloads->wall = false;
  // Kept to compare by address: the active level is already loaded, and starting it must leave the
  // same object in place.
  const SingleLevel* loaded = loader->singleLevel.get();
  screen->PlayButtonClicked();
  // No "show over next hide" here: that request is made for a level other than the active one.
  EXPECT_THAT(blur->calls, ElementsAre("hide"));
  EXPECT_EQ(loader->singleLevel.get(), loaded);
  EXPECT_TRUE(order->isActiveLevelPlaying);
  EXPECT_TRUE(gameplayDialog->dialogShown);
}

TEST_F(ChooseLevelDialogTest, ALevelUnlockedWhileTheScreenWasClosedShowsItsNumberAtTheNextOpening) {
  LaunchSixteen();
  Open();
  ui->closeDialog.Invoke(DialogIDs::ChooseLevel);
  // Changes the saved states directly while the screen is closed; the next OnEnable reads them
  // from finalLevels through SetupEntry.
  order->finalLevels[14]->levelState = LevelState::Completed;
  order->finalLevels[15]->levelState = LevelState::Active;
  // Changed along with the states, because the caption and PlayButtonClicked go by this index
  // rather than by the level's state.
  order->activeLevelIndex = 15;
  Open();
  // Button 15 was locked with its number hidden; the redraw must enable the text again as well as
  // change the look.
  EXPECT_EQ(Drawn(15), "active 16 black mark black");
  EXPECT_EQ(Drawn(14), "completed 15 white");
  EXPECT_EQ(screen->currentlySelected, 15);
}

TEST_F(ChooseLevelDialogTest, BackAndTheBackKeyReturnToTheMainMenu) {
  // Has to exist before the screen is opened: OnEnable subscribes to the back event only if it
  // finds an InputManager.
  auto* input = CreateWith<InputManager>("Input");
  LaunchSixteen();
  Open();
  TakeDialogEvents();
  input->systemBackButton.Invoke();
  EXPECT_THAT(TakeDialogEvents(), ElementsAre("close ChooseLevel", "show MainMenu"));
  EXPECT_TRUE(menuDialog->dialogShown);
  input->systemBackButton.Invoke();  // closed: not listening
  EXPECT_TRUE(TakeDialogEvents().empty());
}

TEST_F(ChooseLevelDialogTest, AStateOutsideTheTableRaisesAnOutOfRangeError) {
  SingleLevel* odd = Level("Odd");
  // The listed states run from 0 to 5, so 6 is the first value past them.
  odd->levelState = LevelState(6);
  EXPECT_THROW(ChooseLevelButton::DisplayState(odd->levelState), std::out_of_range);
}

// ---- arrows ----

TEST_F(ChooseLevelDialogTest, TheArrowsGlideAStepInAThirdOfASecondAndHoldTheTargetUntilOneSecond) {
  LaunchSixteen();
  Open();
  // Increment lowers the bar's value: from 0.5 the step leads to 0.4.
  actions->Target->SetValue(0.5f);
  actions->Increment();
  // An eighth of a second is partway through the glide, so the value must lie strictly between
  // start and target.
  RunFor(0.125);
  EXPECT_GT(actions->Target->value(), 0.4f);
  EXPECT_LT(actions->Target->value(), 0.5f);
  // At 0.375 seconds in all the third of a second is over and the target is reached exactly.
  RunFor(0.25);
  EXPECT_FLOAT_EQ(actions->Target->value(), 0.4f);
  actions->Target->SetValue(0.9f);  // the routine holds the target until one second has passed
  RunFor(0.25);
  EXPECT_FLOAT_EQ(actions->Target->value(), 0.4f);
  // Now 1.125 seconds have passed, the routine has ended, and a value set from outside must stay.
  RunFor(0.5);
  actions->Target->SetValue(0.9f);
  Step();
  EXPECT_FLOAT_EQ(actions->Target->value(), 0.9f);
}

TEST_F(ChooseLevelDialogTest, ArrowsWithAZeroStepOrTimeSetTheTargetAtOnce) {
  LaunchSixteen();
  Open();
  KvScrollViewControl* control = CreateWith<KvScrollViewControl>("Arrows");
  // Both arrow components drive the same bar, so the loop below and the check after it read one
  // value.
  control->Target = actions->Target;
  struct Row {
    float step, time;
    float expected;
  };
  // A zero step makes the target the start, 0.5; a zero time jumps the whole step, to 0.6.
  const Row rows[] = {{0, 1, 0.5f}, {0.1f, 0, 0.6f}, {0, 0, 0.5f}};
  for (const Row& r : rows) {
    actions->Target->SetValue(0.5f);
    actions->Step = r.step;
    actions->time = r.time;
    actions->Decrement();
    EXPECT_FLOAT_EQ(actions->Target->value(), r.expected);
    // Longer than the one second the routine may run, so a late frame that spoiled the value would
    // be caught.
    RunFor(1.5);
    // Guards against a division of zero by zero while gliding, whose result would spread into the
    // bar's value.
    EXPECT_FALSE(std::isnan(actions->Target->value()));
    EXPECT_FLOAT_EQ(actions->Target->value(), r.expected);
  }
  control->Step = 0;
  actions->Target->SetValue(0.5f);
  control->Increment();
  RunFor(1.5);
  EXPECT_FLOAT_EQ(actions->Target->value(), 0.5f);
}

TEST_F(ChooseLevelDialogTest, TheStandAloneArrowsGlideForOneSecondWithoutAFinalSet) {
  KvScrollViewControl* control = CreateWith<KvScrollViewControl>("Arrows");
  control->Target = actions->Target;
  control->Target->SetValue(0.5f);
  // Decrement raises the value, here towards 0.6.
  control->Decrement();
  RunFor(0.5);
  // Halfway through the second, half of the 0.1 is covered; the tolerance allows for the length of
  // a frame.
  EXPECT_NEAR(actions->Target->value(), 0.55f, 0.01f);
  RunFor(1);
  // The last value set is that of the last frame before the glide's time ran out.
  EXPECT_GT(actions->Target->value(), 0.59f);
  // Strictly below the target: this component, unlike the list's own arrows, does not set the end
  // value when its time is up.
  EXPECT_LT(actions->Target->value(), 0.6f);
}

}  // namespace
}  // namespace shell_testing
