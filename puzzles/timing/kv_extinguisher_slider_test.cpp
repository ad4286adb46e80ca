#include "puzzles/timing/kv_extinguisher_slider.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/sprite_renderer.h"
#include "level/minigame/minigame_harness.h"
#include "level/reactions/reaction_controller.h"
#include "puzzles/common/minigame_contract.h"
#include "puzzles/timing/timing_test_support.h"

namespace minigame_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr engine::Vector3 kGaugeButton{3, 0, 0};

// `segments` segments "Seg0".. (bottom first) and three power levels "Pow0" .. "Pow2" (level 0
// shown), each a sprite with an instant fader; segments 2 and 4 step the power, segment 1
// broadcasts "hiss"; the button "Button" at (3, 0) with a box collider. Default times.
std::string GaugeBoard(int segments) {
  const auto sprite = [](const std::string& id, float alpha) {
    return Json{{"id", id},
                {"name", std::string(1, char(std::toupper(id[0]))) + id.substr(1)},
                {"components", Json::array({{{"type", "SpriteRenderer"}, {"fields", {{"color", {1, 1, 1, alpha}}}}},
                                            {{"type", "KvSpriteFader"}}})}};
  };
  Json segs = Json::array(), meter = Json::array(), levels = Json::array(), power = Json::array();
  for (int i = 0; i < segments; ++i) {
    segs.push_back(sprite("seg" + std::to_string(i), 1));
    Json ext{{"meter", GridBoard::Ref("seg" + std::to_string(i))}, {"nextPowerSprite", i == 2 || i == 4}};
    if (i == 1) ext["soundId"] = {"hiss"};
    meter.push_back(ext);
  }
  for (int p = 0; p < 3; ++p) {
    levels.push_back(sprite("pow" + std::to_string(p), p == 0 ? 1.0f : 0.0f));
    power.push_back(GridBoard::Ref("pow" + std::to_string(p)));
  }
  Json objects = Json::array();
  objects.push_back({{"name", "Segments"}, {"children", segs}});
  objects.push_back({{"name", "Power"}, {"children", levels}});
  objects.push_back({{"id", "button"}, {"name", "Button"}, {"position", {3, 0, 0}}, {"components", Json::array({{{"type", "BoxCollider2D"}}})}});
  objects.push_back({{"name", "Gauge"},
                     {"components", Json::array({{{"type", "KvExtinguisherSlider"},
                                                  {"fields", {{"extinguisherButton", GridBoard::Ref("button")}, {"meter", meter}, {"power", power}}}}})}});
  return Json{{"objects", objects}}.dump();
}

// Two segments: held 52 frames (0.81 s) the second fills, and the release wins.
MINIGAME_CONTRACT(KvExtinguisherSlider, {.board = GaugeBoard(2), .solve = [](MinigameHarness& h, KvExtinguisherSlider&) {
                                           h.PressAt(kGaugeButton);
                                           h.HoldFor(51);
                                           h.ReleaseTouch();
                                         }});

class ExtinguisherSliderTest : public MinigameHarness {
 public:
  ExtinguisherSliderTest() {
    reactions->hint.AddListener([this](std::string id, ReactionObject::CompletionType) { journal.push_back("sound " + id); });
  }
  KvExtinguisherSlider* Board(int segments = 5) {
    gauge = AuthorComponent<KvExtinguisherSlider>(GaugeBoard(segments));
    if (!gauge) return nullptr;
    AddMarker(&gauge->gameObject(), "Gauge");
    AddStrayPuzzle();
    Note(gauge->onClick, "click");
    Note(gauge->onReducePressure, "reduce");
    Note(gauge->onFinish, "finish");
    Step();
    return gauge;
  }
  void Clear() {
    for (const char* name : {"Segments", "Power", "Button", "Gauge", "Stray puzzle"}) scene().DestroyImmediate(scene().Find(name));
    journal.clear();
  }
  // The segments bottom first: '#' filled (faded out), '.' empty.
  std::string Segments() {
    std::string shown;
    for (const engine::SceneObject* s : scene().Find("Segments")->transform().children())
      shown += s->GetComponent<engine::SpriteRenderer>()->alpha() == 0 ? '#' : '.';
    return shown;
  }
  // The power levels shown.
  std::string Power() {
    std::string shown;
    const auto& levels = scene().Find("Power")->transform().children();
    for (size_t p = 0; p < levels.size(); ++p)
      if (levels[p]->GetComponent<engine::SpriteRenderer>()->alpha() == 1) shown += std::to_string(p);
    return shown;
  }
  // The button pressed, and released `frames` frames later.
  void Hold(int frames) {
    PressAt(kGaugeButton);
    HoldFor(frames - 1);
    ReleaseTouch();
  }

  KvExtinguisherSlider* gauge = nullptr;
};

