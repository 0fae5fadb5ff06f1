#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# screenshot.sh: plays a few moves on a real X server and keeps the window as docs/screenshot.png.
#
#   scripts/screenshot.sh [PROGRAM] [OUTPUT]   (defaults: build/pavinto, docs/screenshot.png)
#
# The cards drawn differ from run to run: the game draws them at random.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-build/pavinto}
output=${2:-docs/screenshot.png}
[ -x "$program" ] || { echo "no $program: build first (bash build.sh test)" >&2; exit 1; }

export E2E_SCREEN=${E2E_SCREEN:-1920x1080}
source tests/e2e/lib.sh
e2e_start
"$program" >/dev/null 2>&1 &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || { echo "the window did not appear" >&2; exit 1; }
e2e_wait_maximised "$win"
read -r client_x client_y _ steps < <(e2e_table "$win" "$E2E_TMP/first.png") \
  || { echo "cannot find the table in the window" >&2; exit 1; }
e2e_focus "$win" || { echo "the window did not get the keys" >&2; exit 1; }

# at X Y: the screen pixel of the table point (X, Y) in twips.
at() { echo $((client_x + $(e2e_px "$steps" "$1"))) $((client_y + $(e2e_px "$steps" "$2"))); }
pause() { sleep 0.4; }
# drag FROM_X FROM_Y TO_X TO_Y [BUTTON]: press, move in steps, release.
drag() {
  local b=${5:-1} i
  xdotool mousemove $(at "$1" "$2") mousedown "$b"
  for i in 1 2 3 4 5 6; do
    xdotool mousemove $(at $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6)))
    sleep 0.03
  done
  xdotool mouseup "$b"
  pause
}
double_click() { xdotool mousemove $(at "$1" "$2") click --repeat 2 --delay 60 1; pause; }
# wish SUIT UPS: the Wish menu's suit (Clubs, Diamonds, Spades, Hearts from
# the top), then the rank that many items up from its top (1 the King, 2 the
# Queen, 3 the Jack).
wish() {
  local downs i
  case $1 in c) downs=0 ;; d) downs=1 ;; s) downs=2 ;; h) downs=3 ;; esac
  e2e_menu "$pid" alt+w
  sleep 0.2
  for ((i = 0; i < downs; i++)); do xdotool key Down; done
  xdotool key Right
  sleep 0.2
  local i
  for ((i = 0; i < $2; i++)); do xdotool key Up; done
  xdotool key Return
  pause
  # A wish for a card already dealt is answered with a message: the next
  # card is then a random one.
  if [ "$(xdotool search --onlyvisible --name '^Pavinto$' 2>/dev/null | wc -l)" -ge 2 ]; then
    xdotool key Return
    pause
    e2e_focus "$win"
  fi
}

# Points are a card's middle: its Left + 540, its Top + 720. The deck's top
# card, wished first, is laid under a row's face-up card, 300 twips apart.
wish s 1; drag 1020 960 3420 3040      # the King of Spades under row 3's card
wish h 2; drag 1020 960 3420 3340      # the Queen of Hearts under it
wish c 3; drag 1020 960 3420 3640      # the Jack of Clubs under her
wish d 1; drag 1020 960 7020 3190      # the King of Diamonds under row 6's card
double_click 1020 2640                 # row 1's card goes to the slot of its suit
drag 2220 2690 4620 3240               # row 2's face-up card onto row 4
xdotool mousemove $(at 1500 9000)
pause

mkdir -p "$(dirname "$output")"
import -window root "$E2E_TMP/shot.png"
convert "$E2E_TMP/shot.png" -strip "$output"
echo "wrote $output ($(identify -format '%wx%h' "$output"))"
