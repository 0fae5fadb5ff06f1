#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# backbmp.sh: the built program started beside every kind of bad "back.bmp"
# opens its window within a few seconds, shows its own back and no message;
# beside a good one it shows that picture on every back. Beside the largest
# pictures it takes, and files that claim far more than they hold, its peak
# memory stays within 100 MB of a start without a picture, and its memory
# once started within 10 MB.
#
#   bash tests/e2e/backbmp.sh PATH/TO/pavinto
#
# Each case copies the program into a directory of its own and lays the
# fixture there, since the game looks beside its own executable.
set -euo pipefail

program=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

fail() { echo "FAIL: $*" >&2; exit 1; }

e2e_start
read -r screen_w screen_h < <(xwininfo -root | awk '/^  Width:/ {w=$2} /^  Height:/ {h=$2} END {print w, h}')
raw="$E2E_TMP/shot.rgb"
# Straight to raw pixels: encoding a PNG of the screen takes seconds.
snap() { import -window root -depth 8 "rgb:$raw"; }
pixel() { od -An -tu1 -j $((($2 * screen_w + $1) * 3)) -N3 "$raw" | xargs; }
# The felt: green well above red and blue.
is_felt() { set -- $1; [ "$2" -ge 80 ] && [ "$1" -le 40 ] && [ "$3" -le 80 ]; }

# ---- Fixtures ---------------------------------------------------------------

# Little-endian fields, written straight out (a shell variable cannot hold a
# zero byte).
le16() { printf "\\x$(printf %02x $(($1 & 255)))\\x$(printf %02x $((($1 >> 8) & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $((($1 >> 16) & 65535)); }
# bmp_header WIDTH HEIGHT BITS COMPRESSION DATA_BYTES PALETTE_ENTRIES
bmp_header() {
  local offset=$((14 + 40 + $6 * 4))
  printf 'BM'; le32 $((offset + $5)); le32 0; le32 "$offset"
  le32 40; le32 "$1"; le32 "$2"; le16 1; le16 "$3"; le32 "$4"; le32 "$5"
  le32 2835; le32 2835; le32 "$6"; le32 0
}

good_bmp() { convert -size 8x8 'xc:#ff00ff' -type TrueColor "bmp3:$1"; }

# make_fixture NAME DIR: lays "back.bmp" (or nothing) for that case in DIR.
make_fixture() {
  local b="$2/back.bmp"
  case $1 in
    missing) ;;
    empty) : >"$b" ;;
    # A 64 x 64 true-colour header and not one row of pixels.
    truncated) bmp_header 64 64 24 0 $((64 * 64 * 3)) 0 >"$b" ;;
    text) printf 'This is no picture.\nJust text in a file called back.bmp.\n' >"$b" ;;
    # 60000 x 60000 true-colour: the header alone, the rows would be 10 GB.
    huge) bmp_header 60000 60000 24 0 $((60000 * 3 * 60000 & 0x7fffffff)) 0 >"$b"
          head -c 4096 /dev/zero >>"$b" ;;
    # 60000 x 60000 run-length encoded and complete: a valid file of a few
    # bytes that would unpack to 3.6 GB.
    huge_rle) { bmp_header 60000 60000 8 1 2 256; head -c 1024 /dev/zero; printf '\x00\x01'; } >"$b" ;;
    directory) mkdir "$b" ;;
    fifo) mkfifo "$b" ;;
    # A good picture that the player may not read.
    unreadable) good_bmp "$b"; chmod 000 "$b" ;;
    symlink_loop) ln -s back.bmp.other "$b"; ln -s back.bmp "$2/back.bmp.other" ;;
    good) good_bmp "$b" ;;
    # 4096 x 4096, the largest the game takes, in 32 and in 8 bits a pixel.
    bmp32_4096) { bmp_header 4096 4096 32 0 $((4096 * 4096 * 4)) 0; head -c $((4096 * 4096 * 4)) /dev/zero; } >"$b" ;;
    bmp8_4096) { bmp_header 4096 4096 8 0 $((4096 * 4096)) 256; head -c $((1024 + 4096 * 4096)) /dev/zero; } >"$b" ;;
    # 4096 x 4096 run-length encoded, holding nothing but the end code.
    rle_4096) { bmp_header 4096 4096 8 1 2 256; head -c 1024 /dev/zero; printf '\x00\x01'; } >"$b" ;;
    jpeg_4096) convert -size 4096x4096 gradient:red-blue -quality 90 "jpeg:$b" ;;
    gif_4096) convert -size 4096x4096 xc:red "gif:$b" ;;
    # An icon whose entry says 32 x 32 and holds a 5700 x 5700 PNG.
    icon_png) python3 - "$b" <<'PY'
import struct, sys, zlib
w = h = 5700
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
       + chunk(b'IDAT', zlib.compress(bytes(h * (1 + 3 * w)), 9)) + chunk(b'IEND', b''))
