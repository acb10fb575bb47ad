#!/usr/bin/env bash
# Runs tests/app/e2e.py against the built program on its own X server, session bus and
# accessibility bus, the way a desktop session provides them.
# Usage: e2e.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -uo pipefail
tu=$(cd "$(dirname "$0")" && pwd)
xvfb-run -a -s "-screen 0 1400x900x24" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    sleep 1
    /usr/bin/python3 "$0" "$1" "$2" "$3"
    kod=$?
    kill %1 2>/dev/null
    exit $kod' "$tu/e2e.py" "$@" 2>&1 | grep -v "^dbus-daemon\["
exit "${PIPESTATUS[0]}"
