#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# build.sh: sets up a Debian 12 machine, builds Pavinto, and plays or tests it.
#
#   bash build.sh play       install what the game needs, build it, start it
#   bash build.sh test       install what the tests need too, build, run every test
#   bash build.sh uninstall  remove what `cmake --install build` and this script installed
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
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-wayland qt6-svg-dev fonts-dejavu-core
)
# What the tests, the benchmarks and the package checks need on top.
TEST_PACKAGES=(
  git libbenchmark-dev librsvg2-bin python3
  xvfb xauth xdotool wmctrl x11-utils openbox imagemagick
  desktop-file-utils appstream dpkg-dev file lintian devscripts
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi weston valgrind
  orca speech-dispatcher
)

JOBS=$(nproc 2>/dev/null || echo 2)
# The end-to-end tests spend most of their time waiting for a window, a
# screen or a screen reader: twice as many as there are cores keep them busy.
TEST_JOBS=$((JOBS * 2))

# native_names: package names as apt prints them, without the machine's own
# architecture (dpkg adds it to some of them).
native_names() {
  sed "s/:$(dpkg --print-architecture)\$//" | sort -u
}

# installed_packages: every package dpkg has installed, one a line.
installed_packages() {
  dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' 2>/dev/null | awk '$1 == "ii" {print $2}' | native_names
}

# as_root COMMAND...: runs it as root, directly or through sudo; without
# either it fails.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null; then sudo "$@"
  else return 126
  fi
}

# install_missing PACKAGE...: installs those not installed yet. Without root
# and without sudo it names the one command to run as root, and stops.
install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "Pavinto needs ${#missing[@]} Debian packages that are not installed. As root, run:" >&2
    echo >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    echo >&2
    echo "then run this again." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  local before
  before=$(installed_packages)
  as_root apt-get update -qq &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      -o DPkg::Lock::Timeout=300 "${missing[@]}" >/dev/null || {
    echo "Installing the packages failed. As root, run:" >&2
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  }
  # Every package the install added, those it pulled in included, is kept,
  # so that `bash build.sh uninstall` can remove exactly these again.
  mkdir -p build
  { [ -f build/packages-installed.txt ] && cat build/packages-installed.txt
    comm -13 <(echo "$before") <(installed_packages); } | sort -u >build/packages-installed.txt.new
  mv build/packages-installed.txt.new build/packages-installed.txt
}

