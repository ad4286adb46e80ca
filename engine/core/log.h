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

  // Built-in stderr sink; `minLevel` filters it.
  static void SetStderr(bool on, LogLevel minLevel = LogLevel::Info);
  // Appends to a file (the log in the data folder); an empty path closes it.
  static bool SetFile(const std::string& path);

  // Outside text as a log line quotes it: whole up to `max` bytes, else its first `max` bytes
  // (cut before a split character) + "... (N bytes)", so a huge bad value gives a short line.
  static constexpr size_t kExcerptLength = 60;
  static std::string Excerpt(std::string_view text, size_t max = kExcerptLength);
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
