/*
 * Exercises the preferences store on a real temporary data folder, mostly by setting values,
 * restarting the engine and reading back what the file kept. Several tests put damaged text,
 * folders, FIFOs or links in the store's way, then check the surviving values, the files left
 * behind and the log lines. Others move the engine's time on to drive the paced end-of-frame save.
 * The last one forks child processes and kills them while they save, to show that the file is
 * replaced as a whole or not at all.
 */
#include "engine/data/preferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "engine/core/paths.h"
#include "engine/data/data_folder_lock.h"
#include "engine/data/preferences_extension.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Preferences on a temporary data folder.
class PreferencesTest : public testing::EngineFixture {
 protected:
  // Set before the first use of the store, whose default constructor reads the data folder at that
  // moment.
  PreferencesTest() { Paths::SetDataFolder(folder.path()); }
  // The running store keeps its path in file_, so clearing the data folder first does not stop its
  // last save; a store made after that is memory only. `folder` is a member and goes only once
  // this body has run.
  ~PreferencesTest() override {
    Paths::SetDataFolder({});
    RestartEngine();  // quit, and save, while the folder still exists
  }

  // A launch on a data folder holding only what `make` puts there (given the path of
  // prefs.json): the store is read at once, with the log cleared before.
  void LaunchWith(const std::function<void(const fs::path&)>& make) {
    // This first restart lets the running store save and go before the folder is emptied.
    // Otherwise its last save could land beside, or over, what `make` puts there.
    Paths::SetDataFolder({});
    RestartEngine();
    for (const auto& e : fs::directory_iterator(folder.path())) fs::remove_all(e.path());
    make(folder.path() / "prefs.json");
    Paths::SetDataFolder(folder.path());
    log.Clear();
    RestartEngine();
    // The store is made on first use, so touching it here makes the load happen now, before the
    // test looks at the log or the folder.
    Preferences::store();
  }
  void LaunchWith(const std::string& text) {
    LaunchWith([&](const fs::path&) { folder.Write("prefs.json", text); });
  }

  std::vector<std::string> CorruptFiles() const {
    std::vector<std::string> out;
    // rfind with position 0 can match only at the start of the name, which makes it a prefix test.
    for (const auto& e : fs::directory_iterator(folder.path()))
      if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) out.push_back(e.path().filename());
    return out;
  }

  testing::TempFolder folder;
};

