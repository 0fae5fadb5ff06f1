#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# peerbench.sh: start-up, memory and CPU of Pavinto beside the bare Qt 6 floor
# and the solitaire peers that are installed, from one run, side by side.
#
#   bash scripts/peerbench.sh [-b BUILD_DIR] [-n RUNS] [-w WARMUP] [-r ROUNDS] [-o OUT_DIR] [--no-peers]
#                             [--screen WxH] [--scale RATIO] [--drag NAME=X,Y] [--cold]
#   bash scripts/peerbench.sh --start-check [-b BUILD_DIR] [-n RUNS] [-r ROUNDS] [--no-peers] [--cold]
#
# --start-check runs the comparison at 1920x1080, 3840x2160 and 3840x2160 at
# ratio 2, 7 runs in 7 rounds unless told otherwise, and ends with Pavinto's
# start-up beside the floor's at each: first paint complete within 1.10x,
# CPU until then within 1.3x.
# The game must be built in BUILD_DIR (default build/). The floor is built
# there from scripts/qt6floor.cpp when it is missing, and so is
# scripts/firstpaint.c, which takes each program's map and first paint,
# and its CPU at each, at the X server's events; the rest of each program's
# figures come from scripts/benchrun.sh. The screen
# is 1920x1080 unless --screen says otherwise; --scale sets QT_SCALE_FACTOR
# (and GDK_SCALE, rounded, for a GTK peer) for every program; --drag moves
# the drag point of one program (floor, aisleriot, kpat, pavinto). Peers are
# measured when installed: `apt-get install aisleriot kpat`. Every program
# gets the same pointer drag of a card, 500 steps down benchrun.sh's V
# and back; the per-run figures stay in OUT_DIR as TSV (--report prints the
# table of those again, with the same options, without measuring). With
# ROUNDS > 1 the programs take turns, RUNS / ROUNDS runs each a round, so
# that a machine whose load drifts weighs on all of them alike.
# Each round's warm-up run and its measured runs share a private home, so
# the measured runs find what the warm-up left in its caches (Pavinto's card
# images among them), as a second start of a program does; --cold gives
# every run a home of its own, as a program's very first start.
set -euo pipefail
cd "$(dirname "$0")/.."

build=build runs=7 warmup=1 rounds="" out="" peers=1 screen=1920x1080 scale=1 measure=1 check=0 fresh=()
declare -A dragAt
args=("$@")
while [ $# -gt 0 ]; do
    case $1 in
        -b|--build) build=$2; shift 2 ;;
        -n|--runs) runs=$2; shift 2 ;;
        -w|--warmup) warmup=$2; shift 2 ;;
        -r|--rounds) rounds=$2; shift 2 ;;
        -o|--out) out=$2; shift 2 ;;
        --no-peers) peers=0; shift ;;
        --screen) screen=$2; shift 2 ;;
        --scale) scale=$2; shift 2 ;;
        --drag) dragAt[${2%%=*}]=${2#*=}; shift 2 ;;
        --report) measure=0; shift ;;
        --start-check) check=1; shift ;;
        --cold) fresh=(--fresh-home); shift ;;
        -h|--help) sed -n '3,/^set -euo/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
        *) echo "peerbench: unknown option $1" >&2; exit 2 ;;
    esac
done

[ -x "$build/pavinto" ] || { echo "peerbench: build the game first ($build/pavinto)" >&2; exit 2; }

if [ "$check" = 1 ]; then
    [ -z "$out" ] || { echo "peerbench: --start-check keeps each screen's runs in its own directory; no -o" >&2; exit 2; }
    rest=()
    for a in "${args[@]}"; do [ "$a" = --start-check ] || rest+=("$a"); done
    [ -n "$rounds" ] || rest+=(-r "$runs")
    summary=()
    for at in 1920x1080,1 3840x2160,1 3840x2160,2; do
        table=$(bash "$0" "${rest[@]}" --screen "${at%,*}" --scale "${at#*,}") || exit 1
        echo "$table"
        ratio() { echo "$table" | awk -F'|' -v f="$1" '$2 == " " f " " { gsub(/[ x]/, "", $(NF - 1)); print $(NF - 1) }'; }
        summary+=("${at%,*} at ${at#*,}|$(ratio 'exec to first paint complete (ms)')|$(ratio 'CPU until first paint complete (ms)')")
    done
    echo
    echo "| screen | first paint, pavinto / floor (at most 1.10x) | CPU until painted, pavinto / floor (at most 1.3x) |"
    echo "|---|---|---|"
    for line in "${summary[@]}"; do
        IFS='|' read -r at paint cpu <<<"$line"
        awk -v at="$at" -v p="$paint" -v c="$cpu" 'BEGIN {
            printf "| %s | %.2fx %s | %.2fx %s |\n", at, p, p <= 1.10 ? "met" : "not met", c, c <= 1.3 ? "met" : "not met" }'
    done
    exit 0
