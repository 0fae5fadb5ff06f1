#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scale.sh: on a 1920x1080 screen the maximised table is shown at 1.4, as large
# as the 1024x768 table fits: the cards measure 100 x 134 pixels on the screen.
#
#   bash tests/e2e/scale.sh PATH/TO/pavinto [SCREENSHOT.png]
set -euo pipefail

program=$1
keep=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fail() {
  echo "FAIL: $*" >&2
  if [ -n "$keep" ] && [ -f "${shot:-}" ]; then cp "$shot" "$keep"; fi
  exit 1
}

E2E_SCREEN=1920x1080 e2e_start
"$program" &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""
read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')

# The felt is a lit green with a grain; the frames lay a faint shade over it.
is_felt() { set -- $1; [ "$1" -le 30 ] && [ "$2" -ge 90 ] && [ "$2" -le 135 ] && [ "$3" -ge 40 ] && [ "$3" -le 75 ]; }
shot="$E2E_TMP/shot.png"
raw="$E2E_TMP/shot.rgb"
snap() { e2e_shot "$shot"; convert "$shot" -depth 8 "rgb:$raw"; }
pixel() { od -An -tu1 -j $((($2 * screen_w + $1) * 3)) -N3 "$raw" | xargs; }

# At 1.4 a pixel is 300/28 twips: row 1's face-up card, the only card of the
# row, is drawn from pixel (44, 179) of the client area; the deck's from (44, 22).
client_x="" client_y=""
for _ in $(seq 300); do
  read -r wx wy ww wh < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF}
      /Absolute upper-left Y/ {y=$NF} /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}')
  if [ "$ww" -ge $((screen_w - 2)) ]; then
    snap
    for ((y = wy; y < wy + 60; y++)); do
      if is_felt "$(pixel $((wx + 5)) "$y")"; then
        if ! is_felt "$(pixel $((wx + 94)) $((y + 89)))" && ! is_felt "$(pixel $((wx + 94)) $((y + 246)))"; then
          client_x=$wx client_y=$y
        fi
        break
      fi
    done
    [ -n "$client_y" ] && break
  fi
  sleep 0.1
done
[ -n "$client_y" ] || fail "the table was not drawn at 1.4"
if [ -n "$keep" ]; then cp "$shot" "$keep"; fi

# The card's extent along a line through its middle, each way: from the first
# pixel that is not felt to the last, between two bounds on bare felt.
extent() { # fixed from to axis(x|y)
  local first="" last="" i c
  for ((i = $2; i <= $3; i++)); do
    if [ "$4" = x ]; then c=$(pixel $((client_x + i)) $((client_y + $1))); else c=$(pixel $((client_x + $1)) $((client_y + i))); fi
    if ! is_felt "$c"; then [ -z "$first" ] && first=$i; last=$i; fi
  done
  [ -n "$first" ] || { echo "0 0"; return; }
  echo "$first $((last - first + 1))"
}
read -r left width < <(extent 246 12 150 x)
read -r top height < <(extent 94 172 330 y)
echo "row 1's card on the screen: from ($left, $top) of the client area, $width x $height pixels"
[ "$width" -ge 100 ] || fail "the card is $width pixels wide, not at least 100"
[ "$left $width" = "44 100" ] || fail "the card spans $width pixels from $left across, not 100 from 44"
[ "$top $height" = "179 134" ] || fail "the card spans $height pixels from $top down, not 134 from 179"

# The Spades slot ends 180 twips (16 or 17 pixels) before the right edge: its
# outline lies there, bare felt beyond it; the label keeps to the bottom
# right corner.
client_h=$((wy + wh - client_y))
outline=""
for ((x = ww - 24; x <= ww - 12; x++)); do
  is_felt "$(pixel $((client_x + x)) $((client_y + 89)))" || outline=$x
done
[ -n "$outline" ] || fail "no Spades slot by the right edge"
is_felt "$(pixel $((client_x + ww - 8)) $((client_y + 89)))" || fail "a slot reaches the right edge"
is_felt "$(pixel $((client_x + ww - 5)) $((client_y + client_h - 5)))" && fail "no label in the bottom right corner"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "1 passed, 0 failed"