TEST_F(PreferencesTest, EveryTypeSurvivesARestart) {
  Preferences::SetInt("level_Office_01", 3);
  Preferences::SetInt("negative", std::numeric_limits<int>::min());
  Preferences::SetFloat("volume", 0.1f);
  // Has to be written with a fraction: as a bare 2 it would read back as an int and GetFloat would
  // answer 0.
  Preferences::SetFloat("whole", 2.0f);
  Preferences::SetFloat("inf", std::numeric_limits<float>::infinity());
  Preferences::SetString("LocalUserInventory", R"({"coinsBalance":250})");
  Preferences::SetString("unicode", "Zdravo \"svete\" \xD0\xBF\n");
  Preferences::SetString("empty", "");
  PreferencesExtension::SetLong("disableBannerTimeEnd", 1700000000123LL);
  // An empty element and one holding the '|' mark come back right only if the body is cut by the
  // header's lengths.
  ASSERT_TRUE(PreferencesExtension::SetStringArray("placement_times", {"638400000000000000", "", "x|y"}));
  RestartEngine();  // the quit saves, the new engine's store reads the file

  EXPECT_EQ(Preferences::GetInt("level_Office_01"), 3);
  EXPECT_EQ(Preferences::GetInt("negative"), std::numeric_limits<int>::min());
  EXPECT_EQ(Preferences::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Preferences::GetFloat("whole"), 2.0f);
  EXPECT_EQ(Preferences::GetFloat("inf"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), R"({"coinsBalance":250})");
  EXPECT_EQ(Preferences::GetString("unicode"), "Zdravo \"svete\" \xD0\xBF\n");
  // Checks presence, since a lost key and a stored empty string would give the same GetString
  // answer.
  EXPECT_TRUE(Preferences::HasKey("empty"));
  EXPECT_EQ(PreferencesExtension::GetLong("disableBannerTimeEnd"), 1700000000123LL);
  EXPECT_EQ(PreferencesExtension::GetStringArray("placement_times"),
            (std::vector<std::string>{"638400000000000000", "", "x|y"}));
  // No error line also means the load did not set the file aside.
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The defaults passed here differ from the built-in ones, so the checks show that the caller's
// default came back.
TEST_F(PreferencesTest, PresenceIsIndependentOfType) {
  Preferences::SetString("introShown", "sss");
  EXPECT_TRUE(Preferences::HasKey("introShown"));
  EXPECT_EQ(Preferences::GetInt("introShown", -1), -1);  // another type answers the default
  EXPECT_EQ(Preferences::GetFloat("introShown", 0.5f), 0.5f);
  Preferences::SetInt("introShown", 1);  // a set replaces the type
  EXPECT_EQ(Preferences::GetString("introShown", "none"), "none");
  EXPECT_EQ(Preferences::GetInt("introShown"), 1);
  EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
  EXPECT_EQ(Preferences::GetString("missing", "d"), "d");
  EXPECT_FALSE(Preferences::HasKey("missing"));
}

TEST_F(PreferencesTest, DeletionsAreSaved) {
  Preferences::SetInt("a", 1);
  Preferences::SetInt("b", 2);
  Preferences::SetInt("c", 3);
  // Saved first, so that "b" is in the file and its absence after the restart shows the deletion
  // reached the disk.
  ASSERT_TRUE(Preferences::Save());
  Preferences::DeleteKey("b");
  RestartEngine();
  EXPECT_TRUE(Preferences::HasKey("a"));
  EXPECT_FALSE(Preferences::HasKey("b"));
  Preferences::DeleteAll();
  RestartEngine();
  // "a" and "c" were still in the file before DeleteAll, so a size of 0 shows the emptied store
  // was written too.
  EXPECT_EQ(Preferences::store().size(), 0u);
}

TEST_F(PreferencesTest, PauseSavesAndAnUnchangedStoreIsNotRewritten) {
  Preferences::SetInt("score", 12);
  // No frame has ended since the set, so the end-of-frame save has not run and only the pause can
  // make the file.
  EXPECT_FALSE(fs::exists(folder.path() / "prefs.json"));
  engine().SetPaused(true);
  ASSERT_TRUE(fs::exists(folder.path() / "prefs.json"));
  EXPECT_EQ(folder.Read("prefs.json"), R"({"format":1,"values":{"score":12}})");
  fs::remove(folder.path() / "prefs.json");
  // The store is no longer dirty, so Save answers true without going to the disk. With the file
  // removed, a needless rewrite would show as a new one.
  EXPECT_TRUE(Preferences::Save());
  EXPECT_FALSE(fs::exists(folder.path() / "prefs.json"));
  EXPECT_FALSE(fs::exists(folder.path() / "prefs.json.tmp"));
}

// A launch that writes back what it read (the settings a game applies at start) saves nothing; a
// value that differs in kind or in the last bit is a change.
TEST_F(PreferencesTest, SettingAKeyToWhatItHoldsIsNoChange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void()> set;
    bool change;
  };
  // Each case is one set against the same base, put in place by the loop below: i = 7, f = 0.25, s
  // = "on", n = NaN and z = 0.0.
  const Case cases[] = {
      {"the same int", [] { Preferences::SetInt("i", 7); }, false},
      {"the same float", [] { Preferences::SetFloat("f", 0.25f); }, false},
      {"the same string", [] { Preferences::SetString("s", "on"); }, false},
      {"NaN again", [nan] { Preferences::SetFloat("n", nan); }, false},
      {"another int", [] { Preferences::SetInt("i", 8); }, true},
      {"an int as a float", [] { Preferences::SetFloat("i", 7.0f); }, true},
      {"a float as a string", [] { Preferences::SetString("f", "0.25"); }, true},
      {"minus zero for zero", [] { Preferences::SetFloat("z", -0.0f); }, true},
      {"the next float", [] { Preferences::SetFloat("f", std::nextafter(0.25f, 1.0f)); }, true},
      {"a new key", [] { Preferences::SetInt("new", 0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes what the case before left, such as "new", so the cases do not depend on their order.
    Preferences::DeleteAll();
    Preferences::SetInt("i", 7);
    Preferences::SetFloat("f", 0.25f);
    Preferences::SetString("s", "on");
    Preferences::SetFloat("n", nan);
    Preferences::SetFloat("z", 0.0f);
    ASSERT_TRUE(Preferences::Save());
    const std::string saved = folder.Read("prefs.json");
    // After the restart the held texts were made from values parsed out of the file, so the
    // comparison in Put also covers the way through the disk.
    RestartEngine();  // read back from the file
    ASSERT_FALSE(Preferences::store().dirty());
    fs::remove(folder.path() / "prefs.json");  // so that a write shows
    c.set();
    EXPECT_EQ(Preferences::store().dirty(), c.change);
    // The new store has made no write yet, so its first end-of-frame save need not wait for the
    // interval and one step is enough.
    Step();  // the end-of-frame save
    ASSERT_EQ(fs::exists(folder.path() / "prefs.json"), c.change);
    if (c.change) {
      // The texts differ as well, so -0.0 and the float next to 0.25 each have a spelling of their
      // own in the file.
      EXPECT_NE(folder.Read("prefs.json"), saved);
    }
  }
}

TEST_F(PreferencesTest, WithoutADataFolderNothingIsWritten) {
  Paths::SetDataFolder({});
  // The running store keeps the path it was made with; only a new one sees that there is no data
  // folder.
  RestartEngine();
  Preferences::SetInt("score", 1);
  // In memory-only mode Write clears the dirty flag and reports success, so callers need no
  // special case.
  EXPECT_TRUE(Preferences::Save());
  EXPECT_TRUE(Preferences::store().file().empty());
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST_F(PreferencesTest, AFailedWriteKeepsTheChangesForTheNextSave) {
  // A regular file stands where the folder should be. The load finds no prefs.json below it and
  // stays silent, but nothing can be written there.
  folder.Write("blocker", "a file where the data folder should be");
  PreferencesStore store(folder.path() / "blocker");
  store.SetInt("score", 5);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(log.CountContaining("Preferences not saved", LogLevel::Error), 1);
  EXPECT_TRUE(store.dirty());
  fs::remove(folder.path() / "blocker");
  // Nothing in the test creates the folder after the blocker is gone, so this save shows that the
  // write makes it.
  EXPECT_TRUE(store.Save());
  EXPECT_EQ(PreferencesStore(folder.path() / "blocker").GetInt("score"), 5);
}

TEST_F(PreferencesTest, ACorruptFileIsSetAsideAndPlayStartsEmpty) {
  // The damage is of three kinds: text that is no JSON, JSON that is no object, and an object with
  // a format number other than 1. In each case Parse returns false, so no key is kept, not even
  // the "a" of the truncated text.
  const char* files[] = {
      "{\"format\":1,\"values\":{\"a\":1",         // truncated
      "not json at all",                          // garbage
      "",                                         // empty
      "{\"format\":2,\"values\":{}}",             // unknown format
      "[1, 2]",                                   // not an object
  };
  int n = 0;
  for (const char* text : files) {
    SCOPED_TRACE(text);
    LaunchWith(text);
    EXPECT_FALSE(Preferences::HasKey("a"));
    // Two lines are logged for such a file, and only the first, with the reason, holds these
    // words.
    EXPECT_EQ(log.CountContaining("could not be read", LogLevel::Error), 1) << log.Dump();
    const auto aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.Read(aside[0]), text);  // the old file is kept, unchanged
    // With nothing read the store is not dirty, so no new file appears until something is set and
    // saved.
    EXPECT_FALSE(fs::exists(folder.path() / "prefs.json"));
    // The number differs in each pass, so a value left by an earlier pass could not satisfy the
    // check below.
    Preferences::SetInt("fresh", ++n);
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("fresh"), n);
  }
}

TEST_F(PreferencesTest, AnUnreadableValueDropsOnlyItsKeyAndTheFileIsSetAside) {
  // The two long integers lie just outside what an int can hold or well beyond it, and 1e39 is
  // past the float maximum of about 3.4e38. {"float":"huge"} has the shape of a non-finite float
  // but none of the three known names.
  const char* values[] = {"4294967296", "-2147483649", "null", "true", "false", "[1]", "{\"x\":1}",
                          "{\"float\":\"huge\"}", "1e39"};
  for (const char* value : values) {
    SCOPED_TRACE(value);
    // The bad key stands between two good ones, so "z" survives only if reading goes on after the
    // drop.
    const std::string text = std::string(R"({"format":1,"values":{"a":1,"unknownKey":)") + value + R"(,"z":"text"}})";
    LaunchWith(text);
    EXPECT_EQ(Preferences::GetInt("a"), 1);
    EXPECT_EQ(Preferences::GetString("z"), "text");
    EXPECT_FALSE(Preferences::HasKey("unknownKey"));
    EXPECT_EQ(log.CountContaining("the value of \"unknownKey\"", LogLevel::Error), 1) << log.Dump();
    // The two are "a" and "z".
    EXPECT_EQ(log.CountContaining("keeping its 2 readable keys", LogLevel::Error), 1) << log.Dump();
    const auto aside = CorruptFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(folder.Read(aside[0]), text);
    // The readable keys make the new file at the end of the first frame.
    Step();
    // Compared as a whole text: the dropped key is gone, and "a" comes before "z" because the map
    // is sorted.
    EXPECT_EQ(folder.Read("prefs.json"), R"({"format":1,"values":{"a":1,"z":"text"}})");
  }
}

TEST_F(PreferencesTest, ALoneSurrogateInAStoredTextReadsAsTheReplacementCharacterAndKeepsTheStore) {
  const std::string text = R"({"format":1,"values":{"coins":250,"name":"Ana\udc00","\ud800":1}})";
  LaunchWith(text);
  EXPECT_EQ(Preferences::GetInt("coins"), 250);
  EXPECT_EQ(Preferences::GetString("name"), "Ana\xEF\xBF\xBD");
  EXPECT_EQ(Preferences::GetInt("\xEF\xBF\xBD"), 1);
  EXPECT_TRUE(CorruptFiles().empty());
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

TEST_F(PreferencesTest, ManyUnreadableValuesGiveAShortLog) {
  std::string text = R"({"format":1,"values":{"kept":1)";
  for (int i = 0; i < 5000; ++i) text += ",\"bad" + std::to_string(i) + "\":null";
  LaunchWith(text + "}}");
  EXPECT_EQ(Preferences::GetInt("kept"), 1);
  EXPECT_EQ(Preferences::store().size(), 1u);
  EXPECT_EQ(log.CountContaining("the key is dropped", LogLevel::Error), 100);
  EXPECT_EQ(log.CountContaining("4900 more keys are dropped", LogLevel::Error), 1);
  // 100 lines for single keys, one for the other 4900, and one telling where the file went.
  EXPECT_EQ(log.ErrorCount(), 102);
}

TEST_F(PreferencesTest, AnEntryThatIsNotARegularFileIsSetAside) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> make;
  };
  // Opening a FIFO for reading waits until someone opens it for writing, so without the type check
  // before the read this case would hang and not fail.
  const Case cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LaunchWith(c.make);
    EXPECT_EQ(log.CountContaining("not a regular file", LogLevel::Error), 1) << log.Dump();
    EXPECT_EQ(CorruptFiles().size(), 1u);
    Preferences::SetInt("fresh", 1);
    // Works only if the entry was really moved, which leaves the name prefs.json free for a
    // regular file.
    EXPECT_TRUE(Preferences::Save());
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("fresh"), 1);
  }
}

