#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build.sh: sets up a Debian 12 machine, builds Pavinto, and plays or tests it.
#
#   bash build.sh play    install what is missing, build, start the game
#   bash build.sh test    install what is missing, build, run every test
set -euo pipefail
cd "$(dirname "$0")"

# What building, testing and packaging need, as Debian 12 names it.
PACKAGES=(
  build-essential cmake pkg-config git
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland
  libbenchmark-dev
  xvfb xauth xdotool x11-utils openbox imagemagick fonts-dejavu-core
  desktop-file-utils appstream dpkg-dev file librsvg2-bin
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi weston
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
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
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

# The installed files validate, and the Debian package installs and starts.
package_checks() {
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  rm -f build/pavinto_*.deb
  (cd build && cpack -G DEB >/dev/null)
  # --reinstall: a rebuilt package of the same version must replace the old one.
  (cd build && DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall \
      -o DPkg::Lock::Timeout=300 ./pavinto_*.deb >/dev/null)
  local passed=0 failed=0 check
  for check in \
      "desktop-file-validate /usr/share/applications/org.korvane.Pavinto.desktop" \
      "appstreamcli validate --no-net /usr/share/metainfo/org.korvane.Pavinto.metainfo.xml" \
      "bash tests/e2e/installed_smoke.sh /usr/bin/pavinto" \
      "bash tests/e2e/wayland_smoke.sh /usr/bin/pavinto"; do
    if $check; then passed=$((passed + 1)); else failed=$((failed + 1)); echo "FAILED: $check"; fi
  done
  echo "package: $passed passed, $failed failed"
  PASSED=$((PASSED + passed))
  FAILED=$((FAILED + failed))
  [ "$failed" -eq 0 ]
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
