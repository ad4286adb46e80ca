/*
 * Checks the wallet against the preferences it saves to: first launch, later launch, changes,
 * spends, damaged text and range limits. A UserInventory object stands for one launch, since its
 * loaded flag lives in the object; a test gets another launch by making another object. Fields set
 * before the first load play the authored values. The stored text is often compared as a whole
 * string, so member order and spacing count as well.
 */
#include "economy/user_inventory.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/data/preferences.h"
#include "engine/platform/wall_clock.h"
#include "engine/testing/engine_fixture.h"
#include "services/firebase_custom_controller.h"

namespace {

using Economy::Inventory::UserInventory;
using engine::Preferences;

// The exact saved text of a wallet with untouched field defaults; a changed default, field name or
// field order has to be changed here too.
constexpr const char* kAuthored =
    R"({"coinsBalance":100,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})";

class WalletTest : public engine::testing::EngineFixture {
 protected:
  // The wall clock at 9:00 local time (two hours east of UTC).
  WalletTest() { engine::WallClock::get().Set({2024, 6, 1, 7, 0, 0, engine::DateTimeKind::Utc}, 120); }
  // Has to come before the wallet's first load, the one moment at which the defaults are looked
  // at.
  void Defaults(const std::string& json) {
    CreateWith<FirebaseCustomController>("Services")->userInventoryDefaultsJson = json;
  }
  UserInventory wallet;
};

TEST_F(WalletTest, FirstLaunchStoresTheAuthoredWallet) {
  wallet.LoadInventory();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), kAuthored);
  EXPECT_EQ(wallet.coinsBalance, 100);
}

// The defaults name coins alone, so the 7 hints set on the object survive, and the save writes all
// five fields.
TEST_F(WalletTest, FirstLaunchAppliesAPartialDefaultsJsonAndStoresTheWholeWallet) {
  Defaults(R"({"coinsBalance":250})");
  wallet.hintsBalance = 7;  // authored
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 250);
  EXPECT_EQ(wallet.hintsBalance, 7);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":250,"hintsBalance":7,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})");
}

TEST_F(WalletTest, ALaterLaunchReadsTheStoredWalletAndIgnoresTheDefaults) {
  const std::string stored =
      R"({"coinsBalance":5,"hintsBalance":0,"skipsBalance":3,"adsAreRemoved":true,"freeHintsBalance":0})";
  Preferences::SetString("LocalUserInventory", stored);
  Defaults(R"({"coinsBalance":250})");
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 5);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_TRUE(wallet.adsAreRemoved);
  EXPECT_EQ(wallet.freeHintsBalance, 0);
  // Comparing the text after the load shows that reading a wallet does not write it back.
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), stored);
}

TEST_F(WalletTest, AStoredTextThatIsNoWalletKeepsTheAuthoredValuesAndTheText) {
  Preferences::SetString("LocalUserInventory", "{\"coinsBalance\":");
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 100);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), "{\"coinsBalance\":");
  EXPECT_GE(log.ErrorCount(), 1);
}

TEST_F(WalletTest, ABrokenDefaultsJsonStoresTheAuthoredWallet) {
  // For defaults a failed read is just logged; unlike a stored text, nothing is kept aside, and
  // the authored wallet is saved.
  Defaults("not json");
  wallet.LoadInventory();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), kAuthored);
}

TEST_F(WalletTest, EveryAddSavesAtOnce) {
  wallet.LoadInventory();
  wallet.AddCoins(20);
  wallet.AddHints(2);
  wallet.AddSkips(-1);
  wallet.AddFreeHints(1);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":120,"hintsBalance":3,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":3})");
}

TEST_F(WalletTest, LoadFromJsonOverwritesOnlyWhatItNamesAndDoesNotSave) {
  // Nothing has loaded the wallet yet, and LoadFromJson neither loads nor saves, so the key must
  // still be missing afterwards.
  wallet.LoadFromJson(R"({"skipsBalance":9,"unknown":1})");
  EXPECT_EQ(wallet.skipsBalance, 9);
  EXPECT_EQ(wallet.coinsBalance, 100);
  EXPECT_FALSE(Preferences::HasKey("LocalUserInventory"));
  EXPECT_EQ(log.Count(R"(<color=white>0 LOAD FROM JSON : {"skipsBalance":9,"unknown":1}</color>)"), 1);
}

}  // namespace