# configure DIR [cmake options...]
configure() {
  local dir=$1
  shift
  # Ninja keeps both cores busy where make waits for each target's moc; a
  # build directory made before keeps the generator it was made with.
  if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null; then
    set -- -G Ninja "$@"
  fi
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

# build DIR [build options...]
build() {
  local dir=$1
  shift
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

# count_tests LOG: adds what a ctest log counted to the totals.
count_tests() {
  local log=$1 counts
  counts=$(sed -n 's/.*tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' "$log")
  if [ -z "$counts" ]; then
    stage_failed "ctest counted nothing ($log)"
    return
  fi
  set -- $counts
  PASSED=$((PASSED + $2 - $1))
  FAILED=$((FAILED + $1))
}

# The Orca tests take longest, waiting mostly on speech, and need nothing
# but the program: they run beside the rest of the build and the other tests.
# It may be started from a background job, so what it did is kept in files:
# DIR/ctest-long.log, and DIR/ctest-long.done once it has ended.
LONG_TEST='^e2e_orca'

# start_long_test DIR: starts it on DIR's program.
start_long_test() {
  local dir=$1
  rm -f "$dir/ctest-long.done"
  { (cd "$dir" && ctest --output-on-failure -j 3 -R "$LONG_TEST") >"$dir/ctest-long.log" 2>&1
    touch "$dir/ctest-long.done"; } &
}

# wait_long_tests DIR...: waits for those started, shows what they said and
# counts them. ctest's own timeout ends each within ten minutes.
wait_long_tests() {
  local dir
  for dir in "$@"; do
    [ -f "$dir/ctest-long.log" ] || continue
    while [ ! -f "$dir/ctest-long.done" ]; do sleep 1; done
    cat "$dir/ctest-long.log"
    count_tests "$dir/ctest-long.log"
  done
}

# run_tests DIR: every test of DIR but the long one.
run_tests() {
  local dir=$1
  (cd "$dir" && ctest --output-on-failure -j "$TEST_JOBS" -LE monkey-long -E "$LONG_TEST") | tee "$dir/ctest.log"
  count_tests "$dir/ctest.log"
}

# The whole suite again in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer. The benchmarks measure the normal build only.
# -O1 with line tables alone builds half a minute sooner on two cores and
# still names every line in a report; without NDEBUG the asserts count too.
# Built as a few large units: it is there to run the tests under the
# sanitizers, and the normal build still compiles each file on its own, so
# a missing include shows there.
SANITIZED=(-DPAVINTO_SANITIZE=ON -DPAVINTO_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" -DCMAKE_UNITY_BUILD=ON)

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
  # lintian keeps its scratch files in TMPDIR; they stay in the build.
  mkdir -p build/tmp
  check "lintian" env TMPDIR="$PWD/build/tmp" lintian --fail-on error,warning "$deb"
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

# remove_user_install: the files `cmake --install build` put in place, by
# its manifest, and the directories that held only them.
remove_user_install() {
  local manifest=build/install_manifest.txt f d top
  if [ ! -s "$manifest" ]; then
    echo "No install of the game to remove (no $manifest)."
    return 0
  fi
  # Directories are removed up to the one all the files lie below, the
  # prefix, which stays.
  top=$(sed 's|/[^/]*$||' "$manifest" | sort -u | awk 'NR == 1 {p = $0} {while (index($0 "/", p "/") != 1) sub("/[^/]*$", "", p)} END {print p}')
  # The manifest's last line has no line break.
  while IFS= read -r f || [ -n "$f" ]; do
    [ -n "$f" ] || continue
    rm -f -- "$f" || return 1
    d=${f%/*}
    while [ "$d" != "$top" ] && [ "${#d}" -gt "${#top}" ] && rmdir -- "$d" 2>/dev/null; do d=${d%/*}; done
  done <"$manifest"
  echo "Removed the $(grep -c . "$manifest") files the install put below $top."
  rm -f "$manifest"
}

# remove_packages: the Debian packages this script installed that nothing
# else needs now. Another installed package that depends on one of them, or
# recommends it, keeps it; one that only suggests it does not.
remove_packages() {
  local list=build/packages-installed.txt ours=() removable=() kept=() p
  if [ ! -s "$list" ]; then
    echo "No Debian packages to remove: this checkout installed none ($list is missing)."
    return 0
  fi
  mapfile -t ours < <(comm -12 <(native_names <"$list") <(installed_packages))
  if [ ${#ours[@]} -eq 0 ]; then
    echo "The Debian packages this checkout installed are gone already."
    rm -f "$list"
    return 0
  fi
  if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null; then
    echo "Removing the ${#ours[@]} Debian packages build.sh installed needs root. As root, run:" >&2
    echo "  apt-mark auto $(tr '\n' ' ' <"$list")" >&2
    echo "  apt-get autoremove --purge -o APT::AutoRemove::SuggestsImportant=false" >&2
    return 1
  fi
  # Marked as installed for another package's sake, ours are what apt would
  # remove once nothing needs them; of that list only ours are taken.
  as_root apt-mark auto "${ours[@]}" >/dev/null || return 1
  mapfile -t removable < <(comm -12 <(printf '%s\n' "${ours[@]}" | sort) \
    <(as_root apt-get -s autoremove --purge -o APT::AutoRemove::SuggestsImportant=false |
        awk '$1 == "Purg" {print $2}' | native_names))
  mapfile -t kept < <(comm -23 <(printf '%s\n' "${ours[@]}" | sort) <(printf '%s\n' "${removable[@]}" | sort))
  if [ ${#removable[@]} -gt 0 ]; then
    # apt would take along whatever depends on them; then nothing is removed.
    local extra
    extra=$(comm -23 <(as_root apt-get -s purge "${removable[@]}" | awk '$1 == "Purg" {print $2}' | native_names) \
      <(printf '%s\n' "${removable[@]}" | sort))
    if [ -n "$extra" ]; then
      echo "Removing them would remove these too, so nothing was removed: $extra" >&2
      return 1
    fi
    as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq -o DPkg::Lock::Timeout=300 \
      "${removable[@]}" >/dev/null || return 1
    echo "Removed the ${#removable[@]} Debian packages build.sh installed."
  fi
  if [ ${#kept[@]} -gt 0 ]; then
    echo "Kept ${#kept[@]} that other installed packages depend on or recommend: ${kept[*]}"
    printf '%s\n' "${kept[@]}" >"$list"
  else
    rm -f "$list"
  fi
}

uninstall() {
  local rc=0
  remove_user_install || rc=1
  if dpkg-query -W -f='${Status}' pavinto 2>/dev/null | grep -q "install ok installed"; then
    if as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq pavinto >/dev/null; then
      echo "Removed the Debian package pavinto."
    else
      echo "The Debian package pavinto stays: as root, run apt-get purge pavinto" >&2
      rc=1
    fi
  fi
  remove_packages || rc=1
  echo "Kept: this checkout with its builds (delete the directory), and the packages apt downloaded"
  echo "into /var/cache/apt/archives (as root: apt-get clean)."
  return $rc
}

case "${1:-}" in
  play)
    install_missing "${PLAY_PACKAGES[@]}"
    # The tests and benchmarks are left out of the configuration, and only
    # the game is built; a later test run turns them on in the same build.
    configure build -DBUILD_TESTING=OFF -DPAVINTO_BENCHMARKS=OFF && build build --target pavinto || exit 1
    if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
      echo "Built ./build/pavinto; it needs a desktop session to open its window (no DISPLAY or WAYLAND_DISPLAY here)." >&2
      exit 1
    fi
    exec ./build/pavinto
    ;;
  test)
    install_missing "${PLAY_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    test_home
    rm -f build/ctest-long.log build-asan/ctest-long.log
    # The normal build: the program, its Orca test started, then the rest.
    built=false
    if configure build -DBUILD_TESTING=ON -DPAVINTO_BENCHMARKS=ON && build build --target pavinto; then
      start_long_test build
      build build && built=true || stage_failed "the build in build"
    else
      stage_failed "the program's build in build"
    fi
    # The sanitized build goes on in the background while the normal build's
    # tests run, at a lower priority: it takes the time they spend waiting
    # and leaves them the processor when they need it. Its Orca tests wait
    # for the end of the build, which they would otherwise hold up, and run
    # beside its other tests.
    mkdir -p build-asan
    { configure build-asan "${SANITIZED[@]}" && nice -n 10 cmake --build build-asan -j "$JOBS" --target pavinto ||
        exit 1
      nice -n 10 cmake --build build-asan -j "$JOBS" || exit 2
    } >build-asan/build.log 2>&1 &
    sanitized_build=$!
    $built && run_tests build
    rc=0
    wait "$sanitized_build" || rc=$?
    cat build-asan/build.log
    [ "$rc" -ne 1 ] && start_long_test build-asan
    case $rc in
      0) run_tests build-asan ;;
      1) stage_failed "the program's build in build-asan" ;;
      *) stage_failed "the build in build-asan" ;;
    esac
    if [ -f build/pavinto ]; then package_checks; else stage_failed "no program to package"; fi
    wait_long_tests build build-asan
    echo "total: $PASSED passed, $FAILED failed"
    [ "$FAILED" -eq 0 ]
    ;;
  uninstall)
    uninstall
    ;;
  *)
    echo "usage: bash build.sh play | test | uninstall" >&2
    exit 2
    ;;
esac
