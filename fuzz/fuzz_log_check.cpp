/*
 * Watches the engine's log for lines that grow too long: while an instance is registered as a
 * sink, a warning or error over the limit ends in Fail, which prints it and aborts. Folder paths
 * are discounted through one process-wide list, so a target adds its folder before it feeds in the
 * input.
 */
#include "fuzz/fuzz_log_check.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace fuzzing {

namespace {

std::vector<std::string>& Folders() {
  static std::vector<std::string> folders;
  return folders;
}

// The length of `text` with the chosen folders' paths taken out.
size_t ShownLength(std::string_view text) {
  size_t length = text.size();
  // Each stored folder ends in "/" and so is never empty, which keeps the search moving forward.
  for (const std::string& folder : Folders())
    for (size_t at = text.find(folder); at != std::string_view::npos; at = text.find(folder, at + folder.size()))
      length -= folder.size();
  return length;
}

}  // namespace

void FuzzLogCheck::AddFolder(const std::filesystem::path& folder) {
  // The closing slash keeps "/tmp/a" from also matching inside "/tmp/ab/x".
  Folders().push_back(folder.generic_string() + "/");
}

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
  if (text.size() <= kMaxLine || ShownLength(text) <= kMaxLine) return;
  Fail("a line of " + std::to_string(ShownLength(text)) + " characters (at most " + std::to_string(kMaxLine) +
       "): " + std::string(text.substr(0, 400)));
}

void FuzzLogCheck::Fail(std::string_view what) {
  std::fprintf(stderr, "\n== fuzz property broken: %.*s\n", int(what.size()), what.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzzing
