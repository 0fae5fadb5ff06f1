#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orca_heard.sh: what a player who cannot see hears, held to what Orca speaks:
# flat review reads the dealt table place by place, row by row; every key
# answers, nothing is said twice, no notice begins with "notification", the
# winning move is told before "YouWon!", and the arrows walk the menu bar.
#
#   dbus-run-session -- bash tests/e2e/orca_heard.sh PATH/TO/pavinto OUT-DIR
#
# OUT-DIR gets Orca's and speech-dispatcher's files, what was spoken
# (orca/spoken.txt, the time of each line in orca/spoken.txt.times), the
# transcript (transcript.txt) and the time each key was sent (keys.times), for
# working out the latency from key to speech.
#
# A key that must be heard some way for the game to go on fails the test at
# once; what each point holds to is checked to the end, every point that
# fails named in failed.txt.
set -euo pipefail

program=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"
source "$here/orca_lib.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "orca_heard.sh: run it under dbus-run-session" >&2; exit 2; }
mkdir -p "$out"
out=$(cd "$out" && pwd)
transcript="$out/transcript.txt"
keytimes="$out/keys.times"
: >"$transcript"
: >"$keytimes"
rm -f "$out/failed.txt" "$out/orca-failed.png"

FAILED=()
fail() {
  {
    for f in "${FAILED[@]}"; do echo "FAIL: $f"; done
    echo "FAIL: $*"
    echo "--- the last that Orca said:"
    tail -n 25 "${ORCA_SPOKEN:-/dev/null}" || true
  } | tee "$out/failed.txt" >&2
  e2e_shot "$out/orca-failed.png" 2>/dev/null || true
  exit 1
}

# While POINT is set, a check that fails is written down and the game goes on.
POINT=""
check_failed() {
  if [ -n "$POINT" ]; then
    FAILED+=("($POINT) $*")
    echo "FAIL ($POINT): $*" >&2
  else
    fail "$@"
  fi
}

FACE=$ORCA_FACE



# What Orca said after MARK, its echoes of keys left out, one line each.
heard_since() {
  orca_said_since "$1" | sed 's/ *$//' | grep -v '^$' \
    | grep -vxE 'space|return|escape|[0-9a-z]|(left |right )?(control|alt|shift)' || true
}

SAID=""
MARK=0
after_key() {
  local key=$1 mark=$2 pattern=$3 limit=30
  [ -z "$POINT" ] || limit=8
  orca_wait_said "$mark" "$pattern" "$limit" \
    || check_failed "after $key Orca said \"$(orca_said_since "$mark" | paste -sd '|')\", nothing like /$pattern/"
  orca_settle
  SAID=$(heard_since "$mark")
  MARK=$mark
  printf '%-12s %s\n' "$key" "$(echo "$SAID" | paste -sd '/' | sed 's|/| / |g')" >>"$transcript"
}

# press KEY PATTERN: the key, then a line Orca speaks that matches PATTERN.
press() {
  local key=$1 pattern=$2 mark
  mark=$(orca_mark)
  orca_send "$key" "$mark" "$keytimes"
  after_key "$key" "$mark" "$pattern"
}

# hold MODIFIER KEY PATTERN: a chord held as a person holds it.
hold() {
  local mod=$1 key=$2 pattern=$3 mark
  mark=$(orca_mark)
  orca_hold "$mod" "$key" "$mark" "$keytimes"
  after_key "$mod+$key" "$mark" "$pattern"
}

