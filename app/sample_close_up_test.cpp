// An open close-up covers the room: a tap on a room object showing beside it opens nothing more,
// whatever the depth the office puts its room objects at (the zoom zones' blocker lies in front of
// them all).

#include <gmock/gmock.h>

#include "app/sample_office_fixture.h"

namespace {

using namespace sample_office_testing;

class SampleCloseUpTest : public SampleOfficeFixture {};

TEST_F(SampleCloseUpTest, ARoomObjectBesideAnOpenCloseUpOpensNothing) {
  const struct {
    const char* office;
    const char* open;    // the tap that opens a close-up
    const char* beside;  // a tap on a room object that opens another, showing beside the first
  } cases[] = {
      {"Office_01_05", "1500 259", "366 259"},  // the game box, then the crate
      {"Office_01_07", "1457 724", "398 259"},  // the star chart, then the stopwatch
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.office);
    ReachTheOffice(c.office);
    std::string error;
    auto source = engine::ScriptedInputSource::Parse(std::string("240 press 960 420\n+2 release\n+120 press ") + c.open +
                                                         "\n+2 release\n+90 press " + c.beside + "\n+2 release\n+90 hold 1\n",
                                                     "beside", &error);
    ASSERT_TRUE(source) << error;
    Play(std::move(source));
    ASSERT_NE(ZoomZoneController::instance.get(), nullptr);
    EXPECT_EQ(ZoomZoneController::instance->zoomZones.size(), 1u);
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
  }
}

}  // namespace
