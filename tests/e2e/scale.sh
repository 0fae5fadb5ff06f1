#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scale.sh: on a 1920x1080 screen (or $E2E_SCREEN) the maximised table is
# shown as large as the room the game needs allows: row 1's card measures
# 1080 x 1440 twips at that scale on the screen, at least 144 pixels wide on
# 1920x1080, and a run of 13 cards under row 7's fits above the row area's
# bottom gap.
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

screen=${E2E_SCREEN:-1920x1080}
E2E_SCREEN=$screen e2e_start
"$program" &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""
e2e_wait_maximised "$win"
read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')

shot="$E2E_TMP/shot.png"
raw="$shot.rgb"
pixel() { e2e_rgb_at "$raw" "$screen_w" "$@"; }
is_felt() { e2e_is_felt "$1"; }
read -r client_x client_y client_w steps < <(e2e_table "$win" "$shot") || fail "the table was not drawn"
e2e_shot "$shot"
e2e_rgb "$shot" "$raw"
if [ -n "$keep" ]; then cp "$shot" "$keep"; fi
read -r wy wh < <(xwininfo -id "$win" | awk '/Absolute upper-left Y/ {y=$NF} /^  Height:/ {h=$2} END {print y, h}')
client_h=$((wy + wh - client_y))
echo "table $client_w x $client_h pixels at ($client_x, $client_y), at $steps twentieths"

# The largest scale at which the row area with the label beside it fits
# across (9625 twips) and the deal with a 13-card run fits down (7060).
room=$((client_w * 300 / 9625))
down=$((client_h * 300 / 7060))
[ "$down" -lt "$room" ] && room=$down
[ "$room" -ge 20 ] || room=20
[ "$steps" -eq "$room" ] || fail "shown at $steps twentieths, where the room allows $room"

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
px() { e2e_px "$steps" "$@"; }
# Row 1's face-up card, the only card of its row, at (480, 1920).
read -r left width < <(extent "$(px 1920 80)" "$(px 300)" "$(px 1620)" x)
read -r top height < <(extent "$(px 480 36)" "$(px 1800 6)" "$(px 3360 10)" y)
echo "row 1's card on the screen: from ($left, $top) of the client area, $width x $height pixels"
[ "$left $width" = "$(px 480) $((1080 * steps / 300))" ] || fail "the card spans $width pixels from $left across"
[ "$top $height" = "$(px 1920) $((1440 * steps / 300))" ] || fail "the card spans $height pixels from $top down"
if [ "$screen" = 1920x1080 ]; then
  [ "$width" -ge 144 ] || fail "the card is $width pixels wide, not at least 144"
fi
# 13 cards under row 7's deal, 250 twips apart, end above the row area's
# bottom gap.
[ $(((2220 + 13 * 250 + 1440 + 150) * steps / 300)) -le "$client_h" ] || fail "no room for a 13-card run"

# The Spades slot ends 180 twips before the right edge: its outline lies
# there, bare felt beyond it; the label keeps to the bottom right corner.
outline=""
for ((x = client_w - $(px 360); x <= client_w - $(px 180) + 1; x++)); do
  is_felt "$(pixel $((client_x + x)) $((client_y + $(px 1200))))" || outline=$x
done
[ -n "$outline" ] || fail "no Spades slot by the right edge"
is_felt "$(pixel $((client_x + client_w - $(px 90))) $((client_y + $(px 1200))))" || fail "a slot reaches the right edge"
is_felt "$(pixel $((client_x + client_w - 1)) $((client_y + client_h - 1)))" && fail "the label does not reach the bottom right corner"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "1 passed, 0 failed"