icon = struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', 32, 32, 0, 0, 1, 32, len(png), 22) + png
open(sys.argv[1], 'wb').write(icon)
PY
      ;;
    *) fail "no fixture $1" ;;
  esac
}

# ---- One start ----------------------------------------------------------------

# run_case NAME: starts a copy of the program beside the fixture and leaves
# the deck's pixel in $deck and a face-down row card's in $strip.
run_case() {
  local name=$1 dir="$E2E_TMP/case-$1"
  mkdir -p "$dir"
  cp "$program" "$dir/pavinto"
  make_fixture "$name" "$dir"
  local run=("$dir/pavinto")
  # Root reads any file; the unreadable case runs as nobody so that the file
  # really cannot be read.
  if [ "$name" = unreadable ] && [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$dir" "$E2E_TMP"
    # A runtime directory of its own, or Qt makes /tmp/runtime-nobody.
    mkdir -p -m 700 "$E2E_TMP/run-nobody"
    chown nobody:nogroup "$E2E_TMP/run-nobody"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env -- env DISPLAY="$DISPLAY"
         XDG_RUNTIME_DIR="$E2E_TMP/run-nobody" QT_QPA_PLATFORM=xcb ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}"
         UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" "$dir/pavinto")
    "${run[@]:0:5}" test -r "$dir/back.bmp" && fail "unreadable: nobody can read the fixture"
  fi
  "${run[@]}" >"$dir/log" 2>&1 &
  local pid=$!
  E2E_PIDS+=("$pid")

  local win
  win=$(e2e_wait_window Pavinto 30) || fail "$name: no window within 30 s"
  # Drawn once it is maximised and the deck shows below the menu bar.
  local wx client_y ww steps
  read -r wx client_y ww steps < <(e2e_table "$win" "$dir/shot.png") || client_y=""
  [ -n "$client_y" ] || fail "$name: the table was not drawn"

  # A message box would be up by now, and it would be a second window.
  sleep 0.5
  snap
  local windows
  windows=$(xdotool search --onlyvisible --name '^Pavinto$' 2>/dev/null | wc -l)
  [ "$windows" -eq 1 ] || fail "$name: $windows windows titled Pavinto, a message box among them?"
  windows=$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)
  [ "$windows" -le 1 ] || fail "$name: the program shows $windows windows"
  kill -0 "$pid" 2>/dev/null || fail "$name: the program ended"

  # The deck card's middle, and the strip that row 7's first face-down card
  # (at 7680, 1920 twips) shows above the next one.
  deck=$(pixel $((wx + $(e2e_px "$steps" 480 36))) $((client_y + $(e2e_px "$steps" 240 48))))
  strip=$(pixel $((wx + $(e2e_px "$steps" 7680 36))) $((client_y + $(e2e_px "$steps" 1920 2))))
  # Peak and present memory, in kB.
  peak=$(awk '$1 == "VmHWM:" {print $2}' "/proc/$pid/status")
  resident=$(awk '$1 == "VmRSS:" {print $2}' "/proc/$pid/status")
  e2e_kill "$pid"
  wait "$pid" 2>/dev/null || true
}

run_case missing
own_deck=$deck own_strip=$strip own_peak=$peak own_resident=$resident
is_felt "$own_deck" && fail "no card on the deck"
is_felt "$own_strip" && fail "no face-down card in row 7"

for name in empty truncated text huge huge_rle directory fifo unreadable symlink_loop; do
  run_case "$name"
  [ "$deck" = "$own_deck" ] || fail "$name: the deck shows $deck, not the game's own back ($own_deck)"
  [ "$strip" = "$own_strip" ] || fail "$name: a row card shows $strip, not the game's own back ($own_strip)"
  echo "backbmp: $name: window up, own back, no message"
done

run_case good
[ "$deck" = "255 0 255" ] || fail "good: the deck shows $deck, not the picture (255 0 255)"
[ "$strip" = "255 0 255" ] || fail "good: a row card shows $strip, not the picture (255 0 255)"
echo "backbmp: good: the picture on the deck and on the rows' face-down cards"

# The sanitizers' allocator keeps what is freed for a while: memory is
# measured without them.
# (Not "ldd | grep -q": grep stops reading at the first match, and ldd,
# cut off, fails the whole pipeline now and then.)
if [[ "$(ldd "$program")" == *libasan* ]]; then
  echo "backbmp: memory not measured in a sanitized build"
  exit 0
fi
for name in bmp32_4096 bmp8_4096 rle_4096 jpeg_4096 gif_4096 icon_png; do
  run_case "$name"
  is_felt "$deck" && fail "$name: no card on the deck"
  above_peak=$(((peak - own_peak) / 1024)) above_resident=$(((resident - own_resident) / 1024))
  echo "backbmp: $name: peak $((peak / 1024)) MB ($above_peak above none), once started $((resident / 1024)) MB ($above_resident above none)"
  [ "$above_peak" -le 100 ] || fail "$name: peak memory $above_peak MB above a start without a picture"
  [ "$above_resident" -le 10 ] || fail "$name: memory once started $above_resident MB above a start without a picture"
done
