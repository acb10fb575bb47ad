#!/usr/bin/env bash
# Builds Pliki/SzablonEksportu.xls (the report template shipped with the program) from its
# editable source zrodla/SzablonEksportu.fods with LibreOffice. Run after editing the source and
# commit both files.
set -euo pipefail
cd "$(dirname "$0")/.."
profil=$(mktemp -d)
wyjscie=$(mktemp -d)
trap 'rm -rf "$profil" "$wyjscie"' EXIT
soffice --headless "-env:UserInstallation=file://$profil" --convert-to 'xls:MS Excel 97' \
    --outdir "$wyjscie" zrodla/SzablonEksportu.fods >/dev/null 2>&1 || true
# soffice exits 0 even when it failed; the file tells.
if [ ! -s "$wyjscie/SzablonEksportu.xls" ]; then
    echo "LibreOffice nie zapisał szablonu" >&2
    exit 1
fi
mv "$wyjscie/SzablonEksportu.xls" Pliki/SzablonEksportu.xls
echo "Zapisano Pliki/SzablonEksportu.xls"
