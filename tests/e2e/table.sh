#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# table.sh: the built program opens maximised on a real X server, shows the
# deck face down and the seven rows each ending in a face-up card, and
# exits with 0 when its window is closed.
#
#   bash tests/e2e/table.sh PATH/TO/pavinto [SCREENSHOT.png]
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

e2e_start
"$program" &
pid=$!
E2E_PIDS+=("$pid")

win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""

read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')

# Maximised: the window manager says so and the window fills the screen but
# for its title bar.
maximised=no
for _ in $(seq 300); do
  if xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT \
     && xprop -id "$win" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ; then
    maximised=yes
    break
  fi
  sleep 0.1
done
[ "$maximised" = yes ] || fail "window not maximised: $(xprop -id "$win" _NET_WM_STATE)"

geometry() {
  xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                            /^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print x, y, w, h}'
}

# The felt is a lit green, from about (2, 98, 49) at the edges to (6, 120, 60)
# in the middle, with a grain of a step or two; the frames lay a faint shade over it.
is_felt() { set -- $1; [ "$1" -le 10 ] && [ "$2" -ge 95 ] && [ "$2" -le 125 ] && [ "$3" -ge 45 ] && [ "$3" -le 65 ]; }
shot="$E2E_TMP/shot.png"
raw="$shot.rgb"
pixel() { e2e_rgb_at "$raw" "$screen_w" "$@"; }
read -r _ client_y _ steps < <(e2e_table "$win" "$shot") \
  || fail "the table was not drawn (window $(geometry | awk '{print $1 "," $2 " " $3 "x" $4}'))"
read -r win_x win_y win_w win_h < <(geometry)
if [ -n "$keep" ]; then cp "$shot" "$keep"; fi
[ "$win_w" -ge $((screen_w - 2)) ] || fail "window ${win_w} wide on a ${screen_w} screen"
[ $((win_y + win_h)) -ge $((screen_h - 2)) ] || fail "window ends at $((win_y + win_h)) on a ${screen_h} screen"
client_x=$win_x
client_h=$((win_y + win_h - client_y))
echo "client area at ($client_x, $client_y), $win_w x $client_h pixels, at $steps twentieths"

# A point of the table given in twips, plus pixels as they were at 1.
at() { pixel $((client_x + $(e2e_px "$steps" "$1" "$3"))) $((client_y + $(e2e_px "$steps" "$2" "$4"))); }
white() { [ "$1" = "255 255 255" ]; }

# The deck card is face down: its back is no white face, nor felt.
for offset in "36 48" "20 30" "50 70" "36 20"; do
  set -- $offset
  colour=$(at 480 240 "$1" "$2")
  if white "$colour"; then fail "deck card white at +$1,+$2"; fi
  if is_felt "$colour"; then fail "no deck card at +$1,+$2"; fi
done

# Row k ends in a face-up card at (480 + 1200 (k - 1), 1920 + 50 (k - 1)): its
# white margins lie there, with felt just to its left and below it, and above
# the row's first card. The points keep a few pixels from every edge and from
# the courts' frames, so that how a twip is rounded to a pixel does not matter.
for k in 1 2 3 4 5 6 7; do
  left=$((480 + 1200 * (k - 1)))
  top=$((1920 + 50 * (k - 1)))
  for offset in "5 40" "5 60" "66 20" "66 40"; do
    set -- $offset
    colour=$(at "$left" "$top" "$1" "$2")
    white "$colour" || fail "row $k: no white face at +$1,+$2 (found $colour)"
  done
  is_felt "$(at "$left" "$top" -3 48)" || fail "row $k: the card starts left of $left twips"
  is_felt "$(at "$left" "$top" 75 48)" || fail "row $k: the card reaches right of its place"
  is_felt "$(at "$left" "$top" 36 99)" || fail "row $k: the card reaches below its place"
  is_felt "$(at "$left" 1920 36 -3)" || fail "row $k: a card lies above 1920 twips"
done

# The label is in the bottom right corner.
if is_felt "$(pixel $((client_x + win_w - 5)) $((client_y + client_h - 5)))"; then
  fail "no label in the bottom right corner"
fi

# Closed the way a player closes it, through the window manager.
e2e_close "$win" "$pid" || fail "still running after its window was closed"
rc=0
wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "1 passed, 0 failed"
