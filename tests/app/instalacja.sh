#!/usr/bin/env bash
# Installs the built program into a temporary prefix and checks the desktop integration as a
# desktop would read it: the files in their XDG places, the .desktop entry and the AppStream
# file valid, the project type known by its extension, and the installed program finding its
# data files (it writes a report from the installed template).
# Usage: instalacja.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
zrodla=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

for plik in bin/orvello \
    share/orvello/Pliki/SzablonEksportu.xls share/orvello/Pliki/Grot.png \
    share/applications/pl.quarnel.Orvello.desktop \
    share/metainfo/pl.quarnel.Orvello.metainfo.xml \
    share/mime/packages/pl.quarnel.Orvello.xml \
    share/icons/hicolor/scalable/apps/pl.quarnel.Orvello.svg; do
    test -s "$prefix/$plik" || { echo "brak $plik"; exit 1; }
done

desktop-file-validate "$prefix/share/applications/pl.quarnel.Orvello.desktop"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/pl.quarnel.Orvello.metainfo.xml"
grep -q '^MimeType=application/x-orvello-project;$' \
    "$prefix/share/applications/pl.quarnel.Orvello.desktop"
grep -q '^Comment\[pl\]=.*punktów pomiarowych' \
    "$prefix/share/applications/pl.quarnel.Orvello.desktop"

# The project type as the desktop's MIME database sees it.
update-mime-database "$prefix/share/mime"
grep -q '^50:application/x-orvello-project:\*\.velm$' "$prefix/share/mime/globs2"
grep -q 'Projekt punktów pomiarowych Orvello' \
    "$prefix/share/mime/application/x-orvello-project.xml"

# The installed program finds its data files under share/orvello.
cat >"$prefix/p.velm" <<'VELM'
[Dane]
Punktow=1
[Punkty]
P01=W;90;1000;;;slup
VELM
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_CONFIG_HOME="$prefix/config" \
    "$prefix/bin/orvello" --export-xls "$prefix/p.velm" "$prefix/r.xls"
test -s "$prefix/r.xls"
echo "instalacja w porządku"
