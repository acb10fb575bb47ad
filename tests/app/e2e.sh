#!/usr/bin/env bash
# Runs tests/app/e2e.py against the built program on its own X server, session bus and
# accessibility bus, the way a desktop session provides them.
# Usage: e2e.sh PROGRAM SOURCE_DIR OUTPUT_DIR
set -uo pipefail
tu=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
xpid=""
koniec() {
    # The server gone before the next run starts one: a dying server removes its display's
    # socket, and the next might have taken the same number.
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$tmp"
}
trap koniec EXIT
# The X server takes a free display number itself and says which (-displayfd): "xvfb-run -a"
# looks for a free one first and can take the one another run is starting on. A display that
# does not answer (seen once on a loaded machine) is given up for another server, three times
# at most.
numer=""
for proba in 1 2 3; do
    rm -f "$tmp/ekran"
    mkfifo "$tmp/ekran"
    Xvfb -displayfd 3 -screen 0 1400x900x24 -nolisten tcp 3>"$tmp/ekran" 2>"$tmp/xvfb.log" &
    xpid=$!
    if read -r -t 60 numer <"$tmp/ekran"; then
        # The server that answers must be this one (its 1400 px): a server of an earlier test
        # still shutting down on the same number keeps its abstract socket until it is gone, and
        # clients would reach it.
        for _ in $(seq 60); do
            xwininfo -root -display ":$numer" 2>/dev/null | grep -q "Width: 1400" && break 2
            sleep 0.5
        done
    fi
    echo "E2E: X server $proba (display :${numer:-?}) does not answer"
    cat "$tmp/xvfb.log"
    kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    xpid=""
    numer=""
done
[ -n "$numer" ] || { echo "E2E: no X server"; exit 1; }
DISPLAY=":$numer" dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    # The program joins the accessibility bus at its start: the bus must be there before it.
    gdbus wait --session --timeout 30 org.a11y.Bus || { echo "E2E: no accessibility bus"; exit 1; }
    /usr/bin/python3 "$0" "$1" "$2" "$3"
    kod=$?
    kill %1 2>/dev/null
    exit $kod' "$tu/e2e.py" "$@" 2>&1 | grep -v "^dbus-daemon\["
exit "${PIPESTATUS[0]}"
