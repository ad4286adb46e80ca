#!/usr/bin/env bash
# Checks the package helpers of tools/deps.sh with id, dpkg and apt-get replaced by stubs: which
# packages are installed, as root and not.
set -uo pipefail
cd "$(dirname "$0")/.."
source tools/deps.sh

installed=""    # packages the stub dpkg reports as installed
user=0          # what the stub id -u answers
asked=""        # what the stub apt-get was asked to install
id() { echo "$user"; }
dpkg() { [[ " $installed " == *" $2 "* ]]; }
apt-get() {
  [ "$1" = update ] && return 0
  if [ "$1" = install ]; then
    shift
    while [ "${1:-}" = -y ] || [ "${1:-}" = -q ]; do shift; done
    asked="$*"
    installed="$installed $*"
  fi
}

failures=0
check() {
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1: got '$2', expected '$3'"
    failures=$((failures + 1))
  fi
}

# As root the window packages and the virtual display are installed.
user=0 installed="" asked=""
ensure_window_packages >/dev/null 2>&1
check "root: status" "$?" 0
check "root: installed" "$asked" "${WINDOW_PACKAGES[*]} ${XVFB_PACKAGES[*]}"

# As root with the window packages there, only what is missing.
user=0 installed="${WINDOW_PACKAGES[*]}" asked=""
ensure_window_packages >/dev/null 2>&1
check "root, window there: installed" "$asked" "${XVFB_PACKAGES[*]}"

# Not root: nothing is installed; the install line is printed and the window build is skipped.
user=1000 installed="" asked=""
message=$(ensure_window_packages 2>&1)
check "user: status" "$?" 1
check "user: installed" "$asked" ""
[[ "$message" == *"sudo apt-get install -y ${WINDOW_PACKAGES[*]}"* ]] || {
  echo "FAIL: user: no install line in: $message"
  failures=$((failures + 1))
}

# Not root with the window packages there: the window build goes ahead without Xvfb.
user=1000 installed="${WINDOW_PACKAGES[*]}" asked=""
ensure_window_packages >/dev/null 2>&1
check "user, window there: status" "$?" 0

[ "$failures" -eq 0 ] && echo "deps.sh: all checks passed"
exit "$failures"
