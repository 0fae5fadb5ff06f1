#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# end.sh: the built program started on a real X server, a game played with the
# pointer and the keyboard, then ended with Menu > End. It must leave by
# itself with status 0; in a sanitized build that exit is also where
# LeakSanitizer looks, and any report of it fails the test.
#
#   bash tests/e2e/end.sh PATH/TO/pavinto
set -euo pipefail

program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fail() { echo "FAIL: $*" >&2; [ -f "${log:-}" ] && tail -40 "$log" >&2; exit 1; }

e2e_start
log="$E2E_TMP/program.log"
"$program" >"$log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""
e2e_wait_maximised "$win"
e2e_focus "$win" || fail "the window did not get the keyboard"

# Half a card into a place given in twips, at the table's scale.
read -r client_x client_y _ steps < <(e2e_table "$win" "$E2E_TMP/table.png") || fail "the table was not drawn"
at() { xdotool mousemove --sync $((client_x + $(e2e_px "$steps" "$1" 36))) $((client_y + $(e2e_px "$steps" "$2" 48))); }

# The deck's top card dragged into row 4, then row 1's card double-clicked
# onto its slot, then a right-button drag of row 7.
at 480 240; xdotool mousedown 1
for step in 1 2 3 4; do at $((480 + 900 * step)) $((240 + 750 * step)); done
xdotool mouseup 1
at 480 1920; xdotool click --repeat 2 --delay 60 1
at 7680 2220; xdotool mousedown 3; at 6480 3000; xdotool mouseup 3
# The game takes its input in order: the menu below opens only once these
# are done, and e2e_menu waits for it.

# A message box, answered; Kick Table Over; Deal.
boxes() { xdotool search --onlyvisible --name '^Pavinto$' 2>/dev/null | wc -l; }
e2e_menu "$pid" alt+m r || fail "no Menu"
for _ in $(seq 150); do [ "$(boxes)" -ge 2 ] && break; sleep 0.1; done
[ "$(boxes)" -ge 2 ] || fail "Menu > Rules showed no message box"
box=$(xdotool search --onlyvisible --name '^Pavinto$' | grep -v "^$win\$" | head -n 1)
e2e_focus "$box" || fail "the message box did not get the keyboard"
xdotool key Return
for _ in $(seq 150); do [ "$(boxes)" -le 1 ] && break; sleep 0.1; done
[ "$(boxes)" -le 1 ] || fail "the message box did not close"
e2e_focus "$win" || fail "the window did not get the keyboard back"
xdotool key alt+k
xdotool key alt+d

# End.
e2e_menu "$pid" alt+m e || fail "no Menu"
e2e_wait_exit "$pid" || fail "Menu > End did not end the program"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
if grep -E "LeakSanitizer|AddressSanitizer|runtime error:" "$log" >/dev/null; then
  fail "a sanitizer reported at exit"
fi
echo "end: played, ended by Menu > End with status 0, nothing reported at exit"
