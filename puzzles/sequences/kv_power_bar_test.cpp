#include "puzzles/sequences/kv_power_bar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/input/mobile_controller.h"
#include "level/minigame/minigame_harness.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/sequences/sequence_testing.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using engine::testing::kFrame;

constexpr engine::Vector3 kBarButton{0, -2, 0};
constexpr engine::Vector3 kBarOther{3, 0, 0};

// A bar "Bar" of five dark segments "S0" (bottom) .. "S4", S4 marked, filled in 1 s; the button
// "Button" below it and a box "Other" beside it; half a second of lock after a hit or a miss.
std::string KvPowerBarBoard(bool canPlay = true) {
  Json segments = Json::array();
  for (int k = 0; k < 5; ++k)
    segments.push_back({{"id", "s" + std::to_string(k)}, {"name", "S" + std::to_string(k)}, {"active", false},
                        {"position", {0, 0.5 * k, 0}}});
  return Json{{"objects",
               {{{"id", "bar"}, {"name", "Bar"}, {"children", segments}},
                BoxObject("button", "Button", kBarButton),
                BoxObject("other", "Other", kBarOther),
                {{"name", "Power"},
                 {"components",
                  {{{"type", "KvPowerBar"},
                    {"fields",
                     {{"canPlay", canPlay},
                      {"clickObject", GridBoard::Ref("button")},
                      {"barObjectsParent", GridBoard::Ref("bar")},
                      {"correctActiveBar", GridBoard::Ref("s4")},
                      {"loadFullBarTime", 1},
                      {"CorrectWait", 0.5},
                      {"IncorrectWait", 0.5}}}}}}}}}}
      .dump();
}

// Before StartMove the bar is dark: a press on the button is a miss, which locks input.
MINIGAME_CONTRACT(KvPowerBar, {.board = KvPowerBarBoard(),
                               .solve = [](MinigameHarness& h, KvPowerBar& b) {
                                 CallByName(b, "StartMove");
                                 h.RunUntil([&] { return b.correctActiveBar->activeSelf(); }, 2);
                                 h.TapAt(kBarButton);
                               },
                               .lock = [](MinigameHarness& h, KvPowerBar& b) {
                                 if (b.correctActiveBar->activeSelf()) h.RunFor(0.25);  // the top goes out
                                 h.TapAt(kBarButton);
                               }});

class KvPowerBarTest : public MinigameHarness {
 public:
  KvPowerBar* Board(bool canPlay = true) {
    board = AuthorComponent<KvPowerBar>(KvPowerBarBoard(canPlay));
    if (!board) return nullptr;
    AddMarker(&board->gameObject(), "Power");
    AddStrayPuzzle();
    Note(board->correct, "correct");
    Note(board->incorrect, "incorrect");
    Step();
    return board;
  }
  // The lit segments, bottom first.
  std::string Lit() {
    std::string out;
    for (engine::SceneObject* s : scene().Find("Bar")->transform().children()) out += s->activeSelf() ? '#' : '.';
    return out;
  }
  void Start() {
    CallByName(*board, "StartMove");
    started = now();
  }
  void RunTo(double sinceStart) {
    RunUntil([&] { return now() >= started + sinceStart; }, 10);
  }

  KvPowerBar* board = nullptr;
  double started = 0;
};

TEST_F(KvPowerBarTest, TheBarFillsAStepAFifthOfASecondAndEmptiesAgainFromTheTop) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  EXPECT_EQ(board->barObjectsAmount, 5);
  EXPECT_FLOAT_EQ(board->barAppearTime, 0.2f);
  EXPECT_EQ(Lit(), ".....");
  Start();
  EXPECT_EQ(Lit(), "#....");  // the first step comes with the call
  struct Sample {
    double at;
    const char* lit;
  };
  const Sample samples[] = {{0.1, "#...."}, {0.3, "##..."}, {0.5, "###.."}, {0.7, "####."}, {0.9, "#####"},
                            {1.1, "####."}, {1.3, "###.."}, {1.5, "##..."}, {1.7, "#...."}, {1.9, "....."},
                            {2.1, "#...."}, {2.9, "#####"}};
  for (const Sample& s : samples) {
    RunTo(s.at);
    EXPECT_EQ(Lit(), s.lit) << "at " << s.at << " s";
  }
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
}

