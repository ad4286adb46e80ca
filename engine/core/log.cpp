#include "engine/core/log.h"

#include <algorithm>
#include <fstream>

namespace engine {

namespace {

struct LogState {
  bool enabled = true;
  bool infoEnabled = true;
  bool toStderr = true;
  LogLevel stderrMin = LogLevel::Info;
  std::vector<LogSink*> sinks;
  std::ofstream file;
};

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
  const bool silenced = level == LogLevel::Info && !s.infoEnabled;
  if (!silenced && s.toStderr && level >= s.stderrMin) {
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
  }
  if (!silenced && s.file.is_open()) {
    s.file << '[' << LogLevelName(level) << "] " << text << '\n';
    s.file.flush();
  }
  // Sinks may remove themselves while writing; walk a copy.
  const std::vector<LogSink*> sinks = s.sinks;
  for (LogSink* sink : sinks)
    if (!silenced || sink->TakesSilencedLines()) sink->Write(level, text);
}

void Debug::SetEnabled(bool on) { State().enabled = on; }
bool Debug::IsEnabled() { return State().enabled; }
void Debug::SetInfoEnabled(bool on) { State().infoEnabled = on; }
bool Debug::IsInfoEnabled() { return State().infoEnabled; }

void Debug::AddSink(LogSink* sink) { State().sinks.push_back(sink); }

void Debug::RemoveSink(LogSink* sink) {
  auto& v = State().sinks;
  v.erase(std::remove(v.begin(), v.end(), sink), v.end());
}

void Debug::SetStderr(bool on, LogLevel minLevel) {
  State().toStderr = on;
  State().stderrMin = minLevel;
}

bool Debug::SetFile(const std::string& path) {
  LogState& s = State();
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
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
