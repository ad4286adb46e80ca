#include "engine/data/preferences.h"

#include <charconv>
#include <cmath>
#include <ctime>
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

Value NonFinite(float f) {
  const char* name = std::isnan(f) ? "NaN" : (f > 0 ? "Infinity" : "-Infinity");
  return Value(Value::Record{{"float", name}});
}

std::optional<float> ReadNonFinite(const Value& v) {
  const Value* f = v.Find("float");
  if (!f || v.AsRecord().size() != 1 || f->kind() != Value::Kind::String) return std::nullopt;
  if (f->AsString() == "NaN") return std::numeric_limits<float>::quiet_NaN();
  if (f->AsString() == "Infinity") return std::numeric_limits<float>::infinity();
  if (f->AsString() == "-Infinity") return -std::numeric_limits<float>::infinity();
  return std::nullopt;
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

PreferencesStore::PreferencesStore() : PreferencesStore(Paths::dataFolder()) {}

PreferencesStore::PreferencesStore(std::filesystem::path folder) {
  if (!folder.empty()) file_ = folder / kFileName;
  Load();
}

PreferencesStore::~PreferencesStore() {
  // Writes made by the last hooks of a quit (after OnQuit) are kept too.
  try {
    if (dirty_) Save();
  } catch (...) {
  }
}

void PreferencesStore::Load() {
  if (file_.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(file_, ec)) return;
  std::string error;
  std::optional<std::string> text = ReadWholeFile(file_, &error);
  if (!text) {
    SetAside(error);
    return;
  }
  std::map<std::string, Entry, std::less<>> read;
  std::string reason;
  if (!Parse(*text, read, reason)) {
    SetAside(reason);
    return;
  }
  for (auto& [key, value] : read) Put(key, std::move(value));
  dirty_ = false;
}

bool PreferencesStore::Parse(std::string_view text, std::map<std::string, Entry, std::less<>>& out,
                             std::string& reason) {
  std::optional<Value> doc = ParseJson(text, &reason);
  if (!doc) return false;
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
    switch (v.kind()) {
      case Value::Kind::Int:
        if (v.AsInt() < std::numeric_limits<int>::min() || v.AsInt() > std::numeric_limits<int>::max()) {
          reason = "value of \"" + key + "\" is out of range";
          return false;
        }
        out.emplace(key, int(v.AsInt()));
        break;
      case Value::Kind::Float: out.emplace(key, float(v.AsFloat())); break;
      case Value::Kind::String: out.emplace(key, v.AsString()); break;
      default:
        if (auto f = ReadNonFinite(v)) {
          out.emplace(key, *f);
          break;
        }
        reason = "value of \"" + key + "\" has an unknown form";
        return false;
    }
  }
  return true;
}

void PreferencesStore::SetAside(const std::string& reason) {
  std::filesystem::path aside = file_.string() + ".corrupt-" + TimeStamp();
  std::error_code ec;
  for (int i = 2; std::filesystem::exists(aside, ec); ++i)
    aside = file_.string() + ".corrupt-" + TimeStamp() + "-" + std::to_string(i);
  std::filesystem::rename(file_, aside, ec);
  if (ec) {
    // Saving over it would lose it: this run keeps its preferences in memory only.
    Debug::LogError("Preferences file " + file_.string() + " could not be read (" + reason + ") nor moved aside (" +
                    ec.message() + "); starting with empty preferences that are not saved");
    file_.clear();
  } else {
    Debug::LogError("Preferences file " + file_.string() + " could not be read (" + reason + "); moved to " +
                    aside.filename().string() + " and starting with empty preferences");
  }
  values_.clear();
  jsonBytes_ = 0;
}

std::string PreferencesStore::SlotJson(std::string_view key, const Entry& value) {
  std::string out;
  AppendJsonString(out, key);
  out += ':';
  if (const int* i = std::get_if<int>(&value)) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, *i).ptr);
  } else if (const float* f = std::get_if<float>(&value)) {
    out += std::isfinite(*f) ? FormatJsonFloat(*f) : WriteJson(NonFinite(*f));
  } else {
    AppendJsonString(out, std::get<std::string>(value));
  }
  return out;
}

void PreferencesStore::Put(std::string_view key, Entry value) {
  std::string json = SlotJson(key, value);
  jsonBytes_ += json.size();
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), Slot{std::move(value), std::move(json)});
  } else {
    jsonBytes_ -= it->second.json.size();
    it->second = Slot{std::move(value), std::move(json)};
  }
  dirty_ = true;
}

std::string PreferencesStore::Serialise() const {
  std::string out = "{\"format\":" + std::to_string(kFormat) + ",\"values\":{";
  out.reserve(out.size() + jsonBytes_ + values_.size() + 2);
  bool first = true;
  for (const auto& [key, slot] : values_) {
    if (!first) out += ',';
    first = false;
    out += slot.json;
  }
  out += "}}";
  return out;
}

bool PreferencesStore::Save() {
  if (!dirty_) return true;
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  std::string error;
  if (!WriteFileAtomically(file_, Serialise(), &error)) {
    Debug::LogError("Preferences not saved: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

void PreferencesStore::OnPause(bool paused) {
  if (paused) Save();
}

void PreferencesStore::OnQuit() { Save(); }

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

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  jsonBytes_ -= it->second.json.size();
  values_.erase(it);
  dirty_ = true;
}

void PreferencesStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  jsonBytes_ = 0;
  dirty_ = true;
}

}  // namespace engine