fi
[ -n "$rounds" ] || rounds=1
[ -n "$out" ] || out="$build/peerbench/$screen-x$scale"
mkdir -p "$out"

floor="$build/qt6floor"
if [ ! -x "$floor" ] || [ scripts/qt6floor.cpp -nt "$floor" ]; then
    # shellcheck disable=SC2046
    g++ -O2 -fPIC scripts/qt6floor.cpp $(pkg-config --cflags --libs Qt6Widgets) -o "$floor" \
        || { echo "peerbench: the floor program did not build" >&2; exit 2; }
fi
firstpaint="$build/firstpaint"
if [ ! -x "$firstpaint" ] || [ scripts/firstpaint.c -nt "$firstpaint" ]; then
    cc -O2 scripts/firstpaint.c -o "$firstpaint" -lX11 -l:libXdamage.so.1
fi
if [ "$scale" != 1 ]; then
    export QT_SCALE_FACTOR=$scale
    GDK_SCALE=$(awk -v s="$scale" 'BEGIN { printf "%d", s + 0.5 }'); export GDK_SCALE
fi
sw=${screen%x*} sh=${screen#*x}

# Drag points are on a card of a window maximised by openbox: the floor's
# first card and the deck card of Pavinto, both at a place below the
# title bar (19 pixels) and the menu bar (19 pixels a unit of ratio), and the
# tableau cards the tool's own notes give for the peers at 1920x1080, which
# lay their tables out over the whole window and so move with its size
# (KPatience keeps its cards from growing past some size at ratio 1 on a
# 4K screen: there --drag kpat=2632,950 finds its last row).
s=$(awk -v s="$scale" 'BEGIN { print s + 0 }')
below() { awk -v s="$s" -v x="$1" -v y="$2" 'BEGIN { printf "%d,%d", x * s, 19 + (19 + y) * s }'; }
spread() { awk -v w="$sw" -v h="$sh" -v x="$1" -v y="$2" 'BEGIN { printf "%d,%d", x * w / 1920, 19 + (y - 19) * (h - 19) / 1061 }'; }
labels=() ; declare -A cmd pattern drag step
add() {
    local l=$1
    labels+=("$l"); pattern[$l]=$2; drag[$l]=${dragAt[$l]:-$3}; step[$l]=$4; shift 4; cmd[$l]="$*"
}
add floor '^Qt6Floor$' "$(below 70 95)" 4,2 "$floor"
if [ "$peers" = 1 ]; then
    [ -x /usr/games/sol ] && add aisleriot '^Klondike$' "$(spread 136 545)" 4,2 /usr/games/sol
    [ -x /usr/games/kpat ] && add kpat '^Klondike' "$(spread 1547 760)" -4,2 /usr/games/kpat --gametype klondike
fi
# Pavinto's deck card is pressed in its middle at the scale the game shows
# its table at on the screen: as large as the room the game needs (9625 x
# 7060 twips) fits in the maximised table, below openbox's title bar and the
# menu bar, in twentieths, never below 1.
deck=$(awk -v w="$sw" -v h="$sh" -v s="$s" 'BEGIN {
    a = int(w / s * 300 / 9625); b = int(((h - 19) / s - 19) * 300 / 7060); n = a < b ? a : b; if (n < 20) n = 20
    printf "%d %d", int(480 * n / 300) + int(1080 * n / 300 / 2), int(240 * n / 300) + int(1440 * n / 300 / 2) }')
add pavinto '^Pavinto$' "$(below ${deck% *} ${deck#* })" 4,2 "$build/pavinto"

per_round=$(( (runs + rounds - 1) / rounds ))
for ((r = 1; r <= rounds * measure; r++)); do
    for l in "${labels[@]}"; do
        echo "== round $r: $l: ${cmd[$l]} (drag at ${drag[$l]})" >&2
        rm -f "$out/$l.fp.r$r"
        # shellcheck disable=SC2086
        bash scripts/benchrun.sh "${fresh[@]}" -n "$per_round" -w "$warmup" --label "$l" -p "${pattern[$l]}" \
            --screen "$screen" --drag "${drag[$l]}" --step "${step[$l]}" --shots "$out/$l" \
            --raw "$out/$l.r$r.tsv" -- "$firstpaint" "$out/$l.fp.r$r" ${cmd[$l]} \
            >"$out/$l.r$r.txt" 2>&1 || { cat "$out/$l.r$r.txt" >&2; exit 1; }
    done
done
for l in "${labels[@]}"; do
    # one table of every measured run, rounds one after another
    # and beside it the map and first paint of each run, which the watcher
    # wrote in the order of the runs
    for ((r = 1; r <= rounds; r++)); do
        paste "$out/$l.r$r.tsv" <(printf 'map_ms\tmap_cpu_ms\tpaint_ms\tpaint_cpu_ms\tpaint_rects\n'
                                  cat "$out/$l.fp.r$r" 2>/dev/null) |
            if [ "$r" = 1 ]; then cat; else tail -n +2; fi
    done >"$out/$l.tsv"
done

# Medians of the measured runs (warm-up rows start with "w").
median() { # file column
    awk -F'\t' -v c="$2" 'NR > 1 && $1 !~ /^w/ && $c ~ /^[0-9.]+$/ { print $c }' "$1" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else if (NR % 2) print v[(NR + 1) / 2];
                                  else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
col() { head -1 "$1" | tr '\t' '\n' | grep -nx "$2" | cut -d: -f1; }

figures=(map_ms paint_ms map_cpu_ms paint_cpu_ms rss_kb pss_kb idle_cpu_ms drag_cpu_ms drag_xsrv_ms drag_total_ms exit_ms)
declare -A value
for l in "${labels[@]}"; do
    f="$out/$l.tsv"
    for fig in "${figures[@]}"; do
        case $fig in
            drag_total_ms)
                # program and X server together, run by run
                value[$l,$fig]=$(awk -F'\t' -v a="$(col "$f" drag_cpu_ms)" -v b="$(col "$f" drag_xsrv_ms)" \
                    'NR > 1 && $1 !~ /^w/ { print $a + $b }' "$f" | sort -g |
                    awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }') ;;
            rss_kb|pss_kb) value[$l,$fig]=$(awk -v k="$(median "$f" "$(col "$f" $fig)")" 'BEGIN { printf "%.1f", k / 1024 }') ;;
            *) value[$l,$fig]=$(median "$f" "$(col "$f" $fig)") ;;
        esac
    done
