#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lib.sh: a real X server with a small window manager, for the end-to-end tests.
#
#   source tests/e2e/lib.sh
#   e2e_start                  # Xvfb (1024x768, or $E2E_SCREEN) + openbox; sets DISPLAY; cleans up on exit
#   e2e_atspi_bus LOG          # the accessibility bus, inside dbus-run-session, as a desktop session has it
#   e2e_wait_window NAME [s]   # prints the window id once a window titled NAME is mapped
#   e2e_wait_maximised WIN     # waits until the window spans the screen's width, then lets it settle
#   e2e_wait_exit PID [s]      # succeeds once the process PID has ended
#   e2e_focus WIN              # gives WIN the keyboard focus and waits until the X server says it has it
#   e2e_menu PID OPENER [KEYS...]  # opens a menu with OPENER, waits for it to show, types KEYS
#   e2e_close WIN PID          # closes WIN through the window manager and waits for PID to end
#   e2e_shot FILE              # screenshot of the whole screen, a PNG
#   e2e_pixel FILE X Y         # prints the pixel as "R G B" (0..255)
#
# Input is sent with XTEST, as a keyboard would send it, and only once the
# window that should take it is known to have the focus: "xdotool key
# --window W" (and "windowactivate W key ...", which aims the keys at W)
# falls back to a synthetic event sent straight to W whenever the focus is
# anywhere else, and such an event never reaches the window manager's key
# bindings. That is how an alt+F4 used to go missing on a busy machine.

E2E_PIDS=()

# e2e_kill PID...: ends those of them that still run as this shell's own
# background jobs. One that has ended and been reaped may already be another
# program's: on a busy machine the numbers come round within seconds, and a
# stray kill once ended a program of a test running beside.
e2e_kill() {
  local running p
  running=" $(jobs -rp | tr '\n' ' ') "
  for p in "$@"; do
    if [[ $running == *" $p "* ]]; then kill "$p" 2>/dev/null || true; fi
  done
}

e2e_cleanup() {
  local p i running
  e2e_kill "${E2E_PIDS[@]}"
  # One that outlives its TERM is killed after five seconds rather than
  # waited for until ctest's timeout: unshare ignores TERM, and the Orca
  # inside it ends only when it notices its display is gone, if it does.
  for i in $(seq 50); do
    running=" $(jobs -rp | tr '\n' ' ') "
    for p in "${E2E_PIDS[@]}"; do [[ $running == *" $p "* ]] && break; p=""; done
    [ -n "$p" ] || break
    sleep 0.1
  done
  running=" $(jobs -rp | tr '\n' ' ') "
  for p in "${E2E_PIDS[@]}"; do
    if [[ $running == *" $p "* ]]; then kill -KILL "$p" 2>/dev/null || true; fi
  done
  for p in "${E2E_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
}

e2e_start() {
  E2E_TMP=$(mktemp -d)
  trap e2e_cleanup EXIT
  # openbox, dconf and the accessibility bus keep their files here rather
  # than in the home directory; parallel runs no longer share the
  # accessibility bus's socket, and one ending cannot take another's away.
  export XDG_CACHE_HOME="$E2E_TMP/cache" XDG_CONFIG_HOME="$E2E_TMP/config"
  export XDG_DATA_HOME="$E2E_TMP/data" XDG_STATE_HOME="$E2E_TMP/state"
  mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  # The table is shown at the scale its screen's room allows; the scripts
  # ask e2e_table for it. No auto-repeat (-r): on a busy machine
  # xdotool can be held up between a key's press and its release for longer
  # than the repeat delay, and a repeated arrow would carry a card one place
  # too far.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp -r 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  local n
  read -r -t 20 n <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  export XDG_RUNTIME_DIR="$E2E_TMP/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  # What the session bus starts by itself (the accessibility bus) gets the
  # same places and display, not those of the shell that started the bus.
  if [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR XDG_CACHE_HOME XDG_CONFIG_HOME \
      XDG_DATA_HOME XDG_STATE_HOME QT_QPA_PLATFORM || true
  fi
  # openbox is ready once it owns the window manager selection. Once in CI
  # it never got there within 30 s on a quiet machine; a second start is
  # given, and what the first one said is shown.
  local attempt i
  for attempt in 1 2; do
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_WM_PID=$!
    E2E_PIDS+=($!)
    for i in $(seq 150); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      sleep 0.1
    done
    echo "openbox did not start within 15 s (attempt $attempt; X server $(xdpyinfo >/dev/null 2>&1 && echo answers || echo does not answer)); it said:" >&2
    cat "$E2E_TMP/openbox.log" >&2
    e2e_kill "$E2E_WM_PID"
  done
  return 1
}

e2e_atspi_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [ -x "$launcher" ] || { echo "$launcher missing (Debian: at-spi2-core)" >&2; return 2; }
  "$launcher" --launch-immediately >"$1" 2>&1 &
  E2E_PIDS+=($!)
  for _ in $(seq 300); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
      >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the accessibility bus did not come up" >&2
  return 1
}

