#!/usr/bin/env python3
"""Reference values of the antennas' far-field estimate, written once and kept beside it.

Writes prognoza_wzorcowa.csv (the cases with E from this script, in plain Python floats) and
prognoza_wzorcowa.fods (the same cases with E as LibreOffice formulas; tst_prognoza recalculates
it with soffice when LibreOffice is installed and compares). Run from this folder:
    python3 prognoza_wzorcowa.py
    soffice --headless --convert-to csv prognoza_wzorcowa.fods   # the formulas' values
"""
import math

# name, EIRP [W], h_a, h_m, tilt, phi3dB, theta3dB, phi (off the azimuth), d, antennas, reflection
REF = (2000.0, 30.0, 2.0, 6.0, 65.0, 7.0)
CASES = [
    ("ref_d100", *REF, 0.0, 100.0, 1, 0),
    ("ref_d150", *REF, 0.0, 150.0, 1, 0),
    ("ref_d200", *REF, 0.0, 200.0, 1, 0),
    ("ref_d300", *REF, 0.0, 300.0, 1, 0),
    ("ref_d500", *REF, 0.0, 500.0, 1, 0),
    ("ref_d195.2", *REF, 0.0, 195.2, 1, 0),
    ("ref_d195.3", *REF, 0.0, 195.3, 1, 0),
    ("ref_d195.4", *REF, 0.0, 195.4, 1, 0),
    ("off60_d100", *REF, 60.0, 100.0, 1, 0),
    ("off-60_d100", *REF, -60.0, 100.0, 1, 0),
    ("off300_d100", *REF, 300.0, 100.0, 1, 0),
    ("off30_d200", *REF, 30.0, 200.0, 1, 0),
    ("off-30_d200", *REF, -30.0, 200.0, 1, 0),
    ("back180_d200", *REF, 180.0, 200.0, 1, 0),
    ("steep_d20", *REF, 0.0, 20.0, 1, 0),
    ("side90_d100", *REF, 90.0, 100.0, 1, 0),
    ("eirp8000_d200", 8000.0, 30.0, 2.0, 6.0, 65.0, 7.0, 0.0, 200.0, 1, 0),
    ("two_d200", *REF, 0.0, 200.0, 2, 0),
    ("foot_d0", *REF, 0.0, 0.0, 1, 0),
    ("reflection_d200", *REF, 0.0, 200.0, 1, 1),
    ("hm5_d200", 2000.0, 30.0, 5.0, 6.0, 65.0, 7.0, 0.0, 200.0, 1, 0),
    ("beams_d150", 500.0, 25.0, 2.0, 2.0, 90.0, 10.0, 30.0, 150.0, 1, 0),
]


def field(eirp, ha, hm, tilt, wh, wv, phi, d, n, refl):
    p = (phi + 180.0) % 360.0 - 180.0
    dh = ha - hm
    theta = math.degrees(math.atan2(dh, d))
    ah = -min(12.0 * (p / wh) ** 2, 25.0)
    av = -min(12.0 * ((theta - tilt) / wv) ** 2, 20.0)
    a = -min(-(ah + av), 25.0)
    r = math.hypot(d, dh)
    return math.sqrt(n) * (1.6 if refl else 1.0) * math.sqrt(30.0 * eirp * 10 ** (a / 10.0)) / r


def maximum(case):
    best_d, best_e = 0.0, 0.0
    for k in range(0, 10001):
        e = field(*case[1:7], case[7], k / 10.0, case[9], case[10])
        if e > best_e:
            best_d, best_e = k / 10.0, e
    return best_d, best_e


HEAD = ["przypadek", "EIRP", "ha", "hm", "pochylenie", "szerH", "szerV", "phi", "d", "anten",
        "odbicie", "E"]

with open("prognoza_wzorcowa.csv", "w", encoding="utf-8", newline="\n") as f:
    f.write(";".join(HEAD) + "\n")
    for c in CASES:
        f.write(";".join([c[0]] + [repr(v) if isinstance(v, float) else str(v) for v in c[1:]] +
                         ["%.12g" % field(*c[1:])]) + "\n")
    d, e = maximum(CASES[0])
    f.write("max_ref;%s;%s;%s;%s;%s;%s;0.0;%.1f;1;0;%.12g\n" % (*map(repr, REF), d, e))

# The formulas: phi wrapped (M), theta (N), A (O), r (P), E (L).
ROW = ('<table:table-row>' + '<table:table-cell office:value-type="string"><text:p>{0}</text:p>'
       '</table:table-cell>' + ''.join(
           '<table:table-cell office:value-type="float" office:value="{%d}"/>' % i
           for i in range(1, 11)) +
       '<table:table-cell table:style-name="ce1" table:formula="of:=SQRT([.J{r}])*IF([.K{r}]=1;'
       '1.6;1)*SQRT(30*[.B{r}]*10^([.O{r}]/10))/[.P{r}]"/>'
       '<table:table-cell table:formula="of:=MOD([.H{r}]+180;360)-180"/>'
       '<table:table-cell table:formula="of:=DEGREES(ATAN2([.I{r}];[.C{r}]-[.D{r}]))"/>'
       '<table:table-cell table:formula="of:=-MIN(-(-MIN(12*([.M{r}]/[.F{r}])^2;25)-MIN(12*(([.N{r}]'
       '-[.E{r}])/[.G{r}])^2;20));25)"/>'
       '<table:table-cell table:formula="of:=SQRT([.I{r}]^2+([.C{r}]-[.D{r}])^2)"/>'
       '</table:table-row>\n')
rows = ['<table:table-row>' + ''.join(
    '<table:table-cell office:value-type="string"><text:p>%s</text:p></table:table-cell>' % h
    for h in HEAD) + '</table:table-row>\n']
for i, c in enumerate(CASES):
    rows.append(ROW.replace("{r}", str(i + 2)).format(*c))
with open("prognoza_wzorcowa.fods", "w", encoding="utf-8") as f:
    f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
            'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
            'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
            'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
            'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
            'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
            'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">'
            '\n<office:automatic-styles><number:number-style style:name="N10"><number:number '
            'number:decimal-places="10" number:min-integer-digits="1"/></number:number-style>'
            '<style:style style:name="ce1" style:family="table-cell" '
            'style:data-style-name="N10"/></office:automatic-styles>\n'
            '<office:body><office:spreadsheet><table:table table:name="Prognoza">\n' +
            ''.join(rows) + '</table:table></office:spreadsheet></office:body></office:document>\n')
