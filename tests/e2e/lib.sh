#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# lib.sh: a real X server with a small window manager, for the end-to-end tests.
#
#   source tests/e2e/lib.sh
#   e2e_start                  # Xvfb (1024x768, or $E2E_SCREEN) + openbox; sets DISPLAY; cleans up on exit
#   e2e_wait_window NAME [s]   # prints the window id once a window titled NAME is mapped
#   e2e_wait_maximised WIN     # waits until the window spans the screen's width, then lets it settle
#   e2e_wait_exit PID [s]      # succeeds once the process PID has ended
#   e2e_shot FILE              # screenshot of the whole screen
#   e2e_pixel FILE X Y         # prints the pixel as "R G B" (0..255)

E2E_PIDS=()

e2e_cleanup() {
  local p
  for p in "${E2E_PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${E2E_PIDS[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -n "${E2E_TMP:-}" ] && rm -rf "$E2E_TMP"
}

e2e_start() {
  E2E_TMP=$(mktemp -d)
  trap e2e_cleanup EXIT
  local fifo="$E2E_TMP/displayfd"
  mkfifo "$fifo"
  # At 1024x768 the table is shown at 1, a pixel for every 15 twips, as
  # the scripts' places are written.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1024x768}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  local n
  read -r -t 20 n <"$fifo" || { echo "Xvfb did not start" >&2; return 1; }
  export DISPLAY=":$n"
  export XDG_RUNTIME_DIR="$E2E_TMP/run"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  unset WAYLAND_DISPLAY
  export QT_QPA_PLATFORM=xcb
  # openbox is ready once it owns the window manager selection. Once in CI
  # it never got there within 30 s on a quiet machine; a second start is
  # given, and what the first one said is shown.
  local attempt i
  for attempt in 1 2; do
    openbox >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    for i in $(seq 150); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      sleep 0.1
    done
    echo "openbox did not start within 15 s (attempt $attempt; X server $(xdpyinfo >/dev/null 2>&1 && echo answers || echo does not answer)); it said:" >&2
    cat "$E2E_TMP/openbox.log" >&2
    kill "$!" 2>/dev/null || true
  done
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

e2e_shot() {
  import -window root "$1"
}

e2e_pixel() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)] %[fx:int(255*p{$2,$3}.g)] %[fx:int(255*p{$2,$3}.b)]" info:
}