TEST_F(PreferencesTest, WhateverStandsAtTheTemporaryNameIsReplacedNeverWrittenThrough) {
  testing::TempFolder elsewhere;
  // Lies outside the data folder. If a save opened the temporary name and followed the link, this
  // text would change.
  const fs::path victim = elsewhere.Write("victim.txt", "not the game's");
  const fs::path tmp = folder.path() / "prefs.json.tmp";
  struct Case {
    const char* what;
    std::function<void()> make;
  };
  // Each case occupies the temporary name in its own way. The pass before must have left the name
  // free, which the last check of the loop tests.
  const Case cases[] = {
      {"a link to a file elsewhere", [&] { fs::create_symlink(victim, tmp); }},
      {"a link to nothing yet", [&] { fs::create_symlink(elsewhere.path() / "made.txt", tmp); }},
      {"a folder", [&] { folder.Write("prefs.json.tmp/inside", "x"); }},
      {"a FIFO", [&] { ASSERT_EQ(mkfifo(tmp.c_str(), 0600), 0); }},
      {"a killed run's file", [&] { folder.Write("prefs.json.tmp", "half a save"); }},
  };
  int coins = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.make();
    Preferences::SetInt("coins", ++coins);
    ASSERT_TRUE(Preferences::Save()) << log.Dump();
    EXPECT_EQ(elsewhere.Read("victim.txt"), "not the game's");
    // symlink_status looks at the name itself and follows no link. The file would exist only if
    // the save had written through the dangling link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(elsewhere.path() / "made.txt")));
    // Were the link itself renamed into place, prefs.json would be a link, which this check tells
    // from a regular file.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / "prefs.json")));
    EXPECT_EQ(PreferencesStore(folder.path()).GetInt("coins"), coins);
    EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));
  }
}