namespace {

TEST_F(WalletTest, HintsComeFromOnePoolFreeHintsFirst) {
  struct Case {
    int free, paid, spend;
    bool spent;
    int freeAfter, paidAfter;
  };
  // Each row is one spend. In {1, 5, 2} the free pool is too small, so both hints are paid ones;
  // in {1, 1, 2} and {2, 2, 3} the pools would cover it together, but neither does alone, so it
  // fails.
  const Case cases[] = {
      {1, 5, 1, true, 0, 5},  {1, 5, 2, true, 1, 3}, {1, 1, 2, false, 1, 1},
      {0, 0, 1, false, 0, 0}, {3, 0, 3, true, 0, 0}, {2, 2, 3, false, 2, 2},
  };
  for (const Case& c : cases) {
    // Without this the load below would read the previous row's wallet instead of storing this
    // row's values.
    Preferences::DeleteAll();
    UserInventory w;
    w.freeHintsBalance = c.free;
    w.hintsBalance = c.paid;
    w.LoadInventory();
    const std::string before = Preferences::GetString("LocalUserInventory");
    EXPECT_EQ(w.TryToSpendHints(c.spend), c.spent) << c.free << "/" << c.paid << " spend " << c.spend;
    EXPECT_EQ(w.freeHintsBalance, c.freeAfter) << c.free << "/" << c.paid << " spend " << c.spend;
    EXPECT_EQ(w.hintsBalance, c.paidAfter) << c.free << "/" << c.paid << " spend " << c.spend;
    // A refused spend must not save, so the text changes exactly when the spend succeeds.
    const bool stored = Preferences::GetString("LocalUserInventory") != before;
    EXPECT_EQ(stored, c.spent) << c.free << "/" << c.paid << " spend " << c.spend;
  }
}

TEST_F(WalletTest, CoinAndSkipSpendsNeedTheWholeAmount) {
  wallet.coinsBalance = 40;
  wallet.skipsBalance = 1;
  wallet.LoadInventory();
  const std::string before = Preferences::GetString("LocalUserInventory");
  // One more than the balance is refused; the exact balance, 40 below, is accepted and leaves 0.
  EXPECT_FALSE(wallet.TryToSpendCoins(41, "hint_pack_0"));
  EXPECT_FALSE(wallet.TryToSpendSkips(2));
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"), before);
  EXPECT_TRUE(wallet.TryToSpendCoins(40, "hint_pack_0"));
  EXPECT_TRUE(wallet.TryToSpendSkips(1));
  EXPECT_EQ(wallet.coinsBalance, 0);
  EXPECT_EQ(wallet.skipsBalance, 0);
  EXPECT_NE(Preferences::GetString("LocalUserInventory").find(R"("coinsBalance":0,"hintsBalance":1,"skipsBalance":0)"),
            std::string::npos);
}

TEST_F(WalletTest, HasHintsLooksAtThePaidHintsOnly) {
  wallet.hintsBalance = 0;
  wallet.freeHintsBalance = 3;
  // The first query finds nothing stored and saves the values set above; the 3 free hints do not
  // count here.
  EXPECT_FALSE(wallet.HasHints(1));
  EXPECT_TRUE(wallet.HasFreeHints(3));
  EXPECT_FALSE(wallet.HasFreeHints(4));
}

TEST_F(WalletTest, AChangeBeforeTheStartUpLoadsTheSavedWalletFirst) {
  Preferences::SetString(
      "LocalUserInventory",
      R"({"coinsBalance":500,"hintsBalance":4,"skipsBalance":2,"adsAreRemoved":false,"freeHintsBalance":0})");
  // A reward granted before the services start-up has run.
  wallet.AddCoins(25);
  EXPECT_EQ(wallet.coinsBalance, 525);
  EXPECT_EQ(wallet.hintsBalance, 4);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":525,"hintsBalance":4,"skipsBalance":2,"adsAreRemoved":false,"freeHintsBalance":0})");
  // The start-up's own load comes later and changes nothing: the wallet is loaded once per launch.
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 525);
  // One log line for the stored text shows it was read once, by AddCoins, and not again by
  // LoadInventory.
  EXPECT_EQ(
      log.Count(
          R"(<color=white>0 LOAD FROM JSON : {"coinsBalance":500,"hintsBalance":4,"skipsBalance":2,"adsAreRemoved":false,"freeHintsBalance":0}</color>)"),
      1);
}

