#!/usr/bin/env bash
# Builds the Debian package in a build folder of the program (with the browser), checks what it
# declares and holds, installs it with apt as a user would, runs the installed program (its
# version, and a report written from the installed template from a project of the Windows
# program) and removes the package again, also when a step fails.
# Usage: pakiet.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
zrodla=$(cd "$2" && pwd)
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
aptget() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }
zainstalowany() { dpkg-query -W -f='${Status}' orvello 2>/dev/null | grep -q "install ok installed"; }

wersja=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb="orvello_${wersja}_$(dpkg --print-architecture).deb"
rm -f "$build"/orvello_*.deb
if ! wynik=$(cd "$build" && cpack -G DEB 2>&1); then echo "$wynik"; exit 1; fi
test -s "$build/$deb" || { echo "cpack nie zbudował $deb"; exit 1; }

# The control fields: what dpkg-shlibdeps found, and what a package manager shows.
pole() { dpkg-deb -f "$build/$deb" "$1"; }
[ "$(pole Package)" = orvello ] && [ "$(pole Version)" = "$wersja" ] || {
    echo "nazwa lub wersja pakietu: $(pole Package) $(pole Version)"; exit 1; }
for zalezy in 'libqt6core6 (>=' 'libqt6webenginecore6 (>=' 'libqt6widgets6 (>=' 'libgsf-1-114' \
    'libxlsxwriter' 'libc6 (>=' 'libqt6webenginecore6-bin' 'libqt6svg6'; do
    pole Depends | grep -qF "$zalezy" || { echo "Depends bez $zalezy: $(pole Depends)"; exit 1; }
done
dwa=$(pole Depends | tr ',' '\n' | awk '{print $1}' | sort | uniq -d)
[ -z "$dwa" ] || { echo "Depends dwa razy: $dwa"; exit 1; }
pole Maintainer | grep -q '^Quarnel <.*@.*>$' || { echo "Maintainer: $(pole Maintainer)"; exit 1; }
[ "$(pole Section)" = science ] || { echo "Section: $(pole Section)"; exit 1; }
[ "$(pole Description | wc -l)" -gt 2 ] || { echo "Description: $(pole Description)"; exit 1; }

# What it installs, where the desktop looks.
zawartosc=$(dpkg-deb -c "$build/$deb" | awk '{print $6}')
for plik in ./usr/bin/orvello ./usr/share/orvello/Pliki/SzablonEksportu.xls \
    ./usr/share/orvello/Pliki/Grot.png ./usr/share/orvello/Pliki/PunktReferenc.png \
    ./usr/share/orvello/Pliki/PunktPomiar.png \
    ./usr/share/applications/pl.quarnel.Orvello.desktop \
    ./usr/share/metainfo/pl.quarnel.Orvello.metainfo.xml \
    ./usr/share/mime/packages/pl.quarnel.Orvello.xml \
    ./usr/share/icons/hicolor/scalable/apps/pl.quarnel.Orvello.svg; do
    grep -qxF "$plik" <<<"$zawartosc" || { echo "brak w pakiecie: $plik"; exit 1; }
done

# A copy left by an earlier run would make apt keep it instead of installing this one.
if zainstalowany; then aptget remove -y orvello >/dev/null; fi
tmp=$(mktemp -d)
sprzataj() {
    zainstalowany && aptget remove -y orvello >/dev/null
    rm -rf "$tmp"
}
trap sprzataj EXIT
aptget install -y "$build/$deb" >/dev/null
zainstalowany || { echo "pakiet się nie zainstalował"; exit 1; }

# The installed program: no display, a settings folder of its own.
program() {
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$tmp/config" \
        /usr/bin/orvello "$@"
}
[ "$(program --version)" = "Orvello $wersja" ] || { echo "--version: $(program --version)"; exit 1; }
# The report template comes from /usr/share/orvello/Pliki; the project is one of the Windows
# program, in code page 1250.
program --export-xls "$zrodla/tests/data/projekty/windows.velm" "$tmp/raport.xls"
test -s "$tmp/raport.xls"
/usr/bin/python3 - "$tmp/raport.xls" <<'PY'
import sys, xlrd
arkusz = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0)
opisy = [str(arkusz.cell_value(w, k)) for w in range(arkusz.nrows) for k in range(arkusz.ncols)]
assert any("Punkt 1 łąka" in o for o in opisy), "brak opisu punktu w raporcie"
PY
# The project type, registered by the MIME database's trigger.
grep -q 'application/x-orvello-project:\*\.velm' /usr/share/mime/globs2

aptget remove -y orvello >/dev/null
! zainstalowany || { echo "pakiet się nie usunął"; exit 1; }
test ! -e /usr/bin/orvello
echo "pakiet $deb w porządku"
