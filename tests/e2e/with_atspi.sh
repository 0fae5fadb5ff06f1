#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# with_atspi.sh: runs a command on a real X server with the AT-SPI accessibility bus up, as under a screen reader.
#
#   dbus-run-session -- tests/e2e/with_atspi.sh COMMAND [ARGS...]
#
# Qt's AT-SPI bridge is active only when the accessibility bus is there and
# something listens; QT_LINUX_ACCESSIBILITY_ALWAYS_ON stands in for the screen reader.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "with_atspi.sh: run it under dbus-run-session" >&2; exit 2; }

e2e_start
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "with_atspi.sh: $launcher missing (Debian: at-spi2-core)" >&2; exit 2; }
"$launcher" --launch-immediately >/dev/null 2>&1 &
E2E_PIDS+=($!)
for _ in $(seq 300); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