TEST_F(WalletTest, EveryQueryLoadsTheWalletFirst) {
  Preferences::SetString("LocalUserInventory", R"({"coinsBalance":7,"hintsBalance":0,"skipsBalance":0})");
  // The authored 100 coins would cover 8; a false answer shows that the stored 7 were loaded
  // first.
  EXPECT_FALSE(wallet.HasCoins(8));
  EXPECT_TRUE(wallet.loaded());
  UserInventory fresh;
  // `wallet` has used up its load, but `fresh` has its own flag and reads this text; the authored
  // single skip would not reach 4.
  Preferences::SetString("LocalUserInventory", R"({"skipsBalance":4})");
  EXPECT_TRUE(fresh.HasSkips(4));
}

TEST_F(WalletTest, RemovingAdsIsStoredAtOnce) {
  wallet.LoadInventory();
  wallet.SetAdsAreRemoved();
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":100,"hintsBalance":1,"skipsBalance":1,"adsAreRemoved":true,"freeHintsBalance":2})");
}

TEST_F(WalletTest, AStoredWalletThatCannotBeReadIsKeptUntilTheNextChange) {
  // Texts that do not parse, parse to something other than an object, or hold a coin value that is
  // no whole number. In the last one the readable 3 hints are not taken either, since the text as
  // a whole fails to parse.
  const char* broken[] = {"",
                          "[1,2]",
                          "17",
                          "null",
                          R"({"coinsBalance":"many"})",
                          R"({"coinsBalance":1.5})",
                          R"({"hintsBalance":3,"coinsBalance":)"};
  for (const char* text : broken) {
    Preferences::SetString("LocalUserInventory", text);
    UserInventory w;
    w.coinsBalance = 60;
    const int errors = log.ErrorCount();
    w.LoadInventory();
    EXPECT_EQ(w.coinsBalance, 60) << text;
    EXPECT_EQ(w.hintsBalance, 1) << text;
    EXPECT_EQ(Preferences::GetString("LocalUserInventory"), text);
    EXPECT_GT(log.ErrorCount(), errors) << text;
    w.AddHints(1);
    EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
              R"({"coinsBalance":60,"hintsBalance":2,"skipsBalance":1,"adsAreRemoved":false,"freeHintsBalance":2})")
        << text;
  }
}

TEST_F(WalletTest, AHugeStoredTextIsQuotedShort) {
  // The million nines stand in quotes, so the value is a string and no balance: the coins keep
  // 100.
  const std::string huge = R"({"coinsBalance":")" + std::string(1 << 20, '9') + R"("})";
  Preferences::SetString("LocalUserInventory", huge);
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 100);
  EXPECT_EQ(log.CountContaining(R"(<color=white>0 LOAD FROM JSON : {"coinsBalance":"999)"), 1);
  EXPECT_EQ(log.CountContaining("... (" + std::to_string(huge.size()) + " bytes)</color>"), 1);
  // The load line quotes up to 400 characters and the field error up to 40, so 500 leaves room for
  // the words around them.
  for (const engine::LogLine& line : log.lines()) EXPECT_LE(line.text.size(), 500u) << line.text.substr(0, 300);
}

