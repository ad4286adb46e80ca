#pragma once

// Checks the log lines a fuzz target's input causes: a warning or an error that quotes outside
// text must quote it short, so no such line may pass kMaxLine characters. A longer one stops the
// run (abort), which libFuzzer reports as a finding with the input that caused it. Info lines
// are not checked. The path of a folder the target chose (AddFolder) counts from inside it: the
// length of the player's own data or content path is not the input's doing. The engine's own stderr output is switched off (it would slow every run);
// ESCAPE_ROOM_FUZZ_LOG=1 turns it back on to look at one input.
//
//   static FuzzLogCheck check;   // once, in the target
//   check.Line(error);           // an error the code returned rather than logged

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"

namespace fuzzing {

class FuzzLogCheck : public engine::LogSink {
 public:
  static constexpr size_t kMaxLine = 200;

  FuzzLogCheck();
  ~FuzzLogCheck() override;
  FuzzLogCheck(const FuzzLogCheck&) = delete;
  FuzzLogCheck& operator=(const FuzzLogCheck&) = delete;

  void Write(engine::LogLevel level, std::string_view text) override;
  // An error text handed back to a caller (who shows it): the same limit.
  void Line(std::string_view text);
  // Paths under `folder` count as the part below it.
  static void AddFolder(const std::filesystem::path& folder);
  // Error lines logged so far.
  int errors() const { return errors_; }
  // Stops the run with a finding: `what` says which property broke.
  [[noreturn]] static void Fail(std::string_view what);

 private:
  int errors_ = 0;
};

}  // namespace fuzzing
