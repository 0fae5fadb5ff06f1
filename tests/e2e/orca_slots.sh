#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orca_slots.sh: on a 1920x1080 screen, with Orca running, the four slots
# reached by the arrow keys alone, each held to what Orca then speaks.
#
#   dbus-run-session -- bash tests/e2e/orca_slots.sh PATH/TO/pavinto OUT-DIR
#
# OUT-DIR gets Orca's files and the transcript, a line a key with what Orca
# said after it (transcript.txt).
set -euo pipefail

program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
export E2E_SCREEN=1920x1080
source "$here/lib.sh"
source "$here/orca_lib.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "orca_slots.sh: run it under dbus-run-session" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
transcript="$out/transcript.txt"
: >"$transcript"
rm -f "$out/failed.txt" "$out/orca-failed.png"

fail() {
  {
    echo "FAIL: $*"
    echo "--- the last that Orca said:"
    tail -n 25 "${ORCA_SPOKEN:-/dev/null}" || true
  } | tee "$out/failed.txt" >&2
  e2e_shot "$out/orca-failed.png" 2>/dev/null || true
  exit 1
}

SUITS='Diamonds|Hearts|Clubs|Spades'

# Once Orca has gone quiet after a key, what it said belongs to that key.
settle() {
  local n was
  was=$(orca_mark)
  for _ in $(seq 50); do
    sleep 0.2
    n=$(orca_mark)
    [ "$n" = "$was" ] && return 0
    was=$n
  done
}

# press KEY PATTERN: the key, then a line Orca speaks that matches PATTERN.
# Return is echoed by Orca; a Return not echoed within 15 s is sent again.
SAID=""
press() {
  local key=$1 pattern=$2 mark
  mark=$(orca_mark)
  xdotool key "$key"
  if [ "$key" = Return ] && ! orca_wait_said "$mark" "^return( |\$)" 15; then
    xdotool key "$key"
  fi
  orca_wait_said "$mark" "$pattern" 30 \
    || fail "after $key Orca said \"$(orca_said_since "$mark" | paste -sd '|')\", nothing like /$pattern/"
  settle
  SAID=$(orca_said_since "$mark")
  printf '%-8s %s\n' "$key" "$(echo "$SAID" | sed 's/ *$//' | grep -v '^$' | paste -sd '/' | sed 's|/| / |g')" >>"$transcript"
}

e2e_start
orca_start "$out/orca" || fail "Orca and speech-dispatcher did not come up"
"$program" >"$out/pavinto.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 60) || fail "no window \"Pavinto\""
e2e_wait_maximised "$win"
e2e_focus "$win" || fail "the window never got the keys"
orca_wait_said 0 'Face-down card' 60 || fail "Orca never read the card the keys start on"
settle

# The deck's cards sent to their slots with Return until every slot holds one.
declare -A filled=()
for _ in $(seq 24); do
  [ "${#filled[@]}" -eq 4 ] && break
  press Home "deck, [0-9]+ cards?"
  press Return "on the ($SUITS) slot, [0-9]+ cards?"
  suit=$(echo "$SAID" | grep -oE "on the ($SUITS) slot" | head -n 1 | awk '{print $3}')
  filled[$suit]=1
done
[ "${#filled[@]}" -eq 4 ] || fail "the deck did not fill every slot"

# From the deck along the top: each slot in turn, from the left.
press Home "deck, [0-9]+ cards?"
for suit in Diamonds Clubs Hearts Spades; do
  press Right "on the $suit slot"
done
press Right "No card to the right"
# Up from row 7's top card to the line of the deck and the slots, and along
# it to a slot again.
press 7 "row 7, 7 of 7"
for n in 6 5 4 3 2 1; do
  press Up "row 7, $n of 7"
done
press Up "deck, [0-9]+ cards?|on the ($SUITS) slot"
press Left "No card to the left|deck, [0-9]+ cards?"
press Right "on the Diamonds slot"
e2e_shot "$out/slots.png" || true

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "orca_slots: every slot reached by the arrows on a 1920x1080 screen, as Orca spoke it; transcript in $transcript"
