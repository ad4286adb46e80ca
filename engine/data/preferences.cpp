#include "engine/data/preferences.h"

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
  values_ = std::move(read);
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
  if (ec)
    Debug::LogError("Preferences file " + file_.string() + " could not be read (" + reason +
                    ") nor moved aside (" + ec.message() + "); starting with empty preferences");
  else
    Debug::LogError("Preferences file " + file_.string() + " could not be read (" + reason + "); moved to " +
                    aside.filename().string() + " and starting with empty preferences");
  values_.clear();
}

std::string PreferencesStore::Serialise() const {
  Value::Record values;
  values.reserve(values_.size());
  for (const auto& [key, entry] : values_) {
    if (const int* i = std::get_if<int>(&entry))
      values.emplace_back(key, Value(*i));
    else if (const float* f = std::get_if<float>(&entry))
      values.emplace_back(key, std::isfinite(*f) ? Value(*f) : NonFinite(*f));
    else
      values.emplace_back(key, Value(std::get<std::string>(entry)));
  }
  return WriteJson(Value(Value::Record{{"format", Value(kFormat)}, {"values", Value(std::move(values))}}));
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

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

template <class T>
void PreferencesStore::Set(std::string_view key, T value) {
  auto it = values_.find(key);
  if (it == values_.end())
    values_.emplace(std::string(key), Entry(std::move(value)));
  else
    it->second = Entry(std::move(value));
  dirty_ = true;
}

void PreferencesStore::SetInt(std::string_view key, int value) { Set(key, value); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool PreferencesStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PreferencesStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferencesStore::DeleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

}  // namespace engine
