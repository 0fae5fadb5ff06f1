#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# play.sh: the built program played with the real pointer on a real X server:
# the deck's top card is dragged into the fourth row (and follows the pointer
# on the way), then row 1's face-up card is double-clicked onto its slot.
#
#   bash tests/e2e/play.sh PATH/TO/pavinto [SCREENSHOT-DIR]
set -euo pipefail

program=$1
keep=${2:-}
[ -n "$keep" ] && mkdir -p "$keep"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fail() { echo "FAIL: $*" >&2; [ -n "$keep" ] && [ -f "${shot:-}" ] && cp "$shot" "$keep/play-failed.png"; exit 1; }

e2e_start
"$program" &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""
read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')

shot="$E2E_TMP/shot.png"
raw="$shot.rgb"
snap() { e2e_shot "$shot"; e2e_rgb "$shot" "$raw"; }
pixel() { e2e_rgb_at "$raw" "$screen_w" "$@"; }
is_felt() { e2e_is_felt "$1"; }
white() { [ "$1" = "255 255 255" ]; }
keep_shot() { if [ -n "$keep" ]; then cp "$shot" "$keep/$1"; fi; }

read -r client_x client_y client_w steps < <(e2e_table "$win" "$shot") || fail "the table was not drawn"
keep_shot play-0-start.png

# Pixel positions in the client area: a table point in twips plus an offset
# in pixels. The points tested white on a face are its margins, away from the
# corner indices, the pips and the courts' frames.
px() { echo $((client_x + $(e2e_px "$steps" "$1" "$3"))) $((client_y + $(e2e_px "$steps" "$2" "$4"))); }
at() { pixel $(px "$@"); }
pointer() { xdotool mousemove --sync $(px "$@"); }
# Polls the screen until the named check passes (the repaint follows the event).
await() {
  local i
  for i in $(seq 60); do snap; if "$@"; then return 0; fi; sleep 0.1; done
  return 1
}

# The four slots (the rightmost 1260 twips from the right edge) show no face yet.
slot_left() { echo $(($(e2e_twips "$steps" "$client_w") - 1260 - 1080 * $1)); }
for j in 0 1 2 3; do
  white "$(at "$(slot_left $j)" 240 36 48)" && fail "slot $j shows a face before any play"
done

# Drag: grab the deck's top card in its middle (36, 48 pixels in at 1) and
# move the pointer in steps out over the bare felt below the rows. There the
# card lies with its grab point under the pointer: its white margin 5 pixels
# in from its left edge, felt just beyond.
pointer 480 240 36 48
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
  pointer $((480 + 420 * step)) $((240 + 800 * step)) 36 48
done
mid_drag() {
  white "$(at 3000 5040 5 40)" && white "$(at 3000 5040 66 40)" \
    && is_felt "$(at 3000 5040 -3 40)" && is_felt "$(at 3000 5040 75 40)" \
    && is_felt "$(at 3000 5040 36 -3)" && is_felt "$(at 3000 5040 36 99)"
}
await mid_drag || fail "half way, the card is not under the pointer"
keep_shot play-1-dragging.png

# Released with the card at (4140, 3240) twips: over row 4, so it snaps to
# x 4080, below the row's own cards (they end at 1920 + 150 + 1440 twips).
is_felt "$(at 4080 3240 36 90)" || fail "row 4 already reaches below its cards"
pointer 4140 3240 36 48
xdotool mouseup 1
in_row4() {
  white "$(at 4080 3240 5 60)" && white "$(at 4080 3240 66 40)" \
    && is_felt "$(at 4080 3240 -3 60)" && is_felt "$(at 4080 3240 75 60)"
}
await in_row4 || fail "the deck card does not lie in row 4 at x 4080"
# The deck still shows a back.
dc=$(at 480 240 36 48)
white "$dc" && fail "the deck shows a face"
is_felt "$dc" && fail "the deck is gone"
keep_shot play-2-in-row4.png

# Double-click row 1's only card, face up at (480, 1920): it goes onto its
# suit's slot, and row 1 is bare felt.
white "$(at 480 1920 5 40)" || fail "row 1 has no face-up card"
pointer 480 1920 36 60
on_a_slot() {
  is_felt "$(at 480 1920 36 48)" || return 1
  local j
  for j in 0 1 2 3; do
    if white "$(at "$(slot_left $j)" 240 5 40)" && white "$(at "$(slot_left $j)" 240 66 40)"; then
      slot=$j
      return 0
    fi
  done
  return 1
}
slot=""
# Qt takes two clicks for a double-click only within its interval (400 ms):
# an xdotool held up between them on a busy machine makes two single
# clicks, which leave the card where it is. So a double-click gets two more
# tries, and says when it needed them.
for try in 1 2 3; do
  xdotool click --repeat 2 --delay 60 1
  await on_a_slot && break
  [ "$try" -lt 3 ] && echo "the double-click came as two clicks (try $try); again"
done
on_a_slot || fail "the double-clicked card is on no slot"
keep_shot play-3-on-slot.png
echo "the double-clicked card lies on slot $slot"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "1 passed, 0 failed"
