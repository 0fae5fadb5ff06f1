#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# installed_smoke.sh: starts an installed Pavinto on a real X server and ends it with Menu > End.
#
#   tests/e2e/installed_smoke.sh [PROGRAM]     (default /usr/games/pavinto)
set -euo pipefail
program=${1:-/usr/games/pavinto}
source "$(dirname "$0")/lib.sh"

[ -x "$program" ] || { echo "FAIL: $program is not there" >&2; exit 1; }
e2e_start
"$program" >"$E2E_TMP/out.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")

if ! win=$(e2e_wait_window Pavinto 30); then
  echo "FAIL: no window \"Pavinto\" appeared" >&2
  cat "$E2E_TMP/out.log" >&2
  exit 1
fi
e2e_focus "$win" || { echo "FAIL: the window did not get the keyboard" >&2; exit 1; }

# The End item of the Menu menu, by its access keys, as a player would.
e2e_menu "$pid" alt+m e || { echo "FAIL: no Menu" >&2; exit 1; }

if ! e2e_wait_exit "$pid"; then
  echo "FAIL: End did not end the program" >&2
  exit 1
fi
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: End quit with exit code $rc" >&2; cat "$E2E_TMP/out.log" >&2; exit 1; }
echo "installed smoke: window \"Pavinto\" appeared, End quit with 0"
