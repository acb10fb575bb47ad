#!/usr/bin/env bash
# Installs what is needed, builds Orvello and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zaleznosci.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)" --target orvello
if [ "$(id -u)" -eq 0 ]; then
    case " ${QTWEBENGINE_CHROMIUM_FLAGS:-} " in
    *" --no-sandbox "*) ;;
    *)
        # Chromium, inside the map browser, refuses to start its sandbox as root and ends the
        # program; a root session (a container, a fresh server) runs the browser without it.
        echo "uruchom.sh: konto root, więc przeglądarka mapy działa bez piaskownicy (--no-sandbox)." >&2
        export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox${QTWEBENGINE_CHROMIUM_FLAGS:+ $QTWEBENGINE_CHROMIUM_FLAGS}"
        ;;
    esac
fi
exec ./build/release/src/orvello "$@"
