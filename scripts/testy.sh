#!/usr/bin/env bash
# Installs what is needed, builds Orvello and runs every test; then builds the Debian package
# from that build, installs it, tries the installed program and removes it again; then
# builds the core and the windows without the browser under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs their tests again; then fuzzes the readers of outside files
# for a short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zaleznosci.sh
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu"

cmake --preset ci
cmake --build --preset ci -j"$(nproc)"
ctest --preset ci

# The package of the program just tested (README: a user's package comes from the release
# preset; a second build with the browser here would double the time of this command).
bash tests/app/pakiet.sh build/ci .

cmake --preset asan
cmake --build --preset asan -j"$(nproc)"
ctest --preset asan

# The readers of outside files under libFuzzer, 30 seconds each on their seed corpus.
bash scripts/fuzz.sh 30
