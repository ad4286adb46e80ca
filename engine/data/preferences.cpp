/*
 * Keeps typed values in an ordered map, each beside its ready JSON text, and moves them between
 * memory and one file. Construction loads the file through Parse; a set goes through Put, which
 * marks the store dirty only on a real change. The dirty flag then drives Write, reached from
 * Save, a pause, a quit, the destructor and the paced end-of-frame hook. A file that does not read
 * cleanly is moved away before its values are taken in, and when that move fails file_ is cleared,
 * which leaves a memory-only store.
 */
#include "engine/data/preferences.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/data/atomic_file.h"
#include "engine/data/json_value.h"

namespace engine {

// The file: {"format":1,"values":{"key":12,"volume":0.5,"name":"text"}}. Ints are JSON integers,
// floats always carry a fraction or an exponent, so the type reads back from the text; a float
// JSON cannot hold is written as {"float":"NaN"} (or "Infinity", "-Infinity").
namespace {

constexpr int64_t kFormat = 1;

// Only for a NaN or an infinity: a finite value would fall through to the sign test and be named
// an infinity.
Value NonFinite(float f) {
  const char* name = std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity");
  return Value(Value::Record{{"float", name}});
}

// Takes exactly the one-member object that NonFinite makes, so {"float":"NaN","x":1} and
// {"float":1} both give nullopt.
std::optional<float> ReadNonFinite(const Value& v) {
  const Value* f = v.Find("float");
  if (!f || v.AsRecord().size() != 1 || f->kind() != Value::Kind::String) return std::nullopt;
  if (f->AsString() == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (f->AsString() == "Infinity") return std::numeric_limits<float>::infinity();
  if (f->AsString() == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

}  // namespace

// Delegates first, so the file is already loaded when engine_ is set. A store made from a folder
// alone keeps a null engine_, and OnEndOfFrame then never writes it.
PreferencesStore::PreferencesStore() : PreferencesStore(Paths::dataFolder()) { engine_ = Engine::current(); }

PreferencesStore::PreferencesStore(std::filesystem::path folder) {
  if (!folder.empty()) file_ = folder / kFileName;
  Load();
}

PreferencesStore::~PreferencesStore() {
  // Writes made by the last hooks of a quit (after OnQuit) are kept too.
  try {
    // An exception leaving a destructor would end the program, so one thrown by this save is
    // swallowed.
    if (dirty_) Save();
  } catch (...) {
  }
}

void PreferencesStore::Load() {
  if (file_.empty()) return;
  const std::string shown = file_.string();
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(file_, ec);
  // A missing file is an ordinary first launch and logs nothing. This test comes before the one on
  // `ec`, because status may set `ec` for a missing file too.
  if (status.type() == std::filesystem::file_type::not_found) return;
  std::map<std::string, Entry, std::less<>> read;
  std::vector<std::pair<std::string, std::string>> dropped;
  std::string reason;
  bool parsed = false;
  if (ec) {
    reason = ec.message();
  } else if (status.type() != std::filesystem::file_type::regular) {
    // A folder or a FIFO: opening it could fail or wait for ever.
    reason = "it is not a regular file";
  } else if (std::optional<std::string> text = ReadWholeFile(file_, &reason)) {
    parsed = Parse(*text, read, dropped, reason);
  }
  if (parsed && dropped.empty()) {
    // Put marks the store dirty for each new key, but these values are already in the file, so the
    // flag is cleared afterwards.
    for (auto& [key, value] : read) Put(key, std::move(value));
    dirty_ = false;
    return;
  }

  // The file is moved before any value is put, so a later save makes a new file and cannot write
  // over the old one. The messages below use `shown`, taken earlier, because a failed move empties
  // file_.
  std::filesystem::path aside;
  std::string moveError;
  const bool moved = SetAside(aside, moveError);
  if (!parsed) {
    // Two lines: the reason may be long (a parser's message quoting the file).
    Debug::LogError("Preferences file " + shown + " could not be read: " + Debug::Excerpt(reason, 120));
    if (moved)
      Debug::LogError("Preferences file " + shown + " moved to " + aside.filename().string() +
                      "; starting with empty preferences");
    else  // saving over it would lose it
      Debug::LogError("Preferences file " + shown + " could not be moved aside (" + moveError +
                      "); starting with empty preferences that are not saved");
    return;
  }
  // One line per dropped key; a file of a million bad values still gives a short log.
  constexpr size_t kMaxDroppedLines = 100;
  // With 5000 bad values this logs 100 lines, and the line after the loop counts the other 4900.
  for (size_t i = 0; i < dropped.size() && i < kMaxDroppedLines; ++i)
    Debug::LogError("Preferences file " + shown + ": the value of \"" +
                    Debug::Excerpt(dropped[i].first, 40) + "\" (" + dropped[i].second +
                    ") could not be read; the key is dropped");
  if (dropped.size() > kMaxDroppedLines)
    Debug::LogError("Preferences file " + shown + ": " + std::to_string(dropped.size() - kMaxDroppedLines) +
                    " more keys are dropped");
  const std::string kept = std::to_string(read.size()) + (read.size() == 1 ? " readable key" : " readable keys");
  if (moved)
    Debug::LogError("Preferences file " + shown + " held values that could not be read; moved to " +
                    aside.filename().string() + ", keeping its " + kept);
  else
    Debug::LogError("Preferences file " + shown + " held values that could not be read and could not be moved aside (" +
                    moveError + "); keeping its " + kept + " in preferences that are not saved");
  for (auto& [key, value] : read) Put(key, std::move(value));
  // Set by hand because the loop puts nothing when no key was readable; an empty store must then
  // still be written.
  dirty_ = true;  // the readable keys make the new file
}

namespace {

// Why a value of the file is not a preference value, for the log.
std::string Unreadable(const Value& v) {
  // Parse sends an Int or a Float here only when it is out of range and never sends a String, so
  // the default case is a Record that ReadNonFinite refused.
  switch (v.kind()) {
    case Value::Kind::Null: return "null";
    case Value::Kind::Bool: return v.AsBool() ? "true" : "false";
    case Value::Kind::Int: return "the int " + std::to_string(v.AsInt()) + ", out of range";
    case Value::Kind::Float: return "the float " + FormatJsonFloat(v.AsFloat()) + ", out of range";
    case Value::Kind::Array: return "an array";
    default: return "an object that is not a float";
  }
}

}  // namespace

// Returns false only for a wrong outer shape. Once that has passed the result is true even if each
// key was dropped, so Load has to look at `dropped` as well.
bool PreferencesStore::Parse(std::string_view text, std::map<std::string, Entry, std::less<>>& out,
                             std::vector<std::pair<std::string, std::string>>& dropped, std::string& reason) {
  std::optional<Value> doc = ParseJson(text, &reason);
  if (!doc) return false;
  if (doc->kind() != Value::Kind::Record) {
    reason = "not a JSON object";
    return false;
  }
  const Value* format = doc->Find("format");
  const Value* values = doc->Find("values");
  if (!format || format->kind() != Value::Kind::Int || format->AsInt() != kFormat) {
    reason = "unknown format";
    return false;
  }
  if (!values || values->kind() != Value::Kind::Record) {
    reason = "no values";
    return false;
  }
  for (const auto& [key, v] : values->AsRecord()) {
    // `continue` goes on to the next key; `break` only leaves the switch and so reaches the line
    // that drops the key.
    switch (v.kind()) {
      case Value::Kind::Int:
        // Checked before the cast, which would turn 4294967296 into 0.
        if (v.AsInt() < std::numeric_limits<int>::min() || v.AsInt() > std::numeric_limits<int>::max()) break;
        out.emplace(key, int(v.AsInt()));
        continue;
      case Value::Kind::Float:
        // A finite double beyond the float range would read back as an infinity.
        if (std::isfinite(v.AsFloat()) && std::fabs(v.AsFloat()) > double(std::numeric_limits<float>::max())) break;
        out.emplace(key, float(v.AsFloat()));
        continue;
      case Value::Kind::String: out.emplace(key, v.AsString()); continue;
      case Value::Kind::Record:
        if (auto f = ReadNonFinite(v)) {
          out.emplace(key, *f);
          continue;
        }
        break;
      default: break;
    }
    dropped.emplace_back(key, Unreadable(v));
  }
  return true;
}

// The member hides the free function of the same name, hence the `engine::`. Clearing file_ on
// failure makes each later Write a success that touches no disk.
bool PreferencesStore::SetAside(std::filesystem::path& aside, std::string& error) {
  if (std::optional<std::filesystem::path> moved = engine::SetAside(file_, &error)) {
    aside = *moved;
    return true;
  }
  file_.clear();
  return false;
}

std::string PreferencesStore::SlotJson(std::string_view key, const Entry& value) {
  std::string out;
  AppendJsonString(out, key);
  out += ':';
  if (const int* i = std::get_if<int>(&value)) {
    // The longest int, "-2147483648", takes 11 characters, so to_chars has room and its error code
    // needs no check.
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, *i).ptr);
  } else if (const float* f = std::get_if<float>(&value)) {
    out += std::isfinite(*f) ? FormatJsonFloat(*f) : WriteJson(NonFinite(*f));
  } else {
    AppendJsonString(out, std::get<std::string>(value));
  }
  return out;
}

// jsonBytes_ is the sum of the lengths of the slots' texts. The new length is added before `json`
// is moved away, then the replaced length is taken off: 10 bytes replaced by 12 gives +12 and -10.
// Comparing texts instead of floats lets a NaN equal the NaN already held.
void PreferencesStore::Put(std::string_view key, Entry value) {
  std::string json = SlotJson(key, value);
  jsonBytes_ += json.size();
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Slot{std::move(value), std::move(json)});
  } else {
    // The same kind and text is the same value: nothing new to write (NaN included).
    if (it->second.value.index() == value.index() && it->second.json == json) {
      jsonBytes_ -= json.size();
      return;
    }
    jsonBytes_ -= it->second.json.size();
    it->second = Slot{std::move(value), std::move(json)};
  }
  dirty_ = true;
}

