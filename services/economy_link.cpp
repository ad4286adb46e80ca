#include "services/economy_link.h"

namespace {
// Constant-initialised, so that a link installed while the program starts is never lost.
EconomyLink* installedEconomy = nullptr;
}  // namespace

EconomyLink& EconomyLink::Get() {
  static EconomyLink none;
  return installedEconomy ? *installedEconomy : none;
}

EconomyLink* EconomyLink::Install(EconomyLink* link) {
  EconomyLink* previous = installedEconomy;
  installedEconomy = link;
  return previous;
}