// Segment 0 fills at the press, segment k once the hold has lasted k x 0.8 s: the fifth at 3.2 s,
// and at 4.0 s the gauge is overfilled.
TEST_F(ExtinguisherSliderTest, AReleaseFromTheLastSegmentsFillUntilOverfillWins) {
  struct Case {
    int frames;  // from the press to the release
    const char* atRelease;
    const char* power;
    bool win;
  };
  const Case cases[] = {
      {1, "#....", "0", false},   {52, "##...", "0", false},  {103, "###..", "1", false}, {204, "####.", "1", false},
      {205, "#####", "2", true},  {255, "#####", "2", true},  {256, ".....", "0", false}, {400, ".....", "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    ASSERT_NE(Board(), nullptr);
    TapEmpty();  // a release that follows no hold: a drain of the empty gauge, nothing more
    EXPECT_THAT(TakeJournal(), ElementsAre("reduce"));
    EXPECT_EQ(Segments(), ".....");
    PressAt(kGaugeButton);
    EXPECT_EQ(Segments(), "#....");
    HoldFor(c.frames - 1);
    EXPECT_EQ(Segments(), c.atRelease);
    EXPECT_EQ(Power(), c.power);
    ReleaseTouch();
    std::vector<std::string> heard{"click"};
    if (c.frames >= 52) heard.push_back("sound hiss");
    heard.push_back(c.win ? "finish" : "reduce");
    if (c.win) heard.push_back("complete Gauge");
    EXPECT_EQ(TakeJournal(), heard);
    EXPECT_EQ(gauge->finished, c.win);
    RunFor(2.5);
    EXPECT_EQ(Segments(), c.win ? "#####" : ".....");  // a miss drains it all
    EXPECT_EQ(Power(), c.win ? "2" : "0");
    // Won: the button is dead; otherwise it fills again.
    PressAt(kGaugeButton);
    EXPECT_EQ(gauge->canCount, !c.win);
    ReleaseTouch();
    EXPECT_TRUE(InputUnlocked());
    EXPECT_EQ(stray->presses, 3);
    Clear();
  }
}

TEST_F(ExtinguisherSliderTest, AnEarlyReleaseDrainsASegmentEveryFourTenthsUntilPressedAgain) {
  ASSERT_NE(Board(), nullptr);
  TapEmpty();
  Hold(109);  // 1.7 s: segments 0 to 2
  EXPECT_EQ(Segments(), "###..");
  EXPECT_EQ(Power(), "1");
  TakeJournal();
  // Each step falls in the frame whose count, the release's frame included, reaches 0.4 s, 0.8 s
  // and 1.2 s (26, 52 and 77 frames): a touch in the next frame reads it.
  RunFrames(24);
  EXPECT_EQ(Segments(), "###..");
  Step();
  EXPECT_EQ(Segments(), "##...");
  EXPECT_EQ(Power(), "0");  // segment 2 stepped the power down
  RunFrames(25);
  EXPECT_EQ(Segments(), "##...");
  Step();
  EXPECT_EQ(Segments(), "#....");
  RunFrames(24);
  EXPECT_EQ(Segments(), "#....");
  Step();
  EXPECT_EQ(Segments(), ".....");
  EXPECT_EQ(gauge->currentMeter, 0);
  EXPECT_THAT(journal, IsEmpty());

  // A press during a drain stops it and fills on from the segment it reached.
  Hold(109);
  RunFrames(30);  // segment 2 drained
  ASSERT_EQ(Segments(), "##...");
  PressAt(kGaugeButton);
  HoldFor(51);
  EXPECT_EQ(Segments(), "###..");
  RunFrames(51);
  EXPECT_EQ(Segments(), "####.");  // held on: it fills on, nothing drains
  ReleaseTouch();
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 4);
}

TEST_F(ExtinguisherSliderTest, TwoQuickReleasesDrainAsOne) {
  ASSERT_NE(Board(), nullptr);
  Hold(160);  // segments 0 to 3
  ASSERT_EQ(Segments(), "####.");
  TapEmpty();  // a second release two frames later: its drain replaces the first
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "sound hiss", "reduce", "reduce"));
  RunFrames(24);  // the first drain would have taken segment 3 by now
  EXPECT_EQ(Segments(), "####.");
  Step();  // 26 frames counted by the second drain
  EXPECT_EQ(Segments(), "###..");
  RunFrames(25);
  EXPECT_EQ(Segments(), "###..");
  Step();
  EXPECT_EQ(Segments(), "##...");
  RunFor(2);
  EXPECT_EQ(Segments(), ".....");
  EXPECT_EQ(gauge->currentMeter, 0);
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 2);
}

TEST_F(ExtinguisherSliderTest, AOneSegmentGaugeWinsAtTheRelease) {
  ASSERT_NE(Board(1), nullptr);
  Hold(2);
  EXPECT_THAT(TakeJournal(), ElementsAre("click", "finish", "complete Gauge"));
  EXPECT_EQ(Segments(), "#");
  TapEmpty();  // won: releases are ignored
  Hold(100);
  EXPECT_THAT(journal, IsEmpty());
  EXPECT_EQ(Segments(), "#");
  EXPECT_TRUE(InputUnlocked());
  EXPECT_EQ(stray->presses, 3);
}

}  // namespace
}  // namespace minigame_testing