done

name() {
    case $1 in
        map_ms) echo "exec to window mapped (ms)" ;;
        paint_ms) echo "exec to first paint complete (ms)" ;;
        map_cpu_ms) echo "CPU until mapped (ms)" ;;
        paint_cpu_ms) echo "CPU until first paint complete (ms)" ;;
        rss_kb) echo "resident memory 1 s after (MB)" ;;
        pss_kb) echo "proportional memory 1 s after (MB)" ;;
        idle_cpu_ms) echo "CPU when idle for 3 s (ms)" ;;
        drag_cpu_ms) echo "CPU of the program, 500-step drag (ms)" ;;
        drag_xsrv_ms) echo "CPU of the X server, same drag (ms)" ;;
        drag_total_ms) echo "program + X server, same drag (ms)" ;;
        exit_ms) echo "close to exit (ms)" ;;
    esac
}

echo
echo "Screen $screen, QT_SCALE_FACTOR $scale. Medians of $(( per_round * rounds )) runs ($rounds round(s) of $per_round after $warmup warm-up), $(date -u +%Y-%m-%d), $(nproc) cores, one run of this script."
echo
printf '| figure |'; for l in "${labels[@]}"; do printf ' %s |' "$l"; done; printf ' pavinto / floor |\n'
printf '|---|'; for _ in "${labels[@]}"; do printf -- '---|'; done; printf -- '---|\n'
for fig in "${figures[@]}"; do
    printf '| %s |' "$(name "$fig")"
    for l in "${labels[@]}"; do printf ' %s |' "${value[$l,$fig]}"; done
    awk -v p="${value[pavinto,$fig]}" -v f="${value[floor,$fig]}" \
        'BEGIN { if (f + 0 > 0) printf " %.2fx |\n", p / f; else printf " - |\n" }'
done
echo
echo "Mapped: the window manager's frame about the window mapped on the screen. The first paint"
echo "ends with the last drawing on the screen that 0.4 s of none follows. Both, and the CPU of the"
echo "program (all its threads) at each, are read at the X server's events as they arrive."
echo "Per-run figures and screenshots: $out/"