TEST_F(PreferencesTest, ErrorLinesQuoteAtMostAShortExcerptOfTheBadText) {
  // 5 << 20 is 5 MiB, far beyond the line limit, so one message quoting the text in full would
  // fail the test.
  const std::string huge(5 << 20, 'x');
  const std::string files[] = {
      R"({"format":1,"values":{")" + huge + R"(":null}})",  // a huge key with a bad value
      R"({"format":1,"values":{"a":)" + huge + "}}",         // a huge bad literal
      R"({"format":1,"values":{"a":")" + huge,              // a huge unterminated string
  };
  // About 200 characters besides the file's path, which the player chose.
  const size_t pathLength = (folder.path() / "prefs.json").string().size();
  for (const std::string& text : files) {
    LaunchWith(text);
    // With no error line at all the loop below would check nothing and pass.
    ASSERT_GE(log.ErrorCount(), 1);
    for (const LogLine& line : log.lines()) EXPECT_LE(line.text.size(), 200 + pathLength) << line.text.substr(0, 300);
  }
  EXPECT_EQ(Debug::Excerpt("short"), "short");
  // The number in brackets is the length of the whole text, 150, and not of the 100 bytes shown.
  EXPECT_EQ(Debug::Excerpt(std::string(150, 'y'), 100), std::string(100, 'y') + "... (150 bytes)");
  // The cut never splits a character: "\xC5\xA1" is one.
  EXPECT_EQ(Debug::Excerpt("ab\xC5\xA1" "cd", 3), "ab... (6 bytes)");
}