e2e_wait_window() {
  local name=$1 limit=${2:-30} i id
  for i in $(seq $((limit * 10))); do
    id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n 1)
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

e2e_wait_maximised() {
  local win=$1 screen_w w i
  screen_w=$(xwininfo -root | awk '/^  Width:/ {print $2}')
  for i in $(seq 300); do
    w=$(xdotool getwindowgeometry "$win" | awk '/Geometry/ {split($2, s, "x"); print s[1]}')
    [ "${w:-0}" -ge $((screen_w - 20)) ] && break
    sleep 0.1
  done
  sleep 0.5
}

# A sanitized program on a loaded machine can take many seconds to end, so
# the default is generous; a program that does not end at all still fails,
# and shows where its threads stand and which window has the focus.
e2e_wait_exit() {
  local pid=$1 limit=${2:-30} i
  for i in $(seq $((limit * 10))); do
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
  echo "process $pid still runs after ${limit} s; focus on: $(xdotool getwindowfocus getwindowname 2>&1)" >&2
  if command -v gdb >/dev/null; then
    gdb -p "$pid" -batch -ex "thread apply all bt 12" 2>/dev/null | grep -E '^(Thread|#)' >&2 || true
  fi
  return 1
}

e2e_focus() {
  local win=$1 i focus=""
  for i in $(seq 300); do
    # Asked again every second: a request made while openbox is still busy
    # mapping the window can be passed over.
    [ $((i % 10)) -eq 1 ] && xdotool windowactivate "$win" 2>/dev/null
    focus=$(xdotool getwindowfocus 2>/dev/null)
    [ "$focus" = "$win" ] && return 0
    sleep 0.1
  done
  echo "window $win never got the keyboard focus; it stayed on $focus ($(xdotool getwindowname "$focus" 2>&1))" >&2
  return 1
}

# The number of windows of PID shown now; an open menu is one of them.
e2e_shown() { xdotool search --onlyvisible --pid "$1" 2>/dev/null | wc -l; }

