#!/usr/bin/env bash
# Installs what is needed, builds Orvello and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zaleznosci.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target orvello
exec ./build/src/orvello "$@"
