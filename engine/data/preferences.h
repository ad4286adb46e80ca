#pragma once

// The preferences store: string keys to an int, a float or a string. A key holds one value of
// one type; HasKey tells presence whatever the type, and a Get of another type answers the
// default. The store lives in "prefs.json" in the data folder, is read when the store is first
// used and written atomically on Save, when the game pauses, at quit and when the engine goes;
// after a change it is also written at the end of that frame, at most once a second (so a crash
// loses at most the last second). With no data folder (tests) it lives in memory only.
//
// A file that cannot be read is set aside under a new name. When only some of its values cannot
// be read, those keys are dropped (one log line each), the file is set aside all the same, and
// every other key is kept.
//
//   Preferences::SetInt("level_Office_01", 3);
//   if (!Preferences::HasKey("introShown")) Preferences::SetString("introShown", "sss");

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

class PreferencesStore : public System {
 public:
  static constexpr const char* kFileName = "prefs.json";
  // The least time between two writes made by the end-of-frame save, in real seconds.
  static constexpr double kSaveInterval = 1.0;

  // The store of the data folder (Paths::dataFolder(), read now).
  PreferencesStore();
  // The store of `folder`; memory only when empty.
  explicit PreferencesStore(std::filesystem::path folder);
  ~PreferencesStore() override;
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;
  void SetInt(std::string_view key, int value);
  float GetFloat(std::string_view key, float defaultValue = 0) const;
  void SetFloat(std::string_view key, float value);
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // What a key holds, for log lines: "the int 5", "the float 0.5", "the string \"Active\""
  // (long texts cut short), or "nothing".
  std::string Describe(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the store when it changed since the last write. False (logged) when the write failed;
  // the changes stay and the next save tries again.
  bool Save();

  // The file, empty when memory only.
  const std::filesystem::path& file() const { return file_; }
  size_t size() const { return values_.size(); }
  bool dirty() const { return dirty_; }
  // Why the last write failed; empty when it succeeded (or none was needed yet).
  const std::string& lastSaveError() const { return lastError_; }

  // The file's text for the current values.
  std::string Serialise() const;

  void OnEndOfFrame() override;
  void OnPause(bool paused) override;
  void OnQuit() override;

 private:
  using Entry = std::variant<int, float, std::string>;
  // A value with its text in the file ("\"key\":value"), made when it is set so that a save
  // only joins texts.
  struct Slot {
    Entry value;
    std::string json;
  };

  static std::string SlotJson(std::string_view key, const Entry& value);
  void Put(std::string_view key, Entry value);
  void Load();
  // Reads a file's text into `out`, each key whose value cannot be read into `dropped` (with
  // why); false with a reason when the text is not a store at all.
  static bool Parse(std::string_view text, std::map<std::string, Entry, std::less<>>& out,
                    std::vector<std::pair<std::string, std::string>>& dropped, std::string& reason);
  // Renames the file to a new "prefs.json.corrupt-<time>" name (into `aside`); when that fails
  // the store lives in memory only from then on, so the original is never written over.
  bool SetAside(std::filesystem::path& aside, std::string& error);
  bool Write(bool quietWhenSameError);
  template <class T>
  const T* Find(std::string_view key) const;

  std::map<std::string, Slot, std::less<>> values_;
  size_t jsonBytes_ = 0;
  std::filesystem::path file_;
  bool dirty_ = false;
  Engine* engine_ = nullptr;  // whose clock paces the end-of-frame save
  double lastWrite_ = -1;     // real time of the last write attempt; negative before any
  std::string lastError_;     // of the last failed write, empty after a good one
};

// The current engine's store, for the game.
class Preferences {
 public:
  static int GetInt(std::string_view key, int defaultValue = 0) { return store().GetInt(key, defaultValue); }
  static void SetInt(std::string_view key, int value) { store().SetInt(key, value); }
  static float GetFloat(std::string_view key, float defaultValue = 0) { return store().GetFloat(key, defaultValue); }
  static void SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return store().GetString(key, defaultValue);
  }
  static void SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return store().HasKey(key); }
  static void DeleteKey(std::string_view key) { store().DeleteKey(key); }
  static void DeleteAll() { store().DeleteAll(); }
  static bool Save() { return store().Save(); }

  static PreferencesStore& store() { return Engine::get().GetSystem<PreferencesStore>(); }
};

}  // namespace engine