std::string PreferencesStore::Serialise() const {
  std::string out = "{\"format\":" + std::to_string(kFormat) + ",\"values\":{";
  // Counts one comma for each key, one more than needed, and 2 for the closing braces, so the
  // appends below never reallocate.
  out.reserve(out.size() + jsonBytes_ + values_.size() + 2);
  bool first = true;
  // The map is sorted by key, so equal contents give equal text in whatever order they were set.
  for (const auto& [key, slot] : values_) {
    if (!first) out += ',';
    first = false;
    out += slot.json;
  }
  out += "}}";
  return out;
}

bool PreferencesStore::Save() { return Write(false); }

bool PreferencesStore::Write(bool quietWhenSameError) {
  if (!dirty_) return true;
  // Memory only: the change counts as saved, so Save answers true and dirty() goes false.
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  // Stamped before the attempt, so a failed write also waits out the interval and is not tried
  // again on each frame.
  if (engine_) lastWrite_ = engine_->time().realtimeSinceStartup;
  std::string error;
  if (!WriteFileAtomically(file_, Serialise(), &error)) {
    // The end-of-frame save retries every second: a lasting fault is logged once.
    if (!quietWhenSameError || error != lastError_) Debug::LogError("Preferences not saved: " + error);
    lastError_ = error;
    return false;
  }
  // Forgotten after a good write, so the same fault is logged again if it returns.
  lastError_.clear();
  dirty_ = false;
  return true;
}