TEST_F(PreferencesTest, AChangeIsWrittenAtTheEndOfItsFrameAtMostOnceASecond) {
  const fs::path file = folder.path() / "prefs.json";
  Step();
  EXPECT_FALSE(fs::exists(file));  // nothing changed, nothing written
  Preferences::SetInt("coins", 1);
  Step();
  // A second store reads the file, so it shows what is on disk and not what the engine's store
  // holds in memory. It is never changed, so it writes nothing when it goes.
  EXPECT_EQ(PreferencesStore(folder.path()).GetInt("coins"), 1);
  Preferences::SetInt("coins", 2);
  // Half a second is under kSaveInterval, so the change stays pending. The 0.6 s that follow make
  // 1.1 s in all, and the write is due.
  RunFor(0.5);
  EXPECT_EQ(PreferencesStore(folder.path()).GetInt("coins"), 1);  // within the second: pending
  RunFor(0.6);
  EXPECT_EQ(PreferencesStore(folder.path()).GetInt("coins"), 2);
  EXPECT_FALSE(Preferences::store().dirty());
  // A pending change goes out at once on pause.
  Preferences::SetInt("coins", 3);
  // The last write was well under a second ago, so this step must leave the 2 in the file.
  Step();
  EXPECT_EQ(PreferencesStore(folder.path()).GetInt("coins"), 2);
  // The pause goes through Save, which does not look at the interval.
  engine().SetPaused(true);
  EXPECT_EQ(PreferencesStore(folder.path()).GetInt("coins"), 3);
  EXPECT_FALSE(fs::exists(folder.path() / "prefs.json.tmp"));
}