# once WHAT REGEX: what the last key made Orca say holds REGEX exactly once.
once() {
  local n
  n=$(echo "$SAID" | { grep -oE -- "$2" || true; } | wc -l)
  [ "$n" -eq 1 ] || check_failed "$1: /$2/ heard $n times in \"$(echo "$SAID" | paste -sd '|')\""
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
orca_settle

# ---- flat review: rows read as rows -----------------------------------------------

# Orca's flat review of the dealt table, line by line (KP 9) and then place
# by place (KP 6): the deck and the four slots on one line, the deck as its
# one top card; the seven rows side by side on the next, each its own place
# that says its cards from the top down, the six face-down ones and the face
# of row 7 among them; the label on a line below.
POINT="rows read as rows"
review() {
  local key=$1 mark
  mark=$(orca_mark)
  orca_send "$key" "$mark" "$keytimes"
  orca_wait_said "$mark" "[a-z]" 5 || true
  orca_settle
  # A long line may come in pieces, cut inside a word ("Face- / down card").
  SAID=$(heard_since "$mark" | paste -sd '' | sed -E 's/- +/-/g; s/ +$//')
  printf '%-12s %s\n' "$key" "$SAID" >>"$transcript"
}
# Down to the last line, each line kept.
lines=()
for _ in $(seq 12); do
  review KP_Page_Up
  [ -n "$SAID" ] || break
  lines+=("$SAID")
done
deck_at=-1 rows_at=-1
for i in "${!lines[@]}"; do
  echo "${lines[$i]}" | grep -qE "^deck: " && deck_at=$i
  echo "${lines[$i]}" | grep -qE "^row 1: " && rows_at=$i
done
[ "$deck_at" -ge 0 ] && echo "${lines[$deck_at]}" | grep -qxE "deck: Face-down card, 24 cards Diamonds slot: empty Clubs slot: empty Hearts slot: empty Spades slot: empty" \
  || check_failed "no line of the flat review reads the deck as its top card and the four empty slots: $(printf '%s|' "${lines[@]}")"
[ "$rows_at" -ge 0 ] && [ "$rows_at" -eq $((deck_at + 1)) ] \
  && echo "${lines[$rows_at]}" | grep -qxE "row 1: $FACE row 2: .* row 3: .* row 4: .* row 5: .* row 6: .* row 7: (Face-down card, ){6}$FACE" \
  || check_failed "no line below the deck's reads the seven rows one after the other: $(printf '%s|' "${lines[@]}")"
[ "$rows_at" -ge 0 ] && [ "${lines[$((rows_at + 1))]:-}" = "Put on bottom of deck" ] \
  || check_failed "the label is not the line below the rows"
# Back up to the deck's line, and along it and the rows' place by place.
if [ "$deck_at" -ge 0 ]; then
  for _ in $(seq $((${#lines[@]} - 1 - deck_at))); do review KP_Home; done
  for slot in Diamonds Clubs Hearts Spades; do
    review KP_Right
    [ "$SAID" = "$slot slot: empty" ] || check_failed "the place after the last read \"$SAID\", not the $slot slot"
  done
  for k in 1 2 3 4 5 6 7; do
    review KP_Right
    echo "$SAID" | grep -qxE "row $k: (Face-down card, ){$((k - 1))}$FACE" \
      || check_failed "row $k read \"$SAID\""
  done
fi
POINT=""

# ---- every key answers ----------------------------------------------------------

POINT="every key answers"
hold ctrl z "Nothing to undo"
hold ctrl y "Nothing to redo"
press space "Turned up the $FACE"
hold ctrl z "Cannot undo while carrying a card"
press Escape "back to the deck"
hold ctrl plus "Table at [0-9]+ %"
hold ctrl minus "Table at [0-9]+ %"
hold ctrl 0 "Table at [0-9]+ %"
# A wish by its menu: Wish, Hearts, then up from the Ace past the King to the Queen.
hold alt w "Clubs"
POINT=""
press h "Ace"
press Up "King"
press Up "Queen"
POINT="every key answers"
press Return "Wished for the Queen of Hearts"
# The deal may have handed that card out already: "Sorry" in a box.
POINT=""
if echo "$SAID" | grep -q "Sorry"; then
  press Return "Pavinto frame|image"
fi
# Wish% from 0% down to 30%.
POINT=""
hold alt i "0%"
press Down "10%"
press Down "20%"
press Down "30%"
POINT="every key answers"
press Return "Wishes come true 30 % of the time"

# ---- the menu bar by arrows -------------------------------------------------------

# Right from the open Menu goes on to Deal and to the Wish menu; Escape twice
# gives the keys back to the table.
POINT=""
hold alt m "Rules"
POINT="menus by arrows"
press Right "Deal"
press Right "Clubs"
press Left "Deal"
POINT=""
press Escape "escape"
press 5 "row 5, 5 of 5"

# ---- nothing twice --------------------------------------------------------------

# An undo that moves the focus: the card and its place once each.
press 3 "row 3, 3 of 3"
press space "Picked up the $FACE"
undone=$(echo "$SAID" | grep -oE "$FACE" | head -n 1)
press 4 "over row 4"
press space "$undone to row 4"
press 7 "row 7, 7 of 7"
POINT="nothing twice"
hold ctrl z "Undone"
once "the card undone" "$undone"
once "the place it came back to" "row 3"
# Kick, Deal, then Home: the deck's top card once.
POINT=""
hold alt k "Table kicked over"
hold alt d "New deal"
POINT="nothing twice"
press Home "deck, 24 cards"
once "the deck's top card after Deal" "deck, 24 cards"
# Let go on "Put on bottom of deck": the count once.
POINT=""
press 7 "row 7, 7 of 7"
press space "Picked up the $FACE"
press Right "over Put on bottom of deck"
POINT="nothing twice"
press space "bottom of the deck"
once "the deck's count after letting go on the label" "25 cards"
POINT=""

# ---- the winning move -------------------------------------------------------------

# Each place's front card to its slot, until the 52nd brings "YouWon!".
won=false
full=0
for place in Home 1 2 3 4 5 6 7; do
  for _ in $(seq 60); do
    press "$place" "is empty|deck, [0-9]+ cards?|row [1-7], [0-9]+ of [0-9]+|, on the [A-Za-z]+ slot"
    echo "$SAID" | grep -qE "is empty" && break
    press Return "on the (Diamonds|Hearts|Clubs|Spades) slot, [0-9]+ cards?|YouWon"
    # The winning landing is told before its box, which a busy machine may
    # show a moment later: once the fourth slot is full, wait for it.
    if echo "$SAID" | grep -q "slot, 13 cards"; then
      full=$((full + 1))
      if [ "$full" -ge 4 ] && ! echo "$SAID" | grep -q "YouWon"; then
        orca_wait_said "$MARK" "YouWon" 10 && SAID=$(heard_since "$MARK")
      fi
    fi
    if echo "$SAID" | grep -q "YouWon"; then
      won=true
      break 2
    fi
  done
done
$won || fail "every place is empty and no \"YouWon!\" was heard"
# The landing first, then the box; once the box is gone, no notice tells the
# landing again (Orca reads the window and the card it comes back to).
POINT="the winning move"
landing=$(echo "$SAID" | grep -nE "on the (Diamonds|Hearts|Clubs|Spades) slot, 13 cards" | head -n 1 | cut -d: -f1 || true)
box=$(echo "$SAID" | grep -n "YouWon" | head -n 1 | cut -d: -f1 || true)
[ -n "$landing" ] && [ -n "$box" ] && [ "$landing" -lt "$box" ] \
  || check_failed "the winning landing was not said before \"YouWon!\": $(echo "$SAID" | paste -sd '|')"
once "the winning landing before the box" "slot, 13 cards"
press Return "Pavinto frame|slot, 13 cards"
n=$(echo "$SAID" | grep -cE "$FACE on the [A-Za-z]+ slot, 13 cards" || true)
[ "$n" -eq 0 ] || check_failed "the winning landing told again after the box: $(echo "$SAID" | paste -sd '|')"

# ---- no "notification" ------------------------------------------------------------

POINT="no notification"
if grep -qiE "^notification" "$ORCA_SPOKEN"; then
  check_failed "$(grep -ciE '^notification' "$ORCA_SPOKEN") notices began with \"notification\", as: $(grep -iE '^notification' "$ORCA_SPOKEN" | head -n 2 | paste -sd '|')"
fi
POINT=""
[ ${#FAILED[@]} -eq 0 ] || fail "${#FAILED[@]} checks failed"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "orca_heard: flat review read the places and the rows, every key answered, nothing twice, no \"notification\", the win told before its box, the menu bar walked; $(wc -l <"$transcript") keys; transcript in $transcript"
