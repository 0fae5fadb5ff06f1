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
e2e_atspi_bus /dev/null || exit 2
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
"$@"
