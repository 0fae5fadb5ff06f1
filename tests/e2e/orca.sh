#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orca.sh: a whole game played with the keys alone while the Orca screen
# reader runs, each key held to what Orca then speaks: on a 1920x1080 screen
# (or $E2E_SCREEN) at the table's own scale, every slot reached by the arrows.
#
#   dbus-run-session -- bash tests/e2e/orca.sh PATH/TO/pavinto OUT-DIR
#
# OUT-DIR gets Orca's, speech-dispatcher's and the test's own files: the
# settings and logs of both, what was spoken (orca/spoken.txt) and the
# transcript, a line a key with what Orca said after it (transcript.txt), and
# the time each key was sent (keys.times) for bench/speech_times.py.
# Speech is what Orca hands to speech-dispatcher, so a card turned up that
# Orca does not speak fails here even when the game told AT-SPI of it.
set -euo pipefail

program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
export E2E_SCREEN=${E2E_SCREEN:-1920x1080}
source "$here/lib.sh"
source "$here/orca_lib.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "orca.sh: run it under dbus-run-session" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
transcript="$out/transcript.txt"
: >"$transcript"
keytimes="$out/keys.times"
: >"$keytimes"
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
FACE=$ORCA_FACE



record() {
  local key=$1 mark=$2
  orca_settle
  printf '%-8s %s\n' "$key" "$(orca_said_since "$mark" | sed 's/ *$//' | grep -v '^$' | paste -sd '/' | sed 's|/| / |g')" \
    >>"$transcript"
}

# press KEY PATTERN: the key, then a line Orca speaks that matches PATTERN
# (grep -E). A key Orca echoes and has not echoed within 15 s never reached
# it, and only then is it sent again; a key that arrived is never repeated.
SAID=""
press() {
  local key=$1 pattern=$2 mark
  mark=$(orca_mark)
  orca_send "$key" "$mark" "$keytimes"
  orca_wait_said "$mark" "$pattern" 30 \
    || fail "after $key Orca said \"$(orca_said_since "$mark" | paste -sd '|')\", nothing like /$pattern/"
  record "$key" "$mark"
  SAID=$(orca_said_since "$mark")
  MARK=$mark
}

# hold MODIFIER KEY PATTERN: a chord held as a person holds it (as
# orca_hold, the key's time kept), the menu it opens confirmed by what Orca
# reads of it.
hold() {
  local mod=$1 key=$2 pattern=$3 mark
  mark=$(orca_mark)
  orca_hold "$mod" "$key" "$mark" "$keytimes"
  orca_wait_said "$mark" "$pattern" 30 \
    || fail "after $mod+$key Orca said \"$(orca_said_since "$mark" | paste -sd '|')\", nothing like /$pattern/"
  record "$mod+$key" "$mark"
}

e2e_start
orca_start "$out/orca" || fail "Orca and speech-dispatcher did not come up"
"$program" >"$out/pavinto.log" 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 60) || fail "no window \"Pavinto\""
e2e_wait_maximised "$win"
e2e_focus "$win" || fail "the window never got the keys"
# The keys start on the deck's top card, which Orca reads once the window is up.
orca_wait_said 0 'Face-down card image' 60 || fail "Orca never read the card the keys start on"
orca_settle
printf '%-8s %s\n' "(start)" "$(sed 's/ *$//' "$ORCA_SPOKEN" | grep -v '^$' | paste -sd '/' | sed 's|/| / |g')" >>"$transcript"

# ---- what each key says ----------------------------------------------------

# The deck's top card turned up, carried to row 3 and on to row 4, let go there.
press space "Turned up the $FACE"
turned=$(echo "$SAID" | grep -oE "$FACE" | head -n 1)
press 3 "over row 3"
press Right "over row 4"
press space "$turned to row 4, 5 of 5"
# That move taken back, the card face down on the deck again, and made again,
# Ctrl held as a person holds it: each is heard in words.
hold ctrl z "Undone: Face-down card back to the deck"
hold ctrl y "Redone: $turned to row 4"
# Up a row every card reads differently.
press 3 "row 3, 3 of 3"
press Up "row 3, 2 of 3"
press Up "row 3, 1 of 3"
# The deck's next card, face down, sent to its slot with Return.
press Home "deck, 23 cards"
press Return "$FACE on the (Diamonds|Hearts|Clubs|Spades) slot, 1 card"
# Row 7's card put on the bottom of the deck.
press 7 "row 7, 7 of 7"
press space "Picked up the $FACE"
press Right "over Put on bottom of deck"
press space "to the bottom of the deck, 23 cards"
# Carried off and put back with Escape.
press 2 "row 2, 2 of 2"
press space "Picked up the $FACE"
press Left "over row 1"
press Escape "back to row 2, 2 of 2"

