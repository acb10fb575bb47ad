#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Orvello need.
# Runs apt only when something is missing; uses sudo when not root.
set -euo pipefail

PAKIETY=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev
    libgsf-1-dev
    fonts-dejavu-core xvfb xauth
)

brakujace=()
for p in "${PAKIETY[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || brakujace+=("$p")
done
[ ${#brakujace[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Instaluję: ${brakujace[*]}"
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${brakujace[@]}"
