#!/usr/bin/env bash
# Start-up time of the program against a bare Qt WebEngine window (tests/bench/pusta_przegladarka):
# from starting the process to the X server's MapNotify of its first top-level window, under one
# Xvfb for both, 7 pairs taken in turn (program, bare, program, ...). Each start has a settings
# folder of its own whose map is a blank page, as the bare window's is, so nothing reaches the
# internet. The last line is what scripts/pomiary.sh reads:
#   start-up median PROGRAM_MS BARE_MS ratio R spread PMIN-PMAX BMIN-BMAX
# Usage: pomiar_startu.sh [PROGRAM [BARE [PAIRS]]]   (default: the Release build's)
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(realpath "${1:-build/release/src/orvello}")
pusta=$(realpath "${2:-build/release/tests/pusta_przegladarka}")
pary=${3:-7}
for p in "$program" "$pusta"; do
    [ -x "$p" ] || { echo "pomiar_startu.sh: no program $p (cmake --preset release; cmake --build --preset release --target orvello pusta_przegladarka)" >&2; exit 2; }
done

pomocnik=$(mktemp --suffix=.py)
trap 'rm -f "$pomocnik"' EXIT
cat >"$pomocnik" <<'PYTHON'
"""Starts each program in turn and times it to the MapNotify of its first top-level window.

The root window's SubstructureNotify events are selected before the process starts, so no map
is missed; a map counts when the window belongs to the started process (_NET_WM_PID, which Qt
sets before it maps) and is not override-redirect (a tool tip, a menu). Only the first such map
of a start counts: Qt may unmap a window and map it again."""
import os
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display

PROGRAM, PUSTA, PARY = sys.argv[1], sys.argv[2], int(sys.argv[3])


def pid_okna(okno):
    try:
        w = okno.get_full_property(atom_pid, X.AnyPropertyType)
        return w.value[0] if w and len(w.value) else None
    except Exception:
        return None


def zmierz(polecenie):
    dom = tempfile.mkdtemp(prefix="orvello-start-")
    konfiguracja = os.path.join(dom, "config", "Quarnel", "Orvello")
    os.makedirs(konfiguracja)
    with open(os.path.join(konfiguracja, "Orvello.ini"), "wb") as f:
        f.write(b"[Opcje]\r\nDefMapaURL=about:blank\r\n")
    os.makedirs(os.path.join(dom, "run"), mode=0o700)
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(dom, "config"),
               XDG_RUNTIME_DIR=os.path.join(dom, "run"),
               QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu")
    env.pop("QT_QPA_PLATFORM", None)
    # What the previous start left on the connection is not about this one.
    d.sync()
    while d.pending_events():
        d.next_event()
    t0 = time.monotonic()
    proces = subprocess.Popen([polecenie], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    ms = None
    koniec = t0 + 60
    while ms is None and time.monotonic() < koniec and proces.poll() is None:
        if not d.pending_events():
            # Wait for the connection without spinning; the loop checks the time-out.
            select.select([d.fileno()], [], [], 0.2)
            if not d.pending_events():
                continue
        e = d.next_event()
        if e.type != X.MapNotify or e.override:
            continue
        if pid_okna(e.window) == proces.pid:
            ms = (time.monotonic() - t0) * 1000
    proces.send_signal(signal.SIGTERM)
    try:
        proces.wait(20)
    except subprocess.TimeoutExpired:
        proces.kill()
        proces.wait()
    shutil.rmtree(dom, ignore_errors=True)
    if ms is None:
        sys.exit(f"pomiar_startu: {polecenie} showed no window")
    return ms


# One connection for the whole run: the X server resets when its last client leaves, and a
# start then could not connect.
d = display.Display()
d.screen().root.change_attributes(event_mask=X.SubstructureNotifyMask)
atom_pid = d.intern_atom("_NET_WM_PID")
programu, pustej = [], []
for i in range(PARY):
    programu.append(zmierz(PROGRAM))
    pustej.append(zmierz(PUSTA))
    print(f"pair {i + 1}: program {programu[-1]:.0f} ms, bare {pustej[-1]:.0f} ms", flush=True)
mp, mb = statistics.median(programu), statistics.median(pustej)
print(f"start-up median {mp:.0f} {mb:.0f} ratio {mp / mb:.2f} spread "
      f"{min(programu):.0f}-{max(programu):.0f} {min(pustej):.0f}-{max(pustej):.0f}")
PYTHON

xvfb-run -a -s "-screen 0 1600x1000x24 -noreset" /usr/bin/python3 "$pomocnik" "$program" "$pusta" "$pary"
