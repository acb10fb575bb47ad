#!/usr/bin/env bash
# Runs tests/app/e2e.py against the built program on its own X server, session bus and
# accessibility bus, the way a desktop session provides them.
# Usage: e2e.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -uo pipefail
tu=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null; rm -rf "$tmp"' EXIT
# The X server takes a free display number itself and says which (-displayfd): "xvfb-run -a"
# looks for a free one first and can take the one another run is starting on.
mkfifo "$tmp/ekran"
Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$tmp/ekran" 2>"$tmp/xvfb.log" &
xpid=$!
if ! read -r -t 60 numer <"$tmp/ekran"; then
    echo "E2E: the X server did not start"; cat "$tmp/xvfb.log"; exit 1
fi
DISPLAY=":$numer" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    # The program joins the accessibility bus at its start: the bus must be there before it.
    gdbus wait --session --timeout 30 org.a11y.Bus || { echo "E2E: no accessibility bus"; exit 1; }
    /usr/bin/python3 "$0" "$1" "$2" "$3"
    kod=$?
    kill %1 2>/dev/null
    exit $kod' "$tu/e2e.py" "$@" 2>&1 | grep -v "^dbus-daemon\["
exit "${PIPESTATUS[0]}"
