"""Prints what xlrd reads from an .xls file as JSON, for the workbook tests to check against:
the code page, the merged ranges, the palette, and per cell its value and format (font, number
format, wrapping, borders, fill)."""
import json
import sys

import xlrd

ksiazka = xlrd.open_workbook(sys.argv[1], formatting_info=True)
arkusz = ksiazka.sheet_by_index(0)
komorki = {}
for w in range(arkusz.nrows):
    for k in range(arkusz.ncols):
        xf = ksiazka.xf_list[arkusz.cell_xf_index(w, k)]
        font = ksiazka.font_list[xf.font_index]
        b = xf.border
        komorki[f"{w},{k}"] = {
            "typ": arkusz.cell_type(w, k),
            "wartosc": arkusz.cell_value(w, k),
            "czcionka": [font.name, font.height, font.weight],
            "format": ksiazka.format_map[xf.format_key].format_str,
            "zawijaj": xf.alignment.text_wrapped,
            "ramki": [b.left_line_style, b.right_line_style, b.top_line_style, b.bottom_line_style],
            "kolory_ramek": [b.left_colour_index, b.right_colour_index, b.top_colour_index,
                             b.bottom_colour_index],
            "wzor": xf.background.fill_pattern,
            "kolor_wzoru": xf.background.pattern_colour_index,
        }
nazwy = [[n.name, n.builtin, n.scope, str(n.result.value[0]) if n.result else ""]
         for n in ksiazka.name_obj_list]
print(json.dumps({
    "biff": ksiazka.biff_version,
    "strona_kodowa": ksiazka.encoding,
    "nazwa": arkusz.name,
    "wiersze": arkusz.nrows,
    "kolumny": arkusz.ncols,
    "scalenia": [list(m) for m in arkusz.merged_cells],
    "paleta16": list(ksiazka.colour_map[16]),
    "nazwy": nazwy,
    "komorki": komorki,
}, ensure_ascii=False))