TEST_F(PreferencesTest, TheEndOfFrameSaveLogsALastingWriteFaultOnce) {
  Paths::SetDataFolder(folder.path() / "blocker");
  folder.Write("blocker", "a file where the data folder should be");
  RestartEngine();
  // Each round lasts longer than kSaveInterval, so the store tries to write again and meets the
  // same fault. Write compares the error with the one before and logs only the first.
  for (int i = 0; i < 5; ++i) {
    Preferences::SetInt("coins", i);
    RunFor(1.1);
  }
  EXPECT_EQ(log.CountContaining("Preferences not saved", LogLevel::Error), 1);
  EXPECT_TRUE(Preferences::store().dirty());
  fs::remove(folder.path() / "blocker");
  // Nothing is set here: the store stayed dirty through the failed writes, so the next one carries
  // the last value of the loop, 4.
  RunFor(1.1);
  EXPECT_FALSE(Preferences::store().dirty());
  EXPECT_EQ(PreferencesStore(folder.path() / "blocker").GetInt("coins"), 4);
}

TEST_F(PreferencesTest, DescribeNamesTheStoredValueAsItIs) {
  Preferences::SetInt("i", 5);
  Preferences::SetFloat("f", 0.5f);
  Preferences::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Preferences::SetString("s", "Act\"ive");
  Preferences::SetString("long", std::string(300, 'z'));
  EXPECT_EQ(Preferences::store().Describe("i"), "the int 5");
  EXPECT_EQ(Preferences::store().Describe("f"), "the float 0.5");
  EXPECT_EQ(Preferences::store().Describe("nan"), "the float NaN");
  // The stored quote is escaped in the description, so a log line shows where the text begins and
  // ends.
  EXPECT_EQ(Preferences::store().Describe("s"), "the string \"Act\\\"ive\"");
  // The text is cut at kExcerptLength, and the bracket tells its full length of 300 bytes.
  EXPECT_EQ(Preferences::store().Describe("long"), "the string \"" + std::string(Debug::kExcerptLength, 'z') + "... (300 bytes)\"");
  EXPECT_EQ(Preferences::store().Describe("absent"), "nothing");
}

