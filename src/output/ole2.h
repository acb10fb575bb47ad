#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class ZapisAtomowy;

// The containers of the workbooks (the compound file of .xls and the zip of .xlsx) and the zip of
// the points' .kmz. libgsf is used here and by the .xlsx reader (xlsxodczyt.cpp) only.

// libgsf started once, its warnings about damaged files silenced: they are reported in our words.
void PrzygotujGsf();

// A file holding `skoroszyt` as its "Workbook" stream (or under another name, for files of
// other Excel versions in tests). Throws OrvelloBlad if the container cannot be built.
QByteArray OpakujWOLE2(const QByteArray &skoroszyt, const char *nazwaStrumienia = "Workbook");

// The stream's content for the writers below: called once, it hands the stream to its argument
// piece by piece.
using PiszStrumien = std::function<void(QByteArrayView)>;
using TrescStrumienia = std::function<void(const PiszStrumien &)>;
// A compound file with a "Workbook" stream of what `tresc` gives, in memory.
QByteArray ZapiszOLE2DoPamieci(const TrescStrumienia &tresc,
                               const char *nazwaStrumienia = "Workbook");
// The same written into `plik` as the stream comes, without holding it: the file is opened with
// the first piece, so that whatever `tresc` throws before that leaves it untouched. Throws
// OrvelloBlad with the reason ("brak miejsca na dysku") when the file cannot be written; the
// caller commits `plik`.
void ZapiszOLE2(ZapisAtomowy &plik, const TrescStrumienia &tresc);

// The "Workbook" stream of a file read into memory. Throws OrvelloBlad with the reason (in
// Polish): not a compound file, an .xlsx under another name, a file of Excel 5.0/95, no workbook.
QByteArray StrumienSkoroszytu(const QByteArray &plik);

// The first XML part of a zip file (an .xlsx) that does not end with its root element's closing
// tag, as a part cut short ends; empty when every part is complete. "?" when the file cannot be
// read as a zip.
QString NiekompletnaCzescZip(const QString &sciezka);

// One file of a zip: its name inside the zip and its bytes, deflated or stored as they are (a
// picture that is compressed already).
struct CzescZip {
    QByteArray nazwa;
    QByteArray dane;
    bool kompresuj = true;
};
// A zip of these files in this order, in memory. Throws OrvelloBlad if it cannot be built.
QByteArray ZapiszZipDoPamieci(const QList<CzescZip> &czesci);
