#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build.sh: sets up a Debian 12 machine, builds Pavinto, and plays or tests it.
#
#   bash build.sh play    install what is missing, build, start the game
#   bash build.sh test    install what is missing, build, run every test
#
# Both install only the packages the build and the tests need. A test run
# leaves the installed system as it was; only with CI=true, on CI's own
# machine, does it also install the Debian package system-wide and remove it.
set -euo pipefail
cd "$(dirname "$0")"

# What building, testing and packaging need, as Debian 12 names it.
PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev qt6-wayland python3
  libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox imagemagick fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file librsvg2-bin lintian
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi weston valgrind
)

JOBS=$(nproc 2>/dev/null || echo 2)

install_missing() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# build DIR [cmake options...]
build() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$JOBS"
}

# Counts of every stage, for the one closing line of a test run.
PASSED=0
FAILED=0

run_tests() {
  local dir=$1; shift
  (cd "$dir" && ctest --output-on-failure -j "$JOBS" -LE monkey-long "$@") | tee "$dir/ctest.log"
  local total
  total=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\2/p' "$dir/ctest.log")
  PASSED=$((PASSED + ${total:-0}))
}

# The whole suite again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer.
sanitizer_tests() {
  # The benchmarks measure the normal build only. -O1 with line tables alone
  # builds half a minute sooner on two cores and still names every line in a
  # report; without NDEBUG the asserts count too.
  build build-asan -DPAVINTO_SANITIZE=ON -DPAVINTO_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
  run_tests build-asan
}

# check NAME COMMAND...: runs one package check and counts it.
check() {
  local name=$1; shift
  if "$@"; then PKG_PASSED=$((PKG_PASSED + 1)); else PKG_FAILED=$((PKG_FAILED + 1)); echo "FAILED: $name"; fi
}

# quietly COMMAND...: runs it, showing what it printed only when it fails.
quietly() {
  local out rc=0
  out=$("$@" 2>&1) || rc=$?
  [ "$rc" -eq 0 ] || echo "$out"
  return "$rc"
}

# The Debian package, checked as a maintainer checks one without installing
# it: unpacked into a scratch root, its desktop files validated and its
# program started from there, on X11 and on Wayland, and lintian on the .deb.
package_checks() {
  PKG_PASSED=0
  PKG_FAILED=0
  rm -f build/pavinto_*.deb
  (cd build && cpack -G DEB >/dev/null)
  local deb root=build/package-root
  deb=$(echo build/pavinto_*.deb)
  rm -rf "$root"
  dpkg-deb -x "$deb" "$root"
  check "desktop entry" desktop-file-validate "$root/usr/share/applications/org.korvane.Pavinto.desktop"
  check "metainfo" appstreamcli validate-tree --no-net "$root"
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
  [ "$PKG_FAILED" -eq 0 ]
}

system_install_checks() {
  local deb=$1 sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  if dpkg-query -W -f='${Status}' pavinto 2>/dev/null | grep -q "install ok installed"; then
    echo "pavinto is installed on this machine already: the system-wide install check is left out"
    return 0
  fi
  check "system-wide install" quietly $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
      -o DPkg::Lock::Timeout=300 "./$deb"
  check "installed desktop entry" desktop-file-validate /usr/share/applications/org.korvane.Pavinto.desktop
  check "installed metainfo" appstreamcli validate --no-net /usr/share/metainfo/org.korvane.Pavinto.metainfo.xml
  check "installed, on X11" dbus-run-session -- bash tests/e2e/installed_smoke.sh /usr/games/pavinto
  check "removal" quietly $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq \
      -o DPkg::Lock::Timeout=300 pavinto
}

case "${1:-}" in
  play)
    install_missing
    build build
    exec ./build/pavinto
    ;;
  test)
    install_missing
    build build
    run_tests build
    sanitizer_tests
    package_checks
    echo "total: $PASSED passed, $FAILED failed"
    ;;
  *)
    echo "usage: bash build.sh play | test" >&2
    exit 2
    ;;
esac