TEST_F(PreferencesTest, LongsAreTwoIntHalves) {
  struct Case {
    int64_t value;
    int low, high;
  };
  // -1 has all 64 bits set, so both halves read as -1. The lowest 64-bit value has only its top
  // bit set, so the low half is 0 and the high half is the lowest int.
  const Case cases[] = {
      {0, 0, 0},
      {1, 1, 0},
      {-1, -1, -1},
      {0x00000001FFFFFFFFLL, -1, 1},
      {std::numeric_limits<int64_t>::min(), 0, std::numeric_limits<int>::min()},
      {1700000000LL, 1700000000, 0},
  };
  for (const Case& c : cases) {
    PreferencesExtension::SetLong("t", c.value);
    EXPECT_EQ(Preferences::GetInt("t_lowBits"), c.low) << c.value;
    EXPECT_EQ(Preferences::GetInt("t_highBits"), c.high) << c.value;
    EXPECT_EQ(PreferencesExtension::GetLong("t"), c.value);
  }
  EXPECT_EQ(PreferencesExtension::GetLong("absent"), 0);
  // Both halves are missing, so -5 is split and put together again, and has to come back whole.
  EXPECT_EQ(PreferencesExtension::GetLong("absent", -5), -5);
  Preferences::SetInt("half_lowBits", 7);  // a missing half reads as the default's half
  // The low half is the stored 7, and the high half comes from the default, whose upper 32 bits
  // are 3.
  EXPECT_EQ(PreferencesExtension::GetLong("half", int64_t(3) << 32), (int64_t(3) << 32) | 7);
}

TEST_F(PreferencesTest, StringArraysUseTheStoredLayout) {
  struct Case {
    std::vector<std::string> values;
    std::string stored;
  };
  // "Aw==" is the byte 3 alone, a header without elements. "AwID" is the bytes 3, 2, 3, so "12345"
  // is cut into "12" and "345". In the last case both elements count two units, though they take 3
  // and 4 bytes.
  const Case cases[] = {
      {{}, "Aw==|"},
      {{"12", "345"}, "AwID|12345"},
      {{"a"}, "AwE=|a"},
      {{"\xC5\xA1" "a", "\xF0\x9F\x98\x80"}, "AwIC|\xC5\xA1" "a\xF0\x9F\x98\x80"},  // lengths in UTF-16 units
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(PreferencesExtension::SetStringArray("k", c.values));
    EXPECT_EQ(Preferences::GetString("k"), c.stored);
    EXPECT_EQ(PreferencesExtension::GetStringArray("k"), c.values);
  }
  // Stored by an earlier run: three dates in their packed decimal form.
  Preferences::SetString("old", "AxISEg==|638400000000000001638400000000000002638400000000000003");
  // The header decodes to 3, 18, 18, 18, so the 54 digits fall into three elements of 18.
  EXPECT_EQ(PreferencesExtension::GetStringArray("old"),
            (std::vector<std::string>{"638400000000000001", "638400000000000002", "638400000000000003"}));
  EXPECT_TRUE(PreferencesExtension::GetStringArray("absent").empty());
  EXPECT_EQ(log.ErrorCount(), 0);

  // 256 units is one more than a header byte can tell.
  EXPECT_FALSE(PreferencesExtension::SetStringArray("k", {std::string(256, 'x')}));
  // Encoding fails before the store is touched, so the key keeps the last case's text.
  EXPECT_EQ(Preferences::GetString("k"), cases[3].stored);  // unchanged
  // In turn: no bar; a body one short of 2 + 3; a header starting with 4 and not 3; Base64 whose
  // length is no multiple of four; a body one too long.
  for (const char* bad : {"no bar", "AwID|1234", "BAID|12345", "Aw=|", "AwID|123456"}) {
    Preferences::SetString("bad", bad);
    log.Clear();
    EXPECT_TRUE(PreferencesExtension::GetStringArray("bad").empty()) << bad;
    EXPECT_EQ(log.CountContaining("is not a string array", LogLevel::Error), 1) << bad;
  }
}

