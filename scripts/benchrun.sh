#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# benchrun.sh: start-up, memory and CPU of one desktop program in an X server
# of its own, run after run; scripts/peerbench.sh runs it for Pavinto, the
# Qt 6 floor and the peers.
#
#   bash scripts/benchrun.sh [options] -p PATTERN -- COMMAND [ARGS...]
#
# The program is started by this script itself, so that its PID is known
# (a wrapper such as dbus-run-session would hide it; a session bus of its
# own is given unless --no-dbus). Each run takes:
#   found_ms      wall time from exec to this script finding a visible window
#                 whose name (WM_NAME, an xdotool --name pattern) matches
#                 PATTERN, by asking every 10 ms: some 10 to 40 ms after the
#                 map, and mostly after the first paint; for the map and the
#                 paint themselves, run the program under scripts/firstpaint.c
#                 as scripts/peerbench.sh does
#   found_cpu_ms  user and system CPU of the process at that moment, in
#                 whole clock ticks
#   settle_cpu_ms CPU in the SETTLE s (default 1) after the window is found
#   rss_kb/pss_kb VmRSS (/proc/PID/status) and Pss (/proc/PID/smaps_rollup)
#                 SETTLE s after the window maps
#   idle_cpu_ms   CPU in the next IDLE s (default 3), with no input
#   drag_cpu_ms   CPU while button 1 is held at the --drag point and the
#                 pointer goes STEPS (default 500) small steps down a V and
#                 back along it, so that it ends where it began (a card
#                 dragged goes back to its own place) and stays below and
#                 beside the drag point, on the screen; STEP_MS apart, and
#                 0.5 s after the release
#   drag_xsrv_ms  CPU of the X server (this run's own Xvfb) in the same time
#   drag_wall_ms  wall time of the drag
#   rss_end_kb    VmRSS after the drag
#   exit_ms       wall time from the window manager's close (what a title
#                 bar's close button asks for, WM_DELETE_WINDOW) to the exit
# and prints the median, lowest and highest of the measured runs.
#
# Options:
#   -p, --pattern RE   window-name pattern (required)
#   --class            match RE against WM_CLASS instead of the window name
#   -n, --runs N       measured runs (default 7)
#   -w, --warmup N     unmeasured warm-up runs before them (default 1); the
#                      first one also takes the screenshots
#   --drag X,Y         drag start, root-window coordinates (default 960,540)
#   --steps N          pointer motion steps (default 500, rounded to a multiple of 4)
#   --step DX,DY       size of one step in pixels (default 4,2)
#   --step-ms MS       pause between steps (default 10)
#   --settle S         delay between mapping and the memory sample (default 1)
#   --idle S           idle window (default 3)
#   --wm openbox|none  window manager (default openbox): openbox is started with
#                      a private configuration that maximises every normal
#                      window and binds Alt+F4 to Close. With none, windows keep
#                      the size the program picks and --close must be keys.
#   --close wm|KEYS    how to close: wm (default, the window manager's close)
#                      or keys typed into the window, e.g. ctrl+q
#   --no-dbus          do not start a private D-Bus session bus (default: one
#                      bus per invocation, started before the warm-up run, so
#                      services it activates are warm for the measured runs)
#   --fresh-home       new private HOME for every run (default: one per
#                      invocation, shared by warm-up and measured runs; the
#                      bus and the services it starts keep the first HOME)
#   --setup CMD        shell command run (with HOME and XDG_* set to the
#                      private ones) before the first run, and before every
#                      run with --fresh-home; e.g. to write a config file
#   --shots PREFIX     write PREFIX-start.png (after SETTLE) and PREFIX-drag.png
#                      (mid-drag) from run 1 (a warm-up run if any), which
#                      then has a longer drag_wall_ms
#   --shots-run N      take them in run N instead (counting warm-up runs)
#   --raw FILE         also write the per-run figures as TSV to FILE
#   --label NAME       name printed in the summary (default: the command)
#   --display N        first display number to try (default 91)
#   --screen WxH       size of the virtual screen (default 1920x1080)
#
# Examples (drag points are on a tableau card in a maximised 1920x1061 window):
#   benchrun.sh -p '^Klondike$' --drag 136,545 -- /usr/games/sol
#   benchrun.sh -p '^Klondike' --drag 1547,760 --step -4,2 -- /usr/games/kpat --gametype klondike
#   benchrun.sh -p '^Pavinto$' --drag 68,102 --shots out/pavinto -- ./build/pavinto
#
# Needs: Xvfb, xdotool, xprop; wmctrl and openbox unless --wm none; import
# (ImageMagick) for --shots; dbus-daemon unless --no-dbus.
#
# Clean-up: everything started here (Xvfb, openbox, dbus-daemon, the program,
# and whatever they or the bus spawned, found by a unique environment tag) is
# ended by PID on exit; FUSE mounts left under the private runtime dir (e.g.
# xdg-document-portal's) are unmounted and the private dir is removed.