// A StartMove from an enable list, when the bar first shows, comes before its first frame: the
// bar fills all the same.
TEST_F(KvPowerBarTest, AStartMoveBeforeTheFirstFrameFillsTheBar) {
  board = AuthorComponent<KvPowerBar>(KvPowerBarBoard());
  ASSERT_NE(board, nullptr);
  AddMarker(&board->gameObject(), "Power");
  Start();
  EXPECT_EQ(Lit(), "#....");
  Step();
  RunTo(0.3);
  EXPECT_EQ(Lit(), "##...");
  EXPECT_EQ(board->barObjectsAmount, 5);
}

TEST_F(KvPowerBarTest, APressAtNineTenthsOfASecondHitsAndOneAtHalfASecondMisses) {
  struct Case {
    double at;
    std::vector<std::string> journal;
    const char* litAfter;  // a tenth of a second after the press
  };
  const Case cases[] = {{0.9, {"correct", "complete Power"}, "....."}, {0.5, {"incorrect"}, "#...."}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    ASSERT_NE(Board(), nullptr);
    TapEmpty();
    Start();
    RunTo(c.at);
    TapAt(kBarButton);
    EXPECT_EQ(journal, c.journal);
    RunFor(0.1);
    EXPECT_EQ(Lit(), c.litAfter);
    RunFor(0.5);
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 2);
    for (const char* name : {"Bar", "Button", "Other", "Power", "Stray puzzle"})
      scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
}

TEST_F(KvPowerBarTest, AMissLocksInputForItsWaitAndTheBarFillsAgainFromEmpty) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Start();
  RunTo(0.5);
  PressAt(kBarButton);  // the finger stays down: the lock lifts it
  EXPECT_THAT(TakeJournal(), ElementsAre("incorrect"));
  EXPECT_EQ(Lit(), "#....");  // dark, and filling again from the bottom
  EXPECT_TRUE(InputLocked());
  auto* reader = dynamic_cast<MobileController*>(input->controller.get());
  ASSERT_NE(reader, nullptr);
  EXPECT_FALSE(reader->fingerPressed);
  started = now();
  RunTo(0.5 - kFrame);
  EXPECT_TRUE(InputLocked());
  RunTo(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());  // with the finger still down
  EXPECT_TRUE(board->canClick);
  ReleaseTouch();
  RunTo(0.9);
  EXPECT_EQ(Lit(), "#####");
  TapAt(kBarButton);
  EXPECT_THAT(journal, ElementsAre("correct", "complete Power"));
  EXPECT_EQ(Lit(), ".....");
  EXPECT_FALSE(board->canPlay);
  EXPECT_EQ(board->barCounter, 0);
  EXPECT_TRUE(InputLocked());
  RunFor(2);
  EXPECT_EQ(Lit(), ".....");  // the bar stopped
  EXPECT_TRUE(InputUnlocked());
  TapAt(kBarButton);  // closed
  EXPECT_THAT(journal, ElementsAre("correct", "complete Power"));
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(KvPowerBarTest, OnlyPressesOnTheButtonCount) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Start();
  RunTo(0.3);
  TapAt(kBarOther);
  TapAt({0, 0.5, 0});  // a segment has no collider: an empty hit
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_TRUE(InputUnlocked());
  RunTo(0.5);
  EXPECT_EQ(Lit(), "###..");  // it went on filling
  board->SetCanPlay(false);
  TapAt(kBarButton);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(KvPowerBarTest, APressBeforeStartMoveIsJudgedOnTheBarAsItIs) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  TapAt(kBarButton);
  EXPECT_THAT(TakeJournal(), ElementsAre("incorrect"));
  EXPECT_EQ(Lit(), "#....");  // the miss started the filling
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());
  board->gameObject().SetActive(false);  // the zone closes: the bar stops where it was
  board->gameObject().SetActive(true);
  const std::string stopped = Lit();
  RunFor(1);
  EXPECT_EQ(Lit(), stopped);
  board->correctActiveBar->SetActive(true);  // a scene that lit the marked segment
  TapAt(kBarButton);
  EXPECT_THAT(journal, ElementsAre("correct", "complete Power"));
  CallByName(*board, "FinishMinigame", {true});  // after the finish: nothing
  EXPECT_EQ(Count("complete Power"), 1);
  RunFor(0.5 + kFrame);
  EXPECT_TRUE(InputUnlocked());
}

TEST_F(KvPowerBarTest, FinishMinigameWritesItsLineWhenAskedForEvents) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  CallByName(*board, "FinishMinigame", {true});
  EXPECT_EQ(log.Count("<color=yellow>Nije bio moguc poziv Finish eventa.</color>"), 1);
  EXPECT_THAT(journal, ElementsAre("complete Power"));
  EXPECT_TRUE(InputUnlocked());
}

}  // namespace
}  // namespace minigame_testing
