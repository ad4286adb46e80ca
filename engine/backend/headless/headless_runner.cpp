/*
 * Steps an engine until a deadline on its own clock, a quit request or a stop signal, which the
 * handler notes in a process-wide flag.
 */
#include "engine/backend/headless/headless_runner.h"

#include <signal.h>

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;

void OnStopSignal(int signal) { g_stopSignal = signal; }

}  // namespace

void HeadlessRunner::CatchStopSignals() {
  g_stopSignal = 0;
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // a second signal is not caught: it ends the process
  for (int s : {SIGTERM, SIGINT, SIGHUP}) sigaction(s, &action, nullptr);
}

int HeadlessRunner::stopSignal() { return g_stopSignal; }

void HeadlessRunner::RunFor(double seconds) {
  const double end = engine_.time().realtimeSinceStartup + seconds;
  // The small margin absorbs rounding in the summed clock: sixty frames of 1/60 may total just
  // under 1, which would otherwise add a 61st.
  while (engine_.time().realtimeSinceStartup + 1e-9 < end && !engine_.quitRequested() && !g_stopSignal) {
    engine_.Step(frame_);
    ++frames_;
  }
}

}  // namespace engine
