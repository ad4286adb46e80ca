/*
 * Collects the levels that end during a run and sums them up in one line of text with the coins
 * gained. Begin notes the balance and starts listening to the hub; each level-done dialog then
 * adds an entry, and End stops listening and describes the list. Begin has to come first, since
 * the gain is measured against its balance.
 */
#include "shell/run_summary.h"

#include "economy/economy_manager.h"
#include "shell/level_done_dialog.h"
#include "shell/level_order.h"

namespace {

const char* Verb(RunSummary::Outcome outcome) {
  switch (outcome) {
    case RunSummary::Outcome::Won: return "won";
    case RunSummary::Outcome::WonAgain: return "won again";
    case RunSummary::Outcome::Skipped: return "skipped";
  }
  return "?";
}

}  // namespace

// The listener captures this object, so it must not outlive it, even when End was never called.
RunSummary::~RunSummary() {
  if (UIManager* hub = hub_.get()) hub->showDialog.RemoveListener(listener_);
}

int RunSummary::Coins() {
  const Economy::EconomyManager* economy = Economy::EconomyManager::instance.get();
  return economy ? economy->GetBalance(Economy::Items::PurchasableItem::ItemType::Coins) : 0;
}

void RunSummary::Begin() {
  coinsAtStart_ = Coins();
  hub_ = UIManager::instance;
  if (UIManager* hub = hub_.get())
    listener_ = hub->showDialog.AddListener([this](DialogIDs id) {
      if (id == DialogIDs::LevelDone) LevelDoneOpened();
    });
}

void RunSummary::LevelDoneOpened() {
  const LevelOrder* order = LevelOrder::instance.get();
  // Without a valid started level the dialog adds no entry.
  if (!order || order->startedLevelIndex < 0 || order->startedLevelIndex >= int(order->finalLevels.size())) return;
  const SingleLevel* level = order->finalLevels[size_t(order->startedLevelIndex)].get();
  if (!level) return;
  using State = LevelDoneDialog::LevelDoneState;
  // The state is shared and static, so it is read when the dialog is shown; whatever is neither
  // skipped nor a repeat counts as a win.
  const State state = LevelDoneDialog::levelDoneState;
  ended_.push_back({level->levelName, state == State::Skipped   ? Outcome::Skipped
                                      : state == State::NthTime ? Outcome::WonAgain
                                                                : Outcome::Won});
}

std::string RunSummary::End() {
  if (UIManager* hub = hub_.get()) hub->showDialog.RemoveListener(listener_);
  // Leaves the destructor nothing to remove a second time.
  hub_.reset();
  const int coins = Coins();
  return Describe(ended_, coins - coinsAtStart_, coins);
}

// With A and B won, C skipped, 20 gained and 120 held, the text is "A and B won, C skipped, 20
// coins; 120 coins in the wallet". The gain is negative when more was spent than earned.
std::string RunSummary::Describe(const std::vector<Ended>& ended, int gained, int coins) {
  // Neighbours with the same outcome share it: "A and B won, C skipped".
  std::string what;
  for (size_t i = 0; i < ended.size();) {
    size_t j = i;
    while (j < ended.size() && ended[j].outcome == ended[i].outcome) ++j;
    if (!what.empty()) what += ", ";
    // Three levels in a group read "A, B and C"; a single one gets no separator, because the
    // first-item check comes before the last-item check.
    for (size_t k = i; k < j; ++k) what += (k == i ? "" : k + 1 == j ? " and " : ", ") + ended[k].level;
    what += std::string(" ") + Verb(ended[i].outcome);
    i = j;
  }
  if (what.empty()) what = "No office won";
  return what + ", " + std::to_string(gained) + (gained == 1 || gained == -1 ? " coin" : " coins") + "; " +
         std::to_string(coins) + (coins == 1 ? " coin" : " coins") + " in the wallet";
}