// A child process starts on the data folder as the game does (the lock, the removal of stale
// temporary files, the store's read) and saves in a loop; it is killed with SIGKILL at seeded
// random moments (in its start, inside a save, between two), a few hundred times on one folder.
// After each kill the next start finds the last save the child reported complete, or the one it
// was making, whole (every key of one save), no file set aside and no temporary file left.
TEST_F(PreferencesTest, KillingAProcessMidSaveNeverLosesACompletedSave) {
  constexpr int kRounds = 300;
  constexpr int kKeys = 100;
  // Each value carries the number of its save, so keys from two different saves in one file can be
  // told apart.
  auto payload = [](int counter, int key) { return std::to_string(counter) + "/" + std::to_string(key) + std::string(40, 'p'); };
  // A fixed seed draws the same counts and delays in each run; where exactly a kill lands still
  // depends on the machine.
  std::mt19937 rng(20240611);
  int lastSeen = 0, killedMidWrite = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(pipeFds[0]);
      Debug::SetStderr(false);
      DataFolderLock lock;
      // The child leaves by _exit, which skips the exit handlers it copied from the parent. The
      // codes 3, 4 and 5 tell the parent which step failed.
      if (!lock.Acquire(folder.path(), nullptr)) _exit(5);
      DataFolderLock::RemoveStaleTemporaryFiles(folder.path());
      // A store made from a folder has no engine, so it writes only where the loop calls Save.
      PreferencesStore store(folder.path());
      // Counts on from the file, so save numbers keep growing from round to round.
      for (int counter = store.GetInt("counter");;) {
        ++counter;
        store.SetInt("counter", counter);
        for (int i = 0; i < kKeys; ++i) store.SetString("pad" + std::to_string(i), payload(counter, i));
        if (!store.Save()) _exit(3);
        // Sent only after Save answered true, so a number in the pipe stands for a completed save.
        // So small a write to a pipe goes in whole, even when the kill comes right after it.
        if (write(pipeFds[1], &counter, sizeof counter) != sizeof counter) _exit(4);
      }
    }
    // The parent must close its own copy of the writing end, or the reads after the kill would
    // never meet the end of the pipe and would wait for ever.
    close(pipeFds[1]);
    // With 0 the parent waits for no save, so the kill may land while the child is still starting.
    const int savesBeforeKill = std::uniform_int_distribution<int>(0, 6)(rng);
    int reported = 0, value = 0;
    while (reported < savesBeforeKill && read(pipeFds[0], &value, sizeof value) == sizeof value) {
      ++reported;
      lastSeen = value;
    }
    ASSERT_EQ(reported, savesBeforeKill) << "the child stopped early";
    // Up to 3 ms after the last report, so that the kills are spread over the different moments of
    // a save.
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    // Waits before the pipe is drained: with the child gone no report can be added, and those left
    // in the pipe can still be read. lastSeen is then the last save the child reported.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended by itself: " << status;
    while (read(pipeFds[0], &value, sizeof value) == sizeof value) lastSeen = value;
    close(pipeFds[0]);

    // The next start.
    std::string error;
    DataFolderLock lock;
    ASSERT_TRUE(lock.Acquire(folder.path(), &error)) << error;
    // Looked at before the cleanup below, since a leftover temporary file is the sign that the
    // kill landed inside a write.
    if (fs::exists(folder.path() / "prefs.json.tmp")) ++killedMidWrite;
    DataFolderLock::RemoveStaleTemporaryFiles(folder.path());
    for (const auto& e : fs::directory_iterator(folder.path()))
      ASSERT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();
    PreferencesStore reread(folder.path());
    const int stored = reread.GetInt("counter");
    // One more than reported is right as well: the kill may come after the file was replaced but
    // before the number was sent.
    EXPECT_TRUE(stored == lastSeen || stored == lastSeen + 1) << "stored " << stored << ", last reported " << lastSeen;
    int mixed = 0;
    // Each comparison adds 1 when a key does not belong to save `stored`, so `mixed` counts the
    // keys from another save.
    for (int i = 0; i < kKeys; ++i) mixed += reread.GetString("pad" + std::to_string(i)) != payload(stored, i);
    EXPECT_EQ(mixed, 0) << "keys not of save " << stored;
    ASSERT_TRUE(CorruptFiles().empty());
    // Taken from the file, so a save that was finished but not reported counts from here on; the
    // next child goes on from that number.
    lastSeen = stored;
  }
  // The test only proves something if kills landed inside writes.
  EXPECT_GT(killedMidWrite, 0);
  // The parent's stores read the file after each kill, so a single damaged file would have left an
  // error line here.
  EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

}  // namespace
}  // namespace engine
