#pragma once

#include "output/skoroszyt.h"

#include <QByteArray>
#include <functional>

// The "Workbook" stream of an Excel 97–2003 file (BIFF8 records), without the compound-file
// container around it.

// The stream of `s`: its first sheet with cells, formats, merged cells, sizes and page set-up.
// Formula cells are compiled (KompilujFormule); text cells are always text, whatever they begin
// with. Throws OrvelloBlad for a formula it cannot compile.
QByteArray ZapiszStrumienBIFF8(const Skoroszyt &s);
// The same stream handed to `pisz` piece by piece as it is built, so that a large sheet is never
// held whole in memory. Whatever `pisz` throws goes on to the caller.
void ZapiszStrumienBIFF8(const Skoroszyt &s, const std::function<void(QByteArrayView)> &pisz);

// The first worksheet of a stream with its formatting. A formula cell comes in as the value it
// last had. Throws OrvelloBlad with the reason (in Polish) for a stream that is encrypted, of an
// older Excel, or damaged; every length and index is checked against the stream.
Skoroszyt CzytajStrumienBIFF8(const QByteArray &strumien);

namespace Biff {
// Record ids used by both directions.
enum Rekord : quint16 {
    FORMULA = 0x0006,
    EOF_ = 0x000A,
    HEADER = 0x0014,
    FOOTER = 0x0015,
    EXTERNSHEET = 0x0017,
    NAME = 0x0018,
    LEFTMARGIN = 0x0026,
    RIGHTMARGIN = 0x0027,
    TOPMARGIN = 0x0028,
    BOTTOMMARGIN = 0x0029,
    FILEPASS = 0x002F,
    FONT = 0x0031,
    CONTINUE = 0x003C,
    WINDOW1 = 0x003D,
    CODEPAGE = 0x0042,
    DEFCOLWIDTH = 0x0055,
    COLINFO = 0x007D,
    WSBOOL = 0x0081,
    HCENTER = 0x0083,
    VCENTER = 0x0084,
    BOUNDSHEET = 0x0085,
    PALETTE = 0x0092,
    SETUP = 0x00A1,
    MULRK = 0x00BD,
    MULBLANK = 0x00BE,
    RSTRING = 0x00D6,
    XF = 0x00E0,
    MERGEDCELLS = 0x00E5,
    SST = 0x00FC,
    LABELSST = 0x00FD,
    EXTSST = 0x00FF,
    SUPBOOK = 0x01AE,
    DIMENSIONS = 0x0200,
    BLANK = 0x0201,
    NUMBER = 0x0203,
    LABEL = 0x0204,
    BOOLERR = 0x0205,
    STRING = 0x0207,
    ROW = 0x0208,
    WINDOW2 = 0x023E,
    RK = 0x027E,
    STYLE = 0x0293,
    FORMAT = 0x041E,
    BOF = 0x0809,
};
inline constexpr int MaksDlugosc = 8224; // longest record body
} // namespace Biff

namespace Biff {
// The built-in number formats that have no FORMAT record: code of an index (empty for General
// and unknown ones) and index of a code (-1 when it needs a record of its own).
QString FormatWbudowany(int indeks);
int IndeksWbudowanego(const QString &kod);
} // namespace Biff
