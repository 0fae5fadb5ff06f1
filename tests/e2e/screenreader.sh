#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# screenreader.sh: the table as a screen reader reads it over AT-SPI, before and after a card is turned up.
#
#   dbus-run-session -- tests/e2e/screenreader.sh PROGRAM
set -euo pipefail
program=$1
here=$(dirname "$0")
if [ -z "${E2E_SCREENREADER_INNER:-}" ]; then
  E2E_SCREENREADER_INNER=1 exec bash "$here/with_atspi.sh" bash "$0" "$program"
fi
source "$here/lib.sh"   # for e2e_wait_window; with_atspi.sh has started the server
tmp=$(mktemp -d)
fail() { echo "FAIL: $*" >&2; exit 1; }

"$program" >"$tmp/out.log" 2>&1 &
pid=$!
trap 'e2e_kill $pid; rm -rf "$tmp"' EXIT
win=$(e2e_wait_window Pavinto 30) || fail "no window"

/usr/bin/python3 "$here/read_table.py" >"$tmp/dealt.txt" || fail "could not read the table"
count() { grep -c -- "$1" "$2" || true; }
[ "$(wc -l <"$tmp/dealt.txt")" -eq 52 ] || fail "$(wc -l <"$tmp/dealt.txt") cards read, not 52"
[ "$(count '^Face-down card | deck, 24 cards |' "$tmp/dealt.txt")" -eq 24 ] || fail "the deck does not read as 24 face-down cards"
for k in 1 2 3 4 5 6 7; do
  for n in $(seq "$k"); do
    [ "$(count "| row $k, $n of $k |" "$tmp/dealt.txt")" -eq 1 ] || fail "row $k has no one card $n of $k"
  done
  [ "$(grep -- "| row $k, $k of $k |" "$tmp/dealt.txt" | grep -c -v '^Face-down card')" -eq 1 ] \
    || fail "row $k does not end in its face-up card"
done
grep -v '^Face-down card' "$tmp/dealt.txt" | cut -d'|' -f1 \
  | grep -qvE '^(Ace|Deuce|Trey|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King) of (Diamonds|Hearts|Clubs|Spades) $' \
  && fail "a face-up card has no card's name"

# Turn up the top card of the deck, aimed where AT-SPI says the deck is,
# while listening for what the screen reader is told.
read -r x y w h < <(grep '| deck, ' "$tmp/dealt.txt" | head -n 1 | cut -d'|' -f3)
/usr/bin/python3 "$here/read_table.py" --watch 3 >"$tmp/heard.txt" &
listener=$!
for _ in $(seq 150); do grep -q listening "$tmp/heard.txt" && break; sleep 0.1; done
sleep 0.5 # the game learns of the new listener over the bus
xdotool mousemove $((x + w / 2)) $((y + h / 2)) click 1
wait "$listener" || fail "the listener failed"
heard=$(grep '^name: ' "$tmp/heard.txt" || true)
[ "$(echo "$heard" | grep -c .)" -eq 1 ] || fail "expected one name announced, heard: $heard"
echo "$heard" | grep -qE '^name: [A-Z][a-z]+ of [A-Z][a-z]+$' || fail "announced: $heard"

/usr/bin/python3 "$here/read_table.py" >"$tmp/after.txt" || fail "could not read the table again"
[ "$(count '^Face-down card | deck, 24 cards |' "$tmp/after.txt")" -eq 23 ] || fail "the deck does not read as 23 face-down cards"
turned=${heard#name: }
grep -q -- "^$turned | deck, 24 cards |" "$tmp/after.txt" || fail "$turned is not read on the deck"

# The keys: each card the focus reaches is heard by the name and place it
# reads with on the table, a face-down one without its identity; a card
# carried is heard over the drop place it reaches, and in its row again once
# put back.
row3=$(grep -- '| row 3, 3 of 3 |' "$tmp/after.txt" | grep -v '^Face-down card' | cut -d'|' -f1 | sed 's/ $//')
/usr/bin/python3 "$here/read_table.py" --watch 4 >"$tmp/keys.txt" &
listener=$!
for _ in $(seq 150); do grep -q listening "$tmp/keys.txt" && break; sleep 0.1; done
sleep 0.5
xdotool mousemove 0 0
xdotool key --delay 250 3 Home 3 Up space Right Escape
wait "$listener" || fail "the listener failed"
expected="focus: $row3 | row 3, 3 of 3
focus: $turned | deck, 24 cards
focus: $row3 | row 3, 3 of 3
focus: Face-down card | row 3, 2 of 3"
focus=$(grep '^focus: ' "$tmp/keys.txt" || true)
[ "$focus" = "$expected" ] || fail "heard the focus as: $focus"
grep -q '^description: over row 4$' "$tmp/keys.txt" || fail "the carried card was not heard over row 4: $(cat "$tmp/keys.txt")"
[ "$(grep '^description: ' "$tmp/keys.txt" | tail -n 1)" = "description: row 3, 2 of 3" ] \
  || fail "the card put back was not heard in row 3: $(cat "$tmp/keys.txt")"

e2e_focus "$win" || fail "the window did not get the keyboard"
e2e_menu "$pid" alt+m e || fail "no Menu"
e2e_wait_exit "$pid" || fail "End did not end the program"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "End quit with $rc"
echo "screen reader: 52 cards read with their places, the turned card announced as \"$turned\", the keys' focus heard card by card"
