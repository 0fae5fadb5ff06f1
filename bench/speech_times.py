#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# speech_times.py: how long a player listens, from an Orca test's files.
#
#   python3 bench/speech_times.py OUT-DIR
#
# OUT-DIR is what tests/e2e/orca_heard.sh or orca.sh wrote. Prints the
# seconds espeak-ng takes to say everything Orca spoke, at its default 175
# words a minute, and, where the keys' times were kept (keys.times), the time
# from each key to the first speech after it that is not Orca's echo of the
# key: median and worst.
import array
import os
import statistics
import subprocess
import sys
import tempfile
import wave

ECHOES = {"space", "return", "escape", "left control", "right control", "left alt", "right alt",
          "left shift", "right shift", "undo"}


def seconds_of(text, wav):
    """From the first sound to the last: the silence espeak-ng adds at the end is no speech."""
    subprocess.run(["espeak-ng", "-s", "175", "-w", wav, text], check=True)
    with wave.open(wav) as w:
        rate, frames = w.getframerate(), w.readframes(w.getnframes())
    samples = array.array("h", frames)
    loud = [i for i in range(0, len(samples), 64) if abs(samples[i]) > 300]
    return (loud[-1] - loud[0]) / rate if loud else 0.0


def is_echo(line):
    return line in ECHOES or (len(line) == 1 and line.isalnum())


def main(out):
    spoken_path = os.path.join(out, "orca", "spoken.txt")
    with open(spoken_path, encoding="utf-8") as f:
        lines = [l.rstrip() for l in f.read().split("\n")]
    times = []
    if os.path.exists(spoken_path + ".times"):
        with open(spoken_path + ".times") as f:
            times = [float(t) for t in f.read().split()]

    total = 0.0
    notification = 0.0
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "s.wav")
        for line in lines:
            if not line or is_echo(line):
                continue
            total += seconds_of(line, wav)
            if line.lower().startswith("notification "):
                notification += seconds_of("notification", wav)
    print(f"speech: {total:.1f} s ({notification:.1f} s of it the word \"notification\")")

    keys_path = os.path.join(out, "keys.times")
    if not (times and os.path.exists(keys_path)):
        return
    latencies = []
    silent = 0
    with open(keys_path) as f:
        keys = [l.split() for l in f if l.strip()]
    for n, (key, at, mark) in enumerate(keys):
        at, mark = float(at), int(mark)
        # What Orca says before the next key belongs to this one.
        end = int(keys[n + 1][2]) if n + 1 < len(keys) else len(lines)
        heard = [k for k in range(mark, min(end, len(times))) if lines[k] and not is_echo(lines[k])]
        if heard and times[heard[0]] >= at:
            latencies.append(times[heard[0]] - at)
        else:
            silent += 1
    if latencies:
        ms = sorted(1000 * l for l in latencies)
        print(f"key to speech: {len(ms)} keys heard, {silent} silent, median {statistics.median(ms):.0f} ms, "
              f"worst {ms[-1]:.0f} ms, speech per key {total / len(keys):.2f} s")

if __name__ == "__main__":
    main(sys.argv[1])
