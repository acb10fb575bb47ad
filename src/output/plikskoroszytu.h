#pragma once

#include "output/skoroszyt.h"

#include <QFile>
#include <QString>

// Workbook files: Excel 97–2003 (.xls) both ways, .xlsx for writing.

enum class FormatSkoroszytu { Brak, XLS, XLSX };

// ".xls" and ".xlsx" by the extension of the name, in any case; anything else none.
FormatSkoroszytu FormatSkoroszytuZNazwy(const QString &sciezka);

// The first sheet of an .xls file. Throws OrvelloBlad with a message that names the file and
// says what is wrong with it.
Skoroszyt WczytajXLS(const QString &sciezka);
// The same from the bytes of a file (the reader itself; for files already in memory).
Skoroszyt CzytajXLS(const QByteArray &plik);

// The whole .xls file of `s`.
QByteArray ZapiszXLSDoPamieci(const Skoroszyt &s);

// Writes `s` as .xls or .xlsx by the extension of `sciezka`. The file is written beside its
// place under another name and replaces the old one only when complete, so a failure leaves the
// old file as it was. Throws OrvelloBlad naming the file.
void ZapiszSkoroszyt(const Skoroszyt &s, const QString &sciezka);

// The .xlsx writer itself: writes straight into `sciezka`.
void ZapiszXLSX(const Skoroszyt &s, const QString &sciezka);
