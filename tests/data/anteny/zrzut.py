# The cells of the first sheet as "row,column: value" lines (1-based), numbers as Python's repr
# of a float rounded to 15 significant digits; by openpyxl for .xlsx, xlrd for .xls. The .komorki
# files beside the workbooks were written by it once, and the test runs it again when it can.
import sys
p = sys.argv[1]
def liczba(v):
    t = "%.15g" % v
    return t
if p.endswith(".xls"):
    import xlrd
    s = xlrd.open_workbook(p).sheet_by_index(0)
    for r in range(s.nrows):
        for c in range(s.ncols):
            k = s.cell(r, c)
            if k.ctype == xlrd.XL_CELL_EMPTY or (k.ctype == xlrd.XL_CELL_TEXT and k.value == ""):
                continue
            v = liczba(k.value) if k.ctype in (xlrd.XL_CELL_NUMBER, xlrd.XL_CELL_BOOLEAN) else k.value
            print("%d,%d: %s" % (r + 1, c + 1, v))
else:
    import openpyxl
    ws = openpyxl.load_workbook(p, data_only=True).worksheets[0]
    for row in ws.iter_rows():
        for k in row:
            if k.value is None or k.value == "":
                continue
            v = liczba(k.value) if isinstance(k.value, (int, float)) else k.value
            print("%d,%d: %s" % (k.row, k.column, v))
