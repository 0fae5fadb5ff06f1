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

export E2E_SCREEN=960x600
source tests/e2e/lib.sh
e2e_start
"$program" >/dev/null 2>&1 &
E2E_PIDS+=($!)
win=$(e2e_wait_window Pavinto 30) || { echo "the window did not appear" >&2; exit 1; }
sleep 1

# Where the table begins in the window: below the menu bar, where the felt starts.
import -window "$win" "$E2E_TMP/first.png"
table_top=$(convert "$E2E_TMP/first.png" -crop 1x200+2+0 +repage txt:- \
  | awk -F'[(),]' '/^0,/ && !found && $4 > $3 + 40 { split($2, y, ":"); print y[1]; found = 1 }')
[ -n "$table_top" ] || { echo "cannot find the table in the window" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$win")"

# at X Y: the screen pixel of the table point (X, Y) in twips.
at() { echo $((X + $1 / 15)) $((Y + table_top + $2 / 15)); }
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
click() { xdotool mousemove $(at "$1" "$2") click 1; pause; }
double_click() { xdotool mousemove $(at "$1" "$2") click --repeat 2 --delay 60 1; pause; }

# Points are a card's middle: its Left + 540, its Top + 720.
double_click 1020 2640             # row 1's card goes to the slot of its suit
drag 1020 960 1020 2640            # the top card of the deck into row 1
drag 2220 2690 4620 3140           # row 2's face-up card onto row 4
click 2220 2640                    # turns up the card it uncovered
drag 1020 960 3420 3100            # another card of the deck onto row 3
double_click 8220 2940             # row 7's card goes to its slot
xdotool mousemove $(at 12000 8000)
pause

mkdir -p "$(dirname "$output")"
import -window "$win" "$E2E_TMP/shot.png"
convert "$E2E_TMP/shot.png" -strip "$output"
echo "wrote $output ($(identify -format '%wx%h' "$output"))"
