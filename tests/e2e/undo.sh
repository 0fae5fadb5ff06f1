#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# undo.sh: a few moves played with the real pointer, then taken back with
# Ctrl+Z: the screen is the start's again, pixel for pixel. Made again with
# Ctrl+Shift+Z and Ctrl+Y, it is the screen the moves left.
#
#   bash tests/e2e/undo.sh PATH/TO/pavinto [SCREENSHOT-DIR]
#
# On a 1024x768 screen unless E2E_SCREEN names another, at the scale the
# table is shown there.
set -euo pipefail

program=$1
keep=${2:-}
[ -n "$keep" ] && mkdir -p "$keep"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

shot=""
fail() { echo "FAIL: $*" >&2; [ -n "$keep" ] && [ -f "$shot" ] && cp "$shot" "$keep/undo-failed.png"; exit 1; }

E2E_SCREEN=${E2E_SCREEN:-1024x768} e2e_start
screen_w=$(xwininfo -root | awk '/^  Width:/ {print $2}')
"$program" &
pid=$!
E2E_PIDS+=("$pid")
win=$(e2e_wait_window Pavinto 30) || fail "no window \"Pavinto\""
e2e_wait_maximised "$win"
read -r client_x client_y client_w steps < <(e2e_table "$win" "$E2E_TMP/table.png") || fail "the table was not drawn"
e2e_focus "$win" || fail "the window never got the keys"

# The pointer rests on the bare felt below the rows for every screenshot.
rest() { xdotool mousemove --sync $(px 1500 5600 0 0); }
px() { echo $((client_x + $(e2e_px "$steps" "$1" "$3"))) $((client_y + $(e2e_px "$steps" "$2" "$4"))); }
pointer() { xdotool mousemove --sync $(px "$@"); }
raw="$E2E_TMP/now.rgb"
snap() { shot="$E2E_TMP/$1"; e2e_shot "$shot"; e2e_rgb "$shot" "$raw"; [ -z "$keep" ] || cp "$shot" "$keep/$1"; }
at() { e2e_rgb_at "$raw" "$screen_w" $(px "$@"); }
white() { [ "$(at "$@")" = "255 255 255" ]; }
# Pixels in which two screenshots differ.
differ() { compare -metric AE "$1" "$2" null: 2>&1 || true; }
# Polls until the check passes: the repaint follows the event.
await() { local i; for i in $(seq 100); do "$@" && return 0; sleep 0.1; done; return 1; }
same_as() { snap "$2"; [ "$(differ "$1" "$shot")" = 0 ]; }

# The start, once two screenshots running agree.
rest
start="$E2E_TMP/start.png"
snap start.png
await same_as "$start" undo-0-start.png || fail "the table does not settle"

# 1. The deck's top card turned up and dragged into row 4, below its cards.
pointer 480 240 36 48
xdotool mousedown 1
for step in 1 2 3 4; do pointer $((480 + 900 * step)) $((240 + 750 * step)) 36 48; done
pointer 4140 3240 36 48
xdotool mouseup 1
rest
in_row4() { snap undo-1.png; white 4080 3240 5 60 && white 4080 3240 66 40; }
await in_row4 || fail "the deck's card does not lie in row 4"

# 2. Row 1's card double-clicked onto its slot: row 1 is bare felt.
pointer 480 1920 36 60
xdotool click --repeat 2 --delay 60 1
rest
row1_bare() { snap undo-2.png; e2e_is_felt "$(at 480 1920 36 48)"; }
await row1_bare || fail "row 1's card did not go to its slot"

# 3. Row 3's face-up card dragged by its corner onto row 6.
pointer 2880 2020 36 60
xdotool mousedown 1
for step in 1 2 3; do pointer $((2880 + 1200 * step)) $((2020 + 400 * step)) 36 60; done
xdotool mouseup 1
rest
in_row6() { snap undo-3.png; white 6480 3220 5 60 && e2e_is_felt "$(at 2880 2020 36 100)"; }
await in_row6 || fail "row 3's card does not lie in row 6"
played="$E2E_TMP/played.png"
cp "$shot" "$played"
[ "$(differ "$start" "$played")" != 0 ] || fail "the moves left the screen as it was"

# Taken back as a person does it: Ctrl held down while Z is struck three times.
xdotool keydown ctrl
for _ in 1 2 3; do xdotool key z; done
xdotool keyup ctrl
await same_as "$start" undo-4-undone.png || fail "after three undos $(differ "$start" "$shot") pixels differ from the start"

# A fourth Ctrl+Z has nothing to take back and changes nothing.
xdotool keydown ctrl key z keyup ctrl
snap undo-5-nothing-more.png
[ "$(differ "$start" "$shot")" = 0 ] || fail "an undo past the start changed the screen"

# Made again: twice with Ctrl+Shift+Z, once with Ctrl+Y.
xdotool keydown ctrl keydown shift
for _ in 1 2; do xdotool key z; done
xdotool keyup shift
xdotool key y
xdotool keyup ctrl
await same_as "$played" undo-6-redone.png || fail "after three redos $(differ "$played" "$shot") pixels differ from the moves' screen"

e2e_close "$win" "$pid" || fail "still running after its window was closed"
wait "$pid" || fail "exit code $?"
echo "undo: three moves by mouse undone to the start's screen and redone to theirs"
echo "1 passed, 0 failed"
