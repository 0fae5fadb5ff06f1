#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# keys.sh: a whole game won with the keyboard alone, on a real X server, while
# the pointer stays parked on the title bar, away from the table.
#
#   bash tests/e2e/keys.sh PATH/TO/pavinto [SCREENSHOT-DIR]
#
# Every card goes onto a slot: one carried there with Space and the arrows,
# the others double-clicked with Return, after a card has been carried from
# the deck into row 1 and row 7's card dragged onto row 6 with Shift+Space.
# On the way a menu is opened and closed, which gives the keys back to the
# table. The 52nd card brings "YouWon!", and not a card before it.
set -euo pipefail

program=$1
keep=${2:-}
[ -n "$keep" ] && mkdir -p "$keep"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

shot=""
fail() { echo "FAIL: $*" >&2; [ -n "$keep" ] && [ -f "$shot" ] && cp "$shot" "$keep/keys-failed.png"; exit 1; }
snap() { shot="$E2E_TMP/$1"; e2e_shot "$shot"; [ -z "$keep" ] || cp "$shot" "$keep/$1"; }

e2e_start
"$program" &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""
e2e_wait_maximised "$win"

# Parked on the title bar, and checked there at the end: no card is ever
# under the pointer.
read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
park_x=960 park_y=$((wy > 12 ? wy / 2 : 4))
xdotool mousemove --sync "$park_x" "$park_y"
e2e_focus "$win" || fail "the window did not get the keyboard"

boxes() { xdotool search --onlyvisible --name '^Pavinto$' 2>/dev/null | wc -l; }
keys() { xdotool key --delay 30 "$@"; }
# One double-click with Return per card of the place the first key goes to.
send_off() { local n=$2 i; for ((i = 0; i < n; i++)); do keys "$1" Return; done; }

# The deck's top card into row 1, row 7's face-up card onto row 6, and the
# deck's next card onto the Diamonds slot, each carried by the arrows.
keys Home space Down
sleep 0.3
snap keys-1-carried.png
keys space
keys 7 shift+space Left space
keys Home space Right space
sleep 0.3
snap keys-2-carried.png
# A menu opened and closed with the keys gives them back to the table at
# once: one Escape, and the next key is the table's. The Escape waits for the
# menu to show, and the next key for it to be gone.
e2e_menu "$pid" alt+m Escape || fail "the menu did not open"
for _ in $(seq 150); do [ "$(e2e_shown "$pid")" -le 1 ] && break; sleep 0.1; done
[ "$(e2e_shown "$pid")" -le 1 ] || fail "the menu did not close with Escape"

# The deck's place, well inside its card wherever the menu bar ends, once
# the deck is sent off: felt, green well above red and blue.
deck_bare() {
  snap keys-deck-sent-off.png
  set -- $(e2e_pixel "$shot" $((wx + 68)) $((wy + 89)))
  [ "$2" -ge $(($1 + 40)) ] && [ "$2" -ge $(($3 + 20)) ]
}

# The 22 left on the deck, then row by row: 2 cards in row 1, 2, 3, 4, 5,
# 7 in row 6 and the 6 face-down ones left in row 7.
send_off Home 22
bare=no
for _ in $(seq 100); do deck_bare && { bare=yes; break; }; sleep 0.3; done
[ "$bare" = yes ] || fail "a card is left on the deck after 22 of Home and Return"
for row_count in 1:2 2:2 3:3 4:4 5:5 6:7; do send_off "${row_count%%:*}" "${row_count##*:}"; done
send_off 7 5
sleep 0.5
[ "$(boxes)" -eq 1 ] || fail "a message box came up before the last card"
snap keys-3-last-card.png
keys 7 Return
# A sanitized build on a busy machine may still be working through the keys.
for _ in $(seq 300); do [ "$(boxes)" -ge 2 ] && break; sleep 0.1; done
[ "$(boxes)" -ge 2 ] || fail "no \"YouWon!\" after the 52nd card"
box=$(xdotool search --onlyvisible --name '^Pavinto$' | grep -v "^$win\$" | head -n 1)
snap keys-4-won.png
# No menu was opened, so the one box the keys can bring up is the win's.
e2e_focus "$box" || fail "the message box did not get the keyboard"
keys Return
for _ in $(seq 150); do [ "$(boxes)" -le 1 ] && break; sleep 0.1; done
[ "$(boxes)" -le 1 ] || fail "the message box did not close with Return"

read -r px py < <(xdotool getmouselocation | sed -E 's/x:([0-9]+) y:([0-9]+).*/\1 \2/')
[ "$px $py" = "$park_x $park_y" ] || fail "the pointer moved to $px $py"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "keys: a whole game to \"YouWon!\" with the keyboard alone (box $box), the pointer parked at $park_x $park_y"
