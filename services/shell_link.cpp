#include "services/shell_link.h"

namespace {
// Constant-initialised, so that a link installed while the program starts is never lost.
ShellLink* installedShell = nullptr;
}  // namespace

ShellLink& ShellLink::Get() {
  static ShellLink none;
  return installedShell ? *installedShell : none;
}

ShellLink* ShellLink::Install(ShellLink* link) {
  ShellLink* previous = installedShell;
  installedShell = link;
  return previous;
}
