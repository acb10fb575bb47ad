# Made once with /usr/bin/python3's zipfile: .xlsx files built by hand, one feature or one fault
# each. The XML is written here as it stands in the files.
import zipfile
CT = ('<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/'
      'package/2006/content-types"><Default Extension="rels" ContentType="application/'
      'vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType='
      '"application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/'
      'vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName='
      '"/xl/worksheets/%s" ContentType="application/vnd.openxmlformats-officedocument.'
      'spreadsheetml.worksheet+xml"/><Override PartName="/xl/sharedStrings.xml" ContentType='
      '"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/></Types>')
RELS = ('<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/'
        '2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/'
        'officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
        '</Relationships>')
def wb(cel="worksheets/sheet1.xml", nazwa="Arkusz1"):
    return {
        "[Content_Types].xml": CT % cel.split("/")[-1],
        "_rels/.rels": RELS,
        "xl/workbook.xml": '<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/'
            'spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/'
            'relationships"><sheets><sheet name="%s" sheetId="1" r:id="rId7"/></sheets></workbook>'
            % nazwa,
        "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.'
            'openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://'
            'schemas.openxmlformats.org/officeDocument/2006/relationships/theme" '
            'Target="theme/theme1.xml"/><Relationship Id="rId7" Type="http://schemas.openxmlformats.org/'
            'officeDocument/2006/relationships/worksheet" Target="%s"/></Relationships>' % cel,
    }
def zapisz(nazwa, czesci):
    with zipfile.ZipFile(nazwa, "w", zipfile.ZIP_DEFLATED) as z:
        for k, v in czesci.items():
            z.writestr(k, v)
ARK = ('<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/'
       '2006/main"><sheetData>%s</sheetData></worksheet>')
# The first sheet kept under another name, cells without addresses, inline strings, a rich-text
# shared string with a phonetic run, a formula's cached text.
c = wb("worksheets/arkusz_anten.xml", "Anteny")
c["xl/sharedStrings.xml"] = ('<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/'
    'spreadsheetml/2006/main"><si><t>Azymut</t></si><si><r><t>Wyso</t></r><r><rPr><b/></rPr>'
    '<t>kość</t></r><rPh sb="0" eb="1"><t>X</t></rPh></si><si><t xml:space="preserve">EIRP [W] </t></si></sst>')
c["xl/worksheets/arkusz_anten.xml"] = ARK % (
    '<row r="1"><c r="A1" t="s"><v>0</v></c><c t="s"><v>1</v></c><c t="s"><v>2</v></c>'
    '<c t="inlineStr"><is><t>Opis</t></is></c></row>'
    '<row><c><v>120</v></c><c><v>2.5E1</v></c><c><f>1000*2</f><v>2000</v></c>'
    '<c t="str"><f>"S"&amp;"2"</f><v>S2</v></c></row>'
    '<row r="4"><c r="B4"><v>25</v></c><c r="A4"><v>240</v></c><c r="C4" t="inlineStr">'
    '<is><r><t>1</t></r><r><t>500</t></r></is></c></row>')
zapisz("reczny.xlsx", c)
# A part that claims 70 MB unpacked (and holds it: a zip bomb of blanks).
c = wb()
c["xl/worksheets/sheet1.xml"] = ARK % (" " * (70 << 20))
zapisz("bomba.xlsx", c)
c = wb()
zapisz("brak_arkusza.xlsx", c)
c = wb()
c["xl/worksheets/sheet1.xml"] = ARK % '<row r="1"><c r="A1"><v>1</v></c></row><<&&;></row>'
zapisz("smieci.xlsx", c)
c = wb()
c["xl/sharedStrings.xml"] = '<sst><si><t>a</t></si></sst>'
c["xl/worksheets/sheet1.xml"] = ARK % '<row r="1"><c r="A1" t="s"><v>5</v></c></row>'
zapisz("zly_tekst.xlsx", c)
c = wb()
c["xl/worksheets/sheet1.xml"] = ARK % '<row r="100001"><c r="A100001"><v>1</v></c></row>'
zapisz("za_wiele_wierszy.xlsx", c)
c = wb("../../../etc/passwd")
zapisz("poza_plikiem.xlsx", c)
# Not a zip past its first four bytes.
open("urwany.xlsx", "wb").write(b"PK\x03\x04" + bytes(range(256)) * 4)
