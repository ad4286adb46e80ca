#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine {

namespace {

struct LogState {
  bool enabled = true;
  bool toStderr = true;
  LogLevel stderrMin = LogLevel::Info;
  std::vector<LogSink*> sinks;
  int file = -1;  // the log file, -1 when none
};

// Writes a whole line, going on after a partial write; a failure drops the rest.
void WriteLine(int fd, std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = ::write(fd, line.data(), line.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    line.remove_prefix(size_t(n));
  }
}

LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  if (!s.enabled) return;
  if ((s.toStderr && level >= s.stderrMin) || s.file >= 0) {
    std::string line = std::string("[") + LogLevelName(level) + "] ";
    line += text;
    line += '\n';
    // A closed output (a pipe whose reader left) fails the write; the run goes on.
    if (s.toStderr && level >= s.stderrMin) {
      std::fflush(stderr);
      WriteLine(STDERR_FILENO, line);
    }
    if (s.file >= 0) WriteLine(s.file, line);
  }
  // Sinks may remove themselves while writing; walk a copy.
  const std::vector<LogSink*> sinks = s.sinks;
  for (LogSink* sink : sinks) sink->Write(level, text);
}

void Debug::SetEnabled(bool on) { State().enabled = on; }
bool Debug::IsEnabled() { return State().enabled; }

void Debug::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Debug::RemoveSink(LogSink* sink) {
  auto& v = State().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Debug::SetStderr(bool on, LogLevel minLevel) {
  State().toStderr = on;
  State().stderrMin = minLevel;
}

bool Debug::SetFile(const std::string& path, std::string* error) {
  LogState& s = State();
  if (s.file >= 0) ::close(s.file);
  s.file = -1;
  if (path.empty()) return true;
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = "it is not a regular file";
    return false;
  }
  s.file = fd;
  return true;
}

std::string Debug::Excerpt(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  size_t cut = max;
  // Back to the first byte of a UTF-8 sequence, so the cut never splits a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

LogCapture::LogCapture() { Debug::AddSink(this); }
LogCapture::~LogCapture() { Debug::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); }

int LogCapture::Count(std::string_view text) const {
  return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) { return l.text == text; }));
}

int LogCapture::CountContaining(std::string_view fragment) const {
  return int(std::count_if(lines_.begin(), lines_.end(),
                           [&](const LogLine& l) { return l.text.find(fragment) != std::string::npos; }));
}

int LogCapture::CountContaining(std::string_view fragment, LogLevel level) const {
  return int(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::ErrorCount() const {
  return int(std::count_if(lines_.begin(), lines_.end(), [](const LogLine& l) { return l.level == LogLevel::Error; }));
}

std::string LogCapture::Dump() const {
  std::string out;
  for (const LogLine& l : lines_) {
    out += '[';
    out += LogLevelName(l.level);
    out += "] ";
    out += l.text;
    out += '\n';
  }
  return out;
}

}  // namespace engine
