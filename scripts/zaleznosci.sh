#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Orvello need.
# Runs apt only when something is missing; uses sudo when not root.
set -euo pipefail

PAKIETY=(
    g++ cmake make pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-webengine-dev libgl-dev qt6-translations-l10n qt6-svg-dev
    libgsf-1-dev libxlsxwriter-dev libpng-dev
    libreoffice-calc-nogui python3-xlrd python3-xlwt python3-openpyxl poppler-utils qpdf mupdf-tools
    fonts-dejavu-core xvfb xauth
    desktop-file-utils appstream shared-mime-info xdotool x11-utils openbox
    dpkg-dev file libqt6webenginecore6-bin libqt6svg6
    dbus at-spi2-core python3-pyatspi gir1.2-atspi-2.0 python3-xlib imagemagick libglib2.0-bin
    clang libclang-rt-14-dev
    gdal-bin gpsbabel geographiclib-tools libgeographiclib-dev proj-bin libxml2-utils
    locales
    cups-daemon cups-client printer-driver-cups-pdf
)

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"

# The tests run number texts under a Polish (decimal comma) locale.
dodaj_locale() {
    locale -a 2>/dev/null | grep -qi '^pl_PL\.utf-\?8$' ||
        $SUDO localedef -i pl_PL -c -f UTF-8 pl_PL.UTF-8
}

brakujace=()
for p in "${PAKIETY[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || brakujace+=("$p")
done
if [ ${#brakujace[@]} -eq 0 ]; then
    dodaj_locale
    exit 0
fi

echo "Instaluję: ${brakujace[*]}"
$SUDO apt-get update
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${brakujace[@]}"
dodaj_locale