e2e_menu() {
  local pid=$1 opener=$2 before i; shift 2
  before=$(e2e_shown "$pid")
  xdotool key --clearmodifiers "$opener"
  for i in $(seq 300); do
    [ "$(e2e_shown "$pid")" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(e2e_shown "$pid")" -gt "$before" ] || { echo "$opener opened no menu" >&2; return 1; }
  [ $# -eq 0 ] || xdotool key --clearmodifiers "$@"
}

# The close a title bar's button asks for (_NET_CLOSE_WINDOW), a message to
# the window manager that no focus or key grab can divert. A program still
# running after it is reported with what the window manager then shows.
e2e_close() {
  local win=$1 pid=$2 limit=${3:-30}
  wmctrl -i -c "$win" || { echo "wmctrl could not ask the window manager to close $win" >&2; return 1; }
  e2e_wait_exit "$pid" "$limit" && return 0
  echo "asked to close, window $win is $(xwininfo -id "$win" 2>/dev/null | awk '/Map State/ {print $3}' || echo gone);" \
       "openbox $(kill -0 "${E2E_WM_PID:-0}" 2>/dev/null && echo runs || echo "is gone")" >&2
  return 1
}

# Written with light compression and no row filters: four times as quick as
# ImageMagick's default PNG, the same pixels in a file a third larger.
e2e_shot() {
  import -window root -quality 30 "$1"
}

e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}

# e2e_rgb FILE RAW: the screenshot FILE as raw RGB bytes in RAW, for e2e_rgb_at.
e2e_rgb() {
  convert "$1" -depth 8 "rgb:$2"
}

# e2e_png RAW WIDTH HEIGHT FILE: raw RGB bytes of the screen as a PNG, as
# e2e_shot writes one.
e2e_png() {
  convert -size "$2x$3" -depth 8 "rgb:$1" -quality 30 "$4"
}

# e2e_rgb_at RAW SCREEN_WIDTH X Y: the pixel as "R G B" (0..255).
e2e_rgb_at() {
  echo $(od -An -tu1 -j $((($4 * $2 + $3) * 3)) -N3 "$1")
}

# The felt is a lit green with a grain, about (2..20, 98..125, 49..65).
e2e_is_felt() {
  set -- $1
  [ "$1" -le 30 ] && [ "$2" -ge 90 ] && [ "$2" -le 135 ] && [ "$3" -ge 40 ] && [ "$3" -le 75 ]
}

# e2e_table WIN SHOT: prints "x y w steps" of the table once the window is
# maximised and the deck is drawn: its place and width in screen pixels (it
# starts where the felt does, below the menu bar) and the scale it is shown
# at, in twentieths (20: 15 twips a pixel), from the width of the deck's top
# card, 1080 twips. Leaves the last screenshot in SHOT.
e2e_table() {
  local win=$1 shot=$2 raw="$2.rgb" screen_w screen_h wx wy ww y i t left right
  read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')
  # The screen is read as raw pixels until the table shows; only the last
  # one is written as a PNG.
  rm -f "$raw"
  for i in $(seq 300); do
    read -r wx wy ww < <(xwininfo -id "$win" | awk '/Absolute upper-left X/ {x=$NF}
        /Absolute upper-left Y/ {y=$NF} /^  Width:/ {w=$2} END {print x, y, w}')
    if [ "$ww" -ge $((screen_w - 2)) ]; then
      import -window root -depth 8 "rgb:$raw"
      for ((y = wy; y < wy + 60; y++)); do
        e2e_is_felt "$(e2e_rgb_at "$raw" "$screen_w" $((wx + 5)) "$y")" || continue
        # The deck's card lies at (480, 240) twips: a line three across for
        # one down from the table's corner meets its top edge.
        for ((t = 4; t < 200; t++)); do
          e2e_is_felt "$(e2e_rgb_at "$raw" "$screen_w" $((wx + 3 * t)) $((y + t)))" || break
        done
        [ "$t" -lt 200 ] || break
        # Half as far again: below the rounding of its corners.
        t=$((t + t / 2))
        for ((left = 3 * t; left > 0; left--)); do
          e2e_is_felt "$(e2e_rgb_at "$raw" "$screen_w" $((wx + left - 1)) $((y + t)))" && break
        done
        for ((right = 3 * t; right < ww; right++)); do
          e2e_is_felt "$(e2e_rgb_at "$raw" "$screen_w" $((wx + right + 1)) $((y + t)))" && break
        done
        # A card is 1080 twips, 3.6 pixels a twentieth, rounded down.
        local width=$((right - left + 1))
        [ "$width" -ge 60 ] || break
        e2e_png "$raw" "$screen_w" "$screen_h" "$shot"
        echo "$wx $y $ww $(((width * 5 + 17) / 18))"
        return 0
      done
    fi
    sleep 0.1
  done
  [ ! -f "$raw" ] || e2e_png "$raw" "$screen_w" "$screen_h" "$shot"
  return 1
}

# e2e_px STEPS TWIPS [PIXELS]: a length in twips at the table's scale, plus
# PIXELS as they were at 1 (a card is 72 x 96 of them), grown with the table.
e2e_px() {
  echo $(($2 * $1 / 300 + ${3:-0} * $1 / 20))
}

# e2e_twips STEPS PIXELS: a width in pixels as twips at the table's scale.
e2e_twips() {
  echo $(($2 * 300 / $1))
}
