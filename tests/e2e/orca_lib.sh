#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# orca_lib.sh: the Orca screen reader on the e2e tests' X server, its speech
# written to a file instead of a loudspeaker.
#
#   source tests/e2e/lib.sh; source tests/e2e/orca_lib.sh
#   e2e_start; orca_start DIR     # inside dbus-run-session; DIR holds every setting, cache and log
#   orca_mark                     # prints the number of lines spoken so far
#   orca_wait_said MARK REGEX [s] # succeeds once a line after MARK matches (grep -E)
#   orca_said_since MARK          # prints the lines spoken after MARK
#   orca_hold MODIFIER KEY [MARK TIMES]  # a modifier held as a person holds it; the key's
#                                 # time appended to TIMES
#   orca_send KEY MARK TIMES      # a key sent, its time kept in TIMES, sent again if Orca never echoed it
#   orca_settle                   # waits until Orca has gone quiet
#   ORCA_FACE                     # a card's face as Orca reads it (grep -E)
#
# Each utterance's time (seconds since the epoch) goes to $ORCA_SPOKEN.times,
# a line each, for measuring the time from a key to its speech.
#
# speech-dispatcher's generic module hands each utterance to a command; ours
# appends it to $ORCA_SPOKEN, one line each. Nothing reaches a sound card:
# ALSA's default device is the null one.

orca_start() {
  local dir=$1 i
  mkdir -p "$dir"
  dir=$(cd "$dir" && pwd)
  rm -rf "$dir/home" "$dir/speechd" "$dir/orca"
  mkdir -p "$dir/home" "$dir/speechd/modules" "$dir/speechd/log" "$dir/orca" "$dir/cache" "$dir/config" "$dir/data"
  export HOME="$dir/home"
  export XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache" XDG_DATA_HOME="$dir/data"
  export GSETTINGS_BACKEND=memory PYTHONDONTWRITEBYTECODE=1
  printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$HOME/.asoundrc"
  ORCA_SPOKEN="$dir/spoken.txt"
  : >"$ORCA_SPOKEN"
  : >"$ORCA_SPOKEN.times"
  # $DATA comes quoted by the module, each ' made safe; the text may hold
  # line breaks, which would split one utterance, so they become blanks.
  cat >"$dir/speechd/modules/capture.conf" <<EOF
GenericExecuteSynth "date +%s.%N >>$ORCA_SPOKEN.times; printf '%s\\\\n' \\'\$DATA\\' | tr '\\\\n' ' ' >>$ORCA_SPOKEN; echo >>$ORCA_SPOKEN"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "capture"
DefaultVoice "capture"
EOF
  cat >"$dir/speechd/speechd.conf" <<EOF
AddModule "capture" "sd_generic" "capture.conf"
DefaultModule capture
LanguageDefaultModule "en" "capture"
AudioOutputMethod "alsa"
AudioALSADevice "null"
LogLevel 3
LogDir "$dir/speechd/log"
EOF
  export SPEECHD_ADDRESS="unix_socket:$dir/speechd/speechd.sock"
  speech-dispatcher -s -t 0 -C "$dir/speechd" -c unix_socket -S "$dir/speechd/speechd.sock" \
      -P "$dir/speechd/pid" >"$dir/speechd/log/stdout.log" 2>&1 &
  E2E_PIDS+=($!)
  for i in $(seq 300); do [ -S "$dir/speechd/speechd.sock" ] && break; sleep 0.1; done
  [ -S "$dir/speechd/speechd.sock" ] || { echo "speech-dispatcher did not start" >&2; return 1; }

  # What a desktop session does when its screen reader is switched on: the
  # accessibility bus, marked enabled, which toolkits look for at start.
  e2e_atspi_bus "$dir/at-spi.log" || return 2
  for p in IsEnabled ScreenReaderEnabled; do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
      string:org.a11y.Status string:$p variant:boolean:true >/dev/null
  done

  # Orca refuses to start beside any other Orca of the same user, and
  # --replace would kill them all: another test run's, or a player's own.
  # In a process namespace of its own it sees none of them. Where no
  # namespace can be made, it waits its turn.
  local launch=()
  if unshare --pid --fork --mount-proc --kill-child true 2>/dev/null; then
    launch=(unshare --pid --fork --mount-proc --kill-child)
  else
    for i in $(seq 600); do pgrep -u "$(id -u)" -x orca >/dev/null || break; sleep 0.5; done
    pgrep -u "$(id -u)" -x orca >/dev/null && { echo "another Orca runs, and no process namespace can be made" >&2; return 1; }
  fi
  "${launch[@]}" /usr/bin/orca -u "$dir/orca" --debug-file "$dir/orca-debug.txt" >"$dir/orca.log" 2>&1 &
  ORCA_PID=$!
  E2E_PIDS+=("$ORCA_PID")
  # Orca says so once it is up; on a loaded machine that takes a while.
  orca_wait_said 0 'Screen reader on' 60 || { echo "Orca did not start; it said:" >&2; tail -n 20 "$dir/orca.log" >&2; return 1; }
}

orca_mark() {
  wc -l <"$ORCA_SPOKEN"
}

orca_said_since() {
  tail -n +$(($1 + 1)) "$ORCA_SPOKEN"
}

orca_wait_said() {
  local mark=$1 pattern=$2 limit=${3:-20} i
  for i in $(seq $((limit * 10))); do
    orca_said_since "$mark" | grep -qE -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}

# xdotool's alt+m presses and lets go within microseconds: with Orca
# listening to the keys, the menu opens and closes again at once.
orca_hold() {
  xdotool keydown "$1"
  sleep 0.3
  [ -z "${4:-}" ] || echo "$1+$2 $(date +%s.%N) $3" >>"$4"
  xdotool key "$2"
  sleep 0.3
  xdotool keyup "$1"
}

ORCA_FACE='(Ace|Deuce|Trey|Four|Five|Six|Seven|Eight|Nine|Ten|Jack|Queen|King) of (Diamonds|Hearts|Clubs|Spades)'

# Orca echoes these keys as it hears them; arrows and Home it does not.
orca_echo_of() {
  case $1 in
    space) echo space ;;
    Return) echo return ;;
    Escape) echo escape ;;
    [0-9a-z]) echo "$1" ;;
    *) echo "" ;;
  esac
}

# orca_send KEY MARK TIMES: the key, its time and MARK appended to TIMES. A
# key Orca echoes and has not echoed within 15 s never reached it, and only
# then is it sent again; a key that arrived is never repeated.
orca_send() {
  local key=$1 mark=$2 times=$3 echo
  echo "$key $(date +%s.%N) $mark" >>"$times"
  xdotool key "$key"
  echo=$(orca_echo_of "$key")
  if [ -n "$echo" ] && ! orca_wait_said "$mark" "^$echo( |\$)" 15; then
    echo "no echo of $key from Orca within 15 s: sent again" >&2
    xdotool key "$key"
  fi
}

# Once Orca has gone quiet after a key, what it said belongs to that key.
orca_settle() {
  local n was
  was=$(orca_mark)
  for _ in $(seq 50); do
    sleep 0.2
    n=$(orca_mark)
    [ "$n" = "$was" ] && return 0
    was=$n
  done
}
