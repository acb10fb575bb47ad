#!/usr/bin/env bash
# Writes the workbook fixtures of the reader's tests with other programs than Orvello:
# xlwt.xls by python3-xlwt, libreoffice.xls by LibreOffice from libreoffice.csv. Run by hand when
# they need to change; the outputs are committed.
set -euo pipefail
cd "$(dirname "$0")"
/usr/bin/python3 - <<'PY'
import xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("Pomiary łąka")
bold = xlwt.easyxf("font: name Arial, bold on, height 240; align: wrap on, vert centre;"
                   "pattern: pattern solid, fore_colour light_yellow;"
                   "borders: left hair, right hair, top hair, bottom hair")
ws.write_merge(0, 0, 0, 3, "Zażółć gęślą jaźń", bold)
ws.write(1, 0, 21.5)
ws.write(1, 1, 7)
ws.write(1, 2, xlwt.Formula("A2*2"))
ws.write(1, 3, -123456789)
ws.write(2, 0, "ŻÓŁĆ", xlwt.easyxf("", num_format_str="0.000"))
ws.write(2, 1, 0.001, xlwt.easyxf("", num_format_str="0.000"))
ws.col(0).width = 5120
ws.row(0).height_mismatch = True
ws.row(0).height = 800
wb.save("xlwt.xls")
PY
profil=$(mktemp -d)
trap 'rm -rf "$profil"' EXIT
soffice --headless "-env:UserInstallation=file://$profil" --infilter='CSV:44,34,76,1' \
    --convert-to 'xls:MS Excel 97' --outdir . libreoffice.csv >/dev/null 2>&1 || true
test -s libreoffice.xls
