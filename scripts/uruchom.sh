#!/usr/bin/env bash
# Installs what is needed, builds Orvello and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/zaleznosci.sh
cmake --preset release
cmake --build --preset release -j"$(nproc)" --target orvello
exec ./build/release/src/orvello "$@"
