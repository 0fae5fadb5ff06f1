#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# wayland_smoke.sh: starts Pavinto natively on Wayland, in a headless weston, and sees its window come up.
#
#   tests/e2e/wayland_smoke.sh PROGRAM
#
# The headless compositor has no input devices, so the window is watched
# through the Wayland protocol log instead of being played.
set -euo pipefail
program=$1
tmp=$(mktemp -d)
pids=()
cleanup() {
  local p
  # Only what still runs: a number that has ended may be another program's by now.
  local running=" $(jobs -rp | tr '\n' ' ') "
  for p in "${pids[@]}"; do
    if [[ $running == *" $p "* ]]; then kill "$p" 2>/dev/null || true; fi
  done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT

export XDG_RUNTIME_DIR="$tmp/run"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY
weston --backend=headless-backend.so --socket=pavinto-wl --idle-time=0 >"$tmp/weston.log" 2>&1 &
pids+=($!)
for _ in $(seq 300); do [ -S "$XDG_RUNTIME_DIR/pavinto-wl" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/pavinto-wl" ] || { echo "FAIL: weston did not start" >&2; cat "$tmp/weston.log" >&2; exit 1; }

WAYLAND_DISPLAY=pavinto-wl QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$program" >"$tmp/app.log" 2>&1 &
app=$!
pids+=("$app")

# Up once the compositor has configured the toplevel and the game has put a
# picture on its surface.
up=""
for _ in $(seq 600); do
  if grep -q 'xdg_toplevel@[0-9]*\.configure(' "$tmp/app.log" && grep -q 'wl_surface@[0-9]*\.attach(' "$tmp/app.log"; then
    up=yes
    break
  fi
  kill -0 "$app" 2>/dev/null || break
  sleep 0.1
done
fail() { echo "FAIL: $*" >&2; grep -v '^\[' "$tmp/app.log" | tail -20 >&2; exit 1; }
[ -n "$up" ] || fail "no window came up on Wayland"
grep -q 'xdg_toplevel@[0-9]*\.set_title("Pavinto")' "$tmp/app.log" || fail "the window is not titled Pavinto"
grep -q 'xdg_toplevel@[0-9]*\.set_app_id("org.korvane.Pavinto")' "$tmp/app.log" \
  || fail "the window's app id is not the desktop entry's"
grep -q 'xdg_toplevel@[0-9]*\.set_maximized()' "$tmp/app.log" || fail "the window did not ask to be maximised"
sleep 0.5
kill -0 "$app" 2>/dev/null || fail "the game ended by itself"
echo "wayland smoke: native Wayland window \"Pavinto\" (app id org.korvane.Pavinto) came up maximised"
