"""Prints what openpyxl reads from an .xlsx file as JSON, for the workbook tests to check against:
per sheet its name, print titles, orientation, page footer, merged ranges, and per cell the
formula (or value) and the value stored with it."""
import json
import sys

import openpyxl

formuly = openpyxl.load_workbook(sys.argv[1])
wartosci = openpyxl.load_workbook(sys.argv[1], data_only=True)
arkusze = []
for ws, wv in zip(formuly.worksheets, wartosci.worksheets):
    komorki = {}
    for wiersz in ws.iter_rows():
        for c in wiersz:
            if c.value is None and wv.cell(c.row, c.column).value is None:
                continue
            v = wv.cell(c.row, c.column).value
            komorki[f"{c.row - 1},{c.column - 1}"] = {
                "tresc": str(c.value) if c.value is not None else None,
                "wartosc": v if isinstance(v, (int, float, str)) or v is None else str(v),
                "format": c.number_format,
            }
    arkusze.append({
        "nazwa": ws.title,
        "tytuly": ws.print_title_rows,
        "orientacja": ws.page_setup.orientation,
        "stopka": ws.oddFooter.center.text,
        "scalenia": [str(m) for m in ws.merged_cells.ranges],
        "komorki": komorki,
    })
print(json.dumps({"arkusze": arkusze}, ensure_ascii=False))
