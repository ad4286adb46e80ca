# Debian packages the project needs; sourced by ./play, ./test, .ci/run and tools/screenshot.
# ensure_packages PKG...: installs what is missing (as root, after one apt-get update), or prints
# the exact install line and fails when not root.
# ensure_window_packages: the same for the window build and, as root, its virtual display.

BUILD_PACKAGES=(
  g++ cmake ninja-build pkg-config python3 lld
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libpugixml-dev libbox2d-dev libfribidi-dev libcurl4-openssl-dev
)
WINDOW_PACKAGES=(libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev fonts-dejavu-core)
# The fuzz build (tools/fuzz): clang with its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
# A virtual display and a way to click on it: the window end-to-end test and tools/screenshot.
XVFB_PACKAGES=(xvfb xauth xdotool)

# have_packages PKG...: true when every one is installed (nothing is installed).
have_packages() {
  local p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || return 1
  done
}

ensure_packages() {
  local missing=()
  local p
  for p in "$@"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -q >/dev/null && apt-get install -y -q "${missing[@]}" >/dev/null || {
      echo "apt-get install failed for: ${missing[*]}" >&2
      return 1
    }
  else
    echo "Missing packages. Install them with:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    return 1
  fi
}

# The window build's packages, and as root the virtual display of its end-to-end test too (without
# it that test skips itself). True when the window build can be made.
ensure_window_packages() {
  if [ "$(id -u)" -eq 0 ]; then
    ensure_packages "${WINDOW_PACKAGES[@]}" "${XVFB_PACKAGES[@]}"
  else
    ensure_packages "${WINDOW_PACKAGES[@]}"
  fi
}
