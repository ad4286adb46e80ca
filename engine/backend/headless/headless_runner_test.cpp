#include "engine/backend/headless/headless_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "engine/core/component.h"
#include "engine/core/registration.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// Sends itself a signal in a chosen frame, as a terminal or a process manager would.
class SignalSender : public Component {
  ENGINE_TYPE(SignalSender, Component)

 public:
  uint64_t frame = 0;
  int signal = 0;
  void Update() override {
    if (Time::frameCount() == frame) ::raise(signal);
  }
};

ENGINE_REGISTER_TYPE(SignalSender) {}

class HeadlessRunnerTest : public testing::EngineFixture {
 protected:
  ~HeadlessRunnerTest() override {
    for (int s : {SIGTERM, SIGINT, SIGHUP}) ::signal(s, SIG_DFL);
  }
};

TEST_F(HeadlessRunnerTest, AStopSignalEndsTheRunAfterItsFrame) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    RestartEngine();
    HeadlessRunner::CatchStopSignals();
    auto* sender = CreateWith<SignalSender>("Sender");
    sender->frame = engine().time().frameCount + 5;
    sender->signal = sig;
    HeadlessRunner runner(engine());
    runner.RunFor(100);
    EXPECT_EQ(runner.framesRun(), 5);
    EXPECT_EQ(HeadlessRunner::stopSignal(), sig);
  }
  // Caught again, the record starts empty and a whole run goes by.
  HeadlessRunner::CatchStopSignals();
  HeadlessRunner runner(engine());
  runner.RunFor(1);
  EXPECT_EQ(runner.framesRun(), 60);
  EXPECT_EQ(HeadlessRunner::stopSignal(), 0);
}

}  // namespace
}  // namespace engine
