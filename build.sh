#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build.sh: sets up a Debian 12 machine, builds Pavinto, and plays or tests it.
#
#   bash build.sh play    install what the game needs, build it, start it
#   bash build.sh test    install what the tests need too, build, run every test
#
# Each installs only the Debian packages that are missing, with apt-get as
# root or through sudo. A test run leaves the installed system and the home
# directory as they were; only with CI=true, on CI's own machine, does it
# also install the Debian package system-wide and remove it.
set -uo pipefail
cd "$(dirname "$0")"

# What building and running the game needs, as Debian 12 names it: the
# compiler, CMake, Qt (its Wayland plugin for a Wayland desktop) and a font.
PLAY_PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland qt6-svg-dev fonts-dejavu-core
)
# What the tests, the benchmarks and the package checks need on top.
TEST_PACKAGES=(
  git libbenchmark-dev librsvg2-bin
  xvfb xauth xdotool wmctrl x11-utils openbox imagemagick
  desktop-file-utils appstream dpkg-dev file lintian devscripts
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi weston valgrind
  orca speech-dispatcher
)

JOBS=$(nproc 2>/dev/null || echo 2)

# install_missing PACKAGE...: installs those not installed yet. Without root
# and without sudo it names the one command to run as root, and stops.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "Pavinto needs ${#missing[@]} Debian packages that are not installed. As root, run:" >&2
      echo >&2
      echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
      echo >&2
      echo "then run this again." >&2
      exit 1
    fi
    sudo=(sudo)
  fi
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq &&
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      -o DPkg::Lock::Timeout=300 "${missing[@]}" || {
    echo "Installing the packages failed. As root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  }
  # Kept, so that they can be removed again.
  mkdir -p build
  printf '%s\n' "${missing[@]}" >>build/packages-installed.txt
}

# build DIR [cmake options...] [-- build options...]
build() {
  local dir=$1 configure=()
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do configure+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${configure[@]}" >/dev/null &&
    cmake --build "$dir" -j "$JOBS" "$@"
}

# Counts of every stage, for the one closing line of a test run. A stage
# that fails is counted, and the stages after it still run.
PASSED=0
FAILED=0

# stage_failed WHAT: counts a stage that could not run its tests at all.
stage_failed() {
  echo "FAILED: $1"
  FAILED=$((FAILED + 1))
}

run_tests() {
  local dir=$1 counts
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" -LE monkey-long) | tee "$dir/ctest.log"
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$dir/ctest.log")
  if [ -z "$counts" ]; then
    stage_failed "ctest in $dir counted nothing"
    return
  fi
  set -- $counts
  PASSED=$((PASSED + $2 - $1))
  FAILED=$((FAILED + $1))
}

# test_stage DIR [cmake options...]: builds everything in DIR and runs its tests.
test_stage() {
  local dir=$1
  if build "$@"; then
    run_tests "$dir"
  else
    stage_failed "the build in $dir"
  fi
}

# The whole suite again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. The benchmarks measure the normal build only.
# -O1 with line tables alone builds half a minute sooner on two cores and
# still names every line in a report; without NDEBUG the asserts count too.
SANITIZED=(-DPAVINTO_SANITIZE=ON -DPAVINTO_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")

# check NAME COMMAND...: runs one package check and counts it.
check() {
  local name=$1
  shift
  if "$@"; then PKG_PASSED=$((PKG_PASSED + 1)); else PKG_FAILED=$((PKG_FAILED + 1)); echo "FAILED: $name"; fi
}

# quietly COMMAND...: runs it, showing what it printed only when it fails.
quietly() {
  local out rc=0
  out=$("$@" 2>&1) || rc=$?
  [ "$rc" -eq 0 ] || echo "$out"
  return "$rc"
}

# Debian 12's C library starts every program without the CET marks, so no
# program there, Debian's own included, has control flow protection to show.
hardened() { hardening-check --quiet --nocfprotection "$@"; }

# The Debian package, checked as a maintainer checks one without installing
# it: unpacked into a scratch root, its desktop files validated and its
# program started from there, on X11 and on Wayland, and lintian on the .deb.
package_checks() {
  PKG_PASSED=0
  PKG_FAILED=0
  local deb root=build/package-root
  rm -f build/pavinto_*.deb
  if ! (cd build && cpack -G DEB >/dev/null) || ! deb=$(ls build/pavinto_*.deb 2>/dev/null); then
    stage_failed "the Debian package was not made"
    return
  fi
  rm -rf "$root"
  dpkg-deb -x "$deb" "$root"
  check "desktop entry" desktop-file-validate "$root/usr/share/applications/org.korvane.Pavinto.desktop"
  check "metainfo" appstreamcli validate-tree --no-net "$root"
  check "hardening" hardened "$root/usr/games/pavinto"
  check "unpacked, on X11" dbus-run-session -- bash tests/e2e/installed_smoke.sh "$root/usr/games/pavinto"
  check "unpacked, on Wayland" dbus-run-session -- bash tests/e2e/wayland_smoke.sh "$root/usr/games/pavinto"
  check "lintian" lintian --fail-on error,warning "$deb"
  # CI's machine is its own: there the package is also installed as a player
  # would install it, started, and removed again.
  if [ "${CI:-}" = true ]; then
    system_install_checks "$deb"
  fi
  echo "package: $PKG_PASSED passed, $PKG_FAILED failed"
  PASSED=$((PASSED + PKG_PASSED))
  FAILED=$((FAILED + PKG_FAILED))
}

system_install_checks() {
  local deb=$1 sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if dpkg-query -W -f='${Status}' pavinto 2>/dev/null | grep -q "install ok installed"; then
    echo "pavinto is installed on this machine already: the system-wide install check is left out"
    return 0
  fi
  check "system-wide install" quietly "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      -o DPkg::Lock::Timeout=300 "./$deb"
  check "installed desktop entry" desktop-file-validate /usr/share/applications/org.korvane.Pavinto.desktop
  check "installed metainfo" appstreamcli validate --no-net /usr/share/metainfo/org.korvane.Pavinto.metainfo.xml
  check "installed, hardened" hardened /usr/games/pavinto
  check "installed, on X11" dbus-run-session -- bash tests/e2e/installed_smoke.sh /usr/games/pavinto
  check "removal" quietly "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq \
      -o DPkg::Lock::Timeout=300 pavinto
}

# The tests' caches and settings go into the build, not into the home
# directory.
test_home() {
  export HOME="$PWD/build/test-home"
  export XDG_CACHE_HOME="$HOME/.cache" XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share"
  mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
}

case "${1:-}" in
  play)
    install_missing "${PLAY_PACKAGES[@]}"
    # The tests and benchmarks are left out of the configuration, and only
    # the game is built; a later test run turns them on in the same build.
    build build -DBUILD_TESTING=OFF -DPAVINTO_BENCHMARKS=OFF -- --target pavinto || exit 1
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
      echo "Built ./build/pavinto; it needs a desktop session to open its window (no DISPLAY or WAYLAND_DISPLAY here)." >&2
      exit 1
    fi
    exec ./build/pavinto
    ;;
  test)
    install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    test_home
    test_stage build -DBUILD_TESTING=ON -DPAVINTO_BENCHMARKS=ON
    test_stage build-asan "${SANITIZED[@]}"
    if [ -f build/pavinto ]; then package_checks; else stage_failed "no program to package"; fi
    echo "total: $PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
    ;;
  *)
    echo "usage: bash build.sh play | test" >&2
    exit 2
    ;;
esac