void PreferencesStore::OnEndOfFrame() {
  if (!dirty_ || file_.empty() || !engine_) return;
  // A negative lastWrite_ lets the first write out at once. After a write at 10.0 s, a change at
  // 10.4 s waits for the first frame that ends at 11.0 s or later.
  if (lastWrite_ >= 0 && engine_->time().realtimeSinceStartup - lastWrite_ < kSaveInterval) return;
  Write(true);
}

void PreferencesStore::OnPause(bool paused) {
  if (paused) Save();
}

void PreferencesStore::OnQuit() { Save(); }

// Null for a missing key and for a value of another type alike, which is how the getters come to
// answer the default. The pointer leads into values_ and holds only until that key is set or
// deleted.
template <class T>
const T* PreferencesStore::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : std::get_if<T>(&it->second.value);
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  const int* v = Find<int>(key);
  return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  const float* v = Find<float>(key);
  return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const std::string* v = Find<std::string>(key);
  return v ? *v : std::string(defaultValue);
}

void PreferencesStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string PreferencesStore::Describe(std::string_view key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return "nothing";
  const Entry& v = it->second.value;
  if (const int* i = std::get_if<int>(&v)) return "the int " + std::to_string(*i);
  if (const float* f = std::get_if<float>(&v))
    return std::string("the float ") + (std::isfinite(*f) ? FormatJsonFloat(*f) : std::isnan(*f) ? "NaN" : *f > 0 ? "Infinity" : "-Infinity");
  std::string quoted;
  // Cut first and quoted after, so the limit counts the raw bytes and escapes may make the result
  // longer.
  AppendJsonString(quoted, Debug::Excerpt(std::get<std::string>(v)));
  return "the string " + quoted;
}

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  // Taken off before the erase, which destroys the slot.
  jsonBytes_ -= it->second.json.size();
  values_.erase(it);
  dirty_ = true;
}

void PreferencesStore::DeleteAll() {
  // An empty store stays as it is, so clearing it again causes no write.
  if (values_.empty()) return;
  values_.clear();
  jsonBytes_ = 0;
  dirty_ = true;
}

}  // namespace engine