set -u

die() { echo "benchrun: $*" >&2; exit 2; }
usage() { sed -n '2,/^$/s/^# \{0,1\}//p' "$0"; exit "${1:-0}"; }

pattern= match=name runs=7 warmup=1 drag= steps=500 step=4,2 step_ms=10
settle=1 idle=3 wm=openbox close=wm use_dbus=1 fresh_home=0 setup_cmd=
shots= shots_run=1 raw= label= disp0=91 screen=1920x1080

while [ $# -gt 0 ]; do
    case "$1" in
        -p|--pattern) pattern=$2; shift 2 ;;
        --class) match=class; shift ;;
        -n|--runs) runs=$2; shift 2 ;;
        -w|--warmup) warmup=$2; shift 2 ;;
        --drag) drag=$2; shift 2 ;;
        --steps) steps=$2; shift 2 ;;
        --step) step=$2; shift 2 ;;
        --step-ms) step_ms=$2; shift 2 ;;
        --settle) settle=$2; shift 2 ;;
        --idle) idle=$2; shift 2 ;;
        --wm) wm=$2; shift 2 ;;
        --close) close=$2; shift 2 ;;
        --no-dbus) use_dbus=0; shift ;;
        --fresh-home) fresh_home=1; shift ;;
        --setup) setup_cmd=$2; shift 2 ;;
        --shots) shots=$2; shift 2 ;;
        --shots-run) shots_run=$2; shift 2 ;;
        --raw) raw=$2; shift 2 ;;
        --label) label=$2; shift 2 ;;
        --display) disp0=$2; shift 2 ;;
        --screen) screen=$2; shift 2 ;;
        -h|--help) usage 0 ;;
        --) shift; break ;;
        -*) die "unknown option $1 (see --help)" ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || usage 2
[ -n "$pattern" ] || die "-p PATTERN is required"
case "$wm" in openbox|none) ;; *) die "--wm must be openbox or none" ;; esac
[ "$wm" = none ] && [ "$close" = wm ] && die "--wm none needs --close KEYS (e.g. ctrl+q)"
for t in Xvfb xdotool xprop; do command -v "$t" >/dev/null || die "$t not found"; done
if [ "$wm" = openbox ]; then
    for t in openbox wmctrl; do command -v "$t" >/dev/null || die "$t not found (or use --wm none)"; done
