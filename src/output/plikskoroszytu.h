#pragma once

#include "output/skoroszyt.h"

#include <QFile>
#include <QList>
#include <QString>

// Workbook files: Excel 97–2003 (.xls) both ways, .xlsx written whole and read for its cells.

enum class FormatSkoroszytu { Brak, XLS, XLSX };

// ".xls" and ".xlsx" by the extension of the name, in any case; anything else none.
FormatSkoroszytu FormatSkoroszytuZNazwy(const QString &sciezka);

// The first sheet of an .xls file. Throws OrvelloBlad with a message that names the file and
// says what is wrong with it.
Skoroszyt WczytajXLS(const QString &sciezka);
// The same from the bytes of a file (the reader itself; for files already in memory).
Skoroszyt CzytajXLS(const QByteArray &plik);

// The first sheet of an .xlsx file: its cells' texts and numbers (a formula's cached result),
// its name; no formats. Parts larger than 64 MB unpacked, more than 100,000 rows, 256 columns or
// 4 million cells of the sheet's rectangle are refused. Throws OrvelloBlad as WczytajXLS does.
Skoroszyt WczytajXLSX(const QString &sciezka);
Skoroszyt CzytajXLSX(const QByteArray &plik);

// The whole .xls file of `s`.
QByteArray ZapiszXLSDoPamieci(const Skoroszyt &s);

// Writes `s` as .xls or .xlsx by the extension of `sciezka`. The file is written beside its
// place under another name and replaces the old one only when complete, so a failure leaves the
// old file as it was. Throws OrvelloBlad naming the file. `dalszeXLSX` are further sheets after
// the first in an .xlsx file; an .xls file holds the first sheet only.
void ZapiszSkoroszyt(const Skoroszyt &s, const QString &sciezka,
                     const QList<Skoroszyt> &dalszeXLSX = {});

// The .xlsx writer itself: writes straight into `sciezka`, `s` and then `dalsze` as sheets.
void ZapiszXLSX(const Skoroszyt &s, const QString &sciezka, const QList<Skoroszyt> &dalsze = {});
