#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// Receives every line that passes the log switch.
class LogSink {
 public:
  virtual ~LogSink() = default;
  virtual void Write(LogLevel level, std::string_view text) = 0;
  // Also takes the informational lines while the info switch is off (test captures do).
  virtual bool TakesSilencedLines() const { return false; }
};

// The game's debug log. Texts are written as given (colour tags included).
class Debug {
 public:
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // The log switch: when off, nothing is written to any sink.
  static void SetEnabled(bool on);
  static bool IsEnabled();
  // The info switch: when off, informational lines reach only the sinks that take silenced
  // lines; warnings and errors are written everywhere all the same.
  static void SetInfoEnabled(bool on);
  static bool IsInfoEnabled();

  static void AddSink(LogSink* sink);
  static void RemoveSink(LogSink* sink);

  // Built-in stderr sink (the terminal); `minLevel` filters it. Colour tags are left out there.
  static void SetStderr(bool on, LogLevel minLevel = LogLevel::Info);
  // A line for whoever ran the program (what a run did): printed as it is on stdout, whatever
  // the stderr filter, and written as an info line to the file and the sinks.
  static void Report(std::string_view text);
  // `text` without its <color=...> and </color> tags.
  static std::string WithoutColourTags(std::string_view text);
  // Appends to a file (the log in the data folder); an empty path closes it. The file is opened
  // without waiting (a FIFO there would block) and kept only when it is a regular file: false
  // with `error` set otherwise. A write that fails (a full disk) is dropped.
  static bool SetFile(const std::string& path, std::string* error = nullptr);

  // Outside text as a log line quotes it: control bytes and bytes that are not UTF-8 written as
  // escapes ("\n", "\t", "\x00"), whole up to `max` bytes so written, else its first `max`
  // bytes (never splitting a character or an escape) + "... (N bytes)" with N the text's own
  // length, so a huge bad value gives a short line.
  static constexpr size_t kExcerptLength = 60;
  static std::string Excerpt(std::string_view text, size_t max = kExcerptLength);
  // The text with control bytes and bytes that are not UTF-8 written as escapes.
  static std::string Printable(std::string_view text);

  // Warning and error lines are written printable and at most this long: a longer one keeps its
  // start and its end with " ... " between them.
  static constexpr size_t kMaxLine = 200;

 private:
  // `silenced`: an informational line the info switch holds back (sinks that ask still get it).
  static void WriteToFileAndSinks(LogLevel level, std::string_view text, bool silenced);
};

// Collects lines for tests; registers itself while alive.
class LogCapture : public LogSink {
 public:
  LogCapture();
  ~LogCapture() override;
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  void Write(LogLevel level, std::string_view text) override;
  bool TakesSilencedLines() const override { return true; }
  const std::vector<LogLine>& lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Number of lines equal to `text` (any level).
  int Count(std::string_view text) const;
  // Number of lines containing `fragment` at the given level (any level when omitted).
  int CountContaining(std::string_view fragment) const;
  int CountContaining(std::string_view fragment, LogLevel level) const;
  bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
  int ErrorCount() const;
  std::string Dump() const;

 private:
  std::vector<LogLine> lines_;
};

const char* LogLevelName(LogLevel level);

}  // namespace engine