fi
[ "$use_dbus" = 1 ] && { command -v dbus-daemon >/dev/null || die "dbus-daemon not found (or use --no-dbus)"; }
[ -n "$shots" ] && { command -v import >/dev/null || die "import (ImageMagick) not found"; }
[ -z "$label" ] && label="$*"
steps=$(( (steps + 3) / 4 * 4 ))
sdx=${step%,*} sdy=${step#*,}
hz=$(getconf CLK_TCK)
step_s=$(awk -v m="$step_ms" 'BEGIN { printf "%.4f", m / 1000 }')

tag="benchrun-$$-$RANDOM$RANDOM"
work=$(mktemp -d "${TMPDIR:-/tmp}/benchrun.XXXXXX") || die "mktemp failed"
xvfb_pid= wm_pid= bus_pid= app_pid=

now_us() { local t=$EPOCHREALTIME; REPLY=${t//[!0-9]/}; }
cpu_ticks() {   # utime+stime of PID in clock ticks, into REPLY ('' if gone)
    local line
    REPLY=
    { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1
    line=${line##*) }
    set -- $line
    REPLY=$(( ${12} + ${13} ))
}
proc_state() { local line; REPLY=X; { read -r line < "/proc/$1/stat"; } 2>/dev/null || return 1; line=${line##*) }; REPLY=${line%% *}; }
ticks_ms() { echo $(( $1 * 1000 / hz )); }
kb_of() { awk -v k="$2" '$1 == k { print $2; exit }' "$1" 2>/dev/null; }

end_pid() {     # TERM, wait up to 2 s, then KILL
    local p=$1 i
    kill "$p" 2>/dev/null || return 0
    for i in $(seq 40); do
        proc_state "$p" || return 0
        [ "$REPLY" = Z ] && return 0
        sleep 0.05
    done
    kill -KILL "$p" 2>/dev/null
}
tagged_pids() { # processes carrying our environment tag
    local d p
    for d in /proc/[0-9]*; do
        p=${d#/proc/}
        [ "$p" = 1 ] || [ "$p" = $$ ] && continue
        grep -qzx "BENCHRUN_TAG=$tag" "$d/environ" 2>/dev/null && echo "$p"
    done
}
unmount_under() {
    local m
    awk -v w="$1" 'index($2, w) == 1 { print $2 }' /proc/mounts | sort -r | while read -r m; do
        fusermount3 -u "$m" 2>/dev/null || fusermount -u "$m" 2>/dev/null || umount -l "$m" 2>/dev/null
    done
}
cleanup() {
    local p
    trap - EXIT INT TERM
    [ -n "$app_pid" ] && end_pid "$app_pid"
    for p in $(tagged_pids); do
        [ "$p" = "$xvfb_pid" ] || [ "$p" = "$wm_pid" ] || [ "$p" = "$bus_pid" ] || end_pid "$p"
    done
    [ -n "$wm_pid" ] && end_pid "$wm_pid"
    [ -n "$bus_pid" ] && end_pid "$bus_pid"
    [ -n "$xvfb_pid" ] && end_pid "$xvfb_pid"
    wait 2>/dev/null
    unmount_under "$work"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# ---- a home of its own ----------------------------------------------------
new_home() {
    home="$work/home.$1"
    mkdir -p "$home/.config" "$home/.cache" "$home/.local/share" "$home/.local/state"
    rt="$work/run.$1"; mkdir -p -m 700 "$rt"
}
in_env() {      # run "$@" (with exec: same PID) in the private environment
    exec env -u WAYLAND_DISPLAY -u SESSION_MANAGER -u QT_QPA_PLATFORM -u GDK_BACKEND \
        BENCHRUN_TAG="$tag" DISPLAY=":$disp" HOME="$home" XDG_CONFIG_HOME="$home/.config" \
        XDG_CACHE_HOME="$home/.cache" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" XDG_RUNTIME_DIR="$rt" XDG_SESSION_TYPE=x11 \
        ${bus_addr:+DBUS_SESSION_BUS_ADDRESS="$bus_addr"} "$@"
}
run_setup() { [ -z "$setup_cmd" ] || (in_env sh -c "$setup_cmd") || die "--setup failed"; }

# ---- X server -----------------------------------------------------------
disp=$disp0
while :; do
    [ "$disp" -gt $((disp0 + 100)) ] && die "no free display number"
    if [ -e "/tmp/.X$disp-lock" ] || [ -e "/tmp/.X11-unix/X$disp" ]; then disp=$((disp + 1)); continue; fi
    env BENCHRUN_TAG="$tag" Xvfb ":$disp" -screen 0 ${screen}x24 -nolisten tcp -noreset \
        >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    ok=0
    for i in $(seq 100); do
        proc_state "$xvfb_pid" || break
        [ "$REPLY" = Z ] && break
        # ready, and the lock is ours (not another server that won a race)
        if DISPLAY=":$disp" xprop -root >/dev/null 2>&1; then
            [ "$(tr -dc 0-9 <"/tmp/.X$disp-lock" 2>/dev/null)" = "$xvfb_pid" ] && ok=1
            break
        fi
        sleep 0.05
    done
    [ "$ok" = 1 ] && break
    end_pid "$xvfb_pid"; wait "$xvfb_pid" 2>/dev/null; xvfb_pid=
    disp=$((disp + 1))
done
export DISPLAY=":$disp"
new_home 0
bus_addr=

if [ "$wm" = openbox ]; then
    cat >"$work/openbox-rc.xml" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-F4"><action name="Close"/></keybind>
  </keyboard>
  <applications>
    <application class="*" type="normal"><maximized>yes</maximized></application>
  </applications>
</openbox_config>
EOF
    (in_env openbox --config-file "$work/openbox-rc.xml") >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for i in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
fi

if [ "$use_dbus" = 1 ]; then
    (in_env dbus-daemon --session --nofork --nopidfile --print-address=3) \
        3>"$work/bus.addr" >"$work/dbus.log" 2>&1 &
    bus_pid=$!
    for i in $(seq 100); do [ -s "$work/bus.addr" ] && break; sleep 0.05; done
    bus_addr=$(head -n1 "$work/bus.addr")
    [ -n "$bus_addr" ] || die "dbus-daemon did not start"
fi
run_setup

# ---- one run --------------------------------------------------------------
search_args=(--onlyvisible --name "$pattern")
[ "$match" = class ] && search_args=(--onlyvisible --class "$pattern")

# sets RESULT to: found_ms found_cpu_ms settle_cpu_ms rss_kb pss_kb idle_cpu_ms drag_cpu_ms drag_xsrv_ms drag_wall_ms rss_end_kb exit_ms exit_code
one_run() {
    local shoot=$1; shift
    local t0 t1 wid c0 c1 x0 x1 rss pss rss2 map_ms start_cpu settle_cpu idle_cpu drag_cpu xsrv drag_wall exit_ms rc
    local sx sy x y i k n4 chain1 chain2
    xdotool mousemove 1919 1079 2>/dev/null
    now_us; t0=$REPLY
    (in_env "$@") >>"$work/app.log" 2>&1 &
    app_pid=$!
    while :; do
        wid=$(xdotool search "${search_args[@]}" 2>/dev/null | head -n1)
        [ -n "$wid" ] && break
        proc_state "$app_pid"; if [ "$REPLY" = Z ] || [ "$REPLY" = X ]; then echo "program exited before mapping a window (see its output below)" >&2; tail -n 20 "$work/app.log" >&2; return 1; fi
        now_us; [ $(( REPLY - t0 )) -gt 60000000 ] && { echo "no window matching '$pattern' after 60 s" >&2; return 1; }
        sleep 0.01
    done
    now_us; t1=$REPLY
    map_ms=$(( (t1 - t0) / 1000 ))
    cpu_ticks "$app_pid"; start_cpu=$(ticks_ms "$REPLY")

    sleep "$settle"
    cpu_ticks "$app_pid"; settle_cpu=$(( $(ticks_ms "$REPLY") - start_cpu ))
    rss=$(kb_of "/proc/$app_pid/status" VmRSS:)
    pss=$(kb_of "/proc/$app_pid/smaps_rollup" Pss:)
    [ "$shoot" = 1 ] && import -window root "$shots-start.png" 2>/dev/null

    cpu_ticks "$app_pid"; c0=$REPLY
    sleep "$idle"
    cpu_ticks "$app_pid"; c1=$REPLY
    idle_cpu=$(ticks_ms $(( c1 - c0 )))

    # drag: a V of $steps / 2 steps of ($sdx,$sdy) and back along it. A
    # diamond from a point near the top left corner, where the programs' cards
    # lie, went above the screen: xdotool refused those steps ("mousemove
    # -4"), and each program was measured over a different number of them.
    sx=960 sy=540
    [ -n "$drag" ] && sx=${drag%,*} sy=${drag#*,}
    xdotool mousemove "$sx" "$sy"; sleep 0.3
    n4=$(( steps / 4 )); x=$sx y=$sy chain1=() chain2=()
    for k in 1 2 3 4; do
        for ((i = 0; i < n4; i++)); do
            case $k in 1) x=$((x + sdx)) y=$((y + sdy)) ;; 2) x=$((x + sdx)) y=$((y - sdy)) ;;
                        3) x=$((x - sdx)) y=$((y + sdy)) ;; 4) x=$((x - sdx)) y=$((y - sdy)) ;; esac
            if [ "$x" -lt 0 ] || [ "$y" -lt 0 ] || [ "$x" -ge "${screen%x*}" ] || [ "$y" -ge "${screen#*x}" ]; then
                die "the drag from $sx,$sy leaves the $screen screen at $x,$y"
            fi
            if [ "$k" -le 2 ]; then chain1+=(mousemove "$x" "$y" sleep "$step_s")
            else chain2+=(mousemove "$x" "$y" sleep "$step_s"); fi
        done
    done
    cpu_ticks "$app_pid"; c0=$REPLY; cpu_ticks "$xvfb_pid"; x0=$REPLY
    now_us; t0=$REPLY
    if [ "$shoot" = 1 ]; then
        xdotool mousedown 1 "${chain1[@]}"
        import -window root "$shots-drag.png" 2>/dev/null
        xdotool "${chain2[@]}" mouseup 1
    else
        xdotool mousedown 1 "${chain1[@]}" "${chain2[@]}" mouseup 1
    fi
    now_us; t1=$REPLY
    sleep 0.5
    cpu_ticks "$app_pid"; c1=$REPLY; cpu_ticks "$xvfb_pid"; x1=$REPLY
    drag_cpu=$(ticks_ms $(( c1 - c0 ))); xsrv=$(ticks_ms $(( x1 - x0 )))
    drag_wall=$(( (t1 - t0) / 1000 ))
    rss2=$(kb_of "/proc/$app_pid/status" VmRSS:)

    # close
    if [ "$close" = wm ]; then
        # A request to the window manager by name: a key would be lost
        # whenever the focus is not yet where it should be.
        now_us; t0=$REPLY
        wmctrl -i -c "$wid"
    else
        xdotool windowactivate --sync "$wid" 2>/dev/null || xdotool windowfocus --sync "$wid" 2>/dev/null
        now_us; t0=$REPLY
        xdotool key "$close"
    fi
    exit_ms=timeout
    while :; do
        proc_state "$app_pid"
        if [ "$REPLY" = Z ] || [ "$REPLY" = X ]; then now_us; exit_ms=$(( (REPLY - t0) / 1000 )); break; fi
        now_us; [ $(( REPLY - t0 )) -gt 15000000 ] && { end_pid "$app_pid"; break; }
        sleep 0.005
    done
    wait "$app_pid" 2>/dev/null; rc=$?
    app_pid=
    RESULT="$map_ms $start_cpu $settle_cpu $rss $pss $idle_cpu $drag_cpu $xsrv $drag_wall $rss2 $exit_ms $rc"
}

# ---- runs -----------------------------------------------------------------
cols="found_ms found_cpu_ms settle_cpu_ms rss_kb pss_kb idle_cpu_ms drag_cpu_ms drag_xsrv_ms drag_wall_ms rss_end_kb exit_ms exit_code"
echo "benchrun: $label | display :$disp | wm $wm | dbus $([ "$use_dbus" = 1 ] && echo private-bus || echo none) | $warmup warm-up + $runs runs | drag from ${drag:-960,540}, $steps steps of $step px, ${step_ms} ms apart" >&2
{ echo -e "run\t${cols// /\\t}"; } >"$work/raw.tsv"
total=$(( warmup + runs ))
for ((r = 1; r <= total; r++)); do
    if [ "$fresh_home" = 1 ] && [ "$r" -gt 1 ]; then new_home "$r"; run_setup; fi
    shoot=0; [ -n "$shots" ] && [ "$r" = "$shots_run" ] && shoot=1
    one_run "$shoot" "$@" || die "run $r failed"
    line=$RESULT
    name=$r; [ "$r" -le "$warmup" ] && name="w$r"
    echo -e "$name\t${line// /\\t}" >>"$work/raw.tsv"
    echo "  run $name: $line" >&2
done
[ -n "$raw" ] && cp "$work/raw.tsv" "$raw"

# ---- summary ----------------------------------------------------------------
awk -F'\t' -v label="$label" '
function med(a, n,   i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t }
    return (n % 2) ? a[(n+1)/2] : (a[n/2] + a[n/2+1]) / 2
}
NR == 1 { for (c = 2; c <= NF; c++) name[c] = $c; nc = NF; next }
$1 ~ /^w/ { next }
{ n++; for (c = 2; c <= nc; c++) v[c, n] = $c }
END {
    printf "%s (%d runs)\n", label, n
    printf "%-14s %10s %10s %10s\n", "figure", "median", "min", "max"
    for (c = 2; c <= nc; c++) {
        nm = name[c]
        if (nm == "exit_code") { codes = ""; for (i = 1; i <= n; i++) codes = codes " " v[c, i]; printf "%-14s %s\n", "exit codes", codes; continue }
        scale = 1; k = 0; bad = 0
        if (nm ~ /_kb$/) { sub(/_kb$/, "_mb", nm); scale = 1024 }
        for (i = 1; i <= n; i++) { x = v[c, i]; if (x !~ /^-?[0-9.]+$/) { bad++; continue } a[++k] = x / scale }
        if (k == 0) { printf "%-14s %10s\n", nm, "n/a"; continue }
        m = med(a, k); lo = a[1]; hi = a[k]
        printf "%-14s %10.1f %10.1f %10.1f%s\n", nm, m, lo, hi, bad ? sprintf("  (%d runs non-numeric)", bad) : ""
        delete a
    }
}' "$work/raw.tsv"