// A stored wallet is read field by field: one field it cannot hold keeps its authored value
// (logged, by name), every other is taken, and the stored text is kept aside before the next
// change overwrites it.
TEST_F(WalletTest, AStoredWalletIsReadFieldByFieldAndItsTextKeptAside) {
  const std::string stored =
      R"({"coinsBalance":250,"hintsBalance":5,"skipsBalance":3,"adsAreRemoved":"yes","freeHintsBalance":"x"})";
  Preferences::SetString("LocalUserInventory", stored);
  wallet.LoadInventory();
  EXPECT_EQ(wallet.coinsBalance, 250);
  EXPECT_EQ(wallet.hintsBalance, 5);
  EXPECT_EQ(wallet.skipsBalance, 3);
  EXPECT_EQ(wallet.freeHintsBalance, 2);  // authored
  EXPECT_FALSE(wallet.adsAreRemoved);
  EXPECT_EQ(log.CountContaining(R"("freeHintsBalance" reads "x", which it cannot hold)", engine::LogLevel::Error), 1);
  EXPECT_EQ(log.CountContaining(R"("adsAreRemoved" reads "yes")", engine::LogLevel::Error), 1);
  // The stamp is local time: 7:00 UTC plus the fixture's 120 minutes.
  const std::string aside = "LocalUserInventory.unread 2024-06-01 09:00:00";
  EXPECT_EQ(Preferences::GetString(aside), stored);
  EXPECT_TRUE(log.Contains("UserInventory: the stored wallet could not be read whole; its text is kept under \"" + aside + "\""));
  wallet.AddCoins(1);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":251,"hintsBalance":5,"skipsBalance":3,"adsAreRemoved":false,"freeHintsBalance":2})");
  EXPECT_EQ(Preferences::GetString(aside), stored);
}

// Balances are held to 0..INT32_MAX: as read (with a warning, the text kept aside) and as added.
TEST_F(WalletTest, BalancesStayBetweenZeroAndTheLargestInteger) {
  struct Case {
    const char* stored;
    int coins;
  };
  // One past the top, below zero, far beyond 64 bits, and exactly the top, which is in range and
  // so brings no warning and no kept text.
  const Case cases[] = {{R"({"coinsBalance":2147483648})", 2147483647},
                        {R"({"coinsBalance":-40})", 0},
                        {R"({"coinsBalance":1e40})", 2147483647},
                        {R"({"coinsBalance":2147483647})", 2147483647}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Also removes the text kept aside by the previous case; the stamp is the same, so this case's
    // text would otherwise go under a key ending in " 2".
    Preferences::DeleteAll();
    log.Clear();
    Preferences::SetString("LocalUserInventory", c.stored);
    UserInventory w;
    w.LoadInventory();
    EXPECT_EQ(w.coinsBalance, c.coins);
    const bool outside = std::string(c.stored) != R"({"coinsBalance":2147483647})";
    EXPECT_EQ(log.CountContaining("\"coinsBalance\" reads", engine::LogLevel::Warning), outside ? 1 : 0);
    EXPECT_EQ(Preferences::GetString("LocalUserInventory.unread 2024-06-01 09:00:00"), outside ? c.stored : "");
  }
  UserInventory w;
  w.coinsBalance = 2147483640;
  w.LoadInventory();
  w.AddCoins(25);  // a reward on a full wallet does not wrap
  EXPECT_EQ(w.coinsBalance, 2147483647);
  w.AddSkips(-5);
  EXPECT_EQ(w.skipsBalance, 0);
  EXPECT_EQ(Preferences::GetString("LocalUserInventory"),
            R"({"coinsBalance":2147483647,"hintsBalance":1,"skipsBalance":0,"adsAreRemoved":false,"freeHintsBalance":2})");
}

TEST_F(WalletTest, ABrokenDefaultsJsonCountsAsEmpty) {
  // A cut-off text, a value of the wrong kind and a text that is no object all leave the authored
  // values.
  for (const char* text : {R"({"coinsBalance":)", R"({"coinsBalance":true})", "[]"}) {
    Preferences::DeleteAll();
    Defaults(text);
    UserInventory w;
    w.LoadInventory();
    EXPECT_EQ(Preferences::GetString("LocalUserInventory"), kAuthored) << text;
  }
}

}  // namespace
