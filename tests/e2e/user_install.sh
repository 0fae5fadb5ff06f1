#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# user_install.sh: a build installed under a prefix of a player's own starts
# from its desktop entry, as a menu starts it: the entry's Exec line run by a
# shell that has only the system's PATH. Installed for the system, the entry
# still names the program alone, for PATH to find.
#
#   dbus-run-session -- bash tests/e2e/user_install.sh BUILD_DIR SCRATCH_DIR
set -euo pipefail
build=$1 scratch=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
entry=share/applications/org.korvane.Pavinto.desktop
system_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games

fail() { echo "FAIL: $*" >&2; [ -f "${log:-}" ] && tail -20 "$log" >&2; exit 1; }
exec_line() { sed -n 's/^Exec=//p' "$1"; }

rm -rf "$scratch"
DESTDIR="$scratch/package" cmake --install "$build" --component pavinto --prefix /usr >/dev/null
[ "$(exec_line "$scratch/package/usr/$entry")" = pavinto ] \
  || fail "under /usr the entry runs $(exec_line "$scratch/package/usr/$entry"), not pavinto"

# A home with a space in its name, which the entry has to quote.
prefix="$scratch/home of a player/.local"
cmake --install "$build" --component pavinto --prefix "$prefix" >/dev/null
desktop-file-validate "$prefix/$entry" || fail "the installed entry does not validate"
line=$(exec_line "$prefix/$entry")
echo "under $prefix the entry runs: $line"

e2e_start
log="$E2E_TMP/program.log"
# The entry's own escapes undone (\\ is a backslash), then its quoting is a shell's.
command=${line//\\\\/\\}
env -i PATH="$system_path" HOME="$E2E_TMP" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" \
    QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-}" \
    ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
    sh -c "exec $command" >"$log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "the entry's Exec line opened no window"
e2e_close "$win" "$pid" || fail "still running after its window was closed"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "user install: the menu entry under a home prefix starts the game with the system's PATH alone"
