#include "fuzz/fuzz_log_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

FuzzLogCheck::FuzzLogCheck() {
  const char* verbose = std::getenv("ESCAPE_ROOM_FUZZ_LOG");
  engine::Debug::SetEnabled(true);
  engine::Debug::SetStderr(verbose && *verbose == '1');
  engine::Debug::AddSink(this);
}

FuzzLogCheck::~FuzzLogCheck() { engine::Debug::RemoveSink(this); }

void FuzzLogCheck::Write(engine::LogLevel level, std::string_view text) {
  if (level == engine::LogLevel::Error) ++errors_;
  if (level != engine::LogLevel::Info) Line(text);
}

void FuzzLogCheck::Line(std::string_view text) {
  if (text.size() <= kMaxLine) return;
  Fail("a line of " + std::to_string(text.size()) + " characters (at most " + std::to_string(kMaxLine) +
       "): " + std::string(text.substr(0, 400)));
}

void FuzzLogCheck::Fail(std::string_view what) {
  std::fprintf(stderr, "\n== fuzz property broken: %.*s\n", int(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzzing
