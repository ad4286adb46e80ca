/*
 * Filters each log line through two switches and hands it to stderr, an optional log file and
 * registered sinks, all kept in one process-wide LogState. Debug::Write and Debug::Report print to
 * their own terminal stream first and then share WriteToFileAndSinks, so a sink sees a line after
 * the terminal did. Warnings and errors are escaped and shortened once, before the outputs part
 * ways, while info text keeps its bytes. LogCapture is itself a sink and works by adding and
 * removing itself here.
 */
#include "engine/core/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/platform/utf8.h"

namespace engine {

namespace {

struct LogState {
  bool enabled = true;
  bool infoEnabled = true;
  bool toStderr = true;
  LogLevel stderrMin = LogLevel::Info;
  std::vector<LogSink*> sinks;
  int file = -1;  // the log file, -1 when none
};

// Writes a whole line, going on after a partial write; a failure drops the rest.
void WriteLine(int fd, std::string_view line) {
  while (!line.empty()) {
    const ssize_t n = ::write(fd, line.data(), line.size());
    // A signal came before any byte was written, so the same bytes are tried again.
    if (n < 0 && errno == EINTR) continue;
    // Zero ends the loop too, since retrying without progress could spin forever.
    if (n <= 0) return;
    line.remove_prefix(size_t(n));
  }
}

LogState& State() {
  // Built on the first call, so logging already works from the constructors of other files'
  // globals.
  static LogState s;
  return s;
}

// The printable form of the character or byte at `i` (appended to `out`); its length in `text`.
size_t AppendPrintable(std::string& out, std::string_view text, size_t i) {
  static const char* hex = "0123456789ABCDEF";
  // Plain char may be signed; a byte such as 0xFF would then be negative and index outside the hex
  // table below.
  const auto c = static_cast<unsigned char>(text[i]);
  const size_t n = c >= 0x20 && c != 0x7F ? utf8::SequenceLength(text, i) : 0;
  if (n > 0) {
    out.append(text.substr(i, n));
    return n;
  }
  switch (c) {
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default:
      // One byte becomes four: 0x1B has the halves 1 and 11 and is written as \x1B.
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 15];
  }
  // Only the bad byte is used up, so what follows a broken lead byte is judged afresh: C3 followed
  // by "(" gives \xC3 and then a plain "(".
  return 1;
}

// Applies the same test as AppendPrintable without building a string, so text that needs no escape
// is simply copied by AsWritten.
bool IsPrintable(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    const size_t n = c >= 0x80 ? utf8::SequenceLength(text, i) : 0;
    if (n == 0) return false;
    i += n;
  }
  return true;
}

// The start of the UTF-8 character at or before `i`.
size_t CharStart(std::string_view text, size_t i) {
  while (i > 0 && i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
  return i;
}

// A warning or error line as it is written: printable, and its middle left out when too long.
std::string AsWritten(std::string_view text) {
  // Escaping comes before measuring because it lengthens the text: 60 NUL bytes become 240 and
  // then need the cut.
  std::string line = IsPrintable(text) ? std::string(text) : Debug::Printable(text);
  if (line.size() <= Debug::kMaxLine) return line;
  // Head, " ... " and tail make 195 bytes. CharStart can move the tail back by up to 3 more,
  // giving 198, so the sum has to stay a few bytes under kMaxLine.
  constexpr size_t kHead = 130, kTail = 60;
  const size_t tail = CharStart(line, line.size() - kTail);
  return line.substr(0, CharStart(line, kHead)) + " ... " + line.substr(tail);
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

void Debug::Write(LogLevel level, std::string_view given) {
  LogState& s = State();
  if (!s.enabled) return;
  // Not a reason to return: sinks that take silenced lines still have to get this one.
  const bool silenced = level == LogLevel::Info && !s.infoEnabled;
  // Outside text in a warning or an error (a NUL, a stray byte, a megabyte) must not cut, garble
  // or flood the line.
  const std::string shown = level == LogLevel::Info ? std::string() : AsWritten(given);
  // A view into either the caller's text or `shown`, so `shown` has to live until the last output
  // is done.
  const std::string_view text = level == LogLevel::Info ? given : std::string_view(shown);
  // The comparison relies on LogLevel being declared from least to most severe.
  if (!silenced && s.toStderr && level >= s.stderrMin) {
    std::string line = std::string("[") + LogLevelName(level) + "] ";
    line += WithoutColourTags(text);
    line += '\n';
    // A closed output (a pipe whose reader left) fails the write; the run goes on.
    std::fflush(stderr);
    WriteLine(STDERR_FILENO, line);
  }
  WriteToFileAndSinks(level, text, silenced);
}

void Debug::Report(std::string_view text) {
  LogState& s = State();
  if (!s.enabled) return;
  // WriteLine goes around stdio's buffer; without the flush, earlier printf output could appear
  // after this line.
  std::fflush(stdout);
  WriteLine(STDOUT_FILENO, std::string(text) + '\n');
  // Passing false lets a report reach the file and every sink even while the info switch is off.
  WriteToFileAndSinks(LogLevel::Info, text, false);
}

std::string Debug::WithoutColourTags(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    const std::string_view rest = text.substr(i);
    const bool opening = rest.substr(0, 7) == "<color=";
    if (opening || rest.substr(0, 8) == "</color>") {
      const size_t end = rest.find('>');
      // A tag that is never closed falls through and is copied as ordinary text. In
      // "a<color=red>b" the tag starts at 1 and `end` is 10, so `i` moves to 12, the "b".
      if (end != std::string_view::npos) {
        i += end + 1;
        continue;
      }
    }
    out.push_back(text[i++]);
  }
  return out;
}

void Debug::WriteToFileAndSinks(LogLevel level, std::string_view text, bool silenced) {
  LogState& s = State();
  if (!silenced && s.file >= 0) {
    std::string line = std::string("[") + LogLevelName(level) + "] ";
    line += text;
    line += '\n';
    WriteLine(s.file, line);
  }
  // Sinks may remove themselves while writing; walk a copy.
  const std::vector<LogSink*> sinks = s.sinks;
  // A sink removed during this walk is still in the copy, so it must stay alive until the walk
  // ends.
  for (LogSink* sink : sinks)
    if (!silenced || sink->TakesSilencedLines()) sink->Write(level, text);
}

void Debug::SetEnabled(bool on) { State().enabled = on; }
bool Debug::IsEnabled() { return State().enabled; }
void Debug::SetInfoEnabled(bool on) { State().infoEnabled = on; }
bool Debug::IsInfoEnabled() { return State().infoEnabled; }

// The pointer is not owned. A sink added twice gets each line twice, and one RemoveSink takes out
// both entries.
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
  // The old file is closed before the new path is tried, so a failed call leaves no log file at
  // all.
  if (s.file >= 0) ::close(s.file);
  s.file = -1;
  if (path.empty()) return true;
  // O_APPEND keeps what the file already holds, and O_CLOEXEC keeps the descriptor out of programs
  // started later.
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    if (error) *error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  // The open descriptor is examined, not the path, so the file tested is the one that will be
  // written.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    if (error) *error = "it is not a regular file";
    return false;
  }
  s.file = fd;
  return true;
}

std::string Debug::Excerpt(std::string_view text, size_t max) {
  std::string out;
  for (size_t i = 0; i < text.size();) {
    // Each piece is appended first and taken back whole if it passes `max`. With `max` 3, "ab"
    // plus a two-byte character makes 4, so `out` returns to 2 bytes.
    const size_t mark = out.size();
    i += AppendPrintable(out, text, i);
    if (out.size() > max) {
      out.resize(mark);
      return out + "... (" + std::to_string(text.size()) + " bytes)";
    }
  }
  return out;
}

std::string Debug::Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) i += AppendPrintable(out, text, i);
  return out;
}

LogCapture::LogCapture() { Debug::AddSink(this); }
LogCapture::~LogCapture() { Debug::RemoveSink(this); }

// The text is copied because the view may point into a string that lives only during Debug::Write.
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