# A menu opened with Alt+M, or with a click on "Menu", and closed with
# Escape leaves the keys on the table: the digit after it is heard at once.
hold alt m "Rules"
press Escape "escape"
press 5 "row 5, 5 of 5"
read -r wx wy < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}')
mark=$(orca_mark)
xdotool mousemove "$((wx + 25))" "$((wy + 10))" click 1
orca_wait_said "$mark" "^Menu" 30 || fail "a click on \"Menu\" opened no menu Orca read: $(orca_said_since "$mark" | paste -sd '|')"
record "(click Menu)" "$mark"
press Escape "escape"
press 6 "row 6, 6 of 6"

# ---- the rest of the game ------------------------------------------------------

# The line of the deck and the slots by arrows, once every slot holds a
# card: along it from the deck (or, with the deck empty, from the slot the
# focus is on, Left to the first), each slot in turn from the left and no
# further; then Up from row 7's top card to that line.
filled=""
walked=false
walk_top_line() {
  local n k
  if [ "$1" = deck ]; then
    press Home "deck, [0-9]+ cards?"
    press Right "on the Diamonds slot"
  else
    for _ in 1 2 3 4; do
      press Left "No card to the left|on the ($SUITS) slot"
      echo "$SAID" | grep -q "No card to the left" && break
    done
  fi
  for suit in Clubs Hearts Spades; do
    press Right "on the $suit slot"
  done
  press Right "No card to the right"
  press 7 "row 7, [0-9]+ of [0-9]+|row 7 is empty"
  if ! echo "$SAID" | grep -q "is empty"; then
    n=$(echo "$SAID" | grep -oE "row 7, [0-9]+ of [0-9]+" | awk '{print $NF}')
    for k in $(seq $((n - 1)) -1 1); do
      press Up "row 7, $k of $n"
    done
    press Up "deck, [0-9]+ cards?|on the ($SUITS) slot"
    if [ "$1" = deck ]; then
      press Left "No card to the left|deck, [0-9]+ cards?"
      press Right "on the Diamonds slot"
    fi
  fi
  e2e_shot "$out/slots.png" || true
  walked=true
}

# As a player who cannot see plays it: each place in turn, its front card
# sent to its slot with Return until Orca says the place is empty. The 52nd
# card brings "YouWon!".
won=false
full=0
for place in Home 1 2 3 4 5 6 7; do
  for _ in $(seq 60); do
    press "$place" "is empty|deck, [0-9]+ cards?|row [1-7], [0-9]+ of [0-9]+|, on the [A-Za-z]+ slot"
    if echo "$SAID" | grep -qE "is empty"; then
      if ! $walked && [ "$(echo "$filled" | wc -w)" -eq 4 ]; then
        walk_top_line slots
      fi
      break
    fi
    left=$(echo "$SAID" | grep -oE "deck, [0-9]+ cards?" | grep -oE "[0-9]+" || true)
    # The focus stays on a card the place no longer holds when the place is
    # empty but for cards out of sight; none are in a window this size.
    press Return "on the (Diamonds|Hearts|Clubs|Spades) slot, [0-9]+ cards?|YouWon"
    # The winning landing is told before its box, which a busy machine may
    # show a moment later: once the fourth slot is full, wait for it.
    if echo "$SAID" | grep -q "slot, 13 cards"; then
      full=$((full + 1))
      if [ "$full" -ge 4 ] && ! echo "$SAID" | grep -q "YouWon"; then
        orca_wait_said "$MARK" "YouWon" 10 && SAID=$(orca_said_since "$MARK")
      fi
    fi
    if echo "$SAID" | grep -q "YouWon"; then
      won=true
      break 2
    fi
    suit=$(echo "$SAID" | grep -oE "on the ($SUITS) slot" | head -n 1 | awk '{print $3}')
    case " $filled " in *" $suit "*) ;; *) filled="$filled $suit" ;; esac
    if ! $walked && [ "$(echo "$filled" | wc -w)" -eq 4 ] && [ "$place" = Home ] && [ "${left:-0}" -gt 1 ]; then
      walk_top_line deck
    fi
  done
done
$won || fail "every place is empty and no \"YouWon!\" was heard"
$walked || fail "the game was won before the arrows had gone along every slot"
press Return "Pavinto frame|on the (Diamonds|Hearts|Clubs|Spades) slot, 13 cards"
hold alt k "Table kicked over: all 52 cards lie scattered, 52 of them face up"
# Manual Win's box is read by Orca itself.
hold alt a "You Win!!"
press Return "Pavinto frame"
hold alt d "New deal: the rows show $FACE"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "orca: a whole game to \"YouWon!\" with the keys alone, $(wc -l <"$transcript") keys, each heard as it should be; transcript in $transcript"
